// An internal error while the library's check routines are written (their own
// or one of the derivation walks they run) ends the form's generation with
// nothing replaced: the old form and library stay as
// they were and the error reaches the program's end (message, exit status).
#include <gtest/gtest.h>

#include <filesystem>

#include "analysis/item_table.h"
#include "generate/form/gen_form_file.h"
#include "generate/gen_world.h"
#include "generate/routines/routine_emitters.h"
#include "vb/errors.h"

namespace korvale::generate::routines {
namespace {

using generate::testing::GenWorld;

// The library module with its check routines (the other routines left out).
void LibraryWithChecks(GenContext& ctx) {
    generate::testing::CompanionStandIn(ctx);
    XGenQnCheck(ctx);
}

struct CheckedForm : GenWorld {
    CheckedForm() {
        form("FORM1.FRM", "FR_Order");
        write("FORM1.FRM", generate::testing::Lines({{"VERSION 5.00", "Begin VB.Form FR_Order",
                                                      "   Begin VB.TextBox HD_Code", "   End", "End"},
                                                     generate::testing::FormAttributes("FR_Order"),
                                                     {"Private Sub Calc()", "End Sub"}}));
        write("FORM1.FPR", {"Attribute VB_Name = \"Order0001\"", "'the old library"});
        control("FR_Order", "FORM");
        control("HD_Code", "TEXTBOX");
        a.items.G_Item = {analysis::ItemEntryMake(0, "(0) ", "HD_Code")};
        a.items.G_HdN = 1;
        a.form.G_HdC = 1;
        cell(0, generate::testing::kPrefix, "HD");
        cell(0, generate::testing::kObjAbbr, "Code");
        a.settings.G_CheckOpt = "011";
        env.companions = LibraryWithChecks;
    }
};

TEST(CheckGeneration, InternalErrorKeepsTheOldFormAndLibrary) {
    struct Case {
        const char* what;
        int number;
        void (*setup)(CheckedForm& w);
    } cases[] = {
        {"a parameter list without its comma", 860,
         [](CheckedForm& w) {
             analysis::ItemRtnFlagSet(w.a.items, "Code", analysis::kFlagCheck);
             analysis::RtnInsertSorted(w.a.catalogue, analysis::RtnEntryMake("f", "Code", "CHECK", "Code", "A.BAS"),
                                       "Code_Check");
         }},
        // A control of the form whose item the item table lacks.
        {"an item the item table lacks", 880, [](CheckedForm& w) { w.control("HD_Other", "TEXTBOX"); }},
        {"a derivation target without a derived routine", 920,
         [](CheckedForm& w) {
             w.a.items.G_Item.push_back(analysis::ItemEntryMake(1, "(0) ", "HV_Rate"));
             w.a.derivations.G_Derv = {"HD_Code,HV_Rate"};
         }},
        {"a derivation target that is no item of the form", 921,
         [](CheckedForm& w) { w.a.derivations.G_Derv = {"HD_Code,HD_Gone"}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CheckedForm w;
        c.setup(w);
        const std::string form = w.bytes("FORM1.FRM");
        const std::string library = w.bytes("FORM1.FPR");
        try {
            form::GenFormFile(w.env);
            ADD_FAILURE() << "no error";
        } catch (const vb::SystemError& e) {
            EXPECT_EQ(e.number(), c.number);
        }
        EXPECT_EQ(w.bytes("FORM1.FRM"), form);
        EXPECT_EQ(w.bytes("FORM1.FPR"), library);
        EXPECT_FALSE(std::filesystem::exists(w.dir / "PROJ.VBP"));
        for (const auto& entry : std::filesystem::directory_iterator(w.dir)) {
            EXPECT_EQ(entry.path().filename().string().find('~'), std::string::npos) << entry.path();
        }
    }
}

}  // namespace
}  // namespace korvale::generate::routines
