/*
 * Copies the carried groups by value out of a run's live parts and back into them, so a
 * CarriedState does not change while the run goes on.
 */
#include "shell/carried_state.h"

namespace korvale::shell {

CarriedState CarriedOf(const CarriedParts& parts) {
    const analysis::AnalysisState& a = parts.a;
    // Matched by position: the order must follow the members of CarriedState.
    return {a.G_SeriousErr, a.project,         a.settings,         a.messages,         a.folders,
            parts.shell,    parts.ini.G_IniBase, parts.ini.reported, parts.ini.readings};
}

// A member added to CarriedState needs its own line here.
void CarryInto(CarriedParts& parts, const CarriedState& state) {
    analysis::AnalysisState& a = parts.a;
    a.G_SeriousErr = state.G_SeriousErr;
    a.project = state.project;
    a.settings = state.settings;
    a.messages = state.messages;
    a.folders = state.folders;
    parts.shell = state.shell;
    parts.ini.G_IniBase = state.G_IniBase;
    parts.ini.reported = state.ini_reported;
    parts.ini.readings = state.ini_readings;
}

}  // namespace korvale::shell
