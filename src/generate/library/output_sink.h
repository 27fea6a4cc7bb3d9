// One output file of a generation (Print #G_OutNo): the lines are collected in
// memory as the code page 932 bytes they will have on disk, each ended by
// CR LF, and reach the disk only when the driver commits every output of the
// form together.  So a generation that fails half way leaves no half-written
// file behind, and the old files stay as they were.
//
// Two paths write into a sink: print() for text the generators make (UTF-8,
// encoded here), and print_raw() for a line the merge copies from the old
// module unchanged, which keeps its own bytes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "vb/cp932.h"
#include "vb/text_file.h"
#include "vb/variant.h"
#include "vb/file_store.h"

namespace korvale::generate {

class OutputSink {
public:
    // path names the file in messages and is where commit() writes; forms are
    // the byte forms of the file being replaced, so that a duplicated
    // character the generator writes keeps the form the old file used.
    explicit OutputSink(std::filesystem::path path = {}, vb::Cp932Forms forms = {});

    // Print #n, text: the text and CR LF.  A character code page 932 cannot
    // hold is not written: the sink records the first such fault (see
    // failed()) and the line is written with "?" in its place, so that the
    // count of lines stays right for later messages.
    void print(std::string_view text);
    // Print #n, text;  : the text without a line end (the next print ends the
    // line).
    void put(std::string_view text);
    // A whole line of bytes as read from the old file (no line end in it).
    void print_raw(std::string_view cp932_bytes);

    // A companion output that the generator keeps read-only: an old file
    // without write permission is replaced all the same (its own mark is never
    // touched, so a failed replacement leaves it as it was), and the new file
    // is left read-only.
    bool lock = false;
    // A companion output that the generator makes writable: an old file
    // without write permission is replaced all the same, and the new file has
    // the owner's write permission back.
    bool unlock = false;
    // The work file the new text is written to before it takes the file's
    // name (the form module's <name>.F~M); a name beside the file when empty.
    std::filesystem::path work_path;

    // Appends the bytes [begin, end) of another sink's text, of which lines
    // were complete before begin; a fault of the other text there becomes this
    // sink's, at its line here.
    void append(const OutputSink& from, std::size_t begin, std::size_t end, vb::Long lines_before);

    // Replaces everything written so far (a pass over the finished text, such
    // as taking out a procedure that stands twice); the lines are counted again.
    void replace_bytes(std::string bytes);

    // Lines completed so far.
    vb::Long lines() const { return lines_; }
    const std::string& bytes() const { return bytes_; }
    // Hands the bytes over (to the file that takes them), leaving the sink empty.
    std::string take_bytes();
    const std::filesystem::path& path() const { return path_; }
    const vb::Cp932Forms& forms() const { return forms_; }

    // The first fault met (a character that cannot be written): its line
    // (1-based) and reason; failed() is false when none.
    bool failed() const { return !fault_.empty(); }
    vb::Long fault_line() const { return fault_line_; }
    const std::string& fault() const { return fault_; }
    // Throws the first fault as a vb::FileError naming the file and line.
    void throw_fault() const;

    // Replaces the file at path() in files with the bytes through work
    // (work_path when empty), minding lock.  Throws vb::FileError; a pending
    // fault is thrown as one before anything is written.
    void commit(vb::FileStore& files, const std::filesystem::path& work = {}) const;

private:
    std::filesystem::path path_;
    vb::Cp932Forms forms_;
    std::string bytes_;
    bool open_line_ = false;
    vb::Long lines_ = 0;
    std::string fault_;
    vb::Long fault_line_ = 0;
    void append_text(std::string_view text);
};

// Replaces the files of every output together: each work file is written and
// put on disk before the first file is replaced, and on any failure every file
// is left as it was and no work file remains.  Throws vb::FileError (a fault
// of an output, such as a character it cannot hold, before anything is
// written).  The texts move to the files: the sinks are left empty.
void CommitOutputs(vb::FileStore& files, const std::vector<OutputSink*>& outputs);

}  // namespace korvale::generate
