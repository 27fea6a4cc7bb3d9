/*
 * Checks what simulated keys do to text boxes and lists: the events raised and their order, and
 * the text, caret, selection and marks that result. A key goes to whatever has the focus at that
 * moment. Handlers for KeyDown and KeyPress receive the code by reference and may change it or set
 * it to zero, and only what they leave edits the text. The table tests build a new screen for each
 * row, so no state passes from one row to the next.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/event_log.h"
#include "platform/form.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/mouse.h"
#include "vb/cp932.h"

namespace korvale::platform {
namespace {

using ::testing::ElementsAre;
using testing::EventLog;
using testing::watch;

// A shown form whose text box TX_Item has the focus, with every event logged.
struct TypingScreen {
    // The item is made by adding it to the form, so the form has to be declared before it, and the
    // desktop before both.
    TypingScreen() : form(desktop, "FR_Type"), item(form.add(ControlKind::TextBox, "TX_Item")), keys(desktop) {
        // Gives the focus a second place to go, for the tests whose handlers move it on.
        form.add(ControlKind::TextBox, "TX_Next");
        form.Show();
        // Watching starts after Show, so the item's first GotFocus is not in the log.
        watch(item, log);
    }
    Desktop desktop;
    Form form;
    Control& item;
    Keyboard keys;
    EventLog log;
};

TEST(Typing, ACharacterRaisesKeyDownKeyPressChangeKeyUpInThatOrder) {
    TypingScreen s;
    s.keys.type("a");
    EXPECT_THAT(s.log.lines, ElementsAre("TX_Item.KeyDown 65 0", "TX_Item.KeyPress 97", "TX_Item.Change",
                                         "TX_Item.KeyUp 65 0"));
    EXPECT_EQ(s.item.Text(), "a");
    EXPECT_EQ(s.item.SelStart(), 1);
    s.log.clear();
    // A capital is the same letter key with shift state 1. KeyDown carries the code of the key,
    // KeyPress that of the character: "a" gave 65 and then 97, while "B" gives 66 both times.
    s.keys.type("B");
    EXPECT_THAT(s.log.lines, ElementsAre("TX_Item.KeyDown 66 1", "TX_Item.KeyPress 66", "TX_Item.Change",
                                         "TX_Item.KeyUp 66 1"));
}

// The typed text lands at the selection, replacing what is selected, within
// Locked and MaxLength; positions count characters, not bytes.
TEST(Typing, InsertionAtTheSelection) {
    struct Case {
        const char* what;
        const char* text;
        int sel_start, sel_length;
        bool locked;
        int max_length;
        const char* typed;
        const char* result;
        int caret;
        int changes;
    };
    // In the overwrite row, "abc" with one character selected at 1 loses its b to X, and the caret
    // goes to 2. In the full box that replaces its selection, 3 - 1 + 1 is still 3, so Z fits.
    // Without a selection the same limit refuses the key.
    const Case cases[] = {
        {"empty box", "", 0, 0, false, 0, "12", "12", 2, 2},
        {"insert in the middle", "ac", 1, 0, false, 0, "b", "abc", 2, 1},
        {"overwrite one selected character", "abc", 1, 1, false, 0, "X", "aXc", 2, 1},
        {"replace the whole text", "abc", 0, 3, false, 0, "Z", "Z", 1, 1},
        {"positions count characters", "日本語", 1, 1, false, 0, "x", "日x語", 2, 1},
        {"after a double-byte character", "ｱｲ", 2, 0, false, 0, "u", "ｱｲu", 3, 1},
        {"locked box takes nothing", "abc", 1, 1, true, 0, "X", "abc", 1, 0},
        {"full box takes nothing", "abc", 3, 0, false, 3, "d", "abc", 3, 0},
        {"a full box may replace its selection", "abc", 2, 1, false, 3, "Z", "abZ", 3, 1},
        {"a full box of kanji", "日本", 2, 0, false, 2, "x", "日本", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TypingScreen s;
        // The text goes in before the selection, because the positions refer to it.
        s.item.Text(c.text);
        s.item.SelStart(c.sel_start);
        s.item.SelLength(c.sel_length);
        s.item.Locked(c.locked);
        s.item.MaxLength(c.max_length);
        int changes = 0;
        // Set after the preparation, so that only changes made by typing are counted.
        s.item.Change = [&] { ++changes; };
        s.keys.type(c.typed);
        EXPECT_EQ(s.item.Text(), c.result);
        EXPECT_EQ(s.item.SelStart(), c.caret);
        // Typing that takes effect leaves no selection, while a refused key keeps the one there
        // was.
        EXPECT_EQ(s.item.SelLength(), c.changes > 0 ? 0 : c.sel_length);
        EXPECT_EQ(changes, c.changes);
    }
}

TEST(Typing, KeyCodeZeroedInKeyDownStopsTheKeyPress) {
    TypingScreen s;
    s.item.KeyDown = [&](int& k, int sh) {
        s.log.add("TX_Item.KeyDown " + std::to_string(k) + " " + std::to_string(sh));
        // A zero here stops the KeyPress and the edit, but not the KeyUp, which still carries the
        // original code, 65 for "a". The handler must therefore log the code before clearing it.
        k = 0;
    };
    s.keys.type("a");
    s.keys.press(vbKeyBack);
    s.keys.press(vbKeyReturn);
    EXPECT_THAT(s.log.lines, ElementsAre("TX_Item.KeyDown 65 0", "TX_Item.KeyUp 65 0",  //
                                         "TX_Item.KeyDown 8 0", "TX_Item.KeyUp 8 0",    //
                                         "TX_Item.KeyDown 13 0", "TX_Item.KeyUp 13 0"));
    EXPECT_EQ(s.item.Text(), "");
}

TEST(Typing, KeyPressMayReplaceOrDropTheCharacter) {
    struct Case {
        const char* what;
        bool replace;
        int replacement;
        const char* result;
    };
    // In code page 932, 0xB1 is a complete half-width katakana character. 0x81 is only the first
    // byte of a double-byte character, so alone it stands for nothing and no text is inserted.
    const Case cases[] = {
        {"kept", false, 0, "a"},
        {"upper-cased", true, 'A', "A"},
        {"replaced by a kanji", true, vb::Asc("平"), "平"},
        {"replaced by half-width katakana", true, 0xB1, "ｱ"},
        {"a code that is no character types nothing", true, 0x81, ""},
        {"dropped", true, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TypingScreen s;
        int changes = 0;
        s.item.Change = [&] { ++changes; };
        s.item.KeyPress = [&](int& k) {
            // The character is taken from this argument after the handler returns, so what is
            // written here is what gets typed.
            if (c.replace) k = c.replacement;
        };
        s.keys.type("a");
        EXPECT_EQ(s.item.Text(), c.result);
        // Change is raised only if a character was really inserted, so dropping the key raises
        // none.
        EXPECT_EQ(changes, std::string(c.result).empty() ? 0 : 1);
    }
}

// As on Japanese Windows: a single-byte character's code is 0..255 (half-width
// katakana 161..223), a double-byte one's is its code page 932 code, negative.
TEST(Typing, KanaAndKanjiComeAsKeyPressWithTheirCodePageValue) {
    TypingScreen s;
    s.keys.type("ｱ漢￥");
    // The kanji is 0x8ABF in code page 932, which is 35519, and as a signed 16-bit number 35519 -
    // 65536 = -30017. The full-width yen sign, 0x818F, gives -32369 in the same way. These
    // characters come with no KeyDown or KeyUp.
    EXPECT_THAT(s.log.lines, ElementsAre("TX_Item.KeyPress 177", "TX_Item.Change", "TX_Item.KeyPress -30017",
                                         "TX_Item.Change", "TX_Item.KeyPress -32369", "TX_Item.Change"));
    EXPECT_EQ(s.item.Text(), "ｱ漢￥");
}

TEST(Typing, KeyPreviewLetsTheFormSeeAndConsumeKeysFirst) {
    TypingScreen s;
    s.form.KeyPreview(true);
    s.form.KeyDown = [&](int& k, int) {
        s.log.add("form.KeyDown " + std::to_string(k));
        // Clearing the code at the form keeps KeyDown from the text box. The KeyUp is not held
        // back and reaches both, as the F5 trace (code 116) shows.
        if (k == vbKeyF(5)) k = 0;
    };
    s.form.KeyPress = [&](int& k) { s.log.add("form.KeyPress " + std::to_string(k)); };
    s.form.KeyUp = [&](int& k, int) { s.log.add("form.KeyUp " + std::to_string(k)); };
    s.keys.press(vbKeyF(5), vbShiftMask);
    EXPECT_THAT(s.log.lines, ElementsAre("form.KeyDown 116", "form.KeyUp 116", "TX_Item.KeyUp 116 1"));
    s.log.clear();
    s.keys.type("x");
    EXPECT_THAT(s.log.lines, ElementsAre("form.KeyDown 88", "TX_Item.KeyDown 88 0", "form.KeyPress 120",
                                         "TX_Item.KeyPress 120", "TX_Item.Change", "form.KeyUp 88",
                                         "TX_Item.KeyUp 88 0"));
}

TEST(Typing, InputMethodCommitIsAChangeWithoutKeyPresses) {
    TypingScreen s;
    s.item.Text("abcd");
    s.item.SelStart(1);
    s.item.SelLength(2);
    s.log.clear();
    s.keys.ime_commit("日本");
    // Code 229 is the Windows process key, sent while an input method handles the keyboard. The
    // whole text then arrives as a single Change. It replaces "bc", so the caret ends at 1 + 2 =
    // 3.
    EXPECT_THAT(s.log.lines, ElementsAre("TX_Item.KeyDown 229 0", "TX_Item.Change"));
    EXPECT_EQ(s.item.Text(), "a日本d");
    EXPECT_EQ(s.item.SelStart(), 3);
}

TEST(Typing, InputMethodCommitRespectsLockedMaxLengthAndAConsumedProcessKey) {
    struct Case {
        const char* what;
        bool locked;
        int max_length;
        bool consume;
        const char* result;
    };
    // With "a" in the box and a limit of 3 there is room for two of the three characters, so the
    // commit is shortened and not refused as a whole.
    const Case cases[] = {
        {"locked", true, 0, false, "a"},
        {"cut to MaxLength", false, 3, false, "a日本"},
        {"process key consumed", false, 0, true, "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TypingScreen s;
        s.item.Text("a");
        s.item.SelStart(1);
        s.item.Locked(c.locked);
        s.item.MaxLength(c.max_length);
        s.item.KeyDown = [&](int& k, int) {
            // Clearing the process key in KeyDown discards the text that would have followed.
            if (c.consume) k = 0;
        };
        s.keys.ime_commit("日本語");
        EXPECT_EQ(s.item.Text(), c.result);
    }
}

TEST(Typing, BackspaceAndDeleteEditAroundTheCaret) {
    struct Case {
        const char* what;
        int key;
        const char* text;
        int sel_start, sel_length;
        bool locked;
        const char* result;
        int caret;
    };
    // On "日本語" both keys remove the middle character. Backspace from caret 2 moves the caret back
    // to 1, whereas Delete from caret 1 leaves it there. With a selection either key removes just
    // that, and the caret goes to its start.
    const Case cases[] = {
        {"backspace removes the character before", vbKeyBack, "日本語", 2, 0, false, "日語", 1},
        {"backspace at the start does nothing", vbKeyBack, "abc", 0, 0, false, "abc", 0},
        {"backspace removes the selection", vbKeyBack, "abcd", 1, 2, false, "ad", 1},
        {"delete removes the character after", vbKeyDelete, "日本語", 1, 0, false, "日語", 1},
        {"delete at the end does nothing", vbKeyDelete, "abc", 3, 0, false, "abc", 3},
        {"delete removes the selection", vbKeyDelete, "abcd", 0, 3, false, "d", 0},
        {"locked box keeps its text", vbKeyDelete, "abc", 0, 0, true, "abc", 0},
        {"locked box keeps its text (backspace)", vbKeyBack, "abc", 2, 0, true, "abc", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TypingScreen s;
        s.item.Text(c.text);
        s.item.SelStart(c.sel_start);
        s.item.SelLength(c.sel_length);
        s.item.Locked(c.locked);
        s.keys.press(c.key);
        EXPECT_EQ(s.item.Text(), c.result);
        EXPECT_EQ(s.item.SelStart(), c.caret);
    }
}

TEST(Typing, DeleteRaisesNoKeyPressButBackspaceDoes) {
    TypingScreen s;
    s.item.Text("ab");
    s.item.SelStart(1);
    s.log.clear();
    // Delete takes the "b" behind the caret, and Backspace then takes the "a" before it, which
    // leaves the box empty. Only Backspace has a character code, 8, to report in KeyPress.
    s.keys.press(vbKeyDelete);
    s.keys.press(vbKeyBack);
    EXPECT_THAT(s.log.lines, ElementsAre("TX_Item.KeyDown 46 0", "TX_Item.Change", "TX_Item.KeyUp 46 0",
                                         "TX_Item.KeyDown 8 0", "TX_Item.KeyPress 8", "TX_Item.Change",
                                         "TX_Item.KeyUp 8 0"));
    EXPECT_EQ(s.item.Text(), "");
}

TEST(Typing, CaretKeysMoveAndShiftExtendsTheSelection) {
    TypingScreen s;
    s.item.Text("abcde");
    s.item.SelStart(1);
    // The selection has a fixed end, here at 1, and a moving end that the keys carry to 3.
    // SelStart reports the lower of the two.
    s.keys.press(vbKeyRight, vbShiftMask);
    s.keys.press(vbKeyRight, vbShiftMask);
    EXPECT_EQ(s.item.SelStart(), 1);
    EXPECT_EQ(s.item.SelLength(), 2);
    EXPECT_EQ(s.item.SelText(), "bc");
    s.keys.press(vbKeyLeft);  // collapses to the start of the selection
    EXPECT_EQ(s.item.SelStart(), 1);
    EXPECT_EQ(s.item.SelLength(), 0);
    s.keys.press(vbKeyLeft, vbShiftMask);  // extends to the left of the caret
    // The fixed end is still 1 and the moving end is now 0, so SelStart changes although the
    // selection was begun at 1.
    EXPECT_EQ(s.item.SelStart(), 0);
    EXPECT_EQ(s.item.SelLength(), 1);
    // The moving end jumps from 0 to 5 across the fixed end at 1, which leaves four characters
    // selected from 1 on.
    s.keys.press(vbKeyEnd, vbShiftMask);
    EXPECT_EQ(s.item.SelStart(), 1);
    EXPECT_EQ(s.item.SelLength(), 4);
    s.keys.press(vbKeyHome);
    EXPECT_EQ(s.item.SelStart(), 0);
    EXPECT_EQ(s.item.SelLength(), 0);
    // A consumed caret key does not move the caret.
    s.item.KeyDown = [](int& k, int) { k = 0; };
    s.keys.press(vbKeyRight);
    EXPECT_EQ(s.item.SelStart(), 0);
}

TEST(Typing, EnterTypesANewLineOnlyInAMultiLineBox) {
    TypingScreen s;
    s.item.Text("ab");
    s.item.SelStart(2);
    s.log.clear();
    s.keys.press(vbKeyReturn);
    // The KeyPress is raised even where Enter types nothing, so a handler can still react to it in
    // a box of one line.
    EXPECT_THAT(s.log.lines, ElementsAre("TX_Item.KeyDown 13 0", "TX_Item.KeyPress 13", "TX_Item.KeyUp 13 0"));
    EXPECT_EQ(s.item.Text(), "ab");
    s.item.MultiLine(true);
    s.keys.press(vbKeyReturn);
    // One key adds two characters here, carriage return and line feed.
    EXPECT_EQ(s.item.Text(), "ab\r\n");
}

TEST(Typing, UpAndDownStepThroughAList) {
    Desktop desktop;
    Form form(desktop, "FR_List");
    Control& list = form.add(ControlKind::ListBox, "HD_AppTypeN");
    for (const char* e : {"zero", "one", "two"}) list.AddItem(e);
    form.Show();
    EventLog log;
    watch(list, log);
    Keyboard keys(desktop);
    // Nothing is chosen at first, so the first Down selects entry 0 and the second entry 1.
    keys.press(vbKeyDown);
    keys.press(vbKeyDown);
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_EQ(list.Text(), "one");
    keys.press(vbKeyUp);
    keys.press(vbKeyUp);  // already at the top
    EXPECT_EQ(list.ListIndex(), 0);
    // Down, Down and the first Up each change the choice and raise Click. The last Up has nowhere
    // to go and raises none.
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "HD_AppTypeN.Click"), 3);
}

// A key held down raises KeyUp only when it is let go; held until it repeats,
// it raises KeyDown and KeyPress again with no KeyUp between.  The KeyUp goes
// to the control that has the focus when the key is let go.
TEST(Typing, KeyUpComesWithTheReleaseAndARepeatedKeyHasNoneBetween) {
    TypingScreen s;
    s.keys.type_down("a");
    s.keys.type_down("a");
    EXPECT_THAT(s.log.lines, ElementsAre("TX_Item.KeyDown 65 0", "TX_Item.KeyPress 97", "TX_Item.Change",
                                         "TX_Item.KeyDown 65 0", "TX_Item.KeyPress 97", "TX_Item.Change"));
    s.log.clear();
    s.keys.up(vbKeyA);
    EXPECT_THAT(s.log.lines, ElementsAre("TX_Item.KeyUp 65 0"));
    EXPECT_EQ(s.item.Text(), "aa");
    s.log.clear();
    // Two presses without a release carry the caret from 2 to 0. Caret keys raise no KeyPress.
    s.keys.down(vbKeyLeft);
    s.keys.down(vbKeyLeft);
    EXPECT_THAT(s.log.lines, ElementsAre("TX_Item.KeyDown 37 0", "TX_Item.KeyDown 37 0"));
    EXPECT_EQ(s.item.SelStart(), 0);
    // Enter moving the focus on at its KeyDown: the KeyUp lands at the next box.
    Control& next = s.form.control("TX_Next");
    s.item.KeyDown = [&](int& k, int) {
        if (k == vbKeyReturn) next.SetFocus();
    };
    int next_ups = 0;
    // The next box is not watched, so a counter tells when its KeyUp arrives.
    next.KeyUp = [&](int&, int) { ++next_ups; };
    s.keys.down(vbKeyReturn);
    EXPECT_EQ(next_ups, 0);
    s.keys.up(vbKeyReturn);
    EXPECT_EQ(next_ups, 1);
}

// Several entries chosen with Shift and Ctrl, as list boxes do: a plain click
// or arrow key chooses one alone, Ctrl+click toggles one, Shift extends from
// the last plain or Ctrl choice, Ctrl+Shift adds a range.  With MultiSelect 1
// a click toggles and the keys only move.  Each choice raises Click.
TEST(Typing, ListsWithSeveralChoicesByMouseAndKeys) {
    Desktop desktop;
    Form form(desktop, "FR_List");
    Control& list = form.add(ControlKind::ListBox, "FormList");
    list.MultiSelect(2);
    for (const char* e : {"a", "b", "c", "d", "e"}) list.AddItem(e);
    form.Show();
    int clicks = 0;
    list.Click = [&] { ++clicks; };
    Keyboard keys(desktop);
    Mouse mouse(desktop);
    // Writes the state as one string, with x for a marked entry and a dot for the rest, then the
    // cursor: ".xxx. @3" has b, c and d marked and the cursor on d.
    auto marks = [&list] {
        std::string m;
        for (int i = 0; i < list.ListCount(); ++i) m += list.Selected(i) ? 'x' : '.';
        return m + " @" + std::to_string(list.ListIndex());
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* marks;
    };
    // The steps share one list, so each row starts from the state the row before it left, and they
    // cannot be reordered. Ctrl+click on d makes index 3 the fixed end of later ranges, even when
    // it takes the mark off. The first shift+up therefore marks 2 to 3 and drops a, b and e, and
    // the second marks 1 to 3. Ctrl+down then moves the cursor without touching the marks.
    const Step steps[] = {
        {"click b", [&] { mouse.choose(list, 1); }, ".x... @1"},
        {"shift+click d", [&] { mouse.choose(list, 3, vbShiftMask); }, ".xxx. @3"},
        {"shift+click a", [&] { mouse.choose(list, 0, vbShiftMask); }, "xx... @0"},
        {"ctrl+click d", [&] { mouse.choose(list, 3, vbCtrlMask); }, "xx.x. @3"},
        {"ctrl+shift+click e", [&] { mouse.choose(list, 4, vbCtrlMask | vbShiftMask); }, "xx.xx @4"},
        {"ctrl+click d again", [&] { mouse.choose(list, 3, vbCtrlMask); }, "xx..x @3"},
        {"shift+up", [&] { keys.press(vbKeyUp, vbShiftMask); }, "..xx. @2"},
        {"shift+up", [&] { keys.press(vbKeyUp, vbShiftMask); }, ".xxx. @1"},
        {"ctrl+down", [&] { keys.press(vbKeyDown, vbCtrlMask); }, ".xxx. @2"},
        {"down", [&] { keys.press(vbKeyDown); }, "...x. @3"},
        {"click the same", [&] { mouse.choose(list, 3); }, "...x. @3"},
    };
    int expected_clicks = 0;
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(marks(), step.marks) << step.what;
        // Exactly one Click for each step, even where the marks stay as they were, as with
        // ctrl+down or a click on the entry already chosen.
        EXPECT_EQ(clicks, ++expected_clicks) << step.what;
    }
    list.MultiSelect(1);
    // The mark on d is left over from the steps above. Choosing index 0 switches a on, and
    // choosing index 3 then switches d off.
    mouse.choose(list, 0);
    mouse.choose(list, 3);
    EXPECT_EQ(marks(), "x.... @3");
    keys.press(vbKeyDown);
    EXPECT_EQ(marks(), "x.... @4");
}

// A list with several choices whose entries the program marked, before
// anybody moved its cursor: the cursor is on the first entry, as such a list
// keeps it from the start, so the first arrow key goes on from there.
TEST(Typing, TheFirstArrowKeyInAListWithSeveralChoicesMovesOnFromTheFirstEntry) {
    struct Case {
        const char* what;
        int key;
        int shift;
        const char* marked;  // by the program
        const char* marks;
    };
    // ListIndex reads -1 until the cursor moves, although the cursor already counts as being on
    // entry 0. Down therefore lands on 1 and not on 0, and Up at the top changes nothing and
    // leaves -1. Marking the third entry does not move the cursor, so Down goes to 1 there too.
    const Case cases[] = {
        {"down", vbKeyDown, 0, "x...", ".x.. @1"},
        {"down, nothing marked", vbKeyDown, 0, "....", ".x.. @1"},
        {"shift+down", vbKeyDown, vbShiftMask, "x...", "xx.. @1"},
        {"up at the top", vbKeyUp, 0, "x...", "x... @-1"},
        {"down, the third marked", vbKeyDown, 0, "..x.", ".x.. @1"},
    };
    for (const Case& c : cases) {
        Desktop desktop;
        Form form(desktop, "FR_List");
        Control& list = form.add(ControlKind::ListBox, "FormList");
        list.MultiSelect(2);
        for (const char* e : {"a", "b", "c", "d"}) list.AddItem(e);
        // Sets the marks from the program before the form is shown, with one character of the
        // pattern for each of the four entries.
        for (int i = 0; i < 4; ++i) list.Selected(i, c.marked[i] == 'x');
        form.Show();
        Keyboard keys(desktop);
        keys.press(c.key, c.shift);
        std::string m;
        for (int i = 0; i < list.ListCount(); ++i) m += list.Selected(i) ? 'x' : '.';
        EXPECT_EQ(m + " @" + std::to_string(list.ListIndex()), c.marks) << c.what;
    }
}

TEST(Typing, KeysGoToTheControlThatHasTheFocusNow) {
    TypingScreen s;
    Control& next = s.form.control("TX_Next");
    // A Change handler moving the focus on (auto-enter): the next key lands there.
    s.item.Change = [&] { next.SetFocus(); };
    // The focus is looked up again for each character: "a" raises Change, which moves it, and so
    // "b" goes into TX_Next.
    s.keys.type("ab");
    EXPECT_EQ(s.item.Text(), "a");
    EXPECT_EQ(next.Text(), "b");
}

TEST(Typing, KeysWithNoActiveFormAreATestFault) {
    Desktop desktop;
    Keyboard keys(desktop);
    // No form has been shown, so there is nothing to receive the key, and typing throws instead of
    // losing the text silently.
    EXPECT_THROW(keys.type("a"), std::logic_error);
}

}  // namespace
}  // namespace korvale::platform
