/*
 * Builds the what() texts of file and system errors once, at construction.
 */
#include "vb/errors.h"

namespace korvale::vb {

namespace {
std::string file_error_text(const std::string& path, int line, const std::string& reason) {
    if (line > 0) return path + "(" + std::to_string(line) + "): " + reason;
    return path + ": " + reason;
}
}  // namespace

// The base class is initialised before the members, so the text is composed from path and reason
// before they are moved away.
FileError::FileError(std::string path, int line, std::string reason)
    : std::runtime_error(file_error_text(path, line, reason)),
      path_(std::move(path)),
      line_(line),
      reason_(std::move(reason)) {}

SystemError::SystemError(const std::string& where, int number)
    : std::runtime_error(where + "エラーがあります (System Error" + std::to_string(number) +
                         ")。ご連絡をお願いいたします。"),
      where_(where),
      number_(number) {}

}  // namespace korvale::vb
