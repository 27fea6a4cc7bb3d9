// The screen-settings dialog and the customer option dialog: their checks and
// stores over a snapshot of the fields, and the dialogs driven headless by
// events (shown modally, typed into, clicked, closed by OK or cancel).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "analysis/form_settings.h"
#include "platform/desktop.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/message_box.h"
#include "platform/mouse.h"
#include "platform/screen_fonts.h"
#include "platform/sound.h"
#include "runtime/item_accessors.h"
#include "runtime/screen_record.h"
#include "support/hook_fakes.h"
#include "tools/settings/option_f_dialog.h"
#include "tools/settings/settings_fields.h"

namespace korvale::tools {
namespace {

using platform::vbChecked;
using platform::vbUnchecked;

// ---- The checks and stores --------------------------------------------------------------

OptionFFields fields_with(const std::string& id) {
    // The base values pass the row checks: 10 data rows, 5 rows shown. They are right-aligned in
    // four and two characters, as the dialog holds them, so a case changes just the value it is
    // about.
    OptionFFields f;
    f.SpecID = id;
    f.EDataC = "  10";
    f.EBodyC = " 5";
    return f;
}

TEST(OptionFCheck, SpecIdAndExtendedBodyRows) {
    struct Case {
        const char* what;
        // The snapshot goes to OptionFCheck by itself, so these cases need no dialog, desktop or
        // message box.
        OptionFFields fields;
        OptionFLimits limits;
        const char* message;  // "" accepted
        // Names the field that should get the focus after a refusal. It stays empty where the
        // refusal names none, as for NotYetInput.
        const char* focus;
    };
    // Takes the snapshot by value, so the change works on a copy and the row stays a single
    // expression. No case can leak its change into another.
    auto with = [](OptionFFields f, const std::function<void(OptionFFields&)>& change) {
        change(f);
        return f;
    };
    // The second limit decides whether the row counts are looked at. With 0 a blank EDataC is
    // accepted; with 2 the same blank is refused as no data rows.
    const OptionFLimits no_ebody{3, 0, 9, 20};
    const OptionFLimits ebody{3, 2, 9, 20};
    const Case cases[] = {
        {"standard id", fields_with("KORVALE"), no_ebody, "", ""},
        {"lower case and trailing blanks", fields_with("uxa  "), no_ebody, "", ""},
        {"unknown id", fields_with("abc"), no_ebody, "固有仕様ID に誤りがあります。", "SpecID"},
        {"empty id", fields_with(""), no_ebody, "固有仕様ID に誤りがあります。", "SpecID"},
        {"customer id", fields_with("Varnok"), no_ebody, "", ""},
        {"customer id with NotYetInput",
         with(fields_with("zorbe2"), [](OptionFFields& f) { f.boxes[SettingBoxIndex("NotYetInput")] = true; }),
         no_ebody, "Null入力ﾁｪｯｸ前処理の表示をオフにしてください。", ""},
        {"no extended body: rows not checked", with(fields_with("PQM"), [](OptionFFields& f) { f.EDataC = "    "; }),
         no_ebody, "", ""},
        {"no data rows", with(fields_with("PQM"), [](OptionFFields& f) { f.EDataC = "    "; }), ebody,
         "ﾃﾞｰﾀ行数として 0 より大きな値を指定してください。", "EDataC"},
        {"too many cells", with(fields_with("PQM"), [](OptionFFields& f) { f.EDataC = "9999"; }),
         OptionFLimits{3, 4, 9, 20}, "取り扱える範囲を越えるので、ﾃﾞｰﾀ行数を少なくしてください。", "EDataC"},
        {"exactly at the limit", with(fields_with("PQM"), [](OptionFFields& f) { f.EDataC = "8174"; }),
         OptionFLimits{3, 4, 10, 0}, "", ""},  // 30 + 4 * 8173 = 32722
        {"no rows shown", with(fields_with("PQM"), [](OptionFFields& f) { f.EBodyC = " 0"; }), ebody,
         "明細行数として 0 より大きな値を指定してください。", "EBodyC"},
        {"fewer data rows than shown", with(fields_with("PQM"), [](OptionFFields& f) { f.EBodyC = "11"; }), ebody,
         "ﾃﾞｰﾀ行数は､明細行数以上にしてください｡", "EBodyC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto refusal = OptionFCheck(c.fields, c.limits);
        // The streamed text is evaluated only when the expectation fails, which is when refusal
        // holds a value to read the message from.
        if (std::string(c.message).empty()) {
            EXPECT_FALSE(refusal.has_value()) << refusal->message;
        } else {
            // ASSERT rather than EXPECT, because the next two lines read through refusal. A
            // failure here leaves the whole test, so the later cases do not run.
            ASSERT_TRUE(refusal.has_value());
            EXPECT_EQ(refusal->message, c.message);
            EXPECT_EQ(refusal->focus, c.focus);
        }
    }
}

// Three stores run on the same settings object, so each starts from what the one before left in
// the row and column counts. The order of the blocks matters.
TEST(OptionFStore, ExtendedBodyRowsBlockWidthAndOptionCharacters) {
    analysis::MessageState messages;
    analysis::FormSettings s;
    // Both option strings start shorter than the result. The store rebuilds them from the boxes,
    // one character a box in index order: boxes on, off, on give "101".
    s.G_CheckOpt = "11";
    s.G_Auxili = "01";
    // Row and column counts are kept as the last index, one less than the count: 29 is 30 rows, 9
    // is 10 rows shown, and a G_BodyCols of 1 is two columns.
    s.G_BodyRows = 29;
    s.G_BodyDspRows = 9;
    s.G_BodyCols = 1;
    // The trailing blank is dropped on storing, while the lower case is kept. The customer flag is
    // set for this spelling too.
    OptionFFields f = fields_with("varnok ");
    f.MsObj = {true, false, true};
    f.Auxili[0] = true;
    f.Auxili[9] = true;
    f.FileSys = "Jet データベース";
    f.EDenbunC = "    ";
    f.BodyWid = "    ";
    f.boxes[SettingBoxIndex("LongItemN")] = true;

    OptionFEffects e = OptionFStore(f, s, messages);
    EXPECT_EQ(s.G_CheckOpt, "101");
    EXPECT_EQ(s.G_Auxili, "1000000001");
    EXPECT_EQ(s.G_SpecID, "varnok");
    EXPECT_TRUE(s.G_SpecVarnok);
    EXPECT_EQ(s.G_FileSys, "1");
    EXPECT_EQ(s.G_LongItemN, "1");
    EXPECT_EQ(s.G_VirtualCtrl, "0");
    EXPECT_TRUE(e.long_item_names);
    // EDataC "  10" becomes the last index 9, and EBodyC " 5" becomes 4.
    EXPECT_EQ(s.G_EBodyRows, 9);
    EXPECT_EQ(s.G_EBodyDspRows, 4);
    EXPECT_EQ(s.G_EDenbunRows, 9);  // blank: as many as the data rows
    // No block width with two body columns: one column, rows shown 10 / 2.
    EXPECT_EQ(s.G_MaxDet9, "0");
    EXPECT_TRUE(e.one_body_column);
    EXPECT_EQ(e.notices, std::vector<std::string>{
                             "ﾎﾞﾃﾞｨ部のﾌﾞﾛｯｸの幅の指定がないので、ボディ部の明細列数を 1 に変更します。"});
    // The column count falls from two to one, so G_BodyCols is 0. The 10 rows shown are halved to
    // 5, stored as 4.
    EXPECT_EQ(s.G_BodyCols, 0);
    EXPECT_EQ(s.G_BodyDspRows, 4);

    // Halves go to the even count: 5 rows over 2 columns are 2.
    s.G_BodyCols = 1;
    // A stored 4 means 5 rows shown. 5 / 2 = 2.5 goes to the even 2, stored as 1; rounding up
    // would give 3 and store 2.
    s.G_BodyDspRows = 4;
    OptionFStore(f, s, messages);
    EXPECT_EQ(s.G_BodyDspRows, 1);

    // A width with one column is kept, with its notice; UniScrl copies the body's rows.
    f.BodyWid = "  12";
    f.boxes[SettingBoxIndex("UniScrl")] = true;
    f.FileSys = "CORBA ｼｽﾃﾑ";
    // Differs from the body's last row so that the two sources can be told apart: G_EDenbunRows
    // must come out as 29, from the data rows, and not as 3.
    s.G_DenbunRows = 3;
    e = OptionFStore(f, s, messages);
    EXPECT_EQ(s.G_MaxDet9, "12");
    EXPECT_EQ(e.notices, std::vector<std::string>{
                             "ボディ部の明細列数を 2 以上にしてください。そうしないとこの指定は無効になります。"});
    // With UniScrl on, the typed 10 and 5 are passed over. The values come from G_BodyRows, still
    // 29, and from G_BodyDspRows, which the second store left at 1.
    EXPECT_EQ(s.G_EBodyRows, 29);
    EXPECT_EQ(s.G_EBodyDspRows, 1);
    EXPECT_EQ(s.G_EDenbunRows, 29);
    EXPECT_EQ(s.G_FileSys, "0");
}

// ---- The dialogs ------------------------------------------------------------------------

class OptionFDialogTest : public ::testing::Test {
protected:
    platform::Desktop desktop;
    platform::ScriptedMessageBox box;
    platform::RecordingSound sound;
    // The list has one name twice, names with a leading @ and proportional faces (Ｐ), and it lacks
    // the plain ＭＳ ゴシック. The font list test depends on this mix.
    platform::FixedScreenFonts fonts{{"IPAGothic", "ＭＳ 明朝", "ＭＳ Ｐゴシック", "@ＭＳ ゴシック", "IPAGothic",
                                      "@ＭＳ Ｐ明朝", "Arial"}};
    runtime::ShellValues shell;
    analysis::FormSettings settings;
    analysis::MessageState message_state;
    // Tests may change these counts after the dialog is built, as the one without an extended body
    // does. The dialog picks up the new value when it is shown.
    vb::Integer G_BdN = 3;
    vb::Integer G_EdN = 2;
    runtime::QN_RSMR rsmr;
    runtime::ScreenQNVB qnvb;
    test_support::HookLog hook_log;
    analysis::DetailFControls detail = test_support::with_fakes(analysis::DetailFControls{}, hook_log);
    std::string detail_caption;
    // Written by the dialog: true after an accepted OK, still false after a cancel or a refused
    // check.
    bool smr_missing = false;
    // Declared after the objects handed to its environment, because members are built in
    // declaration order and destroyed in reverse. Moving it above them would bind it to objects
    // not yet constructed.
    OptionFDialog dialog{desktop, OptionFEnv{shell, settings, message_state, G_BdN, G_EdN, rsmr, qnvb, sound, box,
                                             fonts, detail, smr_missing}};
    platform::Keyboard keyboard{desktop};
    platform::Mouse mouse{desktop};

    OptionFDialogTest() { edition(""); }

    // Starts the settings afresh from the defaults for the named edition. Everything in settings
    // is replaced, so a test must call this before it sets values of its own.
    void edition(const std::string& name) {
        shell.G_Spec = name;
        shell.QN_Title = "KORVALE";
        analysis::SettingsEnv env{shell.G_Spec, shell.G_VbVer, std::string("売上"), message_state, detail};
        settings = analysis::FormSettings{};
        analysis::SmrDefaultSet(settings, env);
        // Set after the defaults, which belong to a whole new object. As last indexes they appear
        // one higher in the dialog: 19 as 20 data rows, 4 as 5 rows shown.
        settings.G_BodyRows = 29;
        settings.G_BodyDspRows = 9;
        settings.G_EBodyRows = 19;
        settings.G_EBodyDspRows = 4;
        settings.G_EDenbunRows = 19;
        // Keeps the caption in a string, so a test can see what the dialog wrote to the main
        // screen's detail controls.
        detail.SetCaption = [this](const std::string& caption) { detail_caption = caption; };
    }

    // One showing of the dialog worked by steps; a dialog left open is cancelled.
    void show(const std::function<void()>& steps) {
        // Show with vbModal hands control to this driver while the form is open. The detail dialog
        // opened from inside steps comes through the same driver, so the form's address decides
        // which steps run.
        desktop.modal_driver = [this, steps](platform::Form& f) {
            if (&f == &dialog.form()) {
                steps();
                // Also covers an ASSERT that fails inside steps. It returns only from that lambda,
                // so the form is still open here and Escape closes it.
                if (f.Visible()) keyboard.press(platform::vbKeyEscape);
            } else {
                ASSERT_TRUE(detail_steps) << "unexpected dialog " << f.Name();
                detail_steps();
            }
        };
        dialog.form().Show(platform::vbModal);
    }
    // Must be set before a showing that opens the detail dialog; while it is empty, that dialog
    // fails the test. It stays set for later showings until replaced.
    std::function<void()> detail_steps;

    platform::Control& field(const char* name) { return dialog.control(name); }
    platform::Control* focused() { return dialog.form().ActiveControl(); }
};

TEST_F(OptionFDialogTest, TheCustomerOptionsOfEditionWvk) {
    // The constructor has already loaded the edition with the empty name; this call replaces its
    // settings.
    edition("wvk");
    ASSERT_EQ(settings.G_Auxili, "1101111010");
    detail_steps = [this] {
        OptionDDialog& d = dialog.detail_dialog();
        EXPECT_TRUE(d.Auxili(3).Enabled());
        EXPECT_FALSE(d.Auxili(1).Enabled());
        mouse.click(d.Auxili(0));  // Aux1 cleared
        EXPECT_FALSE(d.Auxili(3).Enabled());
        // Disabling a box does not clear it. That is why the fourth character of the stored string
        // is still 1 when the first has gone to 0.
        EXPECT_EQ(d.Auxili(3).Value(), vbChecked);  // keeps its value
        keyboard.press(platform::vbKeyReturn);     // OK
    };
    show([this] {
        EXPECT_EQ(field("SpecID").Text(), "Varnok");
        EXPECT_FALSE(field("SpecID").Enabled());
        EXPECT_TRUE(field("txtModelNo").Visible());
        EXPECT_EQ(field("FileSys").Text(), "CORBA ｼｽﾃﾑ");
        EXPECT_FALSE(field("NullZero").Enabled());
        EXPECT_EQ(field("TabKey").Value(), vbChecked);
        keyboard.press(platform::vbKeyF(11));
        // Read while the settings dialog is still open: the detail dialog's OK writes to the
        // settings at once, without waiting for the outer OK.
        EXPECT_EQ(settings.G_Auxili, "0101111010");
        EXPECT_EQ(focused(), &field("TitleStr"));  // back where it was
        mouse.click(field("cmdNoSelect"));
    });
    // The detail dialog's OK stands; the settings dialog's cancel does not undo it.
    EXPECT_EQ(settings.G_Auxili, "0101111010");
    EXPECT_FALSE(smr_missing);
    EXPECT_EQ(shell.G_ChangedSettingsTxt, "");

    // Cancel in the detail dialog puts its boxes back, so OK stores them unchanged.
    detail_steps = [this] {
        // The F12 that follows stores the boxes again, so a change that outlived the Escape would
        // show up in G_Auxili.
        mouse.click(dialog.detail_dialog().Auxili(2));
        keyboard.press(platform::vbKeyEscape);
    };
    show([this] {
        keyboard.press(platform::vbKeyF(11));
        keyboard.press(platform::vbKeyF12);
        EXPECT_FALSE(dialog.form().Visible());
    });
    EXPECT_EQ(settings.G_Auxili, "0101111010");
    // An accepted OK records the changed-settings text even though this showing altered no field.
    // After the cancelled showing above it was still empty.
    EXPECT_EQ(shell.G_ChangedSettingsTxt, "、ﾌﾟﾛｼﾞｪｸﾄの各画面の設定");
    EXPECT_TRUE(smr_missing);
}

TEST_F(OptionFDialogTest, AWrongSpecIdKeepsTheDialogOpenAndStoresNothing) {
    settings.G_TitleStr = "売上";
    show([this] {
        EXPECT_FALSE(field("cmdDetail").Enabled());
        EXPECT_FALSE(field("txtModelNo").Visible());
        EXPECT_EQ(field("FileSys").Text(), "テキストファイル");
        field("SpecID").Text("abc");
        // A valid change beside the wrong id. The check runs before anything is stored, so this
        // title must not reach the settings either.
        field("TitleStr").Text("新しい題");
        keyboard.press(platform::vbKeyF12);
        // ASSERT, because the lines below index the first message.
        ASSERT_EQ(box.shown().size(), 1u);
        EXPECT_EQ(box.shown()[0].prompt, "固有仕様ID に誤りがあります。");
        EXPECT_EQ(box.shown()[0].style, platform::vbExclamation);
        EXPECT_EQ(box.shown()[0].caption, "KORVALE");
        EXPECT_TRUE(dialog.form().Visible());
        EXPECT_EQ(focused(), &field("SpecID"));
    });
    EXPECT_EQ(settings.G_SpecID, "KORVALE");
    EXPECT_EQ(settings.G_TitleStr, "売上");
    EXPECT_EQ(shell.G_ChangedSettingsTxt, "");
    EXPECT_FALSE(smr_missing);
}

// In EDataC and EBodyC a digit too many pushes the leftmost one out with a beep: 1234 and then 5
// gives 2345. BodyWid beeps at the fifth digit as well but shows all five.
TEST_F(OptionFDialogTest, DigitsEnterTheCountFieldsFromTheRight) {
    show([this] {
        struct Case {
            const char* field;
            std::vector<std::string> shown;  // after each of 1 2 3 4 5
            std::vector<int> beeps;
        };
        const Case cases[] = {
            {"EDataC", {"   1", "  12", " 123", "1234", "2345"}, {0, 0, 0, 0, 1}},
            {"BodyWid", {"   1", "  12", " 123", "1234", "12345"}, {0, 0, 0, 0, 1}},
            {"EBodyC", {" 1", "12", "23", "34", "45"}, {0, 0, 1, 1, 1}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.field);
            platform::Control& f = field(c.field);
            f.Text("");    // shown as "   0", "    " and " 0"
            f.SetFocus();  // the caret before the last character
            const std::string digits = "12345";
            for (std::size_t i = 0; i < digits.size(); ++i) {
                // Taken before each key, so the expected number is the beeps of that one
                // keystroke.
                const int beeps = sound.beeps();
                keyboard.type(digits.substr(i, 1));
                EXPECT_EQ(f.Text(), c.shown[i]) << i;
                EXPECT_EQ(sound.beeps(), beeps + c.beeps[i]) << i;
            }
        }
        // Emptied, the data rows show 0; Backspace only beeps there, but empties BodyWid.
        field("EDataC").Text("");
        EXPECT_EQ(field("EDataC").Text(), "   0");
        field("EDataC").SetFocus();
        const int beeps = sound.beeps();
        keyboard.press(platform::vbKeyBack);
        EXPECT_EQ(sound.beeps(), beeps + 1);
        EXPECT_EQ(field("EDataC").Text(), "   0");
        field("BodyWid").SetFocus();
        keyboard.press(platform::vbKeyBack);
        EXPECT_EQ(field("BodyWid").Text(), "    ");
        EXPECT_EQ(field("BodyWid").SelStart(), 3);
        // A blank typed over a digit takes it out of the number.
        field("EDataC").Text("1234");
        field("EDataC").SetFocus();
        // Selects the 1 of 1234. The blank replaces it, and the rest stays right-aligned as "
        // 234".
        field("EDataC").SelStart(0);
        field("EDataC").SelLength(1);
        keyboard.type(" ");
        EXPECT_EQ(field("EDataC").Text(), " 234");
    });
}

TEST_F(OptionFDialogTest, TheArrowAndEnterChainAndOverwriteMode) {
    show([this] {
        EXPECT_EQ(focused(), &field("TitleStr"));
        // txtModelNo is hidden: Enter goes on to the data rows.
        keyboard.press(platform::vbKeyReturn);
        EXPECT_EQ(focused(), &field("EDataC"));
        keyboard.press(platform::vbKeyUp);
        EXPECT_EQ(focused(), &field("TitleStr"));
        keyboard.press(platform::vbKeyUp);
        EXPECT_EQ(focused(), &field("SpecID"));
        // The first Down goes from SpecID back to TitleStr, the second on to EDataC, passing the
        // hidden txtModelNo as Enter did.
        keyboard.press(platform::vbKeyDown);
        keyboard.press(platform::vbKeyDown);
        EXPECT_EQ(focused(), &field("EDataC"));
        // EDenbunC is hidden: the chain skips it both ways.
        keyboard.press(platform::vbKeyDown);
        EXPECT_EQ(focused(), &field("EBodyC"));
        keyboard.press(platform::vbKeyUp);
        EXPECT_EQ(focused(), &field("EDataC"));
        // Up and Down in BodyWid do nothing.
        field("BodyWid").SetFocus();
        keyboard.press(platform::vbKeyUp);
        EXPECT_EQ(focused(), &field("BodyWid"));
        // Insert switches to insert mode; a check box hands the focus back.
        keyboard.press(platform::vbKeyInsert);
        // SelMode is 0 in insert mode and 1 in overwrite mode.
        EXPECT_EQ(dialog.SelMode, 0);
        mouse.click(field("TermCheck"));
        EXPECT_EQ(field("TermCheck").Value(), vbChecked);
        EXPECT_EQ(focused(), &field("BodyWid"));
    });
    // The next showing starts in overwrite mode again.
    show([this] { EXPECT_EQ(dialog.SelMode, 1); });
}

TEST_F(OptionFDialogTest, OkStoresTheFieldsAndTheMainScreenFollows) {
    // A width of "0" is shown as blanks, and a blank width is stored as "0" again. With one body
    // column this raises no notice, so the message box stays unused.
    settings.G_MaxDet9 = "0";
    settings.G_BodyCols = 0;
    show([this] {
        EXPECT_EQ(field("EDataC").Text(), "  20");
        EXPECT_EQ(field("EBodyC").Text(), " 5");
        EXPECT_EQ(field("BodyWid").Text(), "    ");
        field("FontSz").Text("10");
        field("FileSys").Text("ORACLE データベース");
        mouse.click(field("VirCtrl"));
        mouse.click(field("LongItemN"));  // the default is on (version 5): now off
        field("EDataC").Text("30");
        field("EBodyC").Text("6");
        mouse.click(field("cmdSelect"));
        EXPECT_FALSE(dialog.form().Visible());
    });
    EXPECT_TRUE(box.shown().empty());
    EXPECT_EQ(settings.G_FontSize, "10");
    EXPECT_EQ(settings.G_FileSys, "2");
    EXPECT_EQ(settings.G_VirtualCtrl, "1");
    // Switching VirCtrl on reaches the table as well as the settings string.
    EXPECT_TRUE(qnvb.PP.DeApendable);
    EXPECT_EQ(settings.G_LongItemN, "0");
    // Follows from LongItemN being switched off by this OK.
    EXPECT_EQ(detail_caption, "名前");
    EXPECT_EQ(settings.G_EBodyRows, 29);
    EXPECT_EQ(settings.G_EBodyDspRows, 5);
    EXPECT_EQ(settings.G_EDenbunRows, 29);
    EXPECT_EQ(settings.G_MaxDet9, "0");
    EXPECT_TRUE(smr_missing);
}

TEST_F(OptionFDialogTest, AFormWithoutExtendedBodyShowsEmptyDisabledFields) {
    // Changed after the dialog was built but before it is shown, which is when the fields are
    // filled and disabled.
    G_EdN = 0;
    show([this] {
        EXPECT_EQ(field("EDataC").Text(), "    ");
        EXPECT_EQ(field("EBodyC").Text(), "  ");
        EXPECT_FALSE(field("fraEBody").Enabled());
        EXPECT_FALSE(field("UniScrl").Enabled());
        keyboard.press(platform::vbKeyF12);
    });
    // Blank fields count as 0 rows, and the last index of 0 rows is -1. F12 still goes through,
    // since the row checks do not apply without an extended body.
    EXPECT_EQ(settings.G_EBodyRows, -1);
    EXPECT_EQ(settings.G_EBodyDspRows, -1);
    EXPECT_EQ(settings.G_EDenbunRows, -1);
}

TEST_F(OptionFDialogTest, VirtualControlsCannotBeSwitchedOffWhileTheTableHasVirtualRows) {
    // Written straight into the settings, so the dialog opens with the box checked and the single
    // click below tries to clear it.
    settings.G_VirtualCtrl = "1";
    qnvb.CP.at(7).CuVal = vb::Variant(std::string("BV_"));  // summary row 0: a virtual body item
    qnvb.PP.LastDe = 1;
    show([this] {
        mouse.click(field("VirCtrl"));
        // The refusal comes at the click itself, before any OK, and the box is checked again
        // afterwards.
        ASSERT_EQ(box.shown().size(), 1u);
        EXPECT_EQ(box.shown()[0].prompt, "このﾌﾟﾛｼﾞｪｸﾄではﾊﾞｰﾁｬﾙｺﾝﾄﾛｰﾙの利用しているので、ｵﾌ にできません。");
        EXPECT_EQ(field("VirCtrl").Value(), vbChecked);
    });
}

// After the leading entry that keeps the present font, the names come sorted. The second IPAGothic
// and both proportional faces are dropped, while ＭＳ ゴシック is listed and selected although the
// screen reports only its @ form.
TEST_F(OptionFDialogTest, TheFontListHoldsEachScreenFontOnce) {
    show([this] {
        platform::Control& list = field("FontN");
        std::vector<std::string> names;
        for (int i = 0; i < list.ListCount(); ++i) names.push_back(list.List(i));
        EXPECT_EQ(names, (std::vector<std::string>{"(現状のまま)", "@ＭＳ ゴシック", "Arial", "IPAGothic", "ＭＳ ゴシック",
                                                   "ＭＳ 明朝"}));
        EXPECT_EQ(list.Text(), "ＭＳ ゴシック");
    });
}

// Asks the fonts of the machine the test runs on, so no particular name can be expected. With no
// fonts installed the loop does not run and the test passes.
TEST(ScreenFonts, FontconfigListsFamilyNames) {
    platform::FontconfigScreenFonts fonts;
    for (const std::string& name : fonts.Fonts()) EXPECT_FALSE(name.empty());
}

}  // namespace
}  // namespace korvale::tools
