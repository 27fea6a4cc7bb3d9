// The check of a table of hooks where it is installed.  A table (the shell's
// hooks, an environment of a routine) has no defaults: whoever installs it
// fills every function, and a function left empty is a programming fault, not
// a user's.  Each table lists its functions by name in a ForEachHook beside
// its struct (found by argument-dependent lookup).
#pragma once

#include <string>

#include "runtime/system_error.h"

namespace korvale::runtime {

// Stops the program with an internal error naming the first function of table
// left empty ("<table_name> の <hook> に", number 990).
template <class Table>
void RequireWired(const char* table_name, const Table& table) {
    const char* empty = nullptr;
    ForEachHook(table, [&empty](const char* name, const auto& hook) {
        if (!empty && !hook) empty = name;
    });
    if (empty) QN_SystemError(std::string(table_name) + " の " + empty + " に", 990);
}

}  // namespace korvale::runtime
