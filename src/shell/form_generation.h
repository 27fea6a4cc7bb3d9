// One form's generation as one call: a job (the form's summary as the screen
// holds it, the state carried from the form before, the files it may read)
// gives a result (what it wrote, its edit of the project file, its
// documentation, its run-log and standard-error bytes, the state it leaves
// and every question it asked of the files, with the answer).  The
// generation driver calls it for the form on the screen, in a run at a window
// and in a batch run alike; whoever calls it keeps or drops the result.
#pragma once

#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/message_log.h"
#include "analysis/project_edit.h"
#include "runtime/screen_record.h"
#include "shell/carried_state.h"
#include "shell/ini_file.h"
#include "shell/run_files.h"
#include "tools/doc/doc_write.h"
#include "vb/atomic_replace.h"
#include "vb/clock.h"
#include "vb/recording_store.h"

namespace korvale::shell {

struct FormJob {
    CarriedState carried;     // the state the form begins in
    vb::FileStore& files;     // where it reads and replaces files
    bool summary_only = false;  // a "/tool" run: the summary files only
    // The result lists the files the form read and replaced (reads,
    // outputs); a run has no use for the copies.
    bool record = false;
};

struct FormResult {
    // Every file of the form was written (the summary files alone in a
    // "/tool" run); false when the form was kept as it was.
    bool written = true;
    std::vector<vb::FileText> outputs;   // in the order they were replaced (when recorded)
    std::optional<analysis::ProjectEdit> project_edit;  // when the run holds its files
    std::vector<tools::DocFile> docs;
    std::string log;      // its run-log bytes
    std::string errors;   // its standard-error bytes
    CarriedState carried; // the state it leaves to the next form
    std::vector<vb::FileRead> reads;     // when recorded
};

// What a form's generation reaches.
struct FormGenerationEnv {
    analysis::AnalysisState& a;
    runtime::ShellValues& shell;
    IniState& ini;
    analysis::MessageLog& messages;
    const runtime::QN_PP& pp;  // whether the table was changed on the screen
    RunFiles& files;
    const vb::Clock& clock;
    // The form generator's record of its edit of the project file.
    std::optional<analysis::ProjectEdit>& project_edit;
    // The documentation the form generator made (its DocWrite adds here).
    std::vector<tools::DocFile> docs{};

    // Writes the summary file and the item-table module: false when the
    // summary file could not be written.
    std::function<bool()> SmrWrite{};
    // The quiet re-analysis ("MsgLess").
    std::function<void(const std::string& msg_mode)> PrjAnalyze{};
    // Regenerates the form module and its companion files: false when the
    // form was kept as it was.
    std::function<bool()> GenFormFile{};
};

template <class Env, class Visit>
    requires std::same_as<std::remove_const_t<Env>, FormGenerationEnv>
void ForEachHook(Env& env, Visit&& visit) {
    visit("SmrWrite", env.SmrWrite);
    visit("PrjAnalyze", env.PrjAnalyze);
    visit("GenFormFile", env.GenFormFile);
}

FormResult GenerateForm(FormGenerationEnv& env, const FormJob& job);

}  // namespace korvale::shell
