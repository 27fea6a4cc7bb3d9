/*
 * Supplies the text pieces from which the routine writers build VB code, and prints them to the
 * output of the generation context. A writer usually tests CommandWanted, takes the form's names
 * from Names, prints a head, its body lines and the end, and looks up developer routines through
 * FormRoutine or ItemRoutine before calling them. The functions keep no state of their own; what
 * they need is read from the context on each call. Warnings go to the message log and do not stop
 * the generation.
 */
#include "generate/routines/routine_frame.h"

#include <initializer_list>

#include "analysis/control_table.h"
#include "analysis/item_table.h"
#include "analysis/message_log.h"
#include "analysis/routine_catalogue.h"
#include "generate/library/gen_line_writer.h"
#include "generate/routines/call_builder.h"
#include "vb/strings.h"

namespace korvale::generate::routines {

namespace {

// Compares exactly, with regard to case, so callers pass prefixes already in upper case, as
// NamePrefix returns them.
bool is_one_of(std::string_view s, std::initializer_list<std::string_view> set) {
    for (std::string_view e : set)
        if (s == e) return true;
    return false;
}

void warn(GenContext& ctx, const std::string& text, vb::Integer style) { analysis::MsgBoxLog(ctx.messages, text, style); }

// A high-level event routine the form needs: the module that holds it may be
// missing for every form, so a batch run tells it on standard error once.
void warn_routine_needed(GenContext& ctx, const std::string& text) {
    analysis::MsgBoxLogToldOnce(ctx.messages, text, 48);
}

}  // namespace

// Copies the texts, so a later change of the context does not reach an existing Names. PP, CP and
// CL are built from the member FormBase, not from the context; FormBase must stay declared before
// them in the header, because members are initialised in declaration order.
Names::Names(const GenContext& ctx)
    : FormBase(ctx.a.form.G_FormBase),
      FormName(ctx.a.form.G_FormName),
      FormRef(ctx.a.form.G_FormRef),
      PP("PP_" + FormBase),
      CP("CP_" + FormBase),
      CL("CL_" + FormBase),
      CallArgs(ctx.g.calls.G_CallArgs),
      CallArgs2(ctx.g.calls.G_CallArgs2),
      CallNoArgs2(ctx.g.calls.G_CallNoArgs2),
      CallEmpty2(ctx.g.calls.G_CallEmpty2),
      CtlExpr(ctx.g.calls.G_CtlExpr),
      HdN(ctx.a.counts.G_HdNStr),
      BdN(ctx.a.counts.G_BdNStr),
      EdN(ctx.a.counts.G_EdNStr),
      TlN(ctx.a.counts.G_TlNStr),
      BdC(ctx.a.counts.G_BdCStr),
      EdC(ctx.a.counts.G_EdCStr),
      BdTx(ctx.a.counts.G_BdTxStr),
      EdTx(ctx.a.counts.G_EdTxStr),
      TlTx(ctx.a.counts.G_TlTxStr),
      TxC(ctx.a.counts.G_TxCStr),
      BdPx(ctx.a.counts.G_BdPxStr),
      EdPx(ctx.a.counts.G_EdPxStr),
      TlPx(ctx.a.counts.G_TlPxStr),
      PxC(ctx.a.counts.G_PxCStr),
      BodyRows(ctx.a.counts.G_BodyRowsStr),
      EBodyRows(ctx.a.counts.G_EBodyRowsStr) {}

// ---- Routine frame -----------------------------------------------------------------

std::string RoutineName(const GenContext& ctx, std::string_view word) {
    return "QN_" + std::string(word) + ctx.a.form.G_RtnSfx;
}

// The name is joined straight to the suffix, so a separator between them has to be part of
// G_ItemSfx.
std::string ItemRoutineName(const GenContext& ctx, std::string_view word, std::string_view name) {
    return "QN_" + std::string(word) + ctx.a.form.G_ItemSfx + std::string(name);
}

std::string RoutineHead(std::string_view kind, std::string_view name, std::string_view params, std::string_view type) {
    std::string head = std::string(kind) + " " + std::string(name) + "(" + std::string(params) + ")";
    if (!type.empty()) head += " As " + std::string(type);
    // The apostrophe starts a VB comment. Kind "Function", name "QN_Cancel_Order", no parameters
    // and type "Integer" give "Function QN_Cancel_Order() As Integer 'Generated."
    return head + " 'Generated.";
}

void EndRoutine(GenContext& ctx, std::string_view kind) {
    // Only the exact word "Sub" gives End Sub; any other kind, such as "Static Function", is
    // closed with End Function.
    Line(ctx, kind == "Sub" ? "End Sub" : "End Function");
    Line(ctx, "");
}

void Line(GenContext& ctx, std::string_view text) { ctx.out().print(text); }

void CallLine(GenContext& ctx, std::string_view text) { PrintGenLine(ctx.out(), text); }

// n must not be negative, since the cast would turn it into a huge length.
std::string Ind(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// ---- Items and controls --------------------------------------------------------------

std::string NamePrefix(std::string_view name) { return vb::UCase(vb::Left(name, 3)); }

bool IsControlItemKind(std::string_view prefix) { return is_one_of(prefix, {"HD_", "BD_", "ED_", "TL_"}); }

bool IsDataItemKind(std::string_view prefix) {
    return IsControlItemKind(prefix) || is_one_of(prefix, {"HV_", "BV_", "EV_", "TV_"});
}

bool IsBodyKind(std::string_view prefix) { return prefix == "BD_" || prefix == "BV_"; }
bool IsEBodyKind(std::string_view prefix) { return prefix == "ED_" || prefix == "EV_"; }

std::vector<std::string> ControlNames(const GenContext& ctx) {
    std::vector<std::string> names;
    for (const analysis::CtrlRec& rec : ctx.g.controls.G_Obj) {
        std::string name = vb::RTrim(rec.ObjName);
        // Compares with the last name taken only, so the elements of a control array must stand
        // next to each other in G_Obj. Cmd, cmd, Lbl gives two names, but Cmd, Lbl, Cmd gives
        // three.
        if (!names.empty() && vb::UCase(names.back()) == vb::UCase(name)) continue;
        names.push_back(std::move(name));
    }
    return names;
}

// k counts from 1, as in VB's Mid.
std::string Aux(const GenContext& ctx, int k) { return vb::Mid(ctx.a.settings.G_Auxili, k, 1); }

// ---- Developer's high-level routines -----------------------------------------------

std::string FormRoutine(const GenContext& ctx, std::string_view event, std::string& routine) {
    // The key for form base "Order" and event "Delete" is "Order;Delete:". Two results come back,
    // the parameter list as the return value and the name through routine. Callers compare the
    // list with kNoRoutine, not with an empty string, because a routine may have no parameters.
    return analysis::RtnParamGet(ctx.a.catalogue, routine,
                                 ctx.a.form.G_FormBase + ";" + std::string(event) + ":");
}

std::string ItemRoutine(const GenContext& ctx, std::string_view short_name, std::string_view event,
                        std::string& routine) {
    return analysis::RtnParamGet(ctx.a.catalogue, routine,
                                 std::string(short_name) + ";" + std::string(event) + ":");
}

// The closing parenthesis comes before tail, so tail can continue the statement after the call.
// Form-level callers pass an empty own_item.
void RoutineCallLine(GenContext& ctx, std::string_view head, const std::string& routine, const std::string& params,
                     const std::string& own_item, vb::Integer flags, std::string_view tail) {
    CallLine(ctx, std::string(head) + routine + "(" + ConvArgParmL(ctx, params, own_item, flags) + ")" +
                      std::string(tail));
}

// ---- Emission condition and warnings ----------------------------------------------

bool CommandWanted(const GenContext& ctx, std::string_view cmd) {
    const std::string c(cmd);
    // One of the three is enough, and the key table is asked only when neither control exists. An
    // index below 1 means that no function key carries the command.
    return analysis::ObjExist(ctx.g.controls, "CM_" + c) || analysis::ObjExist(ctx.g.controls, "MN_" + c) ||
           analysis::FuncKeyIndexGet(ctx.a.keys, c) >= 1;
}

void WarnRoutineNotCalled(GenContext& ctx, std::string_view cmd) {
    const std::string c(cmd);
    warn(ctx, c + " に関する指示コントロールがないので、" + c + " 高級イベントルーチンは呼出されません。", 64);
}

void WarnRoutineNeeded(GenContext& ctx, std::string_view cmd) {
    warn_routine_needed(ctx, std::string(cmd) + " の処理を行う高級イベントルーチンが必要です。");
}

void WarnRoutineAdvised(GenContext& ctx, std::string_view cmd) {
    warn(ctx, std::string(cmd) + " の処理を行う高級イベントルーチンが必要だと思われます。", 64);
}

void WarnItemRoutineToWrite(GenContext& ctx, std::string_view event) {
    warn_routine_needed(ctx, std::string(event) + " 高級イベントルーチンを記述する必要があります。");
}

void WarnControlNeeded(GenContext& ctx, std::string_view event) {
    warn(ctx, std::string(event) + " に関する指示コントロールが必要です。", 48);
}

void WarnSingleScroll(GenContext& ctx, std::string_view function_word) {
    warn(ctx, "単一スクロール制御の指定をした場合、明細行の" + std::string(function_word) + "機能は使えません。", 48);
}

void WarnCustomerSystem(GenContext& ctx, std::string_view function) {
    warn(ctx, "rv38 システムでは" + std::string(function) + "が使えません。", 16);
}

// ---- Recurring blocks ------------------------------------------------------------

void StatusClearBlock(GenContext& ctx, int indent) {
    const std::string& kind = ctx.g.controls.G_StatusBarKind;
    // Without a status line nothing is printed, so callers need no test of their own.
    if (kind.empty()) return;
    const Names n(ctx);
    const std::string i = Ind(indent);
    // In "kef" the kind of control decides which property is cleared. The other flavours assign to
    // arrays indexed by the screen's ScX, and there the kind does not matter.
    if (ctx.shell.G_Lib == "kef") {
        Line(ctx, i + n.PP + (kind == "TEXTBOX" ? ".TheStatusBar.Text = \"\"" : ".TheStatusBar.Caption = \"\""));
        return;
    }
    Line(ctx, i + "QN_StatusCodeBar(" + n.PP + ".ScX) = \"\"");
    Line(ctx, i + "QN_StatusBar(" + n.PP + ".ScX) = \"\"");
}

// Everything after Then belongs to the single-line If, so both the assignment and Exit Function
// depend on the answer. key selects the message and word the function whose result is set; they
// differ when one routine asks more than once, as with "HardcopyError" and "Hardcopy".
std::string ConfirmLine(const GenContext& ctx, std::string_view key, std::string_view word, bool negated) {
    return std::string(negated ? "If Not " : "If ") + "QN_MsgLibrary(PP_" + ctx.a.form.G_FormBase + ", \"" +
           std::string(key) + "\") Then " + RoutineName(ctx, word) + " = Cn_CuCurrent: Exit Function";
}

}  // namespace korvale::generate::routines
