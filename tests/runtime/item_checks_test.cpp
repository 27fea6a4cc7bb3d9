// The item check routines on the headless main screen and the function-key
// screen: what an accepted, a rejected and a skipped entry leave in the cell
// and the screen record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/item_checks.h"
#include "runtime/screen_events.h"
#include "runtime/typing_screen.h"

namespace korvale::runtime {
namespace {

using testing::qnvb_px;
using testing::qnvb_tx;
using testing::TypingFuncDefScreen;
using testing::TypingMainScreen;

// Null and Empty turn into an empty string before vb::CStr is reached, so the relation rule
// further down can compare cells that hold no value.
std::string text(const Variant& v) { return v.is_null() || v.is_empty() ? std::string() : vb::CStr(v); }

// Gives a test its own screen in update mode with five rows in use, numbered 0 to 4. pp and sc
// refer into f, so f has to stay declared before them: members are initialised in the order of
// their declaration.
struct CheckTest : ::testing::Test {
    TypingMainScreen f;
    QN_PP& pp = f.pp();
    ScreenContext& sc = f.sc();
    std::vector<Integer> messages;  // codes given to ItemErrMsg

    void SetUp() override {
        // The hook goes in before the mode is entered, so a code raised while entering it would
        // also land in messages and upset the exact comparisons in the tests.
        f.hooks.ItemErrMsg = [this](Integer code) {
            messages.push_back(code);
            return Variant();
        };
        f.enter_update_mode(5);
    }
    // A failed ASSERT in a helper returns from the helper, not from the test that called it. The
    // check is there because a wrong starting item would make the later expectations meaningless.
    void put(Integer Tx) {
        f.focus(Tx);
        ASSERT_EQ(f.focused_tx(), Tx);
    }
    // Item constants count the seven head cells too, while qnvb_px wants the column within a row,
    // hence the minus 7. BD_Length1 is column 5, so row 0 gives cell 12.
    QN_CP& length1(Integer De = 0) { return f.cell(qnvb_px(De, qnvb::BD_Length1 - 7)); }
};

TEST_F(CheckTest, RejectedEntryKeepsTheTypedTextWithStatusTwo) {
    // The limit lies between the two entries of this test: 60 passes with code 0, 600 fails with
    // 331.
    f.hooks.BD_Length1_Check = [](const Variant& v) {
        return vb::CDbl(v) > 500 ? Variant(Integer{331}) : Variant(Integer{0});
    };
    const Integer Tx = qnvb_tx(0, 5);
    put(Tx);
    f.keyboard.type("60");
    f.keyboard.press(platform::vbKeyReturn);
    // Currency is built from ten-thousandths, so 60 appears as 600000. This accepted value is the
    // one that has to survive the rejected entry.
    ASSERT_EQ(length1().CuVal, Variant(vb::Currency{600000}));
    ASSERT_EQ(f.focused_tx(), qnvb_tx(0, 6));

    f.focus(Tx);
    f.keyboard.press(platform::vbKeyRight);  // behind the last digit
    // Typed behind the last digit, the 0 pushes the right-aligned number one place to the left.
    // Three digits do not fill the four places, so auto-enter stays out of it and Return starts
    // the check.
    f.keyboard.type("0");
    ASSERT_EQ(f.control(Tx).Text(), " 600");
    f.keyboard.press(platform::vbKeyReturn);
    QN_CP& cp = length1();
    EXPECT_EQ(f.focused_tx(), Tx);  // the cursor stays
    EXPECT_EQ(f.control(Tx).Text(), " 600");
    EXPECT_EQ(cp.TpStr, " 600");
    EXPECT_EQ(cp.CuVal, Variant(vb::Currency{600000}));  // the value before the entry
    // The two statuses part here: StatusC shows the result of the check, while StatusF holds the 6
    // of an ordinary entry.
    EXPECT_EQ(cp.StatusC, Cn_Status2);
    EXPECT_EQ(cp.StatusF, Cn_Status6);
    EXPECT_EQ(pp.InitValStatus, Cn_ModeDataChanged);
    EXPECT_EQ(pp.ErrorC, 1);
    EXPECT_EQ(messages, std::vector<Integer>{331});
    EXPECT_EQ(f.control(Tx).ForeColor(), Cn_ClCheckError);
    // The caret goes back before the nearest enterable character, for the correction.
    EXPECT_EQ(f.control(Tx).SelStart(), 3);
    // The text is four characters long, so position 3 with length 1 selects the last 0, which the
    // next key typed would replace.
    EXPECT_EQ(f.control(Tx).SelLength(), 1);

    // Leaving the item does not take the rejected text either: the status stays 2.
    f.focus(qnvb_tx(0, 6));
    EXPECT_EQ(cp.StatusC, Cn_Status2);
    EXPECT_EQ(cp.CuVal, Variant(vb::Currency{600000}));
}

// A code below zero takes another path than the 331 above: the text appears on the message line,
// ItemErrMsg is not called and ErrorC stays 0. The item is rejected all the same.
TEST_F(CheckTest, NegativeCodeGoesToTheMessageLibrary) {
    f.hooks.BD_Length1_Check = [](const Variant&) { return Variant(Integer{-1}); };
    put(qnvb_tx(0, 5));
    f.keyboard.type("5");
    f.keyboard.press(platform::vbKeyReturn);
    EXPECT_EQ(f.message_text(), " この項目にはインプットが必要です。");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(pp.ErrorC, 0);
    EXPECT_EQ(length1().StatusC, Cn_Status2);
}

TEST_F(CheckTest, RuleThatRewritesTheValueIsStoredAndShown) {
    // The rule receives the value by reference, and what it leaves there is what must reach the
    // cell, its text and the control. Returning 0 accepts the entry.
    f.hooks.BD_Align_Check = [](Variant& v) {
        v = Variant(vb::UCase(vb::CStr(v)));
        return Variant(Integer{0});
    };
    const Integer Tx = qnvb_tx(0, 8);  // BD_Align, class U, one wide
    put(Tx);
    // Called directly, because class U already turns a typed letter into its capital and the
    // rule's own work would not show. The fifth argument is false, so no cursor move is asked for.
    QN_Check(sc, qnvb::BD_Align, Variant(std::string("r")), Cn_Status6, false, true);
    QN_CP& cp = f.cell(qnvb_px(0, 8));
    EXPECT_EQ(cp.CuVal, Variant(std::string("R")));
    EXPECT_EQ(cp.TpStr, "R");
    EXPECT_EQ(f.control(Tx).Text(), "R");
}

TEST_F(CheckTest, UntouchedEntryOnTheOpenRowStoresNothing) {
    // A second screen is needed: f was set up without an open row. With two rows in use and true
    // as second argument, row 2 can be entered and LastDe is 2.
    TypingMainScreen g;
    g.enter_update_mode(2, true);
    QN_PP& p = g.pp();
    // BD_ObjAbbr (enterable and required) of row 2, the open row after the rows in use.
    g.focus(qnvb_tx(2, 1));
    ASSERT_EQ(g.focused_tx(), qnvb_tx(2, 1));
    QN_CP& cp = g.cell(qnvb_px(2, 1));
    // Status and previous value are noted before the call, so the test holds whatever the cell
    // starts with.
    const Integer status = cp.StatusC;
    const Variant ex = cp.ExVal;
    QN_Check(g.sc(), qnvb::BD_ObjAbbr, Variant::null(), Cn_Status6, false, true);
    EXPECT_EQ(cp.StatusC, status);
    EXPECT_EQ(cp.ExVal, ex);
    EXPECT_EQ(p.LastDe, 2);

    // The same entry in an optional item is checked.
    QN_Check(g.sc(), qnvb::BD_Length2, Variant::null(), Cn_Status6, false, true);
    EXPECT_EQ(g.cell(qnvb_px(2, 6)).StatusC, Cn_Status6);
    // So is any entry while the check must take its value.
    p.CheckErrNglct = true;
    // This call differs from the skipped one in its status, 8 instead of 6, so the final
    // comparison proves that this very call wrote the cell.
    QN_Check(g.sc(), qnvb::BD_ObjAbbr, Variant::null(), Cn_Status8, false, true);
    p.CheckErrNglct = false;
    EXPECT_EQ(cp.StatusC, Cn_Status8);
}

TEST_F(CheckTest, UntouchedEntryOnTheOpenRowMovesTheCursorDown) {
    TypingMainScreen g;
    g.enter_update_mode(2, true);
    g.focus(qnvb_tx(1, 1));
    g.pp().Tx = qnvb_tx(2, 1);  // as if the open row had the focus
    // Tx and De are set together, since both describe the current position. The real focus stays
    // in row 1.
    g.pp().De = 2;
    g.pp().ExplicitExec = true;
    QN_Check(g.sc(), qnvb::BD_ObjAbbr, Variant::null(), Cn_Status6, true, true);
    // No row below the open one may be entered: the Execute command ran; it
    // found the required items of the rows in use empty and said so.
    EXPECT_EQ(g.cell(qnvb_px(2, 1)).StatusC, Cn_Status8);
    ASSERT_FALSE(g.box.shown().empty());
    // The incomplete item reported is in the head, although the entry that led here was made in
    // body row 2.
    EXPECT_EQ(g.pp().InCompletePx, qnvb::HD_AppTypeN);
}

TEST_F(CheckTest, SameValueAgainKeepsThePreviousValueAndRunsNoBlock) {
    put(qnvb_tx(0, 5));
    QN_Check(sc, qnvb::BD_Length1, Variant(vb::Currency{30000}), Cn_Status6, false, true);
    // Two different values first, 3 and then 4, so that the previous value is 3. If the repeated 4
    // were stored as a new entry, ExVal would become 4.
    QN_Check(sc, qnvb::BD_Length1, Variant(vb::Currency{40000}), Cn_Status6, false, true);
    QN_CP& cp = length1();
    ASSERT_EQ(cp.ExVal, Variant(vb::Currency{30000}));
    int derived = 0;
    // Installed after the two preparing entries, so the count covers the repeat alone. Returning
    // own hands the dependent item its own value back.
    f.hooks.BD_Length2_Derived = [&](const Variant&, const Variant&, const Variant& own) {
        ++derived;
        return own;
    };
    pp.InitValStatus = pp.Mode;
    QN_Check(sc, qnvb::BD_Length1, Variant(vb::Currency{40000}), Cn_Status6, false, true);
    EXPECT_EQ(cp.ExVal, Variant(vb::Currency{30000}));
    EXPECT_EQ(cp.ExStatus, Cn_Status6);
    EXPECT_EQ(derived, 0);
    EXPECT_EQ(pp.InitValStatus, pp.Mode);  // nothing changed
}

TEST_F(CheckTest, NullToValueIsAChangeNullToNullIsNot) {
    put(qnvb_tx(0, 5));
    pp.InitValStatus = pp.Mode;
    QN_Check(sc, qnvb::BD_Length1, Variant::null(), Cn_Status6, false, true);
    EXPECT_EQ(pp.InitValStatus, pp.Mode);
    QN_Check(sc, qnvb::BD_Length1, Variant(vb::Currency{10000}), Cn_Status6, false, true);
    EXPECT_EQ(pp.InitValStatus, Cn_ModeDataChanged);
    // Put back between the calls; otherwise the mark left by Null to 1 would also satisfy the
    // expectation for 1 to Null.
    pp.InitValStatus = pp.Mode;
    QN_Check(sc, qnvb::BD_Length1, Variant::null(), Cn_Status6, false, true);
    EXPECT_EQ(pp.InitValStatus, Cn_ModeDataChanged);
}

TEST_F(CheckTest, StatusZeroKeepsBothStatusesButRecolours) {
    put(qnvb_tx(0, 5));
    QN_CP& cp = length1();
    cp.StatusC = Cn_Status7;
    cp.StatusF = Cn_Status7;
    // A colour the check would not choose, so finding Cn_ClChecked afterwards proves a repaint,
    // even though status 0 leaves both statuses at 7.
    f.control(qnvb_tx(0, 5)).ForeColor(0x123456);
    QN_Check(sc, qnvb::BD_Length1, Variant(vb::Currency{20000}), 0, false, true);
    EXPECT_EQ(cp.StatusC, Cn_Status7);
    EXPECT_EQ(cp.StatusF, Cn_Status7);
    EXPECT_EQ(f.control(qnvb_tx(0, 5)).ForeColor(), Cn_ClChecked);
}

TEST_F(CheckTest, RecalculationStoresWithoutBlocksRelationChecksOrCursor) {
    put(qnvb_tx(0, 5));
    int derived = 0;
    int relations = 0;
    f.hooks.BD_Length2_Derived = [&](const Variant&, const Variant&, const Variant& own) {
        ++derived;
        return own;
    };
    f.hooks.RelCheck_ClassLength = [&](const Variant&, const Variant&) {
        ++relations;
        return Variant();
    };
    // An ordinary entry empties the message line, as the end of this test shows, so a text placed
    // here reveals whether the recalculation touched it.
    f.message->Caption(" earlier message");
    pp.RecalcMode = true;
    QN_Check(sc, qnvb::BD_Length1, Variant(vb::Currency{20000}), Cn_Status6, true, true);
    pp.RecalcMode = false;
    EXPECT_EQ(length1().StatusC, Cn_Status6);
    EXPECT_EQ(derived, 0);
    EXPECT_EQ(relations, 0);
    EXPECT_EQ(f.message_text(), " earlier message");
    EXPECT_EQ(f.focused_tx(), qnvb_tx(0, 5));

    // Outside a recalculation the same entry runs them and moves on.
    QN_Check(sc, qnvb::BD_Length1, Variant(vb::Currency{30000}), Cn_Status6, true, true);
    // The second entry is 3, not the 2 already stored: repeating a value runs no block, and the
    // count would stay 0.
    EXPECT_EQ(derived, 1);
    EXPECT_EQ(relations, 1);
    EXPECT_EQ(f.message_text(), "");
    EXPECT_EQ(f.focused_tx(), qnvb_tx(0, 6));
}

TEST_F(CheckTest, FailingRelationStopsTheEntryWithTheCaretPlaced) {
    // Code 425 needs both values, R and Y. With one of them alone the rule returns a default
    // Variant, which lets the entry pass.
    f.hooks.RelCheck_AlignFixed = [](const Variant& align, const Variant& fixed) {
        return text(align) == "R" && text(fixed) == "Y" ? Variant(Integer{425}) : Variant();
    };
    QN_CP& fixed = f.cell(qnvb_px(0, 9));
    put(qnvb_tx(0, 9));
    // Y goes in first, while BD_Align is not yet R, so this entry passes and the cursor moves on.
    // The later R completes the forbidden pair.
    QN_Check(sc, qnvb::BD_Fixed, Variant(std::string("Y")), Cn_Status6, true, true);
    ASSERT_EQ(f.focused_tx(), qnvb_tx(0, 10));
    f.focus(qnvb_tx(0, 8));
    f.keyboard.type("R");  // BD_Align: auto-enter of one character
    QN_CP& align = f.cell(qnvb_px(0, 8));
    // Both partners of a failed relation get status 3, unlike the 2 of an item refused by its own
    // rule, and StatusF of the typed item is still 6.
    EXPECT_EQ(align.StatusC, Cn_Status3);
    EXPECT_EQ(align.StatusF, Cn_Status6);
    EXPECT_EQ(fixed.StatusC, Cn_Status3);
    EXPECT_EQ(messages, std::vector<Integer>{425});
    EXPECT_EQ(f.focused_tx(), qnvb_tx(0, 8));  // no cursor move
}

TEST_F(CheckTest, SetCheckChecksTheCurrentItemAndRunsItsBlockWhateverTheOutcome) {
    f.hooks.BD_Length1_Check = [](const Variant&) { return Variant(Integer{331}); };
    std::vector<std::string> derived;
    f.hooks.BD_Length2_Derived = [&](const Variant&, const Variant&, const Variant& own) {
        derived.push_back(pp.DerivedOrigin);
        return own;
    };
    put(qnvb_tx(0, 5));
    // QN_SetCheck is given no item and takes the current control from the screen record. Its block
    // runs although the rule returned 331, and DerivedOrigin names the starting item in capitals.
    QN_SetCheck(sc, Variant(vb::Currency{70000}), Cn_Status6, true);
    EXPECT_EQ(length1().StatusC, Cn_Status2);
    EXPECT_EQ(derived, std::vector<std::string>{"BD_LENGTH1"});
    EXPECT_EQ(f.focused_tx(), qnvb_tx(0, 5));

    // No current control: nothing.
    pp.Tx = -1;
    QN_SetCheck(sc, Variant(vb::Currency{80000}), Cn_Status6, true);
    EXPECT_EQ(derived.size(), 1u);
}

TEST_F(CheckTest, HeadOriginDerivesItsDependant) {
    std::vector<Variant> seen;
    // Both hooks write to the same list, so its order proves the sequence: first the rule with the
    // previous value, then the derivation with the new one.
    f.hooks.HD_DenbunC_Derived = [&](const Variant& data_c, const Variant&) {
        seen.push_back(data_c);
        return data_c;
    };
    f.hooks.HD_DataC_Check = [&](Variant&, const Variant& ex) {
        seen.push_back(ex);
        return Variant();
    };
    put(3);
    f.keyboard.type("40");
    f.keyboard.press(platform::vbKeyReturn);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].is_null());  // the previous value given to the rule
    EXPECT_EQ(seen[1], Variant(vb::Currency{400000}));
    EXPECT_EQ(f.cell(4).CuVal, Variant(vb::Currency{400000}));
    // The derived item takes the 40 returned by the hook but gets status 7, which sets it apart
    // from a typed item with its 6.
    EXPECT_EQ(f.cell(4).StatusC, Cn_Status7);
    EXPECT_EQ(pp.DerivedOrigin, "HD_DATAC");
}

TEST(FunctionKeyScreenCheck, RejectedEventNameShowsTheToolsBox) {
    TypingFuncDefScreen f;
    FuncDefServices services;
    services.FuncDefGridLoad = [] { return Integer{24}; };
    // Null is replaced through the reference by "-", which counts as valid, so a row without an
    // event passes. 0 accepts and 1 rejects.
    services.FuncDefEventChk = [](Variant& value) -> Integer {
        if (value.is_null()) value = Variant(std::string("-"));
        return vb::CStr(value) == "-" || vb::CStr(value) == "Execute" ? 0 : 1;
    };
    install_funcdef_routines(f.sc(), services, nullptr);
    install_item_routines(f.sc());
    QN_SelectCm(f.sc(), f.pp().Mode);
    f.pp().Operable = true;
    // A row takes two cells, key name and event name. F12 in row 11 is therefore control 22, and
    // SF12 in row 23, the last of the 24, is cell 46.
    EXPECT_EQ(vb::Trim(f.control(22).Text()), "F12");
    EXPECT_EQ(f.cell(46).CuVal, Variant(std::string("SF12")));

    f.focus(1);
    ASSERT_EQ(f.focused_tx(), 1);
    f.keyboard.type("Bogus");
    f.keyboard.press(platform::vbKeyReturn);
    ASSERT_EQ(f.box.shown().size(), 1u);
    EXPECT_EQ(f.box.shown()[0].prompt, "イベント名に誤りがあります。");
    EXPECT_EQ(f.pp().ErrorMsg, "True");
    EXPECT_EQ(f.cell(1).StatusC, Cn_Status2);

    // MaskMode encloses the test's own write to the control, which keeps it apart from typed
    // input. The rejected name has to go before the next one is typed.
    f.pp().MaskMode = true;
    f.control(1).Text("");
    f.pp().MaskMode = false;
    f.keyboard.type("Execute");
    f.keyboard.press(platform::vbKeyReturn);
    EXPECT_EQ(f.cell(1).CuVal, Variant(std::string("Execute")));
    EXPECT_EQ(f.cell(1).StatusC, Cn_Status6);
    EXPECT_EQ(f.focused_tx(), 3);  // BD_EVENTNM of the next row
}

}  // namespace
}  // namespace korvale::runtime
