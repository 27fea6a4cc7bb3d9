// What the writers of the ODBC access module share: the names of one module
// and the facts of the form they branch on.
#pragma once

#include <string>
#include <vector>

#include "generate/library/gen_context.h"

namespace korvale::generate::database {

struct OdbcModel {
    std::string fb;    // the form base
    std::string name;  // the data name as passed
    std::string s;     // its REM EQU alias
    std::string r;     // the screen name
    std::vector<std::string> head;  // the head column list
    std::vector<std::string> body;  // the body column list, "<name>x" first
    // The record's members of those columns: the column names, but for an
    // item named as the key copy "<name>x" (its member is apart).
    std::vector<std::string> head_members, body_members;
    bool head_present = false;      // HD_ or TL_ controls on the form
    bool body_present = false;      // BD_ controls on the form
    bool hd_controls = false;
    bool tl_controls = false;
};

// The access routines, each with its comment line and a closing empty line.
void OdbcBodyRoutines(OutputSink& out, const OdbcModel& m);      // BD_Add, BD_Delete, BD_Read
void OdbcCurrentRoutines(OutputSink& out, const OdbcModel& m);   // Change_Current, Close, Current_Lock
void OdbcHeadRoutines(OutputSink& out, const OdbcModel& m);      // HD_Add .. HD_Update
void OdbcConnectRoutines(OutputSink& out, const OdbcModel& m);   // Open, Table_Lock
// The routines every ODBC module of a project shares, for the shared module:
// Call_SQL, and DB_SQLGetData with a column buffer of buffer_length.
void OdbcSharedRoutines(OutputSink& out, long buffer_length);

// The call that runs SQLIn on the statement handle, with the length of the
// statement as the driver receives it (in the system code page).
inline constexpr const char* kExecDirect = "SQLExecDirect(hstmt, SQLIn, LenB(StrConv(SQLIn, vbFromUnicode)))";

}  // namespace korvale::generate::database
