#include "vb/errors.h"

namespace korvale::vb {

namespace {
std::string file_error_text(const std::string& path, int line, const std::string& reason) {
    if (line > 0) return path + "(" + std::to_string(line) + "): " + reason;
    return path + ": " + reason;
}
}  // namespace

FileError::FileError(std::string path, int line, std::string reason)
    : std::runtime_error(file_error_text(path, line, reason)),
      path_(std::move(path)),
      line_(line),
      reason_(std::move(reason)) {}

}  // namespace korvale::vb
