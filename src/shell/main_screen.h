// The main screen FR_QNVB, the summary-table editor and the program's start-up
// object, on the platform layer: its controls as designed, and its load,
// activation and resize handlers.  Loading it starts the program: the load
// fills the screen record, builds the 4509 item cells from the 24 item lines,
// loads body rows 1 to 9, registers the screen and its controls, lays out the
// body rows from the window height, runs the program-wide initialisation and
// arms the 10 ms start-up timer, whose first tick does the rest (see
// startup_timer.h).
//
// Control indexes (Tx, equal to each item control's TabIndex): head controls
// 0-6, body control k of shown row i at 7 + 15 * i + k, TL_RecordL 157; the
// cursor-rest box TX_CursorRest has tab index 158 and is not registered.
//
// Sizes and places are in twips.  Labels are designed invisible; the first
// opening of a project shows them.
#pragma once

#include <array>
#include <concepts>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/desktop.h"
#include "platform/event_pump.h"
#include "platform/form.h"
#include "platform/message_box.h"
#include "platform/support_library.h"
#include "runtime/screen_record.h"
#include "runtime/shell_hooks.h"
#include "vb/variant.h"

namespace korvale::shell {

// The head items, the body columns and the tail item, in control order.
inline constexpr std::array<const char*, 7> kHeadControls = {
    "HD_Project", "HD_ProjExt", "HD_AppTypeN", "HD_DataC", "HD_DenbunC", "HD_BodyC", "HD_BodyB"};
inline constexpr std::array<const char*, 15> kBodyControls = {
    "BD_Prefix",  "BD_ObjAbbr", "BD_ObjExt", "BD_InOutM",   "BD_TypeNm",  "BD_Length1",  "BD_Length2", "BD_AutoEnt",
    "BD_Align",   "BD_Fixed",   "BD_Class",  "BD_PreCheck", "BD_BlockNo", "BD_FormatCh", "BD_SLISTPRM"};
inline constexpr const char* kTailControl = "TL_RecordL";

// The buttons whose Alt key goes through the support library, in call order.
inline constexpr std::array<const char*, 6> kAltKeyButtons = {"CM_DetailF", "CM_ToBody", "CM_ToEBody",
                                                              "CM_ToHead",  "CM_ToTail", "CS_TypeNm"};

inline constexpr int kMainControls = 158;   // item controls, Tx 0 .. 157
inline constexpr int kFirstBodyTx = 7;      // BD_Prefix(0)
inline constexpr int kTailTx = 157;         // TL_RecordL
inline constexpr int kCursorRestTab = 158;  // tab index of TX_CursorRest
inline constexpr int kShownRows = 10;       // body rows with controls (MaxDsp 9)

// Widths of the name column (and of its header CM_DetailF) in the partial
// and the full display of item names.  In full a name lies over the columns
// to its right up to F (BD_Fixed) whole, and the header over their headings;
// the project name over the head items to its right up to the data-row
// count (HD_DataC).
inline constexpr int kNameNarrow = 975;
inline constexpr int kNameWide = 4875;
inline constexpr int kProjectWide = 3975;
inline constexpr int kDetailNarrow = 1380;
inline constexpr int kDetailWide = kDetailNarrow + kNameWide - kNameNarrow;

// The runtime's version the screen was built for.
inline constexpr const char* kScreenVersion = "V5.50";

// What the load reaches besides the screen's own controls.
struct MainScreenEnv {
    runtime::ShellValues& shell;
    runtime::QN_RSMR& rsmr;
    runtime::ScreenQNVB& screen;
    platform::MessageBox& box;
    platform::SupportLibrary& support;
    platform::EventPump* pump = nullptr;
    std::string program_folder;  // QN_AppPath

    // QN_TabStop_QNVB (first control, last control, set the in/out codes).
    std::function<void(vb::Integer from, vb::Integer to, vb::Boolean set_in_out)> TabStop;
    std::function<void()> StartUpInit;
    // The application-type list (the registered control of HD_AppTypeN).
    std::function<void(platform::Control& list)> HD_AppTypeN_ListInit;
    // The start-up timer's tick and the cursor-rest box's focus handler.
    std::function<void()> TM_StartUp_Timer;
    std::function<void()> TX_CursorRest_GotFocus;
    // Attaches the handlers of the controls once body rows 1 to 9 are loaded.
    std::function<void()> AttachHandlers;
};

// Visits every function of the environment as visit(name, function), for the
// install check and the tests' stand-ins.
template <class Env, class Visit>
    requires std::same_as<std::remove_const_t<Env>, MainScreenEnv>
void ForEachHook(Env& env, Visit&& visit) {
    visit("TabStop", env.TabStop);
    visit("StartUpInit", env.StartUpInit);
    visit("HD_AppTypeN_ListInit", env.HD_AppTypeN_ListInit);
    visit("TM_StartUp_Timer", env.TM_StartUp_Timer);
    visit("TX_CursorRest_GotFocus", env.TX_CursorRest_GotFocus);
    visit("AttachHandlers", env.AttachHandlers);
}

class MainScreen {
public:
    // Builds the form with its designed controls (body row 0 only).
    explicit MainScreen(platform::Desktop& desktop);
    MainScreen(const MainScreen&) = delete;
    MainScreen& operator=(const MainScreen&) = delete;

    // The handlers reach env from now on (set before the form is loaded).
    void connect(MainScreenEnv* env) { env_ = env; }

    platform::Form& form() { return form_; }
    const platform::Form& form() const { return form_; }

    // Item control Tx (0 .. 157); body rows 1 - 9 exist after the load.
    platform::Control& item(int Tx) const;
    platform::Control& head(int k) const;
    platform::Control& body(int row, int column) const;
    platform::Control& tail() const;
    platform::Control& cursor_rest() const { return *cursor_rest_; }
    platform::Control& mode_box() const { return *mode_; }
    platform::Control& message() const { return *message_; }
    platform::Control& timer() const { return *timer_; }
    platform::Control& scroll_bar() const { return *scroll_; }
    platform::Control& banner() const { return *banner_; }
    platform::Control& bottom_panel() const { return *panel_; }

    // Whether the start-up banner is up.
    bool banner_visible() const { return banner_->Visible(); }
    // Every label shown and brought to the front (the first project opening).
    void show_labels();
    // The project-selection controls hidden (tool and add-in runs, edition pqm).
    void hide_project_selection();

    // ---- Handlers (the form's events call these) ---------------------------------
    void Form_Load();
    void Form_Activate();
    void Form_Resize();

private:
    void load_body_rows();
    std::vector<platform::Control*> item_controls() const;
    void row_layout();

    platform::Form form_;
    MainScreenEnv* env_ = nullptr;
    platform::Control* cursor_rest_ = nullptr;
    platform::Control* mode_ = nullptr;
    platform::Control* message_ = nullptr;
    platform::Control* timer_ = nullptr;
    platform::Control* scroll_ = nullptr;
    platform::Control* banner_ = nullptr;
    platform::Control* panel_ = nullptr;
    bool resized_once_ = false;  // Form_Resize's first call only notes it
};

// Half to even, as VB's CLng and CInt round.
long RoundHalfEven(double value);

}  // namespace korvale::shell
