// The standard function-key table FuncKey.TXT in the program folder: fixed
// 15-byte records without a header, each one text line:
//   offset 0  1 byte   UseFlag    "1": the record is in use; else skipped
//          1  3 bytes  Spare3     not read
//          4  8 bytes  EventName  command name, left-aligned, blank-filled
//         12  1 byte   Spare1     not read
//         13  2 bytes  LineEnd    CR LF, not checked
// The record count is the file length divided by 15; a trailing partial record
// is ignored.  The n-th record in use (from 1) is the assignment of row n - 1
// of the function-key screen.
//
// The program only reads the file: it is opened read-only, so a missing file
// is reported and never made.
#pragma once

#include <fstream>
#include <string>

#include "vb/variant.h"

namespace korvale::tools {

using vb::Integer;

inline constexpr const char* kFuncKeyFileName = "FuncKey.TXT";
inline constexpr int kFuncKeyRecordLength = 15;

// Result codes of the reader.
inline constexpr Integer kFuncKeyOk = 0;
inline constexpr Integer kFuncKeyEnd = 20;       // no further record in use
inline constexpr Integer kFuncKeyCannotOpen = 40;  // no file, or no whole record
inline constexpr Integer kFuncKeyReadError = 100;

// One record's fields (the text of the file's bytes in code page 932).
struct FuncKeyRecord {
    std::string UseFlag;
    std::string Spare3;
    std::string EventName;
    std::string Spare1;
    std::string LineEnd;
};

// The reader's state: one file open at a time.
struct FuncKeyFile {
    std::ifstream in;
    long long record_count = 0;
    long long record_no = 0;  // last record read; 0 after opening
    FuncKeyRecord FuncKeyRec;
};

// Opens the file at path (a host path) for reading: code 0 when it holds at
// least one record, 40 when it cannot be opened or holds no whole record.
void FuncKeyFileOpen(FuncKeyFile& file, Integer& code, const std::string& path);
// Reads the next record in use into file.FuncKeyRec: code 0, 20 at the end
// (and at every later call), 100 on a read error or bytes that are not code
// page 932.
void FuncKeyFileRead(FuncKeyFile& file, Integer& code);
void FuncKeyFileClose(FuncKeyFile& file);

}  // namespace korvale::tools
