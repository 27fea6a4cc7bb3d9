// A form whose cursor, scroll and line routines are written: FR_Order with a
// chosen layout of head, body, extended body and tail (controls and items
// per row, rows shown and data rows), the library flavour and the project
// switch, and the lines one emitter prints.  Header only.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis_driver.h"
#include "generate/gen_harness.h"
#include "generate/library/gen_context.h"
#include "support/test_files.h"

namespace korvale::generate::testing {

// Controls and items of a part; rows shown and data rows of a detail part.
struct Layout {
    vb::Integer head_controls = 0, head_items = 0;
    vb::Integer body_controls = 0, body_items = 0, body_shown = 0, body_rows = 0;
    vb::Integer ebody_controls = 0, ebody_items = 0, ebody_shown = 0, ebody_rows = 0;
    vb::Integer tail_controls = 0, tail_items = 0;
};

// The layouts several emitters' tests share.
//
// Every part: head 2; body 2 controls (3 items) in 3 shown of 8 rows;
// extended body 1 control in 2 shown of 5 rows; tail 1.  Controls: body 2-7,
// extended body 8-9, tail 10; cells: body 2-25, extended body 26-30, tail 31.
inline constexpr Layout kAllParts{.head_controls = 2, .head_items = 2, .body_controls = 2, .body_items = 3,
                                  .body_shown = 3, .body_rows = 8, .ebody_controls = 1, .ebody_items = 1,
                                  .ebody_shown = 2, .ebody_rows = 5, .tail_controls = 1, .tail_items = 1};
// The order form: 7 head items (controls 0-6), 15 body items per row in 20
// rows (5 shown; controls 7-81, cells 7-306), no extended body, 2 tail items
// (controls 82-83, cells 307-308): 84 controls.
inline constexpr Layout kOrder{.head_controls = 7, .head_items = 7, .body_controls = 15, .body_items = 15,
                               .body_shown = 5, .body_rows = 20, .tail_controls = 2, .tail_items = 2};

struct LibraryForm : ::testing::Test {
    LibraryForm() : h(test_support::FreshTestDir("korvale_libcur_")) {
        h.a.settings.G_CursorScrl = "1";
        h.a.settings.G_UniScrl = "0";
        h.a.settings.G_SpecID = "KORVALE";
        h.shell.G_Spec = "std";
    }
    ~LibraryForm() override {
        std::error_code ec;
        std::filesystem::remove_all(h.dir, ec);
    }

    void layout(const Layout& l) {
        analysis::FormState& f = h.a.form;
        f.G_HdC = l.head_controls;
        f.G_BdC = l.body_controls;
        f.G_EdC = l.ebody_controls;
        f.G_TlC = l.tail_controls;
        analysis::FormSettings& s = h.a.settings;
        s.G_BodyDspRows = static_cast<vb::Integer>(l.body_shown - 1);
        s.G_EBodyDspRows = static_cast<vb::Integer>(l.ebody_shown - 1);
        h.counts(l.head_items, l.body_items, l.body_rows, l.ebody_items, l.ebody_rows, l.tail_items);
        analysis::PartCountsCompute(h.a);
    }

    // Library flavour and project switch; the call-style texts follow.
    void flavour(const std::string& lib, bool project_switch = false) {
        h.shell.G_Lib = lib;
        h.a.catalogue.G_HasNextCtrl = project_switch;
        h.ctx.g.calls = MakeCallStyle(h.a.form.G_FormBase, lib, project_switch);
    }

    void varnok(const std::string& aux = "0000000000") {
        h.a.settings.G_SpecVarnok = true;
        h.a.settings.G_Auxili = aux;
    }

    // The lines that the emitter prints to a fresh output.
    template <typename Emitter>
    std::vector<std::string> lines(Emitter emit) {
        h.ctx.g.outputs.clear();
        OutputSink& out = OpenOutput(h.ctx, h.dir / "ORDER.FPR");
        emit(h.ctx);
        return test_support::GenHarness::lines_of(out);
    }

    // The generated-module checker over a module made of the given lines.
    static std::vector<std::string> problems(const std::vector<std::string>& body) {
        std::vector<std::string> module = {"Attribute VB_Name = \"Order0001\"", "Option Explicit"};
        module.insert(module.end(), body.begin(), body.end());
        return test_support::CheckGeneratedModules({{"ORDER.FPR", module}}, {});
    }

    test_support::GenHarness h;
};

// The lines joined, one per element.
inline std::vector<std::string> Cat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A golden text written as a raw string: one line per text line, the newline
// after the opening quote dropped; a "~" ending a line is dropped, so that a
// line written "Then ~" ends in the blank the generated text keeps there.
inline std::vector<std::string> Golden(std::string_view text) {
    std::vector<std::string> lines;
    if (!text.empty() && text.front() == '\n') text.remove_prefix(1);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string line(text.substr(0, end));
        if (!line.empty() && line.back() == '~') line.pop_back();
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// True when run stands in lines as consecutive lines.
inline bool HasRun(const std::vector<std::string>& lines, const std::vector<std::string>& run) {
    if (run.empty()) return true;
    for (std::size_t i = 0; i + run.size() <= lines.size(); ++i)
        if (std::equal(run.begin(), run.end(), lines.begin() + static_cast<std::ptrdiff_t>(i))) return true;
    return false;
}

// The number of lines that hold text.
inline std::size_t CountHolding(const std::vector<std::string>& lines, std::string_view text) {
    std::size_t n = 0;
    for (const std::string& l : lines)
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace korvale::generate::testing
