// The front end's translations, which need no display: a person's keys into
// the platform's key codes, VB's file filters into a file dialog's.
#include <gtest/gtest.h>

#include <Qt>
#include <QString>
#include <cstdint>

#include "platform/keys.h"
#include "window/form_view.h"
#include "window/function_keys.h"
#include "window/window_services.h"

namespace korvale::window {
namespace {

// Checks five conversions by calling each directly with fixed inputs, with no session or window
// set up. Four of the tests walk a local table of cases and the shift state test makes its calls
// one by one, and nothing is shared between tests, so they can run in any order. The checks are
// EXPECT ones, so a failing row is reported with its input and the rows after it still run. To
// cover another input, add a row to the table.
TEST(KeyCodes, QtKeysBecomeThePlatformsCodes) {
    using namespace platform;
    struct Case {
        int qt_key;
        int code;
    };
    // Several Qt keys may share one code: Return and Enter both give vbKeyReturn, Tab and Backtab
    // both vbKeyTab. Letters and digits count up from the first, so Z is vbKeyA + 25. A key
    // without a code, such as F13 here, must give 0.
    const Case cases[] = {
        {Qt::Key_Return, vbKeyReturn}, {Qt::Key_Enter, vbKeyReturn}, {Qt::Key_Escape, vbKeyEscape},
        {Qt::Key_Tab, vbKeyTab},       {Qt::Key_Backtab, vbKeyTab},  {Qt::Key_Backspace, vbKeyBack},
        {Qt::Key_Delete, vbKeyDelete}, {Qt::Key_Insert, vbKeyInsert}, {Qt::Key_Home, vbKeyHome},
        {Qt::Key_End, vbKeyEnd},       {Qt::Key_PageUp, vbKeyPageUp}, {Qt::Key_PageDown, vbKeyPageDown},
        {Qt::Key_Left, vbKeyLeft},     {Qt::Key_Right, vbKeyRight},  {Qt::Key_Up, vbKeyUp},
        {Qt::Key_Down, vbKeyDown},     {Qt::Key_F1, vbKeyF(1)},      {Qt::Key_F10, vbKeyF(10)},
        {Qt::Key_F12, vbKeyF12},       {Qt::Key_A, vbKeyA},          {Qt::Key_Z, vbKeyA + 25},
        {Qt::Key_0, vbKey0},           {Qt::Key_9, vbKey0 + 9},      {Qt::Key_Space, vbKeySpace},
        {Qt::Key_F13, 0},              {Qt::Key_CapsLock, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(vb_key_code(c.qt_key), c.code) << c.qt_key;
}

// A key taken off the X connection ahead of the input method becomes the Qt
// key and the character Qt would have made of it; a key it has none for
// (a modifier, a kana key) is left to Qt.
TEST(KeyCodes, XKeySymbolsBecomeQtKeysWithTheirCharacters) {
    struct Case {
        std::uint32_t keysym;
        int qt_key;
        const char* text;
    };
    // 'y' and 'Y' give the same Qt key, and only the text keeps the case. The rows with key 0 are
    // those left to Qt, and their text must stay empty too.
    const Case cases[] = {
        {0xffc1, Qt::Key_F4, ""},           {0xffc9, Qt::Key_F12, ""},        {'y', Qt::Key_Y, "y"},
        {'Y', Qt::Key_Y, "Y"},              {'1', Qt::Key_1, "1"},            {' ', Qt::Key_Space, " "},
        {'!', Qt::Key_Exclam, "!"},         {0xff0d, Qt::Key_Return, "\r"},  {0xff8d, Qt::Key_Enter, "\r"},
        {0xff1b, Qt::Key_Escape, "\x1b"},  {0xff09, Qt::Key_Tab, "\t"},     {0xfe20, Qt::Key_Backtab, ""},
        {0xff54, Qt::Key_Down, ""},         {0xff52, Qt::Key_Up, ""},         {0xff55, Qt::Key_PageUp, ""},
        {0xffff, Qt::Key_Delete, ""},       {0xff08, Qt::Key_Backspace, ""},  {0xffe1, 0, ""},
        {0xff2e, 0, ""},                    {0xffca, 0, ""},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so that text from an earlier key cannot pass for this one's.
        QString text;
        EXPECT_EQ(FunctionKeys::qt_key_of(c.keysym, text), c.qt_key) << std::hex << c.keysym;
        EXPECT_EQ(text.toStdString(), c.text) << std::hex << c.keysym;
    }
}

TEST(KeyCodes, ModifiersBecomeTheShiftState) {
    EXPECT_EQ(vb_shift_state(Qt::NoModifier), 0);
    EXPECT_EQ(vb_shift_state(Qt::ShiftModifier), platform::vbShiftMask);
    EXPECT_EQ(vb_shift_state(Qt::ControlModifier | Qt::AltModifier), platform::vbCtrlMask | platform::vbAltMask);
    // The keypad flag has no bit in the shift state, so it must add nothing.
    EXPECT_EQ(vb_shift_state(Qt::KeypadModifier), 0);
}

TEST(MenuEntries, TheShortcutKeyAsTheMenuShowsIt) {
    using namespace platform;
    struct Case {
        int key;
        int shift;
        const char* text;
    };
    // Ctrl is written before Shift. No key at all, and a key the menu has no name for here
    // (Return), both give empty text.
    const Case cases[] = {
        {'I', vbCtrlMask, "Ctrl+I"},        {vbKeyF(11), 0, "F11"},          {vbKeyF(1), vbShiftMask, "Shift+F1"},
        {'X', vbCtrlMask | vbShiftMask, "Ctrl+Shift+X"}, {vbKeyDelete, 0, "Del"}, {'7', vbAltMask, "Alt+7"},
        {0, 0, ""},                         {vbKeyReturn, 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(shortcut_text(c.key, c.shift), c.text) << c.key;
}

TEST(FileDialogFilter, EachPatternInBothCasesAndStarDotStarForEverything) {
    struct Case {
        const char* vb;
        const char* qt;
    };
    // Descriptions and patterns alternate between bars: "Projects|*.vbp;*.mak" becomes "Projects
    // (*.VBP *.vbp *.MAK *.mak)", upper case first whichever was given. Surplus bars at the end
    // must not add an empty filter.
    const Case cases[] = {
        {"ﾌﾟﾛｼﾞｪｸﾄ(*.VBP)|*.VBP|", "ﾌﾟﾛｼﾞｪｸﾄ(*.VBP) (*.VBP *.vbp)"},
        {"Projects|*.vbp;*.mak|All|*.*", "Projects (*.VBP *.vbp *.MAK *.mak);;All (*)"},
        {"", ""},
        {"Text|*.TXT|||", "Text (*.TXT *.txt)"},
    };
    for (const Case& c : cases) EXPECT_EQ(file_dialog_filter(c.vb), c.qt) << c.vb;
}

}  // namespace
}  // namespace korvale::window
