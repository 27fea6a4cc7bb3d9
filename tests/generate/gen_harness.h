// A generation context as the driver makes one, for tests of the generators:
// the analysis of a form named FR_<base> in a scratch folder, the summary
// table in the main screen's cells, the message routine with a scripted box
// and the run log, the program and Windows folders, and a progress display
// that records what it was shown.  Header only.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/analysis_driver.h"
#include "analysis/analysis_state.h"
#include "analysis/item_table.h"
#include "generate/library/gen_context.h"
#include "runtime/screen_record.h"
#include "support/analysis_messages.h"
#include "e2e/generated_form_text.h"
#include "support/generated_module_check.h"
#include "support/test_files.h"
#include "vb/cp932.h"
#include "vb/strings.h"

namespace korvale::test_support {

struct GenHarness : AnalysisMessages {
    // The form FR_<base> of the project <dir>/APP.VBP, its module
    // <dir>/FR_<base>.frm, companions beside it.
    explicit GenHarness(const std::filesystem::path& scratch, const std::string& base = "Order") : dir(scratch) {
        log_in(dir);
        shell.G_Batch = true;  // messages go to the log, boxes answer by default
        program = (dir / "prog").string() + "/";
        windows = (dir / "win").string() + "/";
        analysis::ProjectState& p = a.project;
        p.G_ProjPath = (dir / "APP.VBP").string();
        p.G_ProjDir = dir.string() + "/";
        p.G_FormFile = "FR_" + base + ".frm";
        p.G_FormPath = (dir / p.G_FormFile).string();
        p.G_FormPathNoExt = (dir / ("FR_" + base)).string();
        p.G_FormDir = dir.string() + "/";
        p.G_VbpType = true;
        p.G_VbpRef1 = p.G_VbpRef2 = p.G_VbpRef3 = true;
        p.G_VbpRefTxt = "QN_MSGL0.";
        a.G_ModBase = p.G_FormPathNoExt;
        analysis::FormState& f = a.form;
        f.G_FormName = "FR_" + base;
        f.G_FormBase = base;
        f.G_FormRef = f.G_FormName;
        f.G_FormObjKind = f.G_FormName;
        f.G_Sfx = f.G_RtnSfx = "_" + base;
        f.G_ItemSfx = f.G_Sfx + "_";
        f.G_ObjKind = "Screen";
        a.settings.G_CheckOpt = "000";
        a.settings.G_ItemColor = "0";
        a.settings.G_Auxili = "0000000000";
        shell.G_Lib = "bas";
        shell.G_VbVer = "5";
        ctx.g.calls = generate::MakeCallStyle(base, shell.G_Lib, false);
    }

    // Item counts per part and the body's data rows; the cell counts follow.
    void counts(vb::Integer head, vb::Integer body, vb::Integer body_rows, vb::Integer ebody, vb::Integer ebody_rows,
                vb::Integer tail) {
        a.items.G_HdN = head;
        a.items.G_BdN = body;
        a.items.G_EdN = ebody;
        a.items.G_TlN = tail;
        a.items.G_ItemTotalN = head + body + ebody + tail;
        a.settings.G_BodyRows = static_cast<vb::Integer>(body_rows - 1);
        a.settings.G_EBodyRows = static_cast<vb::Integer>(ebody_rows - 1);
        analysis::ItemCountsSync(a);
        analysis::PartPxCompute(a);
    }

    // An item-table entry; flags: the flag numbers set.
    void item(vb::Integer number, const std::string& name, std::initializer_list<vb::Integer> flags = {}) {
        std::string entry = analysis::ItemEntryMake(number, "    ", name);
        for (vb::Integer f : flags) entry[analysis::kItemFlagsOffset + static_cast<std::size_t>(f) - 1] = '1';
        a.items.G_Item.push_back(entry);
        a.items.G_ItemAttr.push_back("- ");
    }

    // A summary row in use: part, short name and selection-list parameter
    // ("" leaves it Null).
    void row(const std::string& prefix, const std::string& abbr, const std::string& slist = "") {
        const int r = qnvb.PP.LastDe++;
        auto set = [&](int k, const std::string& v) {
            qnvb.CP[static_cast<std::size_t>(7 + 15 * r + k)].CuVal = v.empty() ? vb::Variant::null() : vb::Variant(v);
        };
        set(0, prefix);
        set(1, abbr);
        set(14, slist);
    }

    // Writes every output of the generation, as the driver does once all
    // are whole.
    void commit() {
        for (const auto& out : ctx.g.outputs) out->commit(m.files);
    }

    // The output of the generation for a path ending in name; null when none.
    generate::OutputSink* output(const std::string& name) {
        for (const auto& out : ctx.g.outputs)
            if (out->path().filename().string() == name) return out.get();
        return nullptr;
    }

    // An output's lines in UTF-8, without the line ends.
    static std::vector<std::string> lines_of(const generate::OutputSink& out) {
        std::vector<std::string> lines = vb::Split(vb::cp932_to_utf8(out.bytes()), "\r\n");
        if (!lines.empty() && lines.back().empty()) lines.pop_back();
        return lines;
    }

    // The lines from the first one equal to first up to the next one equal
    // to last (both included); empty when first is not there.
    static std::vector<std::string> lines_between(const std::vector<std::string>& lines, const std::string& first,
                                                  const std::string& last) {
        auto a = std::find(lines.begin(), lines.end(), first);
        if (a == lines.end()) return {};
        auto b = std::find(a, lines.end(), last);
        return {a, b == lines.end() ? b : b + 1};
    }

    // The log lines written so far, each as MsgBoxLog made it.
    std::vector<std::string> log_lines() const { return SjisFileLines(dir / "KORVALE.LOG"); }

    // The generated-module checker over the outputs with the given names; the
    // calls of library routines whose writers are still to come are excused,
    // as in the end-to-end tests.
    std::vector<std::string> check(const std::vector<std::string>& names) {
        std::vector<ModuleText> modules;
        for (const std::string& n : names)
            if (generate::OutputSink* out = output(n)) modules.push_back({n, lines_of(*out)});
        return WithoutPendingLibraryCalls(modules, {a.form.G_FormBase});
    }

    std::filesystem::path dir;
    std::string program;
    std::string windows;
    analysis::AnalysisState a;
    runtime::ScreenQNVB qnvb;
    std::vector<std::string> help_texts;
    std::vector<std::string> status_texts;
    generate::GenProgress progress{
        [this](const std::string& text, const std::string&) { help_texts.push_back(text); },
        [this](const std::string& text, vb::Long) { status_texts.push_back(text); },
        [] {},
    };
    generate::GenContext ctx{a,       shell,   qnvb, m, a.G_SeriousErr, program, windows, a.project.G_VbpRef1,
                             a.project.G_VbpRef2, a.project.G_VbpRef3, progress, {}};
};

}  // namespace korvale::test_support
