// The tool screens' high-level routines reached by event key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"
#include "runtime/screen_events.h"
#include "support/main_screen_fixture.h"
#include "vb/errors.h"

namespace korvale::runtime {
namespace {

using testing::FuncDefScreenFixture;
using testing::MainScreenFixture;

TEST(MainScreenEvents, CommandsReachTheShellByEventKey) {
    MainScreenFixture f;
    std::vector<std::string> calls;
    ShellHooks& hooks = f.hooks;
    // The mode of the screen comes from this answer: with 4, QN_SelectCm leaves Mode at Cn_Mode4.
    hooks.PrjOpenNext = [&] { calls.push_back("PrjOpenNext"); return Integer{4}; };
    hooks.ScrAfterLoad = [&] { calls.push_back("ScrAfterLoad"); return true; };
    hooks.ScrReadyInput = [&] { calls.push_back("ScrReadyInput"); };
    hooks.GenExecute = [&] { calls.push_back("GenExecute"); return Integer{0}; };
    hooks.ProcAbort = [&] { calls.push_back("ProcAbort"); return true; };
    // The second argument loads the rows and returns how many there are; its 2 ends up in LastDe.
    // It runs after ScrAfterLoad and before ScrReadyInput.
    install_qnvb_event_routines(f.sc(), [&] { calls.push_back("QNVB_Current"); return Variant(Integer{2}); },
                                f.detail_button);

    EXPECT_EQ(QN_SelectCm(f.sc(), f.pp().Mode), Cn_CuInit);
    EXPECT_EQ(f.pp().Mode, Cn_Mode4);
    EXPECT_EQ(f.pp().LastDe, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"PrjOpenNext", "ScrAfterLoad", "QNVB_Current", "ScrReadyInput"}));

    calls.clear();
    f.pp().ExplicitExec = true;
    // Cells 0 to 6 are the head and 7 to 36 the two loaded rows, 7 + 2 * 15 = 37, so no cell of
    // the head or of a loaded row is left without a value.
    for (Integer Px = 0; Px < 7; ++Px) f.cell(Px).CuVal = Variant(std::string("1"));
    for (Integer Px = 7; Px < 37; ++Px) f.cell(Px).CuVal = Variant(std::string("1"));
    EXPECT_EQ(QN_Execute(f.sc()), Cn_CuInit);
    EXPECT_EQ(calls, std::vector<std::string>{"GenExecute"});

    calls.clear();
    f.pp().Operable = true;
    // ProcAbort answers true, and the program then ends by an exception that the caller has to let
    // through.
    EXPECT_THROW(QN_FuncKey(f.sc(), platform::vbKeyF(10), 0), vb::ProgramEnd);
    EXPECT_EQ(calls, std::vector<std::string>{"ProcAbort"});
}

TEST(FunctionKeyScreenEvents, TableLoadLabelsRuleAndEnd) {
    FuncDefScreenFixture f;
    ScreenContext& sc = f.sc();
    platform::Control& ok = f.form.add(platform::ControlKind::CommandButton, "CM_OkBtn");
    int oks = 0;
    ok.Click = [&] { ++oks; };
    FuncDefServices services;
    services.FuncDefGridLoad = [] { return Integer{24}; };
    // The rule may rewrite the value it checks: Null or an empty text becomes "-". It then accepts
    // "-" and "Execute" with 0 and refuses other names with 1.
    services.FuncDefEventChk = [](Variant& value) -> Integer {
        if (value.is_null() || vb::CStr(value).empty()) value = Variant(std::string("-"));
        return vb::CStr(value) == "-" || vb::CStr(value) == "Execute" ? 0 : 1;
    };
    install_funcdef_routines(sc, services, &ok);

    EXPECT_EQ(QN_SelectCm(sc, f.pp().Mode), Cn_CuInit);
    EXPECT_EQ(f.pp().Mode, Cn_Mode4);
    EXPECT_EQ(f.pp().LastDe, 24);
    // Each row has two cells, so the key label of row De sits in cell 2 * De: row 11 gives cell
    // 22, F12, and row 12 gives cell 24, where the shifted keys begin.
    EXPECT_EQ(vb::CStr(f.cell(0).CuVal), "F1");
    EXPECT_EQ(vb::CStr(f.cell(2 * 11).CuVal), "F12");
    EXPECT_EQ(vb::CStr(f.cell(2 * 12).CuVal), "SF1");
    EXPECT_EQ(vb::CStr(f.cell(2 * 23).CuVal), "SF12");
    EXPECT_EQ(f.items[0]->Text().substr(0, 2), "F1");

    Variant typed = Variant::null();
    // Cell 1 is the event name of row 0. The check passes and leaves the replacement "-" in the
    // caller's variable.
    EXPECT_EQ(sc.items[1].check(sc, typed), Variant(Integer{0}));
    EXPECT_EQ(typed, Variant(std::string("-")));
    EXPECT_TRUE(sc.error_message(sc, 1).as_boolean());
    ASSERT_EQ(f.box.shown().size(), 1u);
    EXPECT_EQ(f.box.shown()[0].prompt, "イベント名に誤りがあります。");
    EXPECT_EQ(f.box.shown()[0].caption, "ﾌｧﾝｸｼｮﾝｷｰの設定");
    EXPECT_EQ(f.box.shown()[0].style, 48);
    // Code 7 has no text of its own, so the system error message shows the number instead. Each of
    // the two messages beeps once.
    sc.error_message(sc, 7);
    EXPECT_EQ(f.box.shown()[1].prompt, "システムエラー。登録されていないメッセージ 7");
    EXPECT_EQ(f.sound.beeps(), 2);

    f.pp().Operable = true;
    EXPECT_TRUE(QN_FuncKey(sc, platform::vbKeyF(12), 0));
    EXPECT_EQ(oks, 1);
    // The same key ended the program on the main screen; here it is handled without an exception.
    EXPECT_TRUE(QN_FuncKey(sc, platform::vbKeyF(10), 0));  // no End key on this screen

    // The End command asks nothing here and ends on FuncDefConstOne's answer.
    EXPECT_THROW(QN_EndCm(sc), vb::ProgramEnd);
    // Still the two messages from the error codes above.
    EXPECT_EQ(f.box.shown().size(), 2u);
}

}  // namespace
}  // namespace korvale::runtime
