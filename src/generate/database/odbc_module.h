// The database-access module of a form whose data live in an ORACLE
// database reached through ODBC (<name>0200): the record type of the data,
// the SQL statement heads, the SQL text builder DB_<s>_Built_SQL, and the
// access routines that connect, read, write and lock; and the module all of
// them share once per project (ODBC0000: connection fragments, statement and
// column routines, the error routine).  Model code: the developer completes
// it where its "●" comments say.
//
// Every screen value the builder puts inside an SQL string literal has its
// quotes doubled, and a key value it puts as a bare number is checked to be
// numeric first; the password of the connection is read at run time, not
// written into the source.
#pragma once

#include <string>
#include <string_view>

#include "generate/library/gen_context.h"

namespace korvale::generate::database {

// Prints the whole module to the current output (G_OutNo).
void GenDbOdbcMdl(GenContext& ctx, const std::string& form_base, const std::string& name);

// The module that holds, once per project, what every ODBC access module and
// screen-parts module uses: the lock and retry flags, the connection string
// pieces and the password routine, the condition constants, the routines
// that run a statement and read a column, and the error routine DB_Err.  Two
// forms' modules, or a form's .des and .DBS, then load side by side.
inline constexpr const char* kOdbcSharedModule = "ODBC0000";
inline constexpr const char* kOdbcSharedFile = "ODBC0000.DBS";
// The largest item length of the form's summary rows (0 when none).
long OdbcLargestItemLength(const GenContext& ctx);
// The column buffer of DB_SQLGetData that the form's items need: the largest
// item length and 10.
inline long OdbcColumnBuffer(const GenContext& ctx) { return OdbcLargestItemLength(ctx) + 10; }
// Prints the shared module with a column buffer of buffer_length.
void GenDbOdbcShared(GenContext& ctx, long buffer_length);

// The join buffer of PrintJoinedLine and its count of fragments.
struct JoinState {
    std::string buffer;
    int fragments = 0;
};

// Prints lines that end in the continuation " _" in groups of at most four
// fragments: a fragment is added to the buffer (the buffer's final "_" dropped,
// the fragment's leading blanks dropped); the buffer is printed when a fragment
// ends without " _" or the fourth fragment is in.  An empty text flushes.
void PrintJoinedLine(OutputSink& out, JoinState& st, std::string_view text);

}  // namespace korvale::generate::database
