// The calls by which the program changes files on disk, in one place: every
// file it writes or replaces (the users' files, the work files, the run log)
// goes through the layer in use.  The layer normally passes each call to the
// system; a test may put in its place one that fails a chosen call, to see
// that no failure at any moment loses a file.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace korvale::vb {

class FileLayer {
public:
    virtual ~FileLayer() = default;
    // As open(2); the descriptor, or -1 with errno set.
    virtual int open(const char* path, int flags, mode_t mode);
    // As write(2).
    virtual ssize_t write(int fd, const void* data, std::size_t size);
    // Starts writing the file's data to disk without waiting for it, so that
    // several files reach the disk together; 0, or -1 with errno set.
    virtual int flush(int fd);
    // Waits until the file's data (or a folder's entries) are on disk; 0, or
    // -1 with errno set.
    virtual int sync(int fd);
    // As close(2): the descriptor is closed even when it reports a failure.
    virtual int close(int fd);
    // As rename(2).
    virtual int rename(const char* from, const char* to);
    // As renameat2(2) with flags (RENAME_EXCHANGE, RENAME_NOREPLACE): the
    // replacements that check what they displace.
    virtual int rename_with(const char* from, const char* to, unsigned flags);
    // As unlink(2).
    virtual int unlink(const char* path);
    // As link(2).
    virtual int link(const char* from, const char* to);
};

// The layer in use: the system's own unless a test put another in its place.
FileLayer& files();

// True while the layer in use is the system's own.
bool system_file_layer();

// Puts layer in place of the one in use (nullptr: the system's own again).
void use_file_layer(std::unique_ptr<FileLayer> layer);

// A layer that passes every call to the system except the n-th write, flush,
// sync, close or rename (either kind), which fails with an input/output error (a close
// closes all the same).  Each of those calls is counted and, when journal is
// not empty, written to that file as one line "<count> <call> <path>",
// followed by " FAIL" on the call that failed; so a test knows when n lies
// beyond the last call of a run.
std::unique_ptr<FileLayer> fault_layer(long n, const std::string& journal);

// Puts a fault layer in place when the environment asks for one: for tests
// only, KORVALE_FAULT_AT=<n> and KORVALE_FAULT_JOURNAL=<file>.
void use_fault_layer_from_environment();

// A layer that passes every call to the system and holds the run before the
// calls numbered in before and right after those numbered in after (counting
// each open, rename, exchange, link and unlink), so that someone else may
// change the files at that very moment: the process stops itself (SIGSTOP)
// and goes on once it is continued (SIGCONT).  Each of those calls is counted
// and, when journal is not empty, written to that file before it is made as
// one line "<count> <call> <path> [<path>]", followed by " HOLD" or
// " HOLD-AFTER" on a call held; so a test knows how many calls a run makes
// and which file each one concerns.
std::unique_ptr<FileLayer> hold_layer(std::vector<long> before, std::vector<long> after, const std::string& journal);

// Puts a hold layer in place when the environment asks for one: for tests
// only, KORVALE_HOLD_AT=<n>[,<n>...] (a number followed by "a": right after
// that call) and KORVALE_HOLD_JOURNAL=<file>.  It takes the place of a fault
// layer asked for too.
void use_hold_layer_from_environment();

}  // namespace korvale::vb
