// A form FR_Order for the tests of the form-level procedures: items added part
// by part (each with its control, a virtual item without), the counts and
// first indexes as the analysis leaves them, standard settings that switch
// every option off, and a way to cut one stretch out of the output.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/analysis_driver.h"
#include "analysis/control_table.h"
#include "form_gen_fixture.h"
#include "generate/form/code_emitters.h"
#include "generate/form/form_procedures.h"
#include "runtime/screen_record.h"

namespace korvale::generate::form::testing {

class FormProcs : public FormGen {
protected:
    FormProcs() {
        shell.G_Spec = "std";
        shell.G_ProductName = "KORVALE";
        shell.G_Version = "5.50";
        analysis::FormSettings& s = a.settings;
        for (std::string* opt : {&s.G_BrightOn, &s.G_UniScrl, &s.G_CursorRR, &s.G_No2Scroll, &s.G_NullZero,
                                 &s.G_TermCheck, &s.G_TabKey, &s.G_BdEdHigher})
            *opt = "0";
        a.catalogue.G_HasFurigana = false;
        max_block("0");
    }

    // An item of the form: its name, its control's class ("" for a virtual
    // item), its control-array index and its routine flags from the first on.
    void item(const std::string& name, const std::string& cls = "TextBox", vb::Integer index = -1,
              const std::string& flags = "") {
        item_entry(name, "0000 code 4 0 - L", flags);
        if (!cls.empty()) control(name, cls, index);
    }

    // The counts of the parts from the items added, with the data and shown
    // rows of the body and the extended body and the body's columns.
    void shape(int body_rows, int body_shown, int ebody_rows, int ebody_shown, int cols = 1) {
        auto count = [&](std::initializer_list<const char*> prefixes) {
            vb::Integer n = 0;
            for (const std::string& e : a.items.G_Item) {
                const std::string p = vb::UCase(analysis::ItemEntryName(e).substr(0, 3));
                for (const char* q : prefixes) n += p == q ? 1 : 0;
            }
            return n;
        };
        a.form.G_HdC = count({"HD_"});
        a.form.G_BdC = count({"BD_"});
        a.form.G_EdC = count({"ED_"});
        a.form.G_TlC = count({"TL_"});
        a.items.G_HdN = count({"HD_", "HV_"});
        a.items.G_BdN = count({"BD_", "BV_"});
        a.items.G_EdN = count({"ED_", "EV_"});
        a.items.G_TlN = count({"TL_", "TV_"});
        a.items.G_ItemTotalN = a.items.G_ItemN();
        a.settings.G_BodyRows = static_cast<vb::Integer>(body_rows - 1);
        a.settings.G_BodyDspRows = static_cast<vb::Integer>(body_shown - 1);
        a.settings.G_EBodyRows = static_cast<vb::Integer>(ebody_rows - 1);
        a.settings.G_EBodyDspRows = static_cast<vb::Integer>(ebody_shown - 1);
        a.settings.G_BodyCols = static_cast<vb::Integer>(cols - 1);
        analysis::ItemCountsSync(a);
        analysis::PartCountsCompute(a);
    }

    // The summary table's largest block number (TV_MaxBlock); "" leaves it Null.
    void max_block(const std::string& text) {
        qnvb.CP[4508].CuVal = text.empty() ? vb::Variant::null() : vb::Variant(text);
    }

    // The customer variant with its option characters.
    void varnok(const std::string& aux = "0000000000") {
        a.settings.G_SpecVarnok = true;
        a.settings.G_Auxili = aux;
    }

    void user_document() {
        a.form.G_UserDoc = true;
        a.form.G_FormObjKind = "UserDocument";
        a.form.G_FormRef = "RF_Order";
    }

    void kef() { shell.G_Lib = "kef"; }

    // The output lines from the first line equal to first up to the next line
    // equal to last, both included; empty when first is not there.
    std::vector<std::string> stretch(const std::string& first, const std::string& last) {
        const std::vector<std::string> lines = output();
        const auto from = std::find(lines.begin(), lines.end(), first);
        if (from == lines.end()) return {};
        const auto to = std::find(from, lines.end(), last);
        return {from, to == lines.end() ? to : to + 1};
    }

    // Whether the output holds the line.
    bool has_line(const std::string& line) {
        const std::vector<std::string> lines = output();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

}  // namespace korvale::generate::form::testing
