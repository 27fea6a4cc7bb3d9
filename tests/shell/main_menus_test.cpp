// The main screen's menus on a whole session with the form URIAGE loaded
// (rows 0-3 head, 4-8 body, 9 tail): every entry reaches its action through
// its shortcut key or the menu; opening the Edit and Operation menus enables
// what makes sense for the current item.
#include "shell/main_menus.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editing_session.h"
#include "platform/keys.h"
#include "runtime/editing_commands.h"
#include "shell/toolbar.h"

namespace korvale::shell {
namespace {

using platform::vbCtrlMask;
using platform::vbKeyF;
using testing::EditingSession;

constexpr int kCancel = 2;

// A session whose modal windows are recorded (and closed at once).
struct MenuSession {
    explicit MenuSession(bool virtual_items = false) : f(virtual_items) {
        f.s().desktop.modal_driver = [this](platform::Form& form) {
            modal.push_back(form.Name());
            form.Hide();
        };
    }
    platform::Control& entry(const char* name) { return f.screen().form().control(name); }
    platform::Clipboard& clipboard() { return *f.s().services.clipboard; }
    std::string last_prompt() {
        const auto& shown = f.world->box->shown();
        return shown.empty() ? std::string() : shown.back().prompt;
    }

    EditingSession f;
    std::vector<std::string> modal;
};

// BD_FormatCh of row 5 holds text with a selection.
void select_in_format(MenuSession& m, int start, int length) {
    platform::Control& c = m.f.body(5, 13);
    m.f.focus(c);
    c.Text("ABCD");
    c.SelStart(start);
    c.SelLength(length);
}

struct EntryCase {
    const char* entry;
    int key;    // shortcut key; 0: chosen in its menu
    int shift;
    std::function<void(MenuSession&)> before;
    std::function<void(MenuSession&)> check;
};

TEST(MainMenus, EveryEntryReachesItsAction) {
    const int ctrl = vbCtrlMask;
    const EntryCase cases[] = {
        {"MN_EndCm", 0, 0, [](MenuSession& m) { m.f.world->box->push_answer(kCancel); },
         [](MenuSession& m) { EXPECT_EQ(m.last_prompt().rfind("終了します。", 0), 0u); }},
        {"MN_ClearItm", 'I', ctrl, [](MenuSession& m) { m.f.focus(m.f.body(5, 7)); },
         [](MenuSession& m) { EXPECT_EQ(m.f.cell(EditingSession::body_px(5, 7)).StatusC, runtime::Cn_Status8); }},
        {"MN_UnDoItem", 'Z', ctrl,
         [](MenuSession& m) {
             m.f.focus(m.f.body(5, 7));
             runtime::QN_ClearItm(m.f.sc(), true);
         },
         [](MenuSession& m) { EXPECT_NE(m.f.cell(EditingSession::body_px(5, 7)).StatusC, runtime::Cn_Status8); }},
        {"MN_InsertDe", 'N', ctrl, [](MenuSession& m) { m.f.focus(m.f.body(4, 3)); },
         [](MenuSession& m) { EXPECT_EQ(m.f.pp().LastDe, 11); }},
        {"MN_DeleteDe", 'M', ctrl,
         [](MenuSession& m) {
             m.f.focus(m.f.body(4, 3));
             m.f.keyboard.press('N', vbCtrlMask);  // an empty virtual row 4 to delete
             ASSERT_EQ(m.f.pp().LastDe, 11);
             m.f.focus(m.f.body(4, 1));
         },
         [](MenuSession& m) { EXPECT_EQ(m.f.pp().LastDe, 10); }},
        {"MN_ClearDe", 'L', ctrl, [](MenuSession& m) { m.f.focus(m.f.body(5, 3)); },
         [](MenuSession& m) {
             // A row of the form's own controls: the gate refuses with a beep.
             EXPECT_EQ(m.f.beeps(), 1u);
             EXPECT_EQ(m.f.focused_name(), "BD_InOutM(5)");
         }},
        {"MN_Cancel", vbKeyF(11), 0,
         [](MenuSession& m) {
             m.f.focus(m.f.body(5, 3));
             m.f.s().open.G_JustSelected = false;
             m.f.world->box->push_answer(kCancel);
         },
         [](MenuSession& m) { EXPECT_TRUE(m.f.s().open.G_JustSelected); }},
        {"MN_DetailF", vbKeyF(5), 0, [](MenuSession& m) { m.f.focus(m.f.body(5, 3)); },
         [](MenuSession& m) { EXPECT_EQ(m.f.body(0, 1).Width(), kNameWide); }},
        {"MN_Cut", 'X', ctrl, [](MenuSession& m) { select_in_format(m, 0, 2); },
         [](MenuSession& m) {
             EXPECT_EQ(m.clipboard().GetText(), "AB");
             EXPECT_EQ(m.f.body(5, 13).Text().substr(0, 2), "CD");
         }},
        {"MN_Copy", 'C', ctrl, [](MenuSession& m) { select_in_format(m, 1, 2); },
         [](MenuSession& m) { EXPECT_EQ(m.clipboard().GetText(), "BC"); }},
        {"MN_Paste", 'V', ctrl,
         [](MenuSession& m) {
             platform::Control& c = m.f.body(5, 13);
             m.f.focus(c);
             c.Text("");
             m.clipboard().SetText("#,##0");
         },
         [](MenuSession& m) { EXPECT_EQ(vb::Trim(m.f.body(5, 13).Text()), "#,##0"); }},
        {"MN_Slist", vbKeyF(4), 0,
         [](MenuSession& m) {
             m.f.s().hooks.BD_TypeNm_SList = [&m](runtime::QN_PP&) {
                 m.modal.push_back("type list");
                 return vb::Variant::null();
             };
             m.f.focus(m.f.body(5, 4));
         },
         [](MenuSession& m) { EXPECT_EQ(m.modal, std::vector<std::string>{"type list"}); }},
        {"MN_Execute", vbKeyF(12), 0,
         [](MenuSession& m) {
             m.f.focus(m.f.body(5, 3));
             m.f.s().hooks.GenExecute = [&m] {
                 m.modal.push_back(m.f.pp().ExplicitExec ? "explicit generation" : "generation");
                 return Integer{0};
             };
         },
         [](MenuSession& m) {
             EXPECT_EQ(m.modal, std::vector<std::string>{"explicit generation"});
             EXPECT_FALSE(m.f.pp().ExplicitExec);
             EXPECT_FALSE(m.f.pp().Executing);
         }},
        {"MN_MenuRepl", vbKeyF(6), 0, [](MenuSession& m) { m.f.world->dialog->push_cancel(); },
         [](MenuSession& m) {
             EXPECT_EQ(m.f.world->dialog->shown().size(), 1u);
             EXPECT_TRUE(m.entry("CM_MenuRepl").Enabled());
         }},
        {"MN_SelectCm", vbKeyF(9), 0,
         [](MenuSession& m) {
             m.entry("MN_SelectCm").Visible(true);  // hidden in a /tool run
             m.f.s().open.G_JustSelected = false;
             m.f.world->box->push_answer(kCancel);
             m.f.world->dialog->push_cancel();
         },
         [](MenuSession& m) { EXPECT_TRUE(m.f.s().open.G_JustSelected); }},
        {"MN_OptForm", vbKeyF(7), 0, nullptr,
         [](MenuSession& m) { EXPECT_EQ(m.modal, std::vector<std::string>{"frmOptionF"}); }},
        {"MN_FuncDef", vbKeyF(8), 0, nullptr,
         [](MenuSession& m) {
             EXPECT_EQ(m.modal, std::vector<std::string>{"FR_FuncDef"});
             EXPECT_FALSE(m.f.s().shell.G_FuncDefShown);
         }},
        {"MN_Help", vbKeyF(1), 0, [](MenuSession& m) { m.f.focus(m.f.body(5, 8)); },
         [](MenuSession& m) { EXPECT_NE(m.f.s().help.label().Caption().find("Alignment"), std::string::npos); }},
        {"MN_VerInf", 0, 0, nullptr,
         [](MenuSession& m) { EXPECT_NE(m.last_prompt().find("バージョン"), std::string::npos); }},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.entry);
        MenuSession m(true);
        if (c.before) c.before(m);
        if (c.key != 0) {
            EXPECT_EQ(m.entry(c.entry).ShortcutKey(), c.key);
            m.f.keyboard.press(c.key, c.shift);
        } else {
            m.f.mouse.choose_menu(m.entry(c.entry));
        }
        c.check(m);
    }
}

// F7 and F8 check an entry not yet confirmed before their screen opens; when
// that screen is closed again (Esc, where it takes Esc) the cell still has the
// caret and shows it in its focus colour.
TEST(MainMenus, ACellCheckedBeforeAToolScreenKeepsItsFocusColour) {
    struct Case {
        int key;
        const char* screen;
    };
    for (const Case c : {Case{vbKeyF(7), "frmOptionF"}, Case{vbKeyF(8), "FR_FuncDef"}}) {
        SCOPED_TRACE(c.screen);
        MenuSession m;
        m.f.s().desktop.modal_driver = [&m](platform::Form& form) {
            m.modal.push_back(form.Name());
            m.f.keyboard.press(platform::vbKeyEscape);
            if (form.Visible()) form.Hide();
        };
        platform::Control& cell = m.f.body(5, 5);  // BD_Length1
        m.f.focus(cell);
        m.f.keyboard.type("1");
        ASSERT_EQ(m.f.cell(EditingSession::body_px(5, 5)).StatusC, runtime::Cn_Status1);
        m.f.keyboard.press(c.key);
        EXPECT_EQ(m.modal, std::vector<std::string>{c.screen});
        EXPECT_EQ(m.f.cell(EditingSession::body_px(5, 5)).StatusC, runtime::Cn_Status6);  // checked and taken
        EXPECT_EQ(m.f.focused(), &cell);
        EXPECT_EQ(cell.BackColor(), 0xFFFF);
    }
}

TEST(MainMenus, NoEntryActsWhileTheScreenIsNotOperable) {
    MenuSession m;
    select_in_format(m, 0, 2);
    m.clipboard().SetText("before");
    m.f.pp().Operable = false;
    m.f.keyboard.press('C', vbCtrlMask);
    m.f.keyboard.press(vbKeyF(7));
    EXPECT_EQ(m.clipboard().GetText(), "before");
    EXPECT_TRUE(m.modal.empty());
}

// In a head item the row entries are off; their shortcuts all the same beep,
// clear and insert return the cursor, delete only beeps.
TEST(MainMenus, RowCommandsInAHeadItem) {
    MenuSession m;
    m.f.focus(m.f.screen().head(3));
    ASSERT_EQ(m.f.pp().Tx, 3);
    m.f.mouse.choose_menu(m.entry("MN_EditMn"));
    for (const char* name : {"MN_ClearDe", "MN_DeleteDe", "MN_InsertDe"}) EXPECT_FALSE(m.entry(name).Enabled()) << name;

    // As an earlier opening in a body row left them.
    for (const char* name : {"MN_ClearDe", "MN_DeleteDe", "MN_InsertDe"}) m.entry(name).Enabled(true);
    for (int key : {'L', 'M', 'N'}) {
        const std::size_t beeps = m.f.beeps();
        m.f.keyboard.press(key, vbCtrlMask);
        EXPECT_EQ(m.f.beeps(), beeps + 1) << static_cast<char>(key);
        EXPECT_EQ(m.f.focused_name(), "HD_DataC") << static_cast<char>(key);
    }
    EXPECT_EQ(m.f.pp().LastDe, 10);
}

// The tenth shown row while only five rows are in use: nothing changes.
TEST(MainMenus, RowCommandsOnARowNotInUse) {
    MenuSession m(true);
    m.f.focus(m.f.body(9, 3));
    m.f.pp().LastDe = 5;
    m.f.pp().Tx = 7 + 15 * 9 + 3;
    m.f.mouse.choose_menu(m.entry("MN_EditMn"));
    for (const char* name : {"MN_ClearDe", "MN_DeleteDe", "MN_InsertDe"}) EXPECT_FALSE(m.entry(name).Enabled()) << name;
    m.f.keyboard.press('N', vbCtrlMask);
    m.f.keyboard.press('M', vbCtrlMask);
    EXPECT_EQ(m.f.pp().LastDe, 5);
}

TEST(MainMenus, TheEditMenuOpensWithTheEntriesOfTheCurrentItem) {
    MenuSession m;
    platform::Control& c = m.f.body(5, 13);  // BD_FormatCh: a text item
    m.f.focus(c);
    c.Text("#,##0");
    m.f.pp().InitValStatus = m.f.pp().Mode;
    c.SelStart(0);
    c.SelLength(2);
    m.clipboard().SetText("x");
    m.f.mouse.choose_menu(m.entry("MN_EditMn"));
    EXPECT_FALSE(m.entry("MN_Cancel").Enabled());
    EXPECT_TRUE(m.entry("MN_ClearItm").Enabled());
    EXPECT_TRUE(m.entry("MN_Copy").Enabled());
    EXPECT_TRUE(m.entry("MN_Cut").Enabled());
    EXPECT_TRUE(m.entry("MN_Paste").Enabled());
    // The rows of the form's own controls cannot be cleared or deleted.
    EXPECT_FALSE(m.entry("MN_ClearDe").Enabled());
    EXPECT_FALSE(m.entry("MN_DeleteDe").Enabled());
    EXPECT_EQ(m.f.pp().DerivedOrigin, "MN_EDITMN");

    m.f.pp().InitValStatus = 0;
    m.clipboard().Clear();
    m.f.mouse.choose_menu(m.entry("MN_EditMn"));
    EXPECT_TRUE(m.entry("MN_Cancel").Enabled());
    EXPECT_FALSE(m.entry("MN_Paste").Enabled());
}

TEST(MainMenus, TheOperationMenuOffersTheTypeListInTheTypeColumnOnly) {
    MenuSession m;
    m.f.focus(m.f.body(5, 4));
    m.f.mouse.choose_menu(m.entry("MN_Oprt"));
    EXPECT_TRUE(m.entry("MN_Slist").Enabled());
    EXPECT_TRUE(m.entry("MN_SelectCm").Enabled());
    m.f.focus(m.f.body(5, 3));
    m.f.mouse.choose_menu(m.entry("MN_Oprt"));
    EXPECT_FALSE(m.entry("MN_Slist").Enabled());
    m.f.pp().Mode = 2;
    m.f.mouse.choose_menu(m.entry("MN_Oprt"));
    EXPECT_FALSE(m.entry("MN_SelectCm").Enabled());
}

// F4 with the type list cancelled or a type chosen in it (the window keeps
// the cell's focus while the list is up), or refused outside the type
// column: the cell left next gets its own colours back, and a value typed
// into the next cell is checked when that cell is left (neither leave is
// spared as if the list's window had taken the focus).
TEST(MainMenus, AfterTheTypeListTheNextCellLeftIsRestoredAndChecked) {
    struct Case {
        const char* what;
        int column;          // where F4 is pressed in row 5
        const char* chosen;  // what the list answers; null: nothing chosen
    };
    for (const Case& c : {Case{"list cancelled", 4, nullptr}, Case{"a type chosen", 4, "コード"},
                          Case{"refused", 5, nullptr}}) {
        SCOPED_TRACE(c.what);
        MenuSession m;
        m.f.s().hooks.BD_TypeNm_SList = [&c](runtime::QN_PP&) {
            return c.chosen ? vb::Variant(std::string(c.chosen)) : vb::Variant::null();
        };
        m.f.focus(m.f.body(5, c.column));
        m.f.keyboard.press(vbKeyF(4), 0);
        if (c.chosen) {
            // Entered, and the cursor went on: the type cell is left.
            EXPECT_EQ(vb::Trim(m.f.body(5, c.column).Text()), c.chosen);
            EXPECT_EQ(m.f.focused_name(), "BD_Length1(5)");
        } else {
            ASSERT_EQ(m.f.body(5, c.column).BackColor(), runtime::Cn_ClBrightON);
            m.f.focus(m.f.body(6, 5));
        }
        EXPECT_NE(m.f.body(5, c.column).BackColor(), runtime::Cn_ClBrightON);
        // A length typed into row 6 is checked as the cell is left.
        m.f.focus(m.f.body(6, 5));
        m.f.body(6, 5).Text("12");
        ASSERT_EQ(m.f.cell(EditingSession::body_px(6, 5)).StatusC, runtime::Cn_Status1);
        m.f.focus(m.f.body(7, 5));
        EXPECT_NE(m.f.cell(EditingSession::body_px(6, 5)).StatusC, runtime::Cn_Status1);
    }
}

TEST(MainMenus, ExecuteIsIgnoredWhileAGenerationRunsAndSelectBeepsInSelectMode) {
    MenuSession m;
    int generations = 0;
    m.f.s().hooks.GenExecute = [&] {
        ++generations;
        return Integer{0};
    };
    m.f.pp().Executing = true;
    m.f.keyboard.press(vbKeyF(12));
    EXPECT_EQ(generations, 0);

    m.f.pp().Executing = false;
    m.f.pp().Mode = 2;
    m.entry("MN_SelectCm").Visible(true);  // hidden in a /tool run
    const std::size_t beeps = m.f.beeps();
    m.f.keyboard.press(vbKeyF(9));
    EXPECT_EQ(m.f.beeps(), beeps + 1);
    EXPECT_TRUE(m.f.world->dialog->shown().empty());
}

TEST(MainMenus, TheMenuBarAsDesigned) {
    MenuSession m;
    struct Case {
        const char* entry;
        const char* menu;
        const char* caption;
    };
    const Case cases[] = {
        {"MN_EndCm", "MN_Ctrl", "終了    F10"},
        {"MN_ClearItm", "MN_EditMn", "項目初期化(&I&ｺ)"},
        {"MN_DetailF", "MN_EditMn", "項目名の全体表示(&Z&ｶ)"},
        {"Bar22", "MN_EditMn", "-"},
        {"MN_Paste", "MN_EditMn", "貼り付け(&P&ﾊ)"},
        {"MN_Slist", "MN_Oprt", "候補の一覧(&S&ｺ)..."},
        {"MN_SelectCm", "MN_Oprt", "ﾌﾟﾛｼﾞｪｸﾄ選択(&P&ｾ)..."},
        {"MN_FuncDef", "MnOption", "ﾌｧﾝｸｼｮﾝｷｰの設定(&F&ﾌ)..."},
        {"MN_VerInf", "MnHelpTitle", "バージョン情報(&A&ﾊ)..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m.entry(c.entry).Container(), &m.entry(c.menu)) << c.entry;
        EXPECT_EQ(m.entry(c.entry).Caption(), c.caption) << c.entry;
    }
    int entries = 0;
    int bars = 0;
    for (platform::Control* c : m.f.screen().form().controls()) {
        if (c->Kind() != platform::ControlKind::Menu || c->Container() == nullptr) continue;
        (c->Caption() == "-" ? bars : entries) += 1;
    }
    EXPECT_EQ(entries, 19);
    EXPECT_EQ(bars, 4);
}

}  // namespace
}  // namespace korvale::shell

namespace korvale::shell {
namespace {

// The session fills every action; one left empty is refused when the
// handlers are attached.
TEST(MainMenusWiring, AnActionLeftEmptyIsRefused) {
    testing::EditingSession f;
    MainMenusEnv menus{f.sc(), f.screen(), f.s().rules, *f.s().services.clipboard, [] {}, [] {}, [] {}, [] {}, {}};
    EXPECT_THROW(AttachMenuHandlers(menus), std::logic_error);
    ToolbarEnv toolbar{f.sc(), f.screen(), f.s().rules, [] {}, {}, [] {}};
    EXPECT_THROW(AttachToolbarHandlers(toolbar), std::logic_error);
}

}  // namespace
}  // namespace korvale::shell

namespace korvale::shell {
namespace {

// After a replacement the form is read again and re-analysed at the next
// generation; a replacement that asks for it generates at once, not marked
// explicit.  The help window's work stops in every case.
TEST(MenuReplRun, AReplacedMenuMakesTheFormBeReadAgain) {
    struct Case {
        Integer result;
        int reads, generations;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{1, 1, 0}, Case{2, 1, 1}}) {
        testing::EditingSession f;
        f.focus(f.body(5, 3));
        platform::Control& image = f.screen().form().control("CM_MenuRepl");
        bool disabled_meanwhile = false;
        int reads = 0;
        int generations = 0;
        int hides = 0;
        bool smr_changed = false;
        f.s().hooks.GenExecute = [&] {
            ++generations;
            EXPECT_FALSE(f.pp().ExplicitExec);
            return Integer{0};
        };
        f.world->box->push_answer(1);  // 生成処理を開始します。 OK
        MenuReplRunEnv env{f.sc(), f.s().desktop, image, smr_changed, nullptr, nullptr, nullptr};
        env.MenuReplace = [&] {
            disabled_meanwhile = !image.Enabled();
            return c.result;
        };
        env.ReadFormAgain = [&] { ++reads; };
        env.HideHelp = [&] { ++hides; };
        MenuReplRun(env);
        EXPECT_TRUE(disabled_meanwhile) << c.result;
        EXPECT_TRUE(image.Enabled()) << c.result;
        EXPECT_EQ(reads, c.reads) << c.result;
        EXPECT_EQ(smr_changed, c.reads > 0) << c.result;
        EXPECT_EQ(generations, c.generations) << c.result;
        EXPECT_EQ(hides, 1) << c.result;
    }
}

}  // namespace
}  // namespace korvale::shell

namespace korvale::shell {
namespace {

// The item boxes are as wide as their items plus the surplus, so a paste
// fits the text to the item: right-aligned in the data-row count.
TEST(MainMenusPaste, PasteIntoARightAlignedHeadItem) {
    MenuSession m;
    platform::Control& data_rows = m.f.screen().head(3);  // HD_DataC, 4 digits
    EXPECT_EQ(data_rows.MaxLength(), 8);
    m.f.focus(data_rows);
    m.clipboard().SetText("12");
    m.f.keyboard.press('V', vbCtrlMask);
    EXPECT_EQ(data_rows.Text(), "  12");
    EXPECT_EQ(data_rows.SelStart(), 4);
    EXPECT_EQ(m.f.cell(3).StatusC, runtime::Cn_Status1) << "entered as typed, checked when left";

    const std::size_t beeps = m.f.beeps();
    m.clipboard().SetText("3A");
    m.f.keyboard.press('V', vbCtrlMask);
    EXPECT_EQ(m.f.beeps(), beeps + 1);
    EXPECT_EQ(data_rows.Text(), "  12");
}

}  // namespace
}  // namespace korvale::shell
