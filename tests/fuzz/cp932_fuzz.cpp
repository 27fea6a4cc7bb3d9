// Code page 932 both ways.  Rules: a text that decodes encodes back to bytes
// that decode to the same text; a file read and written back unchanged keeps
// every line's own bytes (unless two of its lines have the same text in
// different bytes); a text that encodes decodes to a text that encodes to the
// same bytes.
#include <map>

#include "fuzz_support.h"
#include "vb/cp932.h"
#include "vb/text_file.h"

namespace {

using namespace korvale;

// Keeps the forms noted while decoding, then encodes the text once without them and once with
// them. The comparison is of text, not bytes, because different bytes may stand for the same text.
void decode_and_back(std::string_view bytes) {
    vb::Cp932Forms forms;
    std::string text;
    try {
        text = vb::cp932_to_utf8(bytes, &forms);
    } catch (const vb::Cp932Error& e) {
        // The offset has to fall on a byte of the input: for three bytes 0 to 2 pass and 3 is
        // reported.
        if (e.offset() >= bytes.size()) fuzz::fail("decode fault beyond the input");
        return;
    }
    const vb::Cp932Forms* const recorded = &forms;
    // The cast gives both list elements one type, without which the loop's list would not compile.
    for (const vb::Cp932Forms* preferred : {static_cast<const vb::Cp932Forms*>(nullptr), recorded}) {
        std::string again;
        try {
            again = vb::cp932_to_utf8(vb::utf8_to_cp932(text, preferred));
        } catch (const vb::Cp932Error& e) {
            fuzz::fail(std::string("decoded text does not encode back: ") + e.what());
        }
        if (again != text) fuzz::fail("decoded text encodes to other characters");
    }
}


// The path only labels the content and is checked in faults; nothing is opened here.
void file_written_back(std::string_view bytes) {
    const std::filesystem::path path = "FUZZ.TXT";
    vb::TextFileContent content;
    try {
        content = vb::decode_text_file(bytes, path);
    } catch (const vb::FileError& e) {
        if (e.path() != path.string() || e.line() < 1) fuzz::fail(std::string("fault names no file and line: ") + e.what());
        return;
    }
    const std::vector<std::string> raw = fuzz::raw_lines(bytes);
    if (raw.size() != content.lines.size()) fuzz::fail("lines of the text and of the bytes differ in number");
    // Maps each text to the bytes of its first line. Encoding gets only the text and the file-wide
    // forms, so it cannot tell apart two lines with equal text and different bytes.
    std::map<std::string, std::string> seen;
    bool ambiguous = false;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        auto [it, added] = seen.emplace(content.lines[i], raw[i]);
        if (!added && it->second != raw[i]) ambiguous = true;
    }
    try {
        // The result is dropped, as only a throw matters; this runs before the ambiguous return so
        // that such files are tried too.
        vb::encode_text_file(content.lines, path, &content.forms);
    } catch (const vb::FileError& e) {
        fuzz::fail(std::string("a file read does not write back: ") + e.what());
    }
    if (ambiguous) return;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        std::string again;
        try {
            // One line at a time, so a mismatch can name its line. After a throw again stays
            // empty, which never equals a line with its CR LF, and the check below reports it.
            again = vb::encode_text_file({content.lines[i]}, path, &content.forms);
        } catch (const vb::FileError&) {
        }
        if (again != raw[i] + "\r\n")
            fuzz::fail("line " + std::to_string(i + 1) + " written back unchanged lost its own bytes: " +
                       fuzz::hex(raw[i]) + " became " + fuzz::hex(again));
    }
}

// Compares bytes, so a character that changes on the way passes if it encodes to the same bytes
// again.
void encode_and_back(std::string_view text) {
    std::string bytes;
    try {
        bytes = vb::utf8_to_cp932(text);
    } catch (const vb::Cp932Error& e) {
        if (e.offset() >= text.size()) fuzz::fail("encode fault beyond the input");
        return;
    }
    std::string again;
    try {
        again = vb::utf8_to_cp932(vb::cp932_to_utf8(bytes));
    } catch (const vb::Cp932Error& e) {
        fuzz::fail(std::string("encoded bytes do not decode and encode again: ") + e.what());
    }
    if (again != bytes) fuzz::fail("encoding is not stable");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The same input serves as code page bytes, file content and UTF-8 text; a check that returns
    // early on rejected input leaves the next ones to run.
    fuzz::run_reader("cp932", [&] {
        decode_and_back(bytes);
        file_written_back(bytes);
        encode_and_back(bytes);
    });
    return 0;
}
