// A form being generated, as the tests of the form description and the
// standard controls set it up: the generation harness of FR_Order (form base
// "Order") with the per-form settings that keep font and height, message boxes
// shown (not batch), summary rows, item-table entries, controls and developer
// routines added by each test, and one output of the generation started when
// first asked for.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "analysis/control_table.h"
#include "analysis/item_table.h"
#include "analysis/line_reader.h"
#include "analysis/routine_catalogue.h"
#include "generate/form/description_rewrite.h"
#include "generate/library/gen_context.h"
#include "support/generated_module_check.h"
#include "support/test_files.h"
#include "generate/gen_harness.h"
#include "vb/cp932.h"
#include "vb/strings.h"

namespace korvale::generate::form {

// Golden lines joined: a block of lines followed by another.
inline std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace korvale::generate::form

namespace korvale::generate::form::testing {

class FormGen : public ::testing::Test {
protected:
    FormGen()
        : dir(test_support::FreshTestDir("korvale_formgen_")),
          h(std::make_unique<test_support::GenHarness>(dir)),
          a(h->a),
          shell(h->shell),
          qnvb(h->qnvb),
          m(h->m) {
        shell.G_Batch = false;
        h->state.G_MsgMode = "Msg";
        analysis::FormSettings& s = a.settings;
        s.G_FontName = "(現状のまま)";
        s.G_FontSize = "現状";
        s.G_Height = "現状";
        s.G_UniScrl = "0";
        s.G_AppType = "E";
    }
    ~FormGen() override {
        h.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // A summary row: part, short name, type, display length, alignment,
    // character class, format characters.
    void summary_row(const std::string& prefix, const std::string& abbr, const std::string& type, int length,
                     const std::string& align, const std::string& cls, const std::string& format = "") {
        const int base = 7 + 15 * qnvb.PP.LastDe;
        auto set = [&](int column, const vb::Variant& v) { qnvb.CP[static_cast<std::size_t>(base + column)].CuVal = v; };
        set(0, vb::Variant(prefix));
        set(1, vb::Variant(abbr));
        set(4, vb::Variant(type));
        set(5, vb::Variant(static_cast<vb::Integer>(length)));
        set(8, vb::Variant(align));
        set(10, vb::Variant(cls));
        set(13, format.empty() ? vb::Variant::null() : vb::Variant(format));
        ++qnvb.PP.LastDe;
    }

    // An item-table entry: its full name, the attribute tokens after the name
    // on its item line (in/out, type, length, digits, auto-enter, alignment,
    // ...) and its routine flags from the first on ("1" or " ").
    void item_entry(const std::string& name, const std::string& attributes, const std::string& flags = "") {
        std::string entry = analysis::ItemEntryMake(a.items.G_ItemN(), "    ", name);
        for (std::size_t i = 0; i < flags.size(); ++i) entry[analysis::kItemFlagsOffset + i] = flags[i];
        a.items.G_Item.push_back(entry);
        a.items.G_ItemAttr.push_back("- " + attributes + " ");
    }

    // An item-table entry with its number within its part; flags as above.
    void item(vb::Integer number, const std::string& name, const std::string& flags = "") {
        std::string entry = analysis::ItemEntryMake(number, "    ", name);
        for (std::size_t i = 0; i < flags.size(); ++i) entry[analysis::kItemFlagsOffset + i] = flags[i];
        a.items.G_Item.push_back(entry);
        a.items.G_ItemAttr.push_back("- ");
    }

    // A text box item whose value a Derived routine of the developer's
    // computes from the parameters (each followed by ","): its entry carries
    // the Derived flag.
    void derived_item(vb::Integer number, const std::string& name, const std::string& params) {
        item(number, name, std::string(analysis::kFlagDerived - 1, ' ') + "1");
        control(name, "TextBox");
        routine(vb::Mid(name, 4), "Derived", vb::Mid(name, 4) + "_Derived", params);
    }

    void control(const std::string& name, const std::string& cls, vb::Integer index = -1) {
        analysis::CtrlRec r;
        r.ObjName = name;
        r.ObjFile = "FR_ORDER.FRM";
        r.ObjClass = vb::UCase(cls);
        r.ObjIndex = index;
        r.ObjFrame = a.form.G_FormName;
        analysis::ObjAppendSub(a.controls, r, m, a.form.G_FormName, a.G_SeriousErr);
    }
    void standard_controls_present() {
        for (const char* n : {"TM_StartUp", "TX_CursorRest", "TX_Message", "TX_Mode"})
            control(n, vb::UCase(n).starts_with("TM_") ? "Timer" : "TextBox");
    }

    // The item controls of a form with two body controls a row from control
    // 3, one extended-body control a row from 13, the tail from 16, 18 in all.
    void row_layout() {
        a.form.G_BdC = 2;
        a.form.G_EdC = 1;
        a.counts.G_BdCStr = "2";
        a.counts.G_EdCStr = "1";
        a.counts.G_BdTxStr = "3";
        a.counts.G_EdTxStr = "13";
        a.counts.G_TlTxStr = "16";
        a.counts.G_TlTx = 16;
        a.counts.G_TxCStr = "18";
    }

    // A routine of the developer's, with its parameter list (each name
    // followed by ","; none by default).
    void routine(const std::string& object, const std::string& event, const std::string& name,
                 const std::string& params = ",") {
        analysis::RtnInsertSorted(a.catalogue,
                                  analysis::RtnEntryMake("F", object, vb::UCase(event), params, "/p/A.BAS"), name);
    }

    // The context of the generation with its output started when first asked
    // for: the call style, the control table and the largest TabIndex as the
    // analysis and the settings are then.
    GenContext& gen() {
        GenContext& ctx = h->ctx;
        if (!started_) {
            started_ = true;
            ctx.g = GenState{};
            ctx.g.calls = MakeCallStyle(a.form.G_FormBase, shell.G_Lib, a.catalogue.G_HasNextCtrl);
            ctx.g.controls = a.controls;
            ctx.g.G_MaxTabIndex = a.form.G_MaxTabIndex;
            OpenOutput(ctx, dir / "FR_Order.F~M");
        }
        return ctx;
    }
    // The next gen() starts a generation afresh.
    void restart() {
        started_ = false;
        desc = DescState{};
    }

    std::vector<std::string> output() { return test_support::GenHarness::lines_of(gen().out()); }
    // The output as written, each line ended by CR LF.
    std::string output_text() { return vb::cp932_to_utf8(gen().out().bytes()); }
    // The procedure header lines of the output.
    std::vector<std::string> headers() {
        std::vector<std::string> h;
        for (const std::string& l : output())
            if (l.starts_with("Private Sub ")) h.push_back(l);
        return h;
    }
    // The procedure of the output whose header begins "Private Sub " + head,
    // with its End Sub and empty line; empty when there is none.
    std::string procedure(const std::string& head) {
        const std::string text = output_text();
        const std::size_t at = text.find("Private Sub " + head);
        if (at == std::string::npos) return "";
        return text.substr(at, text.find("End Sub\r\n\r\n", at) + 11 - at);
    }
    // What VB would refuse in the output taken as a module.
    std::vector<std::string> problems() {
        return test_support::CheckGeneratedModules({test_support::ModuleText{"FR_Order.frm", output()}}, {});
    }

    // A file of these lines in Shift-JIS with CR LF.
    std::filesystem::path sjis_file(const std::string& name, const std::vector<std::string>& lines) {
        const std::filesystem::path p = dir / name;
        std::ofstream o(p, std::ios::binary);
        for (const std::string& l : lines) o << vb::utf8_to_cp932(l) << "\r\n";
        return p;
    }

    // The description rewrite over a form module of these lines, its VERSION
    // line (the first) taken as the driver takes it; what follows the
    // description is left in next_line.
    DescResult rewrite(const std::vector<std::string>& lines) {
        analysis::LineReader in(m.files, sjis_file("FR_Order.frm", lines).string());
        std::string line;
        in.next(line);
        const DescResult r = RewriteDescription(gen(), in, desc);
        next_line = in.next(line) ? line : "<end>";
        return r;
    }

    // The boxes shown: style, a blank and the text.
    std::vector<std::string> shown_texts() const {
        std::vector<std::string> t;
        for (const auto& b : h->box.shown()) t.push_back(std::to_string(b.style) + " " + b.prompt);
        return t;
    }

    std::filesystem::path dir;
    std::unique_ptr<test_support::GenHarness> h;
    analysis::AnalysisState& a;
    runtime::ShellValues& shell;
    runtime::ScreenQNVB& qnvb;
    analysis::MessageLog& m;
    DescState desc;
    std::string next_line;

private:
    bool started_ = false;
};

// The furigana code of the four events of a source control feeding one
// furigana item of FR_Order: element names the control in the lines, routine
// is the item's furigana routine (whose only parameter is the reading).
struct FuriganaLines {
    std::vector<std::string> change, got_focus, key_press, lost_focus;
};
inline FuriganaLines FuriganaCode(const std::string& element, const std::string& routine) {
    return {
        {
            "   If PP_Order.Operable = True And Trim$(" + element + ".Text) = \"\" Then",
            "      'Text2.Text = Text2_振り仮名(Text1.Text, Text2.Text, \"\")",
            "      Call " + routine + "(\"\")",
            "   Else",
            "      Wk_Lng = ImmGetCompositionString(PP_Order.hIMC, &H200&, Wk_String$, 0)",
            "      Wk_String$ = Space$(Wk_Lng)",
            "      Wk_Lng = ImmGetCompositionString(PP_Order.hIMC, &H200&, Wk_String$, Wk_Lng)",
            "      If Wk_String$ = Space$(1) Then",
            "      ElseIf PP_Order.EditText Then",
            "         'Text2.Text = Text2_振り仮名(Text1.Text, Text2.Text, Wk_String$)",
            "         Call " + routine + "(Wk_String$)",
            "         PP_Order.EditText = False",
            "      End If",
            "   End If",
        },
        {
            "   PP_Order.hIMCHwnd = " + element + ".hWnd",
            "   PP_Order.hIMC = ImmGetContext(PP_Order.hIMCHwnd)",
        },
        {
            "   If 32 <= KeyAscii And KeyAscii < 127 Then",
            "      Call " + routine + "(Chr$(KeyAscii))",
            "   ElseIf KeyAscii = &H8140 Then",
            "      Call " + routine + "(Space$(1))",
            "   End If",
        },
        {
            "   Call ImmReleaseContext(" + element + ".hWnd, PP_Order.hIMC)",
            "   PP_Order.hIMC = 0",
        },
    };
}

// The lines joined with CR LF, each ended by one: a procedure as written.
inline std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
}

}  // namespace korvale::generate::form::testing
