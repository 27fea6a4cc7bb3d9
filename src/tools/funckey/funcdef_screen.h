// The function-key screen FR_FuncDef ("ﾌｧﾝｸｼｮﾝｷｰの設定"): edits the form's
// function-key table G_FuncKey, one row per key (rows 0-11 F1-F12, rows 12-23
// Shift+F1 to Shift+F12), each row the key's label BD_FUNCNUM (shown only) and
// the name of the command it triggers BD_EVENTNM.  It is a framework screen
// with its own screen record PP_FuncDef and 48 item cells, which belong to the
// session and outlive the form: every showing loads the form afresh, its
// start-up timer switches to update mode and loads the rows from G_FuncKey,
// and OK copies them back (Cancel or Esc discards them).
//
// The menu "標準値" loads the standard table FuncKey.TXT ("セット") or the
// table as it was ("リセット"); the menu "編集" clears, restores, cuts, copies
// and pastes within the current item; the list on the right offers command
// names, and picking one puts it into the current row's name and checks it.
//
// Controls (twips): twelve shown rows of the boxes BD_FuncNum(i) (Tx 2i) and
// BD_EventNm(i) (Tx 2i + 1) showing row TopDe + i, the scroll bar VS_Scrl, the
// list EventNam, the buttons CM_OkBtn ("ＯＫ(F12)") and CM_Exit ("ｷｬﾝｾﾙ(Esc)"),
// the message line TX_Message and the mode box TX_Mode below the visible area,
// the cursor-rest box TX_CursorRest (tab index 24) far outside the form, and
// the start-up timer TM_StartUp.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/item_table.h"
#include "platform/clipboard.h"
#include "platform/desktop.h"
#include "platform/form.h"
#include "platform/support_library.h"
#include "platform/windows_api.h"
#include "runtime/item_line.h"
#include "runtime/message_library.h"
#include "runtime/screen_context.h"
#include "runtime/screen_record.h"
#include "runtime/shell_hooks.h"
#include "vb/variant.h"

namespace korvale::tools {

using vb::Boolean;
using vb::Integer;
using vb::Variant;

inline constexpr const char* kFuncDefCaption = "ﾌｧﾝｸｼｮﾝｷｰの設定";
inline constexpr int kFuncDefShownRows = 12;
inline constexpr int kFuncDefRestTab = 24;  // tab index of TX_CursorRest

// The command names the list offers in edition `edition`, in list order.
std::vector<std::string> FuncDefEventNames(std::string_view edition);

// The rule of an event name: Null or "" becomes "-" (no command) and is
// accepted, as is "-"; otherwise 1 (refused) when the name begins with a
// digit, holds "-", does not begin with a letter A-Z (either case) or has
// fewer than 3 characters; else 0.  The list is not consulted.
Integer FuncDefEventChk(Variant& value);

// What the screen reaches besides its own controls.
struct FuncDefEnv {
    runtime::ShellValues& shell;  // G_Spec, QN_Title, G_ChangedFuncKeyTxt
    runtime::QN_RSMR& rsmr;
    runtime::ScreenFuncDef& screen;  // PP_FuncDef, CP_FuncDef, CL_FuncDef, CQ_FuncDef
    runtime::MessageLibrary& messages;  // its box and sound serve the screen
    platform::SupportLibrary& support;
    platform::WindowsApi& windows;
    platform::Clipboard& clipboard;
    analysis::FuncKeyTable& keys;  // G_FuncKey
    bool& G_SmrMissing;
    std::string program_folder;  // where FuncKey.TXT is read
    // The main screen's reset gate (Cancel_Event): true allows.
    std::function<bool()> Cancel_Event;
    // Ends the program (the framework's version test failed at load).
    std::function<void()> end_program;
};

class FuncDefScreen {
public:
    // Builds the form with its designed controls (row 0 of the boxes only).
    FuncDefScreen(platform::Desktop& desktop, FuncDefEnv env);
    FuncDefScreen(const FuncDefScreen&) = delete;
    FuncDefScreen& operator=(const FuncDefScreen&) = delete;

    platform::Form& form() { return form_; }
    runtime::ScreenContext& sc() { return *sc_; }
    runtime::QN_PP& pp() { return env_.screen.PP; }

    // Shown row i's boxes (rows 1-11 exist after the first load).
    platform::Control& funcnum(int i) const { return form_.control("BD_FuncNum", i); }
    platform::Control& eventnm(int i) const { return form_.control("BD_EventNm", i); }
    platform::Control& event_list() const { return *list_; }
    platform::Control& ok_button() const { return *ok_; }
    platform::Control& exit_button() const { return *exit_; }
    platform::Control& cursor_rest() const { return *rest_; }
    platform::Control& mode_box() const { return *mode_; }
    platform::Control& message() const { return *message_; }
    platform::Control& timer() const { return *timer_; }
    platform::Control& scroll_bar() const { return *scroll_; }
    platform::Control& menu(std::string_view name) const { return form_.control(name); }

    // ---- The screen's routines --------------------------------------------------
    // "セット": loads FuncKey.TXT into the rows.
    Variant FuncDefStdLoad();
    // OK: True when the rows went into G_FuncKey and the form was hidden;
    // Empty when the screen stays open (an incomplete or refused row).
    Variant FuncDefCommit();
    // MN_Cancel enabled exactly when the rows were changed.
    Variant FuncDefCancelMenuUpd();
    Variant FuncDefEventListInit();
    // ";Current:": G_FuncKey into the rows; 24.
    Integer FuncDefGridLoad();
    // Ends the start-up: the screen becomes operable; False.
    Boolean FuncDefReady();

    // ---- Form handlers (the form's events call these) -----------------------------
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void Form_Unload(int& cancel);
    void TM_StartUp_Timer();

private:
    void build_controls();
    void wire_controls();
    void load_rows();
    void row_layout();
    void wire_item(platform::Control& box, int i, int k);
    void check_item(int k, const Variant& value, Integer status, Boolean move, Boolean hand_in);
    void item_got_focus(platform::Control& box, int i, int k);
    void item_key_down(platform::Control& box, int i, int k, int& keycode, int shift);
    void item_lost_focus(platform::Control& box, int i, int k);
    void cursor_rest_key_down(int& keycode, int shift);
    void pick_event_name();
    void reset();
    void edit_menu_open();
    void cut();
    void copy();
    void paste();
    void form_key_down(int& keycode, int shift);

    FuncDefEnv env_;
    platform::Form form_;
    std::unique_ptr<runtime::ScreenContext> sc_;
    runtime::ItemLineReport report_;
    platform::Control* list_ = nullptr;
    platform::Control* ok_ = nullptr;
    platform::Control* exit_ = nullptr;
    platform::Control* rest_ = nullptr;
    platform::Control* mode_ = nullptr;
    platform::Control* message_ = nullptr;
    platform::Control* timer_ = nullptr;
    platform::Control* scroll_ = nullptr;
    bool resized_once_ = false;
};

}  // namespace korvale::tools
