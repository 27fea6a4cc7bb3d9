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

#include <functional>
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

// The join buffer of PrintJoinedLine and its count of fragments; the lines
// of the statement being printed that ended in the continuation " _", and
// whether that statement was ended early so that the next fragment begins a
// new statement that goes on appending to SQLIn.
struct JoinState {
    std::string buffer;
    int fragments = 0;
    int continued = 0;
    bool restart = false;
};

// Visual Basic's limits on the source it loads: a physical line holds at most
// 1023 characters, and one statement at most 24 line continuations.  Lines
// are measured in code page 932 bytes (a double-byte character counts 2), so
// that the limit holds whether the editor counts characters or bytes.
inline constexpr long kVbMaxLineLength = 1023;
inline constexpr int kVbMaxContinuations = 24;

// Prints lines that end in the continuation " _" in groups of at most four
// fragments: a fragment is added to the buffer (the buffer's final "_" dropped,
// the fragment's leading blanks dropped); the buffer is printed when a fragment
// ends without " _" or the fourth fragment is in.  An empty text flushes.
// Every line and statement stays within Visual Basic's limits: a fragment that
// would make the line too long starts a line of its own, and a statement that
// would need a 25th continuation ends there, the next fragment's "& ..."
// starting a new statement "SQLIn = SQLIn & ...".
void PrintJoinedLine(OutputSink& out, JoinState& st, std::string_view text);

// Prints a string literal within Visual Basic's line limit: head(part, last)
// gives the text each line begins with, up to the literal's opening quote.
// The value goes on one line after head(1, true) when it fits; a longer one
// is cut into pieces (each after a comma where one fits), line n holding the
// n-th after head(n, false) and the last one after head(n, true).  The value
// holds no quote.
void PrintStringPieces(OutputSink& out, std::string_view value,
                       const std::function<std::string(int part, bool last)>& head);

// Prints "Public Const <name> As String = "<value>"", on one line when it fits;
// a longer value is built up from constants <name>1, <name>2, ..., each adding
// a piece (cut after a comma where one fits) to the one before, the last one
// being <name> itself.  The value holds no quote.
void PrintStringConst(OutputSink& out, const std::string& name, const std::string& value);

}  // namespace korvale::generate::database
