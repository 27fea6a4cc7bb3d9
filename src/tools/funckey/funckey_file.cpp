/*
 * Steps through a file of fixed-length records and hands back, one per call, those whose first
 * byte is "1". Opening derives the record count from the length and sets the position to 0; each
 * read advances the position and seeks by it, so FuncKeyFile carries the scan between calls.
 */
#include "tools/funckey/funckey_file.h"

#include <array>
#include <filesystem>

#include "vb/cp932.h"

namespace korvale::tools {

void FuncKeyFileOpen(FuncKeyFile& file, Integer& code, const std::string& path) {
    // A stream that is already open refuses a second open, so a file left from an earlier call is
    // closed first.
    FuncKeyFileClose(file);
    std::error_code ec;
    // Only a regular file is read: a named pipe would wait for a writer, a device never end.
    if (!std::filesystem::is_regular_file(path, ec)) {
        code = kFuncKeyCannotOpen;
        return;
    }
    // Opened for reading only: a missing file stays missing.
    file.in.open(path, std::ios::in | std::ios::binary);
    if (!file.in.is_open()) {
        code = kFuncKeyCannotOpen;
        return;
    }
    file.in.seekg(0, std::ios::end);
    const std::streamoff length = file.in.tellg();
    if (length < 0) {
        FuncKeyFileClose(file);
        code = kFuncKeyCannotOpen;
        return;
    }
    // Integer division: 47 bytes give 3 records, 14 bytes give 0 and are refused below.
    file.record_count = length / kFuncKeyRecordLength;
    file.record_no = 0;
    if (file.record_count == 0) {
        FuncKeyFileClose(file);
        code = kFuncKeyCannotOpen;
        return;
    }
    code = kFuncKeyOk;
}

namespace {

// Reads record n (from 1) into rec; false on a read error.
bool read_record(FuncKeyFile& file, long long n, FuncKeyRecord& rec) {
    rec = FuncKeyRecord{};
    std::array<char, kFuncKeyRecordLength> bytes{};
    // A failed read leaves its error flags set, and the next seek or read would fail because of
    // them.
    file.in.clear();
    file.in.seekg(static_cast<std::streamoff>((n - 1) * kFuncKeyRecordLength), std::ios::beg);
    if (!file.in.read(bytes.data(), bytes.size())) return false;
    const std::string_view raw(bytes.data(), bytes.size());
    try {
        rec.UseFlag = vb::cp932_to_utf8(raw.substr(0, 1));
        rec.Spare3 = vb::cp932_to_utf8(raw.substr(1, 3));
        rec.EventName = vb::cp932_to_utf8(raw.substr(4, 8));
        rec.Spare1 = vb::cp932_to_utf8(raw.substr(12, 1));
        rec.LineEnd = vb::cp932_to_utf8(raw.substr(13, 2));
    } catch (const vb::Cp932Error&) {
        return false;
    }
    return true;
}

}  // namespace

void FuncKeyFileRead(FuncKeyFile& file, Integer& code) {
    while (file.record_no >= 0 && file.record_no < file.record_count) {
        // Advanced before the read, so a call after a read error goes on with the following
        // record.
        ++file.record_no;
        if (!read_record(file, file.record_no, file.FuncKeyRec)) {
            code = kFuncKeyReadError;
            return;
        }
        if (file.FuncKeyRec.UseFlag == "1") {
            code = kFuncKeyOk;
            return;
        }
    }
    // With 3 records this gives 4, which keeps the loop above from running again.
    file.record_no = file.record_count + 1;
    code = kFuncKeyEnd;
}

void FuncKeyFileClose(FuncKeyFile& file) {
    if (file.in.is_open()) file.in.close();
    file.in.clear();
}

}  // namespace korvale::tools
