// The state one form leaves to the next in a run.  Each form of a run begins
// in the settings, project members, messages and program settings the form
// before it left; everything else a form reads (its own analysis, the
// summary rows on the screen) its analysis sets anew.  The groups are carried
// whole, so that a value added to one of them is carried and compared with it.
#pragma once

#include <map>
#include <set>
#include <string>

#include "analysis/analysis_state.h"
#include "runtime/shell_hooks.h"
#include "shell/ini_file.h"

namespace korvale::shell {

struct CarriedState {
    bool G_SeriousErr = false;
    analysis::ProjectState project;
    analysis::FormSettings settings;
    analysis::MessageState messages;
    analysis::IniFolders folders;
    runtime::ShellValues shell;
    // The program's settings as the run has read them.
    std::string G_IniBase;
    std::set<std::string> ini_reported;
    std::map<std::string, IniReading> ini_readings;

    bool operator==(const CarriedState&) const = default;
};

// Where the carried state lives in a run.
struct CarriedParts {
    analysis::AnalysisState& a;
    runtime::ShellValues& shell;
    IniState& ini;
};

CarriedState CarriedOf(const CarriedParts& parts);
void CarryInto(CarriedParts& parts, const CarriedState& state);

}  // namespace korvale::shell
