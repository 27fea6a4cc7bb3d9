// Path and file helpers that the readers, the generators and the tools share:
// splitting a path, testing, deleting and copying files, and opening a file with
// one uniform message on failure.
//
// Paths come from VB files written on Windows and from the host: "\" and "/"
// both separate folders, and a name that does not exist as written is looked up
// without regard to case, as Windows does (resolve_path).  The read-only
// attribute is the absence of the owner's write permission.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/message_log.h"
#include "vb/text_file.h"
#include "vb/variant.h"
#include "vb/file_store.h"

namespace korvale::analysis {

using vb::Long;

// ---- Splitting ----------------------------------------------------------------

// The part after the last separator; the whole path when it holds none; empty
// when the path ends in a separator.
std::string PathFileName(std::string_view path);
// The extension: what follows the last "." after the last separator; empty when
// there is none.
std::string PathExtGet(std::string_view path);
// The path less its extension and that dot; unchanged when it has none.
std::string PathExtCut(std::string_view path);
// The text less one trailing comma.
std::string CommaCut(std::string_view text);

// A folder setting of the INI file counts as set when it is more than a lone
// separator (its key's empty value).
bool FolderSet(std::string_view folder);

// ---- Host paths -----------------------------------------------------------------

// The host path of a path as VB files write it: "\" becomes "/", and each name
// that does not exist as written takes the spelling of the one entry of its
// folder that equals it without regard to case (ASCII and full-width Latin
// letters); when several do, the first in byte order.  Names that match nothing
// stay as written, so that a file about to be made keeps its given name.
std::string resolve_path(vb::FileStore& files, std::string_view path);

// True when two host paths name the same file: the same existing file, or
// the same path once "." and ".." are taken out.
bool SameFile(const std::string& host_a, const std::string& host_b);

// A fault of the file system as VB reports it: its run-time error number and
// text ("ファイルが見つかりません。").
struct FileFault {
    int number = 0;
    std::string text;
};
// The VB error of an errno met at path (ENOENT is 53 when the folder exists,
// else 76).
FileFault file_fault(int errnum, const std::string& path);

// ---- Files ---------------------------------------------------------------------

// output_fault as the fault VB reports (number 0 when none).
FileFault OutputOpenFault(const std::string& host_path, bool unlock = false);

// The read-only mark of a host file.  clear_read_only gives the owner write
// permission back and answers true when it had been taken away (false also
// when there is no such file); set_read_only takes every write permission
// away.  Failures are ignored.
bool clear_read_only(const std::string& host_path);
void set_read_only(const std::string& host_path);

// True when the path names a file that can be opened for reading (a folder or
// an unreadable file counts as absent).
Boolean FileExist(vb::FileStore& files, std::string_view path);

// The errno of opening the file for writing (replacing it or making it); 0
// when it can be written.  A read-only file cannot, unless unlock (its mark
// is cleared before it is replaced).
int output_fault(const std::filesystem::path& path, bool unlock = false);

// Deletes the file.  Nothing is reported: a missing file, a folder and a
// read-only file (which is kept) are passed over.
void FileKill(vb::FileStore& files, std::string_view path);

// Copies the file and gives the target the source's permissions (its read-only
// state with them).  The target is replaced only once the whole copy is on disk;
// a read-only target is not replaced.  A failure leaves the target as it was
// and is reported through MsgBoxLog (style 48).
void FileCopyAttr(MessageLog& m, vb::FileStore& files, std::string_view source, std::string_view target);

// ---- Opening with a message ------------------------------------------------------------

enum class OpenMode { Output, Input, Random };

// A file opened by FileOpenMsg, in place of VB's file number.
//   Input:  the whole text is read at the open; LineInput gives line by line.
//   Output: Print collects the lines; Close writes them in Shift-JIS with CR LF,
//           replacing the old file only when the whole new text is on disk.
//   Random: records of a fixed length in bytes, written back at Close when put.
// A file dropped without Close writes nothing: the old file stays as it was.
class VbFile {
public:
    bool IsOpen() const { return open_; }
    OpenMode Mode() const { return mode_; }
    const std::filesystem::path& Path() const { return path_; }

    // Input.
    bool Eof() const { return next_ >= content_.lines.size(); }
    // The next line; VbError 62 (input past end of file) at the end.
    std::string LineInput();
    const vb::TextFileContent& Content() const { return content_; }

    // Output: one line, as Print # writes it.
    void Print(std::string_view line);
    const std::vector<std::string>& Printed() const { return printed_; }
    // Byte forms to write duplicated characters in (those of the file replaced).
    void SetForms(vb::Cp932Forms forms) { forms_ = std::move(forms); }

    // Random: records count from 1; a record beyond the end reads as zero
    // bytes; Put pads or cuts the bytes to the record length.
    Integer RecordLength() const { return record_length_; }
    Long RecordCount() const;
    std::string Get(Long record) const;
    void Put(Long record, std::string_view bytes);

    // Writes an output file, or a random file that was put to, and closes.
    // Throws vb::FileError (the old file is then as it was).
    void Close();

private:
    friend Integer FileOpenMsg(MessageLog&, vb::FileStore&, std::string_view, OpenMode, VbFile&,
                               const std::string&, std::optional<Integer>);

    vb::FileStore* files_ = nullptr;  // where Close writes
    bool open_ = false;
    OpenMode mode_ = OpenMode::Input;
    std::filesystem::path path_;
    vb::TextFileContent content_;
    std::size_t next_ = 0;
    std::vector<std::string> printed_;
    vb::Cp932Forms forms_;
    Integer record_length_ = 0;
    std::string records_;
    bool records_changed_ = false;
};

// Opens the file for the mode into file and answers 0; on failure answers the
// VB error number and reports "<description> "<path>" がオープンできません。"
// with the error's text on a second line: a report file ("ﾚﾎﾟｰﾄ ﾌｧｲﾙ") in a
// critical box; otherwise through MsgBoxLog, style 48 when fifth is missing,
// else (fifth present: the record length of a random file, and the request to
// ask) with the question whether to go on telling such errors: No makes them
// log-only for the rest of the run, Cancel makes the answer -1.  A text that is
// not Shift-JIS fails the open with 57 and the line named.
Integer FileOpenMsg(MessageLog& m, vb::FileStore& files, std::string_view path, OpenMode mode, VbFile& file,
                    const std::string& description, std::optional<Integer> fifth = std::nullopt);

}  // namespace korvale::analysis
