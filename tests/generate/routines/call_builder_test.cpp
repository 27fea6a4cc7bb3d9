// The arguments and declarations made of a developer routine's parameter list.
#include "generate/routines/call_builder.h"

#include <gtest/gtest.h>

#include "generate/routines/routine_fixture.h"
#include "vb/errors.h"

namespace korvale::generate::routines::testing {
namespace {

class CallBuilderTest : public RoutineTest {};

std::string undefined_warning(const std::string& param) {
    return "高級イベントルーチンのパラメタ \"" + param + "\" の書き方に誤りがあります。\r\n" +
           "このプログラムを実行させると \"" + param + "\" には、Empty 値が設定されることになります。";
}

TEST_F(CallBuilderTest, ArgumentsByParameterKind) {
    const std::string marker;
    struct Case {
        const char* params;
        const char* own;
        vb::Integer flags;
        bool matching;
        const char* want;
    } cases[] = {
        {"", "", 0, false, ""},
        {",", "", 0, false, ""},
        {"PP,CD_ERROR,", "", 0, false, "PP_Sample, Ck_Error"},
        {"PR_PROP,pp,ME_FORM,me_UserDocument,", "", 0, false, "PP_Sample, PP_Sample, FR_Sample, FR_Sample"},
        {"PM_KeyCode,", "", 0, false, "KeyCode"},
        {"DE_INDEX,", "", 0, false, "PP_Sample.De2"},
        // Previous values and cell records of items of every part.
        {"EX_Amount,", "", 0, false, "CP_Sample(14 + 5 * PP_Sample.De).ExVal"},
        {"EX_Code,EX_Memo,EX_Total,", "", 0, false,
         "CP_Sample(0).ExVal, CP_Sample(62 + 3 * PP_Sample.De).ExVal, CP_Sample(77).ExVal"},
        {"CP_Rate,CP_Tax,CP_Note,CP_Sum,", "", 0, false,
         "CP_Sample(11), CP_Sample(16 + 5 * PP_Sample.De), CP_Sample(64 + 3 * PP_Sample.De), CP_Sample(78)"},
        // Control indexes: the current row relative to the top row, or the handler's Index.
        {"CX_Code,CX_Qty,CX_Memo,CX_Total,", "", 0, false,
         "0, 10 + 4 * (PP_Sample.De - PP_Sample.TopDe), 30 + 2 * (PP_Sample.De - PP_Sample.TopEDe), 34"},
        {"CX_Price,CX_Memo,", "", 1, false, "11 + 4 * Index, 30 + 2 * Index"},
        {"CT_Name,CT_Qty,", "", 0, false,
         "QN_Controls(PP_Sample.CtB + 1), QN_Controls(PP_Sample.CtB + 10 + 4 * (PP_Sample.De - PP_Sample.TopDe))"},
        // Current values; the own item (a control) passes the new value.
        {"Price,name,", "", 0, false, "CP_Sample(13 + 5 * PP_Sample.De).CuVal, CP_Sample(1).CuVal"},
        {"Qty,Price,", "BD_Qty", 0, false, "CC_NewVal, CP_Sample(13 + 5 * PP_Sample.De).CuVal"},
        {"Rate,", "HV_Rate", 0, false, "CP_Sample(11).CuVal"},
        {"SU_Qty,SU_Total,", "BD_Qty", 0, false, "CC_NewVal, CP_Sample(77).CuVal"},
        // The declaration-matching marker leaves item values out, SU_ ones kept;
        // an empty first argument leaves no separator.
        {"Qty,PP,", "", 0, true, "PP_Sample"},
        {"PP,Qty,CD_ERROR,", "BD_Qty", 0, true, "PP_Sample, Ck_Error"},
        {"Price,SU_Price,SU_Qty,", "BD_Qty", 16, true, "CP_Sample(13 + 5 * PP_Sample.De).CuVal, CC_NewVal"},
        // Commands and menu entries.
        {"Save,Print,", "CM_Save", 16, false, "Index, -1"},
        {"Save,Print,", "CM_Save", 48, false, "0, -1"},
        {"Save,Print,", "CM_Save", 0, false, "Save, Print"},
        // The reading of a furigana routine: the lowest flag wins.
        {"JI_FURIGANA,", "", 64 | 512, false, "Chr$(KeyAscii)"},
        {"JI_FURIGANA,", "", 128 | 256, false, "Space$(1)"},
        {"JI_FURIGANA,", "", 256, false, "\"\""},
        {"JI_FURIGANA,", "", 512, false, "Wk_String$"},
        {"JI_FURIGANA,", "", 0, false, "JI_FURIGANA"},
        // Edition "pqm" only: flag 8 alone changes nothing here.
        {"EX_Qty,", "", 8, false, "CP_Sample(12 + 5 * PP_Sample.De).ExVal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.params) + " own " + c.own + " flags " + std::to_string(c.flags));
        EXPECT_EQ(ConvArgParmL(ctx, c.params, c.own, c.flags, c.matching ? &marker : nullptr), c.want);
    }
    EXPECT_TRUE(boxes().empty());
}

TEST_F(CallBuilderTest, NullConversionByDataType) {
    a.settings.G_NullZero = "1";
    struct Case {
        const char* params;
        const char* own;
        vb::Integer flags;
        const char* want;
    } cases[] = {
        {"EX_Qty,EX_Code,", "", 0,
         "QN_NullCnv1_Sample(CP_Sample(12 + 5 * PP_Sample.De).ExVal), QN_NullCnv2_Sample(CP_Sample(0).ExVal)"},
        {"Amount,Memo,", "", 0,
         "QN_NullCnv1_Sample(CP_Sample(14 + 5 * PP_Sample.De).CuVal), "
         "QN_NullCnv2_Sample(CP_Sample(62 + 3 * PP_Sample.De).CuVal)"},
        {"Qty,", "BD_Qty", 0, "QN_NullCnv1_Sample(CC_NewVal)"},
        {"Name,", "HD_Name", 0, "QN_NullCnv2_Sample(CC_NewVal)"},
        // A CheckSet routine receives the new value itself.
        {"Qty,", "BD_Qty", 4, "CC_NewVal"},
        {"CP_Qty,CX_Qty,", "", 0, "CP_Sample(12 + 5 * PP_Sample.De), 10 + 4 * (PP_Sample.De - PP_Sample.TopDe)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        EXPECT_EQ(ConvArgParmL(ctx, c.params, c.own, c.flags), c.want);
    }
}

TEST_F(CallBuilderTest, PqmPreviousValueConstant) {
    msg.shell.G_Spec = "pqm";
    a.settings.G_NullZero = "1";
    // "0" only for the type name 数値 itself; 符数 is numeric but not that name.
    EXPECT_EQ(ConvArgParmL(ctx, "EX_Qty,EX_Code,EX_Amount,", "HD_Code", 8), "0, \"\", \"\"");
    EXPECT_EQ(ConvArgParmL(ctx, "EX_Qty,", "HD_Code", 0),
              "QN_NullCnv1_Sample(CP_Sample(12 + 5 * PP_Sample.De).ExVal)");
}

TEST_F(CallBuilderTest, KefControlExpression) {
    set_lib("kef");
    EXPECT_EQ(ConvArgParmL(ctx, "CT_Total,", ""), "PP_Sample.TheControls(1 + 34)");
}

TEST_F(CallBuilderTest, UnresolvedParametersWarnAndPassUndefined) {
    struct Case {
        const char* params;
        const char* own;
        const char* want;
        const char* reported;
    } cases[] = {
        {"ZZZ,", "", "QN_UnDefine", "ZZZ"},
        // A virtual item or a command has no control.
        {"CX_Rate,", "", "QN_UnDefine", "CX_Rate"},
        {"CT_Save,", "", "QN_UnDefine", "CT_Save"},
        {"EX_Save,", "", "QN_UnDefine", "EX_Save"},
        {"CP_Nothing,", "", "QN_UnDefine", "CP_Nothing"},
        // SU_ takes no command, and is reported without its prefix.
        {"SU_Save,", "", "QN_UnDefine", "Save"},
        {"PP,Nothing,CD_ERROR,", "", "PP_Sample, QN_UnDefine, Ck_Error", "Nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        msg.box.clear_shown();
        EXPECT_EQ(ConvArgParmL(ctx, c.params, c.own), c.want);
        ASSERT_EQ(msg.box.shown().size(), 1u);
        EXPECT_EQ(msg.box.shown()[0].prompt, undefined_warning(c.reported));
        EXPECT_EQ(msg.box.shown()[0].style, 48);
    }
}

// Runs f and expects the internal error of a malformed list with number.
template <typename F>
void expect_list_error(F f, int number) {
    try {
        f();
        ADD_FAILURE() << "no error";
    } catch (const vb::SystemError& e) {
        EXPECT_EQ(e.where(), "ConvDclParmL$ に");
        EXPECT_EQ(e.number(), number);
    }
}

TEST_F(CallBuilderTest, MalformedListsAreInternalErrors) {
    for (const std::string params : {"\\NO", ",PP,", "PP", "PP,,X,"}) {
        SCOPED_TRACE(params);
        expect_list_error([&] { ConvArgParmL(ctx, params, ""); }, 860);
        expect_list_error([&] { ConvDclParmL(ctx, params); }, 850);
    }
}

TEST_F(CallBuilderTest, Declarations) {
    set_lib("old");
    EXPECT_EQ(ConvDclParmL(ctx, "PP,CT_Code,SU_Qty,X,"), "PP As QN_PP, Code As Control, ByVal Qty, ByVal X");
    EXPECT_EQ(ConvDclParmL(ctx, "PR_PROP,CP_Qty,"), "PP As QN_PP, CP_Qty As QN_CP");
    set_lib("bas");
    EXPECT_EQ(ConvDclParmL(ctx, "PR_PROP,CP_Qty,"), "PP As clsPP, CP_Qty As clsCP");
    // Item values are not declared; an item first leaves no separator.
    EXPECT_EQ(ConvDclParmL(ctx, "Qty,Rate,CD_ERROR,Name,"), "ByVal CD_ERROR");
    EXPECT_EQ(ConvDclParmL(ctx, ""), "");
    EXPECT_EQ(ConvDclParmL(ctx, ","), "");
}

// A derived routine is declared with ConvDclParmL and calls the developer's
// routine with ConvArgParmL of the same list: every plain name the call passes
// must be a declared parameter (or the screen's own names), and the callers,
// which pass the declaration-matching list, must pass one argument per
// declared parameter.
TEST_F(CallBuilderTest, DeclarationsMatchTheCallsOfDerivedRoutines) {
    const std::string marker;
    const std::string params = "Qty,PM_Rate,CX_Price,JI_FURIGANA,Save,SU_Total,PP,Price,";
    EXPECT_EQ(ConvDclParmL(ctx, params),
              "ByVal Rate, ByVal CX_Price, ByVal JI_FURIGANA, ByVal Save, ByVal Total, PP As clsPP");
    EXPECT_EQ(ConvArgParmL(ctx, params, ""),
              "CP_Sample(12 + 5 * PP_Sample.De).CuVal, Rate, 11 + 4 * (PP_Sample.De - PP_Sample.TopDe), "
              "JI_FURIGANA, Save, CP_Sample(77).CuVal, PP_Sample, CP_Sample(13 + 5 * PP_Sample.De).CuVal");
    EXPECT_EQ(ConvArgParmL(ctx, params, "BD_Qty", 16, &marker),
              "Rate, 11 + 4 * (PP_Sample.De - PP_Sample.TopDe), JI_FURIGANA, -1, CP_Sample(77).CuVal, PP_Sample");
}

TEST_F(CallBuilderTest, ItemTypeNameOfTheSummaryRow) {
    set_cell("BD_Qty", 4, " 数値 ");
    EXPECT_EQ(GetItemTypeNm(ctx, "qty"), "数値");
    EXPECT_EQ(GetItemTypeNm(ctx, "Memo"), "名前");
    EXPECT_EQ(GetItemTypeNm(ctx, "Nothing"), "");
    // Only the rows in use count.
    qnvb.PP.LastDe = 1;
    EXPECT_EQ(GetItemTypeNm(ctx, "Qty"), "");
}

}  // namespace
}  // namespace korvale::generate::routines::testing
