// QN_EndCm_<FormBase>: ends a generated screen.  It asks the user to confirm
// through the message library, calls the developer's Close routines of the
// items and of the form, releases the Alt-key filter, the Tab capture and the
// input-method context, performs the customer system's window hand-over
// (VARNOK) and ends the program.
#include <algorithm>

#include "analysis/item_table.h"
#include "generate/library/library_names.h"
#include "generate/routines/routine_emitters.h"
#include "generate/routines/routine_frame.h"
#include "vb/strings.h"

namespace korvale::generate::routines {

namespace {

// What the screen holds from the system, released.
void ReleaseBlock(GenContext& ctx, const LibNames& n, int b) {
    PrintAt(ctx.out(), b, "Wk_Int = VtqPurgeFilterReq(" + n.FormRef + ".hWnd)");
    if (ctx.a.settings.G_TabKey != "0" && !ctx.a.settings.G_TabKey.empty())
        PrintAt(ctx.out(), b, "ReleaseTabCapture " + n.FormRef + ".hWnd");
    if (ctx.a.catalogue.G_HasFurigana) {
        PrintAt(ctx.out(), b, "If " + n.PP + ".hIMC <> 0 Then");
        PrintAt(ctx.out(), b + 3, "Call ImmReleaseContext(" + n.PP + ".hIMCHwnd, " + n.PP + ".hIMC)");
        PrintAt(ctx.out(), b, "End If");
    }
}

// The customer system's window hand-over and end notice (VARNOK with Aux1 "1").
void CustomerWindowBlock(GenContext& ctx, const LibNames& n, int b) {
    const std::string& aux = ctx.a.settings.G_Auxili;
    auto aux_on = [&](std::size_t k) { return aux.size() >= k && aux[k - 1] == '1'; };
    if (!ctx.a.settings.G_SpecVarnok || !aux_on(1)) return;
    OutputSink& out = ctx.out();
    const std::string& form = ctx.a.form.G_FormObjKind;
    if (aux_on(5)) {
        PrintAt(out, b, "If Mid$(" + n.PP + ".MainFormObj, 4) = G_MAINFORM Then");
        PrintAt(out, b + 3, "G_X_POS = " + form + ".Left");
        PrintAt(out, b + 3, "G_Y_POS = " + form + ".Top");
        PrintAt(out, b + 3, "G_WIDTH_SIZE = " + form + ".Width");
        PrintAt(out, b + 3, "G_HEIGHT_SIZE = " + form + ".Height");
        PrintAt(out, b + 3, "G_SHOSAI_CD = Space$(10)");
        PrintAt(out, b + 3, "GLng_自プロセスID = GetCurrentProcessId()");
        PrintAt(out, b + 3,
                "G_RET_CD = WTQMZR15(G_SHOSAI_CD, GLng_自プロセスID, G_X_POS, G_Y_POS, G_WIDTH_SIZE, G_HEIGHT_SIZE)");
        PrintAt(out, b + 3, "Call GSUB_SYSTEMERROR(G_RET_CD, G_SHOSAI_CD)");
        PrintAt(out, b, "End If");
    }
    if (aux_on(6)) {
        PrintAt(out, b, "G_SHOSAI_CD = Space$(10)");
        PrintAt(out, b, "GLng_自プロセスID = GetCurrentProcessId()");
        PrintAt(out, b, "G_RET_CD = WTQMZR11(G_SHOSAI_CD, GLng_自プロセスID, G_ENDKBN)");
        PrintAt(out, b, "Call GSUB_SYSTEMERROR(G_RET_CD, G_SHOSAI_CD)");
    }
}

// The end of the program, left out when the module is compiled as an ActiveX
// document.
void EndBlock(GenContext& ctx, int b) {
    ctx.out().print("#If ActiveXcompile = 0 Then");
    PrintAt(ctx.out(), b, "End");
    ctx.out().print("#End If");
}

// The end of the program as a form (not a user document) ends it.
void ProgramEnd(GenContext& ctx, const LibNames& n, int b) {
    ReleaseBlock(ctx, n, b);
    if (ctx.a.form.G_UserDoc) return;
    CustomerWindowBlock(ctx, n, b);
    EndBlock(ctx, b);
}

}  // namespace

void XGenQnEndCm(GenContext& ctx) {
    const LibNames n(ctx);
    const std::string& pp = n.PP;
    Line(ctx, "Sub " + n.Routine("EndCm") + "() 'Generated.");
    Line(ctx, "Dim ReturnCode As Integer");
    Line(ctx, "   If " + pp + ".CloseCode = 29 Or (" + pp + ".CloseCode = 2 And " + pp + ".UnloadMode = 3) Then");
    Line(ctx, "   ElseIf " + pp + ".InitValStatus <> " + pp + ".Mode Then");
    Line(ctx, "      If QN_MsgLibrary(" + pp + ", \"EndCk\") Then Exit Sub");
    Line(ctx, "   Else");
    Line(ctx, "      If QN_MsgLibrary(" + pp + ", \"EndCm\") Then Exit Sub");
    Line(ctx, "   End If");

    // The developer's Close routines of the items, in item-table order.
    const analysis::ItemTable& items = ctx.a.items;
    const std::size_t count = static_cast<std::size_t>(std::max<vb::Integer>(items.G_ItemTotalN, 0));
    const std::size_t flag = analysis::kItemFlagsOffset + analysis::kFlagClose - 1;
    for (std::size_t i = 0; i < count && i < items.G_Item.size(); ++i) {
        const std::string& entry = items.G_Item[i];
        if (entry.size() <= flag || entry[flag] != '1') continue;
        const std::string short_name =
            entry.size() > analysis::kItemShortOffset ? vb::RTrim(entry.substr(analysis::kItemShortOffset)) : "";
        std::string routine;
        const std::string params = ItemRoutine(ctx, short_name, "CLose", routine);
        RoutineCallLine(ctx, "   Wk_Var = ", routine, params, "", 0);
    }

    std::string routine;
    const std::string params = FormRoutine(ctx, "Close", routine);
    if (params == kNoRoutine) {
        ProgramEnd(ctx, n, 3);
    } else if (ctx.shell.G_Spec == "pqm") {
        // The form's routine decides: -1 ends the program, 1 hides the form.
        RoutineCallLine(ctx, "   Wk_Var = ", routine, params, "", 0);
        Line(ctx, "   If Wk_Var = -1 Then");
        ReleaseBlock(ctx, n, 6);
        if (!ctx.a.form.G_UserDoc) EndBlock(ctx, 6);
        Line(ctx, "   ElseIf Wk_Var = 1 Then");
        ReleaseBlock(ctx, n, 6);
        Line(ctx, "      " + n.FormRef + ".Hide");
        Line(ctx, "   End If");
        Line(ctx, "   " + pp + ".CloseCode = -1");
    } else {
        RoutineCallLine(ctx, "   If ", routine, params, "", 0, " <> 0 Then");
        ProgramEnd(ctx, n, 6);
        Line(ctx, "   End If");
        Line(ctx, "   " + pp + ".CloseCode = -1");
    }
    Line(ctx, "End Sub");
    Line(ctx, "");
}

}  // namespace korvale::generate::routines
