/*
 * Checks how the declared parameter list of an event routine is turned into a normalized
 * comma-terminated list, and which declarations are reported on the way. The fixture supplies a
 * few items, controls and one alias; a test then sets the routine's kind and full name, runs
 * RtnParamAnalyze and compares four effects: the returned list, the event name, the messages shown
 * and the serious flag. The event is passed by reference and may come back changed.
 */
#include <gtest/gtest.h>

#include "analysis/routine_params.h"
#include "modscan_harness.h"

namespace korvale::analysis::modscan_test {
namespace {

using ::testing::ElementsAre;

// Closes the message of a fault that also sets the serious flag; in the table below the two go
// together in each row.
constexpr const char* kStar = "\r\n★このために、文法エラーが含まれたプログラムを生成する場合があります。";
// Goes between the fault text and kStar when both are present.
constexpr const char* kHint = "\r\nあるいは、Rem EQU ステートメントが不足しているか、誤っています。";

class RoutineParamsTest : public ScanHarness {
protected:
    // Qty and Memo exist as items, while Price, Tanka and Xyz have no counterpart here and so
    // produce the missing-control fault. Save and Title exist under different prefixes, CM_ and
    // LB_, which is why UPDATE accepts Save but reports Title.
    void SetUp() override {
        ScanHarness::SetUp();
        add_items({"BD_Qty", "HV_Memo"});
        add_control("CM_Save");
        add_control("LB_Title");
        aliases.G_EquName = {"Qty"};
        aliases.G_EquValue = {"数量"};
    }
};

// The routine name is fixed in the text, so a test that uses this must set G_RtnFullName to
// Qty_Check.
std::string fault(const std::string& x, const std::string& text) {
    return "高級イベントルーチン \"Qty_Check\" のパラメタ \"" + x + "\" " + text;
}

TEST_F(RoutineParamsTest, RewritesEachDeclaration) {
    const std::string change_tail = "\r\nこの変更をしないと、プログラムは正しく動作しません｡ ";
    struct Case {
        // The list ends in a comma, as it does in the result. ByVal and the blanks between
        // parameters go, aliases resolve and prefixes are unified: "ByVal 前_数量," becomes
        // "EX_Qty,". A rejected As clause stays in the result.
        const char* text;
        // Decides which parameters are allowed: DE_Index is reported for kind 1 but accepted for 9
        // and 127.
        vb::Integer kind;
        const char* event;
        // Selects the class names accepted after As. "bas" takes clsCP, "old" takes QN_CP and
        // faults clsCP, and "kef" still rewrites QN_CP but asks for a change to clsCP without
        // setting the serious flag.
        const char* lib;
        const char* result;
        // Differs from event when the routine's own object, here Qty, comes without ByVal in a
        // check: CHECK turns into CheckSet and CHECKC into CheckCS. The same declaration under
        // TERM is a serious fault, and so is Price without ByVal under CHECK.
        const char* event_after;
        std::vector<std::string> messages;
        bool serious;
    } cases[] = {
        {",", 9, "CHECK", "bas", ",", "CHECK", {}, false},
        {"ByVal Qty,", 9, "CHECK", "bas", "Qty,", "CHECK", {}, false},
        {"byval 数量,", 9, "CHECK", "bas", "Qty,", "CHECK", {}, false},
        {"ByVal Qty, ByVal EX_Qty, ByVal 前_数量, ByVal su_Qty, ByVal 識_Qty,", 10, "DERIVED", "bas",
         "Qty,EX_Qty,EX_Qty,SU_Qty,CX_Qty,", "DERIVED", {}, false},
        {"ByVal Memo,", 9, "CHECK", "bas", "Memo,", "CHECK", {}, false},
        {"ByVal Qty As Integer,", 9, "CHECK", "bas", "Qty As Integer,", "CHECK",
         {fault("ByVal Qty As Integer", "の書き方に誤りがあります。") + kStar}, true},
        {"CT_Qty As Control,", 9, "CHECK", "bas", "CT_Qty,", "CHECK", {}, false},
        {"項_数量 As Control,", 9, "CHECK", "bas", "CT_Qty,", "CHECK", {}, false},
        {"CT_Qty,", 9, "CHECK", "bas", "CT_Qty,", "CHECK", {fault("CT_Qty", "が異常です。") + kStar}, true},
        {"CT_Qty As Integer,", 9, "CHECK", "bas", "CT_Qty As Integer,", "CHECK",
         {fault("CT_Qty As Integer", "に As Control の指定がありません。") + kStar}, true},
        {"CT_Xyz As Control,", 9, "CHECK", "bas", "CT_Xyz,", "CHECK",
         {fault("CT_Xyz As Control", "に対応するコントロールがありません。")}, false},
        {"CP_Qty As clsCP,", 9, "CHECK", "bas", "CP_Qty,", "CHECK", {}, false},
        {"CP_Qty As clsCP,", 9, "CHECK", "old", "CP_Qty As clsCP,", "CHECK",
         {fault("CP_Qty As clsCP", "に As QN_CP の指定がありません。") + kStar}, true},
        {"CP_Qty As Variant,", 9, "CHECK", "kef", "CP_Qty As Variant,", "CHECK",
         {fault("CP_Qty As Variant", "に As clsCP の指定がありません。") + kStar}, true},
        {"CP_Qty,", 9, "CHECK", "bas", "CP_Qty,", "CHECK", {fault("CP_Qty", "が異常です。") + kStar}, true},
        {"CP_Qty As QN_CP,", 9, "CHECK", "old", "CP_Qty,", "CHECK", {}, false},
        {"詳_数量 As QN_CP,", 9, "CHECK", "kef", "CP_Qty,", "CHECK",
         {"申しわけありませんが、高級イベントルーチン \"Qty_Check\" のパラメタ \"詳_数量\" の中の As QN_CP を As clsCP に変更してください。" +
          change_tail},
         false},
        {"PP As QN_PP,", 105, "UPDATE", "kef", "PP,", "UPDATE",
         {"申しわけありませんが、高級イベントルーチン \"Qty_Check\" のパラメタ \"PP As QN_PP\" の中の As QN_PP を As clsPP に変更してください。" +
          change_tail},
         false},
        {"PP As QN_PP,", 105, "UPDATE", "old", "PP,", "UPDATE", {}, false},
        {"Pr_Prop As clsPP,", 105, "UPDATE", "bas", "PP,", "UPDATE", {}, false},
        {"PP  As clsPP,", 105, "UPDATE", "bas", "PP  As clsPP,", "UPDATE",
         {fault("PP  As clsPP", "の書き方に誤りがあります。") + kStar}, true},
        {"PP As clsPP,", 105, "UPDATE", "old", "PP As clsPP,", "UPDATE",
         {fault("PP As clsPP", "の書き方に誤りがあります。") + kStar}, true},
        {"Me_Form As Form, Me_UserDocument As UserDocument,", 101, "OPEN", "bas", "Me_Form,Me_UserDocument,", "OPEN", {},
         false},
        {"Pm_KeyCode As Integer, Pm_Shift As Integer,", 21, "KEYPREVIEW", "bas", "Pm_KeyCode,Pm_Shift,", "KEYPREVIEW",
         {}, false},
        {"Qty,", 9, "CHECK", "bas", "Qty,", "CheckSet", {}, false},
        {"ByRef 数量,", 18, "CHECKC", "bas", "Qty,", "CheckCS", {}, false},
        {"Qty,", 11, "TERM", "bas", "Qty,", "TERM", {fault("Qty", "に ByVal の指定が足りません。") + kStar}, true},
        {"Price,", 9, "CHECK", "bas", "Price,", "CHECK", {fault("Price", "に ByVal の指定が足りません。") + kStar}, true},
        {"ByVal DE_Index,", 1, "OPEN", "bas", "DE_Index,", "OPEN",
         {fault("DE_Index", "に対応するコントロールがありません。")}, false},
        {"ByVal DE_Index,", 9, "CHECK", "bas", "DE_Index,", "CHECK", {}, false},
        {"ByVal DE_Index,", 127, "DELETEDR", "bas", "DE_Index,", "DELETEDR", {}, false},
        {"ByVal CD_Error,", 102, "ERRORMSG", "bas", "CD_Error,", "ERRORMSG", {}, false},
        {"ByVal JI_Furigana,", 22, "FURIGANA", "bas", "JI_Furigana,", "FURIGANA", {}, false},
        {"ByVal Save,", 9, "CHECK", "bas", "Save,", "CHECK", {fault("Save", "に対応するコントロールがありません。")}, false},
        {"ByVal Save,", 10, "DERIVED", "bas", "Save,", "DERIVED", {}, false},
        {"ByVal Save,", 105, "UPDATE", "bas", "Save,", "UPDATE", {}, false},
        {"ByVal Title,", 105, "UPDATE", "bas", "Title,", "UPDATE",
         {fault("Title", "に対応するコントロールがありません。")}, false},
        {"ByVal KeyAscii,", 133, "KEYPREVIEW", "bas", "KeyAscii,", "KEYPREVIEW", {}, false},
        {"ByVal EX_Save,", 10, "DERIVED", "bas", "EX_Save,", "DERIVED",
         {fault("EX_Save", "に対応するコントロールがありません。")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The rows share one fixture, so messages and the flag from the row before must be cleared
        // first.
        box.clear_shown();
        serious = false;
        shell.G_Lib = c.lib;
        catalogue.G_RtnKind = c.kind;
        catalogue.G_RtnFullName = "Qty_Check";
        std::string event = c.event;
        ParamAnalysis a{m, controls, aliases, catalogue, serious};
        EXPECT_EQ(RtnParamAnalyze(a, c.text, "Qty", event), c.result);
        EXPECT_EQ(event, c.event_after);
        EXPECT_EQ(boxes(), c.messages);
        EXPECT_EQ(serious, c.serious);
    }
}

// The fault quotes the complete declaration without its last comma, although Qty on its own is
// fine. The table's rows for this fault have a single parameter, where list and parameter read the
// same, so this needs two.
TEST_F(RoutineParamsTest, FaultANamesTheWholeList) {
    catalogue.G_RtnKind = 10;
    catalogue.G_RtnFullName = "Qty_Check";
    std::string event = "DERIVED";
    ParamAnalysis a{m, controls, aliases, catalogue, serious};
    EXPECT_EQ(RtnParamAnalyze(a, "ByVal Qty, ByVal Memo As String,", "Qty", event), "Qty,Memo As String,");
    EXPECT_THAT(boxes(), ElementsAre(fault("ByVal Qty, ByVal Memo As String", "の書き方に誤りがあります。") + kStar));
}

// The fixture has no alias for 単価, so it stays non-Latin and its messages get the hint. Tanka
// fails in the same way but is Latin and gets none. The third message shows the order of the
// parts: fault, hint, then the closing line.
TEST_F(RoutineParamsTest, HintLineForVisualBasic4AndNonLatinNames) {
    shell.G_VbVer = "4";
    catalogue.G_RtnKind = 9;
    catalogue.G_RtnFullName = "Qty_Check";
    std::string event = "CHECK";
    ParamAnalysis a{m, controls, aliases, catalogue, serious};
    RtnParamAnalyze(a, "ByVal 単価, ByVal Tanka, 単価,", "Qty", event);
    EXPECT_THAT(boxes(), ElementsAre(fault("単価", "に対応するコントロールがありません。") + kHint,
                                     fault("Tanka", "に対応するコントロールがありません。"),
                                     fault("単価", "に ByVal の指定が足りません。") + kHint + kStar));
}

// Both Qty declarations would be serious faults for this event with messages on. Here the list is
// still rewritten, but box and log stay empty and the flag stays false, so a false flag in this
// mode does not mean that the declarations were correct.
TEST_F(RoutineParamsTest, QuietModeRewritesWithoutMessages) {
    state.G_MsgMode = "MsgLess";
    catalogue.G_RtnKind = 11;
    catalogue.G_RtnFullName = "Qty_Term";
    std::string event = "TERM";
    ParamAnalysis a{m, controls, aliases, catalogue, serious};
    EXPECT_EQ(RtnParamAnalyze(a, "ByVal Qty As Integer, Qty, ByVal Nothing,", "Qty", event),
              "Qty As Integer,Qty,Nothing,");
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(log_lines().empty());
    EXPECT_FALSE(serious);
}

}  // namespace
}  // namespace korvale::analysis::modscan_test
