// The ways a run can stop short.  Only main() catches SystemError and ProgramEnd;
// VbError stands for a Visual Basic run-time error (Type mismatch, Overflow, ...)
// and FileError for a user's file that could not be read or written.
#pragma once

#include <stdexcept>
#include <string>

namespace korvale::vb {

// A Visual Basic run-time error: number as in VB (6 Overflow, 13 Type mismatch, ...).
class VbError : public std::runtime_error {
public:
    VbError(int number, const std::string& text) : std::runtime_error(text), number_(number) {}
    int number() const { return number_; }

private:
    int number_;
};

inline constexpr int kErrOverflow = 6;
inline constexpr int kErrTypeMismatch = 13;
inline constexpr int kErrInvalidCall = 5;
inline constexpr int kErrFileNotFound = 53;
inline constexpr int kErrPathNotFound = 76;
inline constexpr int kErrPermissionDenied = 70;

// A file that cannot be read or written.  path is the host path; line is 1-based,
// 0 when the fault is not on a line (open, rename, ...).  what() reads
// "<path>(<line>): <reason>" or "<path>: <reason>".
class FileError : public std::runtime_error {
public:
    FileError(std::string path, int line, std::string reason);
    const std::string& path() const { return path_; }
    int line() const { return line_; }
    const std::string& reason() const { return reason_; }

private:
    std::string path_;
    int line_;
    std::string reason_;
};

// An internal consistency failure (QN_SystemError): the program shows the text
// and ends.  where names the failing routine as the caller gives it ("QN_Px の
// パラメタに"); what() is the full text shown:
// where + "エラーがあります (System Error" + number + ")。ご連絡をお願いいたします。"
class SystemError : public std::runtime_error {
public:
    SystemError(const std::string& where, int number);
    const std::string& where() const { return where_; }
    int number() const { return number_; }

private:
    std::string where_;
    int number_;
};

// Every "the program ends" path: the message (if any) was already shown and
// logged; main() closes the log and returns status.
class ProgramEnd : public std::exception {
public:
    explicit ProgramEnd(int status) : status_(status) {}
    int status() const { return status_; }
    const char* what() const noexcept override { return "program end"; }

private:
    int status_;
};

}  // namespace korvale::vb
