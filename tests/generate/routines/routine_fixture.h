// A generation context for the routine generators' tests: the form FR_Sample
// with items in all four parts, its summary rows, the library output and the
// messages in a scripted box (every style reaches the box).
//
// Layout: 12 head items (10 controls), 5 items per body row (4 controls, 10
// rows, 5 shown), 3 per extended-body row (2 controls, 5 rows, 2 shown), 2
// tail items (2 controls).  So G_BdTx 10, G_EdTx 30, G_TlTx 34, G_BdPx 12,
// G_EdPx 62, G_TlPx 77.
//
//   HD_Code 0 TEXTBOX "コード"   HD_Name 1 TEXTBOX "名前"   HD_Kind 2 LABEL
//   HD_Flag 3 CHECKBOX           HV_Rate 11 virtual "数値"
//   BD_Qty 0 TEXTBOX "数値"      BD_Price 1 TEXTBOX "数値"  BD_Amount 2 TEXTBOX "符数"
//   BV_Tax 4 virtual "数値"
//   ED_Memo 0 TEXTBOX "名前"     EV_Note 2 virtual "名前"
//   TL_Total 0 TEXTBOX "数値"    TV_Sum 1 virtual "数値"
//   CM_Save, MN_Print, TX_Message TEXTBOX
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/analysis_driver.h"
#include "analysis/analysis_state.h"
#include "generate/library/gen_context.h"
#include "runtime/screen_record.h"
#include "support/analysis_messages.h"
#include "support/test_files.h"
#include "vb/cp932.h"
#include "vb/strings.h"

namespace korvale::generate::routines::testing {

struct SampleItem {
    const char* name;
    int number;
    const char* cls;    // "" for a virtual item
    const char* type;   // summary type name
};

// The line lists one after the other.
inline std::vector<std::string> JoinLines(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        msg.log_in(test_support::FreshTestDir("korvale_routines_"));
        msg.shell.G_OmitInf = 0;

        analysis::FormState& f = a.form;
        f.G_FormName = "FR_Sample";
        f.G_FormBase = "Sample";
        f.G_FormRef = "FR_Sample";
        f.G_Sfx = f.G_RtnSfx = "_Sample";
        f.G_ItemSfx = "_Sample_";
        a.settings.G_NullZero = "0";
        a.settings.G_RRelCheck = "0";
        a.settings.G_ItemColor = "0";
        a.settings.G_NotYetInput = "0";
        a.settings.G_Auxili = "0101110010";
        parts({.head = {10, 12}, .body = {4, 5}, .ebody = {2, 3}, .tail = {2, 2}, .body_rows = {10, 5},
               .ebody_rows = {5, 2}});

        for (const SampleItem& i : kItems) add_item(i);
        add_other_controls();
        ctx.g.controls.G_StatusBarKind = "TEXTBOX";
        set_lib("bas");
        ctx.g.G_OutNo = &out;
    }

    // The parts of the form: controls and items (in one row of a detail
    // part) of each part, data and shown rows of the two detail parts.
    struct Part {
        vb::Integer controls = 0, items = 0;
    };
    struct Rows {
        vb::Integer data = 0, shown = 0;
    };
    struct PartShape {
        Part head, body, ebody, tail;
        Rows body_rows, ebody_rows;
    };
    // The form's parts as the analysis counts them; the counts and first
    // indexes follow.
    void parts(const PartShape& p) {
        analysis::FormState& f = a.form;
        f.G_HdC = p.head.controls;
        f.G_BdC = p.body.controls;
        f.G_EdC = p.ebody.controls;
        f.G_TlC = p.tail.controls;
        a.items.G_HdN = p.head.items;
        a.items.G_BdN = p.body.items;
        a.items.G_EdN = p.ebody.items;
        a.items.G_TlN = p.tail.items;
        a.settings.G_BodyRows = static_cast<vb::Integer>(p.body_rows.data - 1);
        a.settings.G_BodyDspRows = static_cast<vb::Integer>(p.body_rows.shown - 1);
        a.settings.G_EBodyRows = static_cast<vb::Integer>(p.ebody_rows.data - 1);
        a.settings.G_EBodyDspRows = static_cast<vb::Integer>(p.ebody_rows.shown - 1);
        analysis::ItemCountsSync(a);
        analysis::PartCountsCompute(a);
    }
    // The controls of the sample forms besides their items: a command button,
    // a menu entry and the message line.
    void add_other_controls() {
        add_control("CM_Save", "COMMANDBUTTON");
        add_control("MN_Print", "MENU");
        add_control("TX_Message", "TEXTBOX");
    }

    void set_lib(const std::string& lib) {
        msg.shell.G_Lib = lib;
        ctx.g.calls = MakeCallStyle(a.form.G_FormBase, lib, false);
    }

    // A control-table record, in name order.
    void add_control(const std::string& name, const std::string& cls) {
        analysis::CtrlRec r;
        r.ObjName = name;
        r.ObjClass = cls;
        auto& objs = ctx.g.controls.G_Obj;
        auto at = std::find_if(objs.begin(), objs.end(),
                               [&](const analysis::CtrlRec& o) { return vb::UCase(o.ObjName) > vb::UCase(name); });
        objs.insert(at, r);
    }

    // An item: its item-table entry, its control-table record and its summary row.
    void add_item(const SampleItem& i) {
        const std::string name = i.name;
        a.items.G_Item.push_back(analysis::ItemEntryMake(i.number, "    ", name));
        add_control(name, *i.cls ? i.cls : "");
        summary_row(vb::Left(name, 2), vb::Mid(name, 4), i.type);
    }

    // A summary row at the end of the rows in use.
    void summary_row(const std::string& prefix, const std::string& short_name, const std::string& type,
                     const std::string& pre_check = "", const std::string& format = "") {
        const int row = qnvb.PP.LastDe++;
        auto cell = [&](int k, const std::string& text) {
            qnvb.CP.at(static_cast<std::size_t>(7 + 15 * row + k)).CuVal =
                text.empty() ? vb::Variant::null() : vb::Variant(text);
        };
        cell(0, prefix);
        cell(1, short_name);
        cell(4, type);
        cell(11, pre_check);
        cell(13, format);
    }
    // Sets column k of the summary row of the item (prefix and short name).
    void set_cell(const std::string& item, int k, const std::string& text) {
        for (int row = 0; row < qnvb.PP.LastDe; ++row) {
            const vb::Variant& p = qnvb.CP.at(static_cast<std::size_t>(7 + 15 * row)).CuVal;
            const vb::Variant& s = qnvb.CP.at(static_cast<std::size_t>(7 + 15 * row + 1)).CuVal;
            if (vb::CStr(p) + "_" + vb::CStr(s) != item) continue;
            qnvb.CP.at(static_cast<std::size_t>(7 + 15 * row + k)).CuVal =
                text.empty() ? vb::Variant::null() : vb::Variant(text);
            return;
        }
        FAIL() << "no summary row " << item;
    }
    void set_pre_check(const std::string& item, const std::string& code) { set_cell(item, 11, code); }
    void set_format(const std::string& item, const std::string& format) { set_cell(item, 13, format); }

    // Sets routine flag n of the item's entry.
    void set_flag(const std::string& short_name, int n) { analysis::ItemRtnFlagSet(a.items, short_name, n); }

    // A developer routine in the catalogue: object;event: with its parameter list.
    void add_routine(const std::string& object, const std::string& event, const std::string& params,
                     const std::string& name) {
        analysis::RtnInsertSorted(a.catalogue, analysis::RtnEntryMake("f", object, event, params, "C:\\APP\\A.BAS"),
                                  name);
    }

    // What the output holds, one line per element.
    std::vector<std::string> lines() const {
        std::vector<std::string> got = vb::Split(vb::cp932_to_utf8(out.bytes()), "\r\n");
        if (!got.empty() && got.back().empty()) got.pop_back();
        return got;
    }
    void clear_output() { out = OutputSink(); }

    // The texts of the boxes shown so far.
    std::vector<std::string> boxes() const {
        std::vector<std::string> got;
        for (const auto& b : msg.box.shown()) got.push_back(b.prompt);
        return got;
    }

    static constexpr SampleItem kItems[] = {
        {"HD_Code", 0, "TEXTBOX", "コード"}, {"HD_Name", 1, "TEXTBOX", "名前"}, {"HD_Kind", 2, "LABEL", "コード"},
        {"HD_Flag", 3, "CHECKBOX", "コード"}, {"HV_Rate", 11, "", "数値"},     {"BD_Qty", 0, "TEXTBOX", "数値"},
        {"BD_Price", 1, "TEXTBOX", "数値"},   {"BD_Amount", 2, "TEXTBOX", "符数"}, {"BV_Tax", 4, "", "数値"},
        {"ED_Memo", 0, "TEXTBOX", "名前"},    {"EV_Note", 2, "", "名前"},      {"TL_Total", 0, "TEXTBOX", "数値"},
        {"TV_Sum", 1, "", "数値"},
    };

    test_support::AnalysisMessages msg;
    analysis::AnalysisState a;
    runtime::ScreenQNVB qnvb;
    bool serious = false;
    OutputSink out;
    // The routine emitters show no progress and add no project modules.
    std::string program_folder = "/opt/korvale/";
    std::string windows_folder = "/opt/windows/";
    GenProgress progress{[](const std::string&, const std::string&) {}, [](const std::string&, vb::Long) {}, [] {}};
    GenContext ctx{a,
                   msg.shell,
                   qnvb,
                   msg.m,
                   serious,
                   program_folder,
                   windows_folder,
                   a.project.G_VbpRef1,
                   a.project.G_VbpRef2,
                   a.project.G_VbpRef3,
                   progress,
                   {}};
};

}  // namespace korvale::generate::routines::testing
