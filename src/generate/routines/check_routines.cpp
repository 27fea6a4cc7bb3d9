/*
 * Generates the VB routines that check an entered value. XGenQnCheck walks the form's controls and
 * lets a CheckWriter emit one Sub for each item that takes part; its constructor settles indexes
 * and options, and write() then emits the blocks in the order they run. The generated Sub saves
 * the cell's old values in the screen record, stores the new one, gets a result in Ck_Error and
 * then accepts or rejects. Rejection goes through the shared CheckSub2 routine, which puts the
 * saved values back. XGenCkErrorBlock and XGenCkErrorCall write the part that sets Ck_Error.
 */
#include "generate/routines/check_routines.h"

#include <initializer_list>
#include <string_view>

#include "analysis/control_table.h"
#include "analysis/item_table.h"
#include "analysis/message_log.h"
#include "analysis/summary_load.h"
#include "generate/library/item_properties.h"
#include "generate/routines/call_builder.h"
#include "generate/routines/dependency_queries.h"
#include "generate/routines/derivation_calls.h"
#include "generate/routines/routine_emitters.h"
#include "generate/routines/routine_frame.h"
#include "runtime/system_error.h"
#include "vb/strings.h"

namespace korvale::generate::routines {

namespace {

// The comparison is exact, so the class name has to arrive in upper case. The result decides
// whether colour lines are generated for the item.
bool is_text_like(std::string_view control_class) {
    for (std::string_view c : {"TEXTBOX", "PQMTEXT", "TEXTBOXX", "COMBOBOX", "COMBOBOX2"})
        if (control_class == c) return true;
    return false;
}

// The cursor line that ends an accepted entry, at the indentation.
std::string cursor_skip_line(const Names& n, int indent) {
    // VB's And evaluates both operands, so the generated line calls QN_CursorSkip_ whatever the
    // direction is. The closing text also supplies the parenthesis that ends the argument list
    // begun by CallArgs2.
    return Ind(indent) + "If QN_CursorSkip_" + n.FormBase + "() = False And " + n.PP +
           ".CursorDirection = Cn_Direction1 Then Call QN_CursorSub" + n.CallArgs2 + "QN_ExecuteX_" + n.FormBase +
           "())";
}

// Writes the check routine of one item.
class CheckWriter {
public:
    // Settles everything that depends on the item alone, so the emitting methods merely read
    // fields. The item must already be known to the item table.
    CheckWriter(GenContext& ctx, const std::string& item) : ctx_(ctx), n_(ctx), item_(item) {
        const analysis::PartCounts& c = ctx.a.counts;
        short_ = vb::Mid(item, 4);
        kind_ = NamePrefix(item);
        rows_ = IsBodyKind(kind_) || IsEBodyKind(kind_);
        const vb::Integer number = analysis::ItemNoGet(ctx.a.items, item);
        // Every item with a control has its entry in the item table; without
        // one its cell could not be named.
        if (number < 0) runtime::QN_SystemError("XGenQnCheck に", 880);
        // A row item has one cell per row, so its indexes are variables of the generated Sub;
        // other items get literal numbers. first_cell_ is the cell in row 0: item number 2 with
        // G_BdPx 10 gives 12.
        if (rows_) {
            Px_ = "Wk_Px";
            Tx_ = "Wk_TxVariant";
            first_cell_ = std::to_string(number + (kind_ == "BD_" ? c.G_BdPx : c.G_EdPx));
        } else if (kind_ == "HD_") {
            Px_ = std::to_string(number + c.G_HdPx);
            Tx_ = std::to_string(number + c.G_HdTx);
        } else {
            // Reached by each kind that is neither a row kind nor HD_; it is numbered with the TL_
            // offsets.
            Px_ = std::to_string(number + c.G_TlPx);
            Tx_ = std::to_string(number + c.G_TlTx);
        }
        numeric_ = analysis::NumClassFun(GetItemTypeNm(ctx, short_));
        text_like_ = is_text_like(analysis::ObjClassGet(ctx.g.controls, item));
        pqm_ = ctx.shell.G_Spec == "pqm";
        null_zero_ = NullZeroOn(ctx);
        // IsNullFn_ is a complete function name, falling back to VB's own IsNull. Conv_ still
        // lacks its form suffix and is put into generated code only when null_zero_ is set.
        IsNullFn_ = null_zero_ ? "QN_IsNull_" + n_.FormBase : "IsNull";
        Conv_ = numeric_ ? "QN_NullCnv1" : "QN_NullCnv2";
        check_ = analysis::ItemRtnFlagGet(ctx.a.items, short_, analysis::kFlagCheck);
        checkc_ = analysis::ItemRtnFlagGet(ctx.a.items, short_, analysis::kFlagCheckC);
        varnok_ = ctx.a.settings.G_SpecVarnok;
        const std::string format = EditPatternValue(ctx, item);
        // True for a numeric format with a decimal point that ends in "#": "0.##" qualifies,
        // "0.00" and "###" do not.
        guard_ = varnok_ && numeric_ && vb::Right(format, 1) == "#" && vb::InStr(format, ".") > 0;
    }

    // The order of the blocks is the order of execution in the generated Sub. The two early-exit
    // blocks come before save_lines() so that leaving there changes no previous value. The old
    // values must be saved before .CuVal is overwritten, and the check must come before the
    // branches that read Ck_Error.
    void write() {
        const std::string& PP = n_.PP;
        Line(ctx_, RoutineHead("Sub", ItemRoutineName(ctx_, "Check", short_),
                               "ByVal CC_NewVal, ByVal Pm_Status As Integer, ByVal Pm_MoveCursor As Boolean, "
                               "ByVal Pm_HandIn As Boolean"));
        Line(ctx_, "Dim Wk_SaveMask As Boolean, RC_ErrorC As Integer, Wk_RecalcSw As Boolean, Wk_Equal As Boolean");
        if (rows_) {
            Line(ctx_, "Dim Wk_TxVariant As Variant, Wk_Px As Integer");
            // With first_cell_ 12 and 5 cells per row, row 3 gives Wk_Px = 12 + 5 * 3 = 27. Both
            // variables must be set before the With line, which uses Wk_Px.
            Line(ctx_, "   Wk_Px = " + first_cell_ + " + " + (kind_ == "BD_" ? n_.BdN : n_.EdN) + " * " + PP + ".De");
            Line(ctx_, "   Wk_TxVariant = QN_TxVariant(" + PP + ", Wk_Px)");
        }
        // Members written with a leading dot in the blocks below belong to this cell.
        Line(ctx_, "   With " + n_.CP + "(" + Px_ + ")");
        if (rows_) empty_last_row_block();
        if (checkc_) unchanged_value_block();
        save_lines();
        if ((null_zero_ || pqm_) && !numeric_) blank_fill_block();
        Line(ctx_, "   .CuVal = CC_NewVal");
        status_line();
        check_block();
        display_lines();
        acceptance_branch();
        error_branch();
        Line(ctx_, "   End With");
        EndRoutine(ctx_, "Sub");
    }

private:
    // In the row after the last one in use, an empty value or the unchanged
    // initial text only moves the cursor down.
    void empty_last_row_block() {
        const std::string& PP = n_.PP;
        const bool body = kind_ == "BD_";
        // With this option on, the test widens from "the row after the last" to that row and
        // everything below it, and the downward move starts from a fixed position in place of the
        // current control.
        const bool aux10 = varnok_ && Aux(ctx_, 10) == "1";
        Line(ctx_, std::string("   If ") + PP + (aux10 ? ".De >= " : ".De = ") + PP + (body ? ".LastDe" : ".LastEDe") +
                       " And QN_GetInOutMode(.InOutMode, " + PP + ".Mode) = Cn_InOutMode3 And " + PP +
                       (body ? ".ActiveDe" : ".ActiveEDe") + " < 0 And " + PP +
                       ".CheckErrNglct = False And Not " + PP + ".RecalcMode Then");
        std::string down = "(" + PP + ".Tx)";
        if (aux10) down = body ? "(" + PP + ".EBodyTx - 1, 1)" : "(" + PP + ".TailTx - 1, 2)";
        const std::string cursor_down = "            If QN_CursorDown_" + n_.FormBase + down +
                                        " = False Then Call QN_CursorSub" + n_.CallArgs2 + "QN_ExecuteX_" +
                                        n_.FormBase + "())";
        // Null gets a branch of its own, not an Or with the next test: VB evaluates both operands
        // of Or, and RTrim$ of Null is a run-time error.
        Line(ctx_, "      If IsNull(CC_NewVal) Then");
        Line(ctx_, "         If Pm_MoveCursor Then");
        Line(ctx_, cursor_down);
        Line(ctx_, "         End If");
        Line(ctx_, "         Exit Sub");
        Line(ctx_, "      ElseIf RTrim$(CC_NewVal) = RTrim$(.IniStr) Then");
        Line(ctx_, "         If Pm_MoveCursor Then");
        Line(ctx_, cursor_down);
        Line(ctx_, "         End If");
        Line(ctx_, "         Exit Sub");
        Line(ctx_, "      End If");
        Line(ctx_, "   End If");
    }

    // A CheckC item whose hand-typed value did not change only refreshes its
    // display and colour and moves on.
    void unchanged_value_block() {
        const std::string& PP = n_.PP;
        // In VB a comparison with Null is not True, so two empty values need the explicit second
        // half to count as unchanged.
        const std::string same = "(CC_NewVal = .CuVal Or (" + IsNullFn_ + "(CC_NewVal) And " + IsNullFn_ +
                                 "(.CuVal))) Then";
        // In edition "pqm" a cell still marked in error does not take this shortcut, so retyping
        // the same value runs the check again.
        Line(ctx_, pqm_ ? "   If .ErrorFlag = False And Pm_HandIn And " + same : "   If Pm_HandIn And " + same);
        // During recalculation the refresh and the cursor move are skipped, but the Exit Sub after
        // this block still applies.
        Line(ctx_, "      If Not " + PP + ".RecalcMode Then");
        if (pqm_) {
            // MaskMode is shared through the screen record, so its earlier value is kept and put
            // back after the control has been written.
            Line(ctx_, "         Wk_SaveMask = " + PP + ".MaskMode");
            Line(ctx_, "         " + PP + ".MaskMode = True");
            Line(ctx_, "            .TpStr = QN_Format$(" + n_.CP + "(" + Px_ + "), .CuVal, 0, True)");
            Line(ctx_, "            Call QN_CtSet(" + PP + ", " + Px_ + ", .TpStr, .TypeA, False)");
            Line(ctx_, "         " + PP + ".MaskMode = Wk_SaveMask");
        }
        Line(ctx_, "         .StatusC = .StatusF");
        if (text_like_) colour_lines();
        Line(ctx_, "         If Pm_MoveCursor Then");
        Line(ctx_, cursor_skip_line(n_, 12));
        Line(ctx_, "         End If");
        Line(ctx_, "      End If");
        Line(ctx_, "      Exit Sub");
        Line(ctx_, "   End If");
        // With both routines present generation goes on and CheckC is used, because check_block()
        // tests checkc_ first.
        if (check_) {
            analysis::MsgBoxLog(ctx_.messages,
                                "コントロール " + item_ + " に関する高級イベントルーチン Check と CheckC が重複しています。",
                                48);
        }
    }

    // Expects to be emitted inside the With block. Without item colours the colour argument is the
    // constant 0, otherwise the cell's entry in the colour array.
    void colour_lines() {
        const std::string cell = n_.CP + "(" + Px_ + ")";
        const std::string colour = n_.CL + "(" + Px_ + ")";
        if (ctx_.a.settings.G_ItemColor != "1") {
            Line(ctx_, "         Call QN_ColorSub(" + n_.PP + ", " + cell + ", 0)");
            return;
        }
        if (varnok_ && Aux(ctx_, 1) == "1") {
            // Resets a colour whose last digit is 9 before the call below reads it: 19 becomes 0,
            // 20 stays.
            Line(ctx_, "         If " + colour + " Mod 10 = 9 And Not " + n_.PP + ".RecalcMode Then " + colour + " = 0");
        }
        Line(ctx_, "         Call QN_ColorSub(" + n_.PP + ", " + cell + ", " + colour + ")");
    }

    // Shifts the history by one step, and the order matters. With .ExVal A, .CuVal B and a new
    // value C, SaveXV gets A before .ExVal becomes B, and SaveCV keeps B before write() stores C.
    // A rejected entry is restored from these two saved values.
    void save_lines() {
        const std::string& PP = n_.PP;
        Line(ctx_, "   " + PP + ".SaveXV = .ExVal");
        Line(ctx_, "   " + PP + ".SaveExStatus = .ExStatus");
        Line(ctx_, "   .ExVal = .CuVal");
        Line(ctx_, "   " + PP + ".SaveCV = .CuVal");
        Line(ctx_, "   .ExStatus = .StatusF");
        // Normalises a code before it is stored and checked: with the format "0000", an entry of
        // 12 becomes "0012".
        Line(ctx_, "   If .FormatClass = Cn_Code And .FormatChr <> \"\" Then CC_NewVal = Format$(CC_NewVal, .FormatChr)");
    }

    // A text item is filled with blanks to its length (right-aligned ones from
    // the left).
    void blank_fill_block() {
        // Null becomes a full-width blank string. A right-aligned value of width 3 in a field of 5
        // gets two blanks in front; a shorter left-aligned one passes unchanged here.
        Line(ctx_, "   If IsNull(CC_NewVal) Then");
        Line(ctx_, "      CC_NewVal = Space$(.MaxLength)");
        Line(ctx_, "   ElseIf .Alignment = 1 And LenWid(CC_NewVal) < .MaxLength Then");
        Line(ctx_, "      CC_NewVal = Space$(.MaxLength - LenWid(CC_NewVal)) & CC_NewVal");
        Line(ctx_, "   End If");
    }

    // Emitted ahead of the check, so a status text set by the developer's routine is not wiped by
    // this line. A form without a status bar gets no line.
    void status_line() {
        const std::string& kind = ctx_.g.controls.G_StatusBarKind;
        if (kind.empty()) return;
        const std::string& PP = n_.PP;
        const std::string head = "   If Not " + PP + ".RecalcMode Then ";
        if (ctx_.shell.G_Lib == "kef") {
            // A text box takes its content through Text, the other kind of bar through Caption.
            Line(ctx_, head + PP + (kind == "TEXTBOX" ? ".TheStatusBar.Text = \"\"" : ".TheStatusBar.Caption = \"\""));
        } else {
            Line(ctx_, head + "QN_StatusBar(" + PP + ".ScX) = \"\": QN_StatusCodeBar(" + PP + ".ScX) = \"\"");
        }
    }

    // Collects the options for XGenCkErrorBlock and chooses the frame around it: CheckC, Check or
    // no routine, in that order of preference. Whichever is chosen, Ck_Error is what the
    // acceptance test reads afterwards.
    void check_block() {
        CkErrorBlock b;
        b.item = item_;
        b.pre_check = analysis::ItemPreCheckGet(ctx_.qnvb, item_);
        b.guard = guard_;
        b.empty_test = IsNullFn_ + "(CC_NewVal)";
        // Edition "pqm" fills an empty text item with blanks before this
        // block; without the null conversion routines the test must see the
        // blanks as the empty value they came from.
        if (pqm_ && !null_zero_ && !numeric_) b.empty_test = "Trim$(CC_NewVal) = \"\"";

        const std::string conversion = "   CC_NewVal = " + Conv_ + "_" + n_.FormBase + "(CC_NewVal)";
        if (checkc_) {
            lookup(b, "CheckC", "CheckCS");
            // A by-reference routine receives CC_NewVal without a conversion around it, so the
            // variable itself is converted beforehand. Otherwise ConvArgParmL wraps the argument.
            if (null_zero_ && b.flags == kArgNewValByRef) Line(ctx_, conversion);
            // CheckC is not called during recalculation; this assignment makes such a pass count
            // as free of errors, not as the result of an earlier check.
            Line(ctx_, "   Ck_Error = 0");
            if (pqm_) {
                Line(ctx_, "   If " + n_.PP + ".RecalcMode Then");
                // Passed as ElseIf because the RecalcMode test has already opened the If; the End
                // If written by error_flag_branches() closes the whole construct.
                error_flag_branches(b, "   ElseIf .ErrorFlag Then");
            } else {
                Line(ctx_, "   If Not " + n_.PP + ".RecalcMode Then");
                XGenCkErrorBlock(ctx_, b, 6, kCkOrdinary);
                Line(ctx_, "   End If");
            }
        } else if (check_) {
            lookup(b, "Check", "CheckSet");
            if (null_zero_ && b.flags == kArgNewValByRef) Line(ctx_, conversion);
            if (pqm_) {
                error_flag_branches(b, "   If .ErrorFlag Then");
            } else {
                XGenCkErrorBlock(ctx_, b, 3, kCkOrdinary);
            }
        } else {
            XGenCkErrorBlock(ctx_, b, 3, kCkNoRoutine);
        }
        // Remembered in the cell for the next entry, where the unchanged-value shortcut and the
        // choice between constant and real previous values both read it.
        if (pqm_) Line(ctx_, "   .ErrorFlag = (QN_IsError(Ck_Error) <> 0)");
    }

    // Edition "pqm": the check of a cell in error passes its previous values
    // as constants.
    void error_flag_branches(const CkErrorBlock& b, const std::string& error_flag_test) {
        Line(ctx_, error_flag_test);
        XGenCkErrorBlock(ctx_, b, 6, kCkErrorFlag);
        Line(ctx_, "   Else");
        XGenCkErrorBlock(ctx_, b, 6, kCkOrdinary);
        Line(ctx_, "   End If");
    }

    // The check routine of the event, else the one that takes the value by
    // reference (call flag 4).
    void lookup(CkErrorBlock& b, std::string_view event, std::string_view by_ref_event) {
        b.params = ItemRoutine(ctx_, short_, event, b.routine);
        b.flags = 0;
        if (b.params == kNoRoutine) {
            b.params = ItemRoutine(ctx_, short_, by_ref_event, b.routine);
            b.flags = kArgNewValByRef;
        }
    }

    void display_lines() {
        const std::string& PP = n_.PP;
        const std::string cell = n_.CP + "(" + Px_ + ")";
        Line(ctx_, "   Wk_SaveMask = " + PP + ".MaskMode");
        Line(ctx_, "   " + PP + ".MaskMode = True");
        // Stored a second time because a by-reference routine may have changed CC_NewVal since
        // write() first stored it.
        Line(ctx_, "      .CuVal = CC_NewVal");
        Line(ctx_, "      .TpStr = QN_Format$(" + cell + ", .CuVal, 0, True)");
        if (varnok_) {
            Line(ctx_, "   If QN_Numerical(.FormatClass) And Right$(.FormatChr, 1) = \"#\" And InStr(.FormatChr, \".\") > 0 Then");
            // The last argument counts the format's places from the first "#" after the point. For
            // "0.0##" the point is at 2 and that "#" at 4, so 5 - 4 + 1 = 2.
            Line(ctx_, "      .TpStr = QN_FormatRZS$(.TpStr, .MaxLength, Len(.FormatChr) - Instr(Instr(.FormatChr, \".\"), "
                       ".FormatChr, \"#\") + 1)");
            Line(ctx_, "   End If");
        }
        Line(ctx_, "      Call QN_CtSet(" + PP + ", " + Px_ + ", .TpStr, .TypeA, False)");
        if (varnok_) Line(ctx_, "      Call QN_CtSet2(" + PP + ", " + cell + ")");
        Line(ctx_, "   " + PP + ".MaskMode = Wk_SaveMask");
    }

    // Writes the branch for an accepted value: no error, or an error that is tolerated for
    // Pm_Status of Cn_Status7 and above while CheckErrNglct is set. The If opened here stays open;
    // error_branch() adds its Else and End If.
    void acceptance_branch() {
        const std::string& PP = n_.PP;
        const std::string& nul = IsNullFn_;
        Line(ctx_, "   If QN_IsError(Ck_Error) = 0 Or (Pm_Status >= Cn_Status7 And " + PP + ".CheckErrNglct) Then");
        // Tested separately because comparing Null with Null does not give True in VB.
        const std::string both_empty = nul + "(" + PP + ".SaveCV) And " + nul + "(CC_NewVal)";
        if (null_zero_) {
            const std::string conv = Conv_ + "_" + n_.FormBase;
            // Converting both sides lets an empty value equal whatever the conversion makes of it.
            Line(ctx_, "      If " + both_empty + " Or " + conv + "(" + PP + ".SaveCV) = " + conv + "(CC_NewVal) Then");
        } else {
            Line(ctx_, "      If " + both_empty + " Or " + PP + ".SaveCV = CC_NewVal Then");
        }
        Line(ctx_, "         Wk_Equal = True");
        Line(ctx_, "      Else");
        Line(ctx_, "         Wk_Equal = False");
        Line(ctx_, "         " + PP + ".InitValStatus = Cn_ModeDataChanged");
        Line(ctx_, "      End If");
        // The same value confirmed again at the same status must not count as a new step in the
        // history. After save_lines() .ExVal equals .CuVal, so the real previous value and status
        // are taken back from the screen record.
        Line(ctx_, "      If Wk_Equal And Pm_Status >= Cn_Status6 And Pm_Status = .StatusC And Not " + PP +
                       ".RecalcMode Then");
        Line(ctx_, "         .ExVal = " + PP + ".SaveXV");
        Line(ctx_, "         .ExStatus = " + PP + ".SaveExStatus");
        if (ctx_.a.settings.G_ItemColor == "1" && varnok_ && Aux(ctx_, 1) == "1") {
            const std::string colour = n_.CL + "(" + Px_ + ")";
            Line(ctx_, "         If " + colour + " Mod 10 = 9 And Not " + PP + ".RecalcMode Then " + colour + " = 0");
            Line(ctx_, "         Call QN_ColorSub(" + PP + ", " + n_.CP + "(" + Px_ + "), " + colour + ")");
        }
        Line(ctx_, "         Call QN_Later_" + n_.FormBase);
        Line(ctx_, "         If Pm_MoveCursor Then");
        Line(ctx_, cursor_skip_line(n_, 12));
        Line(ctx_, "         End If");
        Line(ctx_, "      Else");
        // A Pm_Status of 0 means that the caller sets no status, and both fields keep theirs.
        Line(ctx_, "         If Pm_Status <> 0 Then .StatusC = Pm_Status");
        Line(ctx_, "         If Pm_Status <> 0 Then .StatusF = Pm_Status");
        if (text_like_) colour_lines();
        Line(ctx_, "         If Not " + PP + ".RecalcMode Then");
        // The result says whether the StatusC test with its Else and End If is written around the
        // cursor code further down.
        const bool rel_checks = GenRelCheckCall(ctx_, item_, "C");

        DervFlags f;
        // A flag starts true when the form has no rows of that kind. This alone triggers nothing,
        // since the recalculation below also requires the count to be above 0.
        f.G_DervFlag1 = ctx_.a.form.G_BdC == 0;
        f.G_DervFlag2 = ctx_.a.form.G_EdC == 0;
        // Row items skip the trace, so their flags stay at the start values and no block is
        // written for them.
        if (!rows_) TraceDerivBdEd(ctx_, item_, f);
        if (ctx_.a.form.G_BdC > 0 && f.G_DervFlag1) recalc_block("QN_RecalcBd_");
        if (ctx_.a.form.G_EdC > 0 && f.G_DervFlag2) recalc_block("QN_RecalcEd_");

        const int extra = rel_checks ? 3 : 0;
        if (rel_checks) {
            Line(ctx_, "            If .StatusC >= Cn_Status3 And .StatusC <= Cn_Status5 Then");
            // With False as last argument CheckSub2 keeps the entered value and just sets the
            // selection in the control.
            Line(ctx_, "               Call QN_CheckSub2_" + n_.FormBase + "(" + Tx_ + ", " + Px_ + ", False)");
            Line(ctx_, "            Else");
        }
        // Shifts the text three columns when it sits inside the StatusC test. cursor_skip_line()
        // builds its own indentation and therefore gets extra separately.
        const auto at = [&](int indent, const std::string& text) { Line(ctx_, Ind(indent + extra) + text); };
        // Wk_RecalcSw is False unless a recalculation block above ran, as VB initialises it so.
        // The cursor goes to an error only if such a recalculation took place and errors are
        // counted; if no error cell can be reached, the ordinary move is used.
        at(12, "If " + PP + ".ErrorC = 0 Or Wk_RecalcSw = False Then");
        at(15, "Call QN_Later_" + n_.FormBase);
        at(15, "If Pm_MoveCursor Then");
        Line(ctx_, cursor_skip_line(n_, 18 + extra));
        at(15, "End If");
        at(12, "Else");
        at(15, "If Pm_MoveCursor Then");
        at(18, "If QN_CursorToError" + n_.CallEmpty2 + " = False Then");
        at(21, "Call QN_Later_" + n_.FormBase);
        Line(ctx_, cursor_skip_line(n_, 21 + extra));
        at(18, "End If");
        at(15, "End If");
        at(12, "End If");
        if (rel_checks) Line(ctx_, "            End If");
        if (ctx_.a.settings.G_RRelCheck != "0") {
            // This Else belongs to the RecalcMode test, so the "R" variant sits on the path taken
            // during recalculation.
            Line(ctx_, "         Else");
            GenRelCheckCall(ctx_, item_, "R");
        }
        Line(ctx_, "         End If");
        Line(ctx_, "      End If");
    }

    // Recalculates the detail rows that depend on the item when its value
    // changed.
    void recalc_block(const std::string& routine) {
        const std::string& PP = n_.PP;
        const std::string origin = "               " + PP + ".DerivedOrigin = \"" + vb::UCase(item_) + "\"";
        const std::string call = "               Call " + routine + n_.FormBase + ": Wk_RecalcSw = True";
        Line(ctx_, "            If CC_NewVal = " + PP + ".SaveCV Then");
        // In edition "pqm" an item with a check routine recalculates even when the value is equal.
        if (pqm_ && (check_ || checkc_)) {
            Line(ctx_, origin);
            Line(ctx_, call);
        }
        Line(ctx_, "            ElseIf " + IsNullFn_ + "(CC_NewVal) And " + IsNullFn_ + "(" + PP + ".SaveCV) Then");
        Line(ctx_, "            Else");
        // The origin has to be set before the call, so that it is in place while the recalculation
        // runs.
        Line(ctx_, origin);
        Line(ctx_, call);
        Line(ctx_, "            End If");
    }

    // Completes the If opened by acceptance_branch(). The values are restored first, then the
    // message is chosen: the developer's ErrorMsg routine for a result of 0 or more from
    // QN_IsError, the message library for a negative one.
    void error_branch() {
        const std::string& PP = n_.PP;
        Line(ctx_, "   Else");
        Line(ctx_, "      " + PP + ".InitValStatus = Cn_ModeDataChanged");
        Line(ctx_, "      Call QN_CheckSub2_" + n_.FormBase + "(" + Tx_ + ", " + Px_ + ", True)");
        Line(ctx_, "      If QN_IsError(Ck_Error) >= 0 Then");
        std::string routine;
        const std::string params = FormRoutine(ctx_, "ErrorMsg", routine);
        if (params != kNoRoutine) {
            Line(ctx_, "         " + PP + ".ErrorC = " + PP + ".ErrorC + 1");
            // ErrorMsg belongs to the form, so it is called without an own item and without flags.
            RoutineCallLine(ctx_, "         " + PP + ".ErrorMsg = ", routine, params, "", 0);
        }
        Line(ctx_, "      Else");
        // The built-in codes are negative and select the message by their positive number: -1
        // gives "PreCheck1" (empty mandatory item), -2 gives "PreCheck2" (item not filled to its
        // length).
        Line(ctx_, "         Wk_Bool = QN_MsgLibrary(" + PP + ", \"PreCheck\" & CStr(-Ck_Error))");
        Line(ctx_, "      End If");
        Line(ctx_, "   End If");
    }

    GenContext& ctx_;
    const Names n_;
    const std::string item_;
    std::string short_;
    std::string kind_;
    bool rows_ = false;
    // Pieces of VB text, not numbers. first_cell_ stays empty for items outside the rows.
    std::string Px_, Tx_, first_cell_;
    bool numeric_ = false;
    bool text_like_ = false;
    bool pqm_ = false;
    bool null_zero_ = false;  // NullZeroOn
    std::string IsNullFn_, Conv_;
    // Whether the item table lists a Check or a CheckC routine; if both are set, CheckC wins.
    bool check_ = false;
    bool checkc_ = false;
    bool varnok_ = false;
    // Passed on to XGenCkErrorCall, where it puts the developer's call behind a comparison with
    // the previous value.
    bool guard_ = false;
};

}  // namespace

// Writes the call that assigns Ck_Error, at indentation L. With guard set it goes into the Else of
// a test, one level deeper.
void XGenCkErrorCall(GenContext& ctx, const CkErrorBlock& b, vb::Integer flags, int L) {
    const std::string head = Ind(b.guard ? L + 3 : L) + "Ck_Error = ";
    if (!b.guard) {
        RoutineCallLine(ctx, head, b.routine, b.params, b.item, flags);
        return;
    }
    const Names n(ctx);
    // The empty Then branch skips the call when the cursor has a destination and the value is the
    // same as before; Ck_Error then keeps what it held. .ExVal is the value before this entry,
    // because save_lines() has already moved it there. And binds tighter than Or in VB, so
    // both-Null is one alternative and equal numbers the other.
    Line(ctx, Ind(L) + "If " + n.PP +
                  ".CursorDest <> 0 And (IsNull(.ExVal) And IsNull(CC_NewVal) Or QN_ValX(.ExVal) = QN_ValX(CC_NewVal)) Then");
    Line(ctx, Ind(L) + "Else");
    RoutineCallLine(ctx, head, b.routine, b.params, b.item, flags);
    Line(ctx, Ind(L) + "End If");
}

// Writes the statements that set Ck_Error, indented by L; K selects the ordinary call, the call
// for a cell in error or no call. The item's pre-check decides which tests stand in front of a
// call, so a value that fails them never reaches the developer's routine.
void XGenCkErrorBlock(GenContext& ctx, const CkErrorBlock& b, int L, int K) {
    const Names n(ctx);
    const std::string at = Ind(L);
    const std::string in = Ind(L + 3);
    // "F" is tested before mandatory in both halves, so it prevails even when G_NotYetInput makes
    // the other items mandatory.
    const bool full = b.pre_check == "F";
    const bool mandatory = b.pre_check == "I" || ctx.a.settings.G_NotYetInput == "1";

    // Lines 1 to 4: the mandatory test, then an empty value passes.
    const auto empty_lines = [&] {
        Line(ctx, at + "If " + b.empty_test + " And QN_GetInOutMode(.InOutMode, " + n.PP +
                      ".Mode) = Cn_InOutMode3 Then");
        Line(ctx, in + "Ck_Error = -1");
        Line(ctx, at + "ElseIf " + b.empty_test + " Then");
        Line(ctx, in + "Ck_Error = 0");
    };

    if (K != kCkNoRoutine) {
        // Adding works as setting a bit because lookup() leaves 0 or 4 in flags, giving 8 or 12.
        const vb::Integer flags = K == kCkErrorFlag ? b.flags + kArgPqmExConst : b.flags;
        if (full) {
            empty_lines();
            // With a MaxLength of 8, a trimmed value of width 7 gives -2 without the routine being
            // called.
            Line(ctx, at + "ElseIf LenWid(Trim$(CC_NewVal)) = .MaxLength Then");
            XGenCkErrorCall(ctx, b, flags, L + 3);
            Line(ctx, at + "Else");
            Line(ctx, in + "Ck_Error = -2");
            Line(ctx, at + "End If");
        } else if (mandatory) {
            empty_lines();
            Line(ctx, at + "Else");
            XGenCkErrorCall(ctx, b, flags, L + 3);
            Line(ctx, at + "End If");
        } else {
            XGenCkErrorCall(ctx, b, flags, L);
        }
        return;
    }
    if (full) {
        empty_lines();
        Line(ctx, at + "ElseIf LenWid(Trim$(CC_NewVal)) = .MaxLength Then");
        Line(ctx, in + "Ck_Error = 0");
        Line(ctx, at + "Else");
        Line(ctx, in + "Ck_Error = -2");
        Line(ctx, at + "End If");
    } else if (mandatory) {
        // Two branches are enough here: with no routine to call, an empty value in another mode
        // and any filled value both end in 0.
        Line(ctx, at + "If " + b.empty_test + " And QN_GetInOutMode(.InOutMode, " + n.PP +
                      ".Mode) = Cn_InOutMode3 Then");
        Line(ctx, in + "Ck_Error = -1");
        Line(ctx, at + "Else");
        Line(ctx, in + "Ck_Error = 0");
        Line(ctx, at + "End If");
    } else {
        // Still needed without any test, since the code that follows reads Ck_Error in every case.
        Line(ctx, at + "Ck_Error = 0");
    }
}

// Items with pre-check "X" and labels get no check routine. The kind test comes first because
// CheckWriter raises an internal error for a name that has no entry in the item table.
void XGenQnCheck(GenContext& ctx) {
    for (const std::string& name : ControlNames(ctx)) {
        if (!IsControlItemKind(NamePrefix(name))) continue;
        if (analysis::ItemPreCheckGet(ctx.qnvb, name) == "X") continue;
        if (analysis::ObjClassGet(ctx.g.controls, name) == "LABEL") continue;
        CheckWriter(ctx, name).write();
    }
}

// Writes the one routine that all checks of the form share. A true Pm_Sw first undoes the entry;
// in both cases the control's text is then selected for correction.
void XGenQnCheckSub2(GenContext& ctx) {
    const Names n(ctx);
    const std::string cell = n.CP + "(Pm_Px)";
    const std::string ctl = n.CtlExpr + "+ Pm_TxVariant)";
    Line(ctx, RoutineHead("Sub", RoutineName(ctx, "CheckSub2"),
                          "ByVal Pm_TxVariant, ByVal Pm_Px As Integer, ByVal Pm_Sw As Integer"));
    Line(ctx, "Dim Wk_SS As Long");
    Line(ctx, "   If Pm_Sw Then");
    // The saved values exist once per screen record, not per cell, so this has to run before
    // another check overwrites them.
    Line(ctx, "      " + cell + ".CuVal = " + n.PP + ".SaveCV");
    Line(ctx, "      " + cell + ".ExVal = " + n.PP + ".SaveXV");
    Line(ctx, "      " + cell + ".ExStatus = " + n.PP + ".SaveExStatus");
    Line(ctx, "      " + cell + ".StatusC = Cn_Status2");
    Line(ctx, "      If " + cell + ".TypeA = Cn_NormalOrV Or " + cell + ".TypeA = Cn_InputOnly Then Call QN_ColorSub(" +
                  n.PP + ", " + cell + ", " + (ctx.a.settings.G_ItemColor == "1" ? n.CL + "(Pm_Px))" : "0)"));
    Line(ctx, "   End If");
    // Without a control index the cell alone is restored; the control expressions below cannot be
    // evaluated with Null.
    Line(ctx, "   If Not IsNull(Pm_TxVariant) Then");
    Line(ctx, "      If " + cell + ".TypeA = Cn_NormalOrV Then");
    Line(ctx, "         If " + n.PP + ".SelValid And " + cell + ".FixedFormat <> 1 Then");
    Line(ctx, "            " + ctl + ".SelStart = 0");
    // The inner parentheses make VB evaluate the control to its default property, so Len and Mid$
    // work on its text.
    Line(ctx, "            " + ctl + ".SelLength = Len((" + ctl + "))");
    Line(ctx, "         Else");
    // Searches left from the cursor for a character that can be typed over. SelStart counts from 0
    // and Mid$ from 1, hence Wk_SS + 1: from SelStart 3 the first one tested is the third
    // character, and a match there sets SelStart to 2.
    Line(ctx, "            Wk_SS = " + ctl + ".SelStart");
    Line(ctx, "            Do While Wk_SS > 0");
    Line(ctx, "               Wk_SS = Wk_SS - 1");
    Line(ctx, "               If QN_KeyInOkChar(" + n.PP + ", Mid$((" + ctl + "), Wk_SS + 1, 1), " + cell +
                  ".KeyInOkClass) Then");
    Line(ctx, "                  " + ctl + ".SelStart = Wk_SS");
    Line(ctx, "                  " + ctl + ".SelLength = " + n.PP + ".Override");
    Line(ctx, "                  Exit Sub");
    Line(ctx, "               End If");
    Line(ctx, "            Loop");
    // Reached when no such character lies to the left; the cursor stays where it is and just the
    // selection length is set.
    Line(ctx, "            " + ctl + ".SelLength = " + n.PP + ".Override");
    Line(ctx, "         End If");
    Line(ctx, "      End If");
    Line(ctx, "   End If");
    EndRoutine(ctx, "Sub");
}

}  // namespace korvale::generate::routines
