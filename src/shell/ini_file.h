// The program's INI file: KORVALE.INI in the program folder, section
// [KORVALE]; when that file cannot be had, ZENTRIK.INI with section [ZENTRIK].
// Shift-JIS with CR LF, as the rest of the user's files.
//
// Line syntax (section and key names without regard to case, values as they
// are): every line is taken trimmed; "[<base>]" opens the section, any other
// line beginning "[" closes it; inside it "<key>=<value>" holds a key (no
// blank before "="); one double quote at the start and one at the end of the
// value are removed.  The first matching line counts.
//
// IniPut replaces the file through its work file <base>.I~I, which is renamed
// over the INI file only once it is complete.  A backup <base>.I@I that an
// interrupted replacement left behind is restored by the next IniGet when the
// INI file itself is missing.
#pragma once

#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "vb/text_file.h"
#include "vb/file_store.h"

namespace korvale::shell {

// What one reading of <folder>/<base>.INI found, and the state of the file (or,
// when it was missing, of its folder) at that reading, so that a later IniGet
// reads the file again only when it may have changed.
struct IniReading {
    bool present = false;
    std::string path;               // the file read, when present
    std::vector<std::string> lines;
    std::string stamp;              // identity, size and times of the file or folder
    bool settled = false;           // the stamp was older than a moment when taken
                                    // (a missing file's reading is kept meanwhile,
                                    // and taken again once the moment has passed)
    bool operator==(const IniReading&) const = default;
};

struct IniState {
    // Base name (KORVALE or ZENTRIK) of the file the last IniGet opened; empty
    // at start and after a failed read.  IniPut writes to this file.
    std::string G_IniBase;
    // Where faults of the file itself are told (a file that is not Shift-JIS,
    // a file that cannot be replaced); each file's read fault is told once.
    std::ostream* diagnostics = &std::cerr;
    std::set<std::string> reported;
    // The last reading of each INI file, by folder and base name (a run asks
    // for settings many times; each reading costs a folder listing when the
    // file is missing).
    std::map<std::string, IniReading> readings;
    // Where the files are looked up and IniPut replaces the file, at once
    // (the session's disk, whose renames it makes durable as it ends);
    // without one, the disk itself, each rename made durable at once.
    vb::FileStore* disk = nullptr;
};

// The value of key in the program's INI file in folder (the program folder,
// no trailing separator needed); default_value when the file or the key is
// missing.  Never throws.
std::string IniGet(IniState& ini, const std::string& key, const std::string& default_value,
                   const std::string& folder);

// Sets key to value (written in double quotes) in the file that G_IniBase
// names.  Every line of the section that holds the key is rewritten; a key the
// section lacks is added at the end of the section (the section is added at
// the end of the file when missing), so that the next IniGet reads it back.
// Does nothing when the file cannot be read.  Never throws; a file that cannot
// be replaced is told on diagnostics and left as it was.
void IniPut(IniState& ini, const std::string& key, const std::string& value, const std::string& folder);

}  // namespace korvale::shell
