// The state of a framework screen: its screen record (QN_PP), one item cell
// (QN_CP) per item value, a colour code per cell and an item name per item
// line; beside them the program-wide registry of the screens' controls
// (QN_RSMR).  The numbering of controls (Tx), item cells (Px) and body rows
// (De), and the packed in/out code of an item, are handled here.
//
// Tx numbers a screen's item controls: head controls, the body controls row by
// row for all MaxDsp + 1 rows of controls, the extended-body controls likewise,
// then the tail controls.  Px numbers the item cells: head items from 0, body
// item k of row De at BodyPx + BodyV * De + k, extended-body item k of a row at
// EBodyPx + EBodyV * row + k, tail items from TailPx.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/control.h"
#include "platform/event_pump.h"
#include "runtime/constants.h"
#include "vb/variant.h"

namespace korvale::runtime {

using vb::Boolean;
using vb::Integer;
using vb::Long;
using vb::Single;
using vb::Variant;

// The version text of this runtime; a screen built for another one must be
// regenerated.
inline constexpr std::string_view kRuntimeVersion = "V5.50";

// Screen record.  A fresh record is all zero, False, "" and Empty, as a VB
// record is; QN_FormInit and the screen's load values fill it.
struct QN_PP {
    std::string MainFormFile;   // form file name
    std::string MainFormObj;    // form object name
    std::string MainForm;       // screen name; "" until the first load completes
    Integer ScX = 0;            // screen number: index into the per-screen arrays
    Integer CtB = 0;            // index in QN_Controls of the control with Tx 0
    Integer ControlsC = 0;      // number of item controls (Tx limit)
    Boolean OnFocus = false;    // an item control of the screen has the focus
    Integer NextTx = 0;         // control about to get the focus; Cn_NextTxCleared none
    Integer CursorDest = 0;     // destination code of a requested cursor move
    Integer CursorDirection = 0;  // 1 next, 2 previous, 3 down, 4 up
    Boolean CursorSet = false;  // a cursor move is in progress
    Integer CursorSave = 0;     // control the focus returns to after parking (-1 none)
    Integer CursorToWhere = 0;  // -1 stay in the rest box, 10000 first item, else a Tx
    Integer SuppressGotLostFocus = 0;  // 1 ignore next focus arrival, 2 next loss
    Integer HeadN = 0;          // head controls
    Integer BodyN = 0;          // controls per body row
    Integer EBodyN = 0;         // controls per extended-body row
    Integer BodyV = 0;          // item cells per body row (>= BodyN)
    Integer EBodyV = 0;         // item cells per extended-body row
    Integer TailN = 0;          // tail controls
    Integer BodyTx = 0;         // Tx of the first body control
    Integer EBodyTx = 0;        // Tx of the first extended-body control
    Integer NrBodyTx = 0;       // first Tx after the body rows shown
    Integer NrEBodyTx = 0;      // first Tx after the extended-body rows shown
    Integer TailTx = 0;         // Tx of the first tail control
    Integer BodyPx = 0;         // Px of body item 0 of row 0
    Integer EBodyPx = 0;        // Px of extended-body item 0 of row 0
    Integer TailPx = 0;         // Px of the first tail item
    Integer PrpC = 0;           // number of item cells
    Integer Tx = 0;             // control with the focus; -1 the cursor-rest box
    Integer ExTx = 0;           // previous Tx
    Integer InCompletePx = 0;   // first incomplete item (-1 none)
    Integer Px = 0;             // current item cell
    Integer De = 0;             // current body row
    Integer De2 = 0;            // current extended-body row (main screen: copy of De)
    Integer TopDe = 0;          // body row shown in the first displayed row
    Integer TopEDe = 0;         // extended-body row shown first
    Integer MaxDe = 0;          // highest body row index
    Integer MaxEDe = 0;         // highest extended-body row index (-1 none)
    Integer LastDe = 0;         // body rows in use
    Integer LastEDe = 0;        // extended-body rows in use
    Integer LastReadDe = 0;     // body rows filled by the data load
    Integer LastReadEDe = 0;
    Boolean AlreadyCDe = false;   // body rows initialised once
    Boolean AlreadyCEDe = false;
    Integer ActiveDe = 0;       // body row being appended (-1 none)
    Integer ActiveEDe = 0;
    Integer UnDoDeNo = 0;       // body row of the last row operation kept for undo
    Integer UnDoEDeNo = 0;
    Integer UnDoDeOp = 0;       // 0 none, 1 row cleared, 2 row deleted
    Integer UnDoEDeOp = 0;
    Boolean DeApendable = false;   // rows may be appended beyond LastDe
    Boolean EDeApendable = false;
    Integer ScrlMaxL = 0;       // body scroll step of page moves
    Integer EScrlMaxL = 0;
    Boolean ScrlFlag = false;   // a scroll is under way
    Boolean UpDownFlag = false; // an up/down cursor move is under way
    Integer MaxDsp = 0;         // body rows of controls - 1
    Integer MaxEDsp = 0;        // extended-body rows of controls - 1
    Integer MaxDspC = 0;        // body rows shown - 1
    Integer MaxEDspC = 0;       // extended-body rows shown - 1
    Boolean MaskMode = false;   // the program writes control values
    Integer InitValStatus = 0;  // mode of the last initialisation; 0 once changed
    Boolean RecalcMode = false; // a recalculation is running
    Boolean CheckErrNglct = false;  // a check error does not stop the check routine
    Integer ErrorC = 0;         // check errors found
    std::string ErrorMsg;       // last item error message
    Boolean TimerStartUp = false;  // start-up work of the screen timer still to do
    Integer TimerWorkId = 0;    // pending timer work (1, 7, 8, 9; 0 none)
    Boolean SlistCall = false;  // a selection-list button asked for a list
    Variant SlistCom;           // value chosen in a selection list, Null none
    Integer SlistPx = 0;        // item whose selection list was called (-1 none)
    Boolean SlistSw = false;    // a selection list is open
    Integer Mode = 0;           // data mode 1-4
    Integer ExMode = 0;         // mode remembered when the cursor is parked
    std::string ExMessage;      // message line saved around Execute
    Integer ChOprtMode = 0;     // mode requested by the running command
    Boolean Operable = false;   // the screen accepts input
    Boolean Executing = false;  // the Execute command is running
    Single PY_BTop = 0;         // top of the first body row (twips)
    Single PY_EBTop = 0;
    Single PY_BHgt = 0;         // height of one body row
    Single PY_EBHgt = 0;
    Integer SelValid = 0;       // text-selection option of the keyboard routine
    Integer ArrowLimit = 0;     // arrow-key option of the keyboard routine
    Boolean ExplicitExec = false;  // generation asked for explicitly
    Integer FormHeight = 0;
    Single FormWidth = 0;
    Boolean ButtonClick = false;
    Integer Override = 0;       // 1 overwrite, 0 insert
    Integer ServerCheck = 0;    // 0 or 1000
    Boolean ComboUpDown = false;
    Integer SaveExStatus = 0;   // saved around an item check
    Variant SaveXV;
    Variant SaveCV;
    Variant NewVal;             // value parsed from the text being typed
    std::string Caption;
    Boolean JustAfterSList = false;
    std::string DerivedOrigin;  // item whose change started the derivation
    std::string DerivedFrom;    // item name, "(InitVal)" or "(Recalc)"
    std::string DateSaveFormat;
    Integer MultiLineF = 0;     // change events still to be ignored
    Boolean SuppressMultiTlDerived = false;
    Boolean NullZero = false;
    Boolean AL = false;
    Long BrightOnOff = 0;       // background of the item with the focus
    Integer CloseCode = 0;      // close state; 0 ordinary close
    Boolean NeglectLostFocusCheck = false;
    Boolean LostFocusCheck = false;
    Boolean ErrorByBackColor = false;
    Integer ScrlFloor = 0;
    Integer EScrlFloor = 0;
    Integer DspTopDe = 0;
    Integer DspTopEDe = 0;
    Boolean KeepStatusCode = false;
    Boolean SSCommand5Ajst = false;
    Integer UnloadMode = 0;
    Integer ActiveBlockNo = 0;  // block whose items are enabled; -1 all
    Integer MaxBlockNo = 0;
    Integer MouseDownTx = 0;    // control last pressed with the mouse (-1 none)
    Boolean ModalFlag = false;
    Integer ScrollObject = 0;   // bits: 1 body, 2 extended body
    Integer Activated = 0;      // first activation handled
    Boolean SetCursorRR = false;
    Long hIMC = 0;
    Long hIMCHwnd = 0;
    Boolean EditText = false;
    std::string SpecSubID;
    Boolean UniScrl = false;
    Boolean VisibleForItem = false;
    Boolean AllowNullDes = false;
    Boolean No2Scroll = false;
    Boolean SuppressBeep = false;
    Boolean ChangeAtGotFocus = false;
};

// Item cell.
struct QN_CP {
    Integer CpPx = 0;           // the cell's own Px
    Long InOutMode = 0;         // defined code * 256 + current code
    Integer MaxLength = 0;      // display length (a double-byte character takes 2)
    Integer AutoEnter = 0;      // 1 = moves on when full; bits Cn_VisibleInit/Cur
    Integer KeyInOkClass = 0;   // character code of the input character class
    Integer FixedFormat = 0;
    Integer Alignment = 0;      // 1 right, 0 left
    Integer FormatClass = 0;    // display type 1-9, 0 other
    Integer StatusC = 0;
    Integer StatusF = 0;
    Integer ExStatus = 0;
    Integer CIn = 0;            // Cn_NoInput, Cn_ValueChanged, Cn_ChrInput
    Integer TypeA = 0;          // control kind as a character code
    Integer FractionC = 0;      // digits-typed state of the value parser
    Integer TabTab = 0;         // tab page (-1 none)
    Variant CuVal;              // current value, Null when empty
    Variant ExVal;              // previous value
    Boolean ErrorFlag = false;
    Integer LineCount = 0;
    std::string FormatChr;      // format mask, "" none
    std::string TpStr;          // display text
    std::string IniStr;         // display text of the initial value
    std::string RelCheckStatus; // markers of failing relation checks
    Integer BlockNo = 0;        // 1-35, 0 none
};

// A framework screen: its record, item cells (CP, 0 .. PrpC - 1), colour code
// per cell (CL: tens digit indexes QN_ForeColor, units digit QN_BackColor) and
// item name per item line (CQ: head items, body items of row 0, tail items).
struct ScreenData {
    QN_PP PP;
    std::vector<QN_CP> CP;
    std::vector<Integer> CL;
    std::vector<std::string> CQ;

    ScreenData(int cells, int item_lines) : CP(cells), CL(cells), CQ(item_lines) {}
};

// The main screen FR_QNVB: the summary table in memory.  7 head cells, 300 rows
// of 15 body cells, the tail cells TL_RecordL (4507) and TV_MaxBlock (4508).
struct ScreenQNVB : ScreenData {
    static constexpr int kCells = 4509;
    static constexpr int kItemLines = 24;
    static constexpr int kControls = 158;
    ScreenQNVB() : ScreenData(kCells, kItemLines) {}
};

// The function-key screen FR_FuncDef: 24 rows of BD_FUNCNUM and BD_EVENTNM.
struct ScreenFuncDef : ScreenData {
    static constexpr int kCells = 48;
    static constexpr int kItemLines = 2;
    static constexpr int kControls = 24;
    ScreenFuncDef() : ScreenData(kCells, kItemLines) {}
};

// Program-wide shared data: every screen registers its item controls and its
// auxiliary controls here under its screen number.  The controls belong to
// their forms; the registry only points at them.
struct QN_RSMR {
    std::vector<platform::Control*> QN_Controls;       // index CtB + Tx
    std::vector<platform::Control*> QN_Timer;          // index ScX: work timer
    std::vector<platform::Control*> QN_CursorRest;     // cursor-rest text box
    std::vector<platform::Control*> QN_ModeBar;        // box showing the data mode
    std::vector<platform::Control*> QN_StatusBar;      // message line
    std::vector<platform::Control*> QN_StatusCodeBar;  // message-code box
    std::vector<platform::Control*> QN_ScrlBar;        // body scroll bar
    std::vector<platform::Control*> QN_EScrlBar;       // extended-body scroll bar
    Integer QN_SmrFileNo = 0;       // file number of the summary file being read
    std::string QN_SmrBuf;          // the line being parsed
    std::vector<std::string> QN_PSI;  // item lines of the screen being loaded
    Integer QN_PSIC = 0;            // entries of QN_PSI
    Integer QN_ScX = 0;             // next free screen number
    Integer QN_CtB = 0;             // next free index in QN_Controls
    Boolean QN_PQMWin = false;      // framework switch; off in the tool
    Variant Ck_Error;               // result of the last item rule
    Variant Wk_Var;                 // work value of generated handlers
    Integer Wk_Int = 0;
    Boolean Wk_Bool = false;
    std::string QN_AppPath;         // program folder with a trailing separator
    std::vector<Single> QN_BodyTop;   // top of each body control of row 0
    std::vector<Single> QN_EBodyTop;
    std::array<Long, 9> QN_Color{};       // fore colour by item status 1-8
    std::array<Long, 10> QN_BackColor{};  // by units digit of CL; entry 0 white
    std::array<Long, 10> QN_ForeColor{};  // by tens digit of CL; entry 0 checked colour
};

// ---- Screen record set-up ----------------------------------------------------

// Prepares a screen record whose counts (HeadN .. PrpC, MaxDe, MaxEDe, MaxDsp,
// MaxEDsp) are set: lets pending window events run (when a pump is given),
// sets QN_AppPath from the program folder and the colour tables, computes the
// derived layout (BodyTx, EBodyTx, TailTx, TailPx, ControlsC, MaxDspC,
// MaxEDspC) and resets every other member that a screen starts with.  Title is
// not used.  Returns the runtime version kRuntimeVersion.
std::string QN_FormInit(QN_RSMR& rsmr, QN_PP& pp, const std::string& Title, Long ClIncomplete,
                        Long ClCheckError, Long ClRelCheck, Long ClChecked,
                        std::string_view program_folder,
                        platform::EventPump* pump = nullptr);

// The values each tool screen's load handler sets before registration.  The
// main screen's row layout (MaxDspC, NrBodyTx, ScrlMaxL, PY_BTop, PY_BHgt,
// FormHeight, FormWidth) comes from its window and is set by its load handler.
void set_load_values(ScreenQNVB& screen);
void set_load_values(ScreenFuncDef& screen);

// The auxiliary controls of a screen, registered under its screen number.
// A null scroll bar leaves that entry as it is (a screen may register it later).
struct ScreenObjects {
    platform::Control* Timer = nullptr;
    platform::Control* CursorRest = nullptr;
    platform::Control* ModeBar = nullptr;
    platform::Control* StatusBar = nullptr;
    platform::Control* StatusCodeBar = nullptr;
    platform::Control* ScrlBar = nullptr;
};

// What a screen's load handler registers.
struct ScreenRegistration {
    std::string MainFormFile;  // "QNVB.FRM"
    std::string MainFormObj;   // "FR_QNVB"
    std::string MainForm;      // "QNVB"
    // The item controls, index Tx (ControlsC entries).
    std::vector<platform::Control*> controls;
    ScreenObjects objects;
    // Builds the item cells from the screen's item table; run at the first
    // load only.
    std::function<void(ScreenData&)> build_cells;
};

// Registers a screen at its load, after its load values were set: at the
// first load (MainForm "") it takes a screen number and a block of control
// indexes and sets the file names and options; then QN_FormInit with the
// tool's colours; then, at the first load, MainForm and the item cells; the
// controls into QN_Controls at CtB + Tx and the auxiliary controls into the
// per-screen arrays; Mode = 1, InitValStatus = 1.
// Returns false, having done nothing after QN_FormInit, when the runtime's
// version is not kRuntimeVersion: the caller shows "再生成が必要です。" and ends.
bool register_screen(QN_RSMR& rsmr, ScreenData& screen, const ScreenRegistration& reg,
                     std::string_view program_folder,
                     platform::EventPump* pump = nullptr);

// ---- Numbering -----------------------------------------------------------------

// The cell shown by control Tx.  Tx outside 0 .. ControlsC - 1 is internal
// error 170.
Integer QN_Px(const QN_PP& pp, Integer Tx);

// The control that shows cell Px now (an Integer), or Null.
Variant QN_TxVariant(const QN_PP& pp, Integer Px);

// ---- In/out code ------------------------------------------------------------------

// Packs four in/out digits (modes 1-4, each 0-3) into a code 0-255.
Integer QN_PackInOut(Integer d1, Integer d2, Integer d3, Integer d4);
// InOutMode of a freshly defined item: the code as defined and as current.
inline Long QN_InOutModeOf(Integer code) { return static_cast<Long>(code) * 257; }
// The code as defined (high byte) and as current (low byte).
inline Integer QN_DefinedInOut(Long InOutMode) { return static_cast<Integer>((InOutMode / 256) % 256); }
inline Integer QN_CurrentInOut(Long InOutMode) { return static_cast<Integer>(InOutMode % 256); }

// The current digit for a data mode 1-4 (0 for any other mode).
Integer QN_GetInOutMode(Long InOutMode, Integer mode);

// Sets the current code from four digit characters, keeping the defined code,
// then the TabStop ('-', 'I') or Enabled ('K', 'R', 'r') of the item's control
// when it is on screen.  A Pm_Mode not 4 characters long is internal error 151
// and changes nothing.
void QN_InOutMode2(QN_RSMR& rsmr, QN_PP& pp, QN_CP& cp, std::string_view Pm_Mode);

// True when all blocks are active (-1) or the item's block is the active one.
Boolean QN_IsEnable(Integer BlockNo, Integer ActiveBlockNo);

// Sign of a check result: Empty, Null and 0 give 0, a negative number -1, a
// positive number or any other value (text, Boolean, date) 1.
Integer QN_IsError(const Variant& value);

// Row directions to item directions after a skipped cursor move: 3 -> 1, 4 -> 2.
Integer QN_ChangeDirection(Integer direction);

}  // namespace korvale::runtime
