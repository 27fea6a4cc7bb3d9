/*
 * Prints the two functions with which a database screen saves its record and checks the move into
 * update mode. GenDbUpdateRtn turns the file system setting into a storage kind, prints the
 * Function and End Function lines, and lets the helpers of that kind print the bodies. Which parts
 * of the form have controls decides whether the body and head steps appear. The printed If blocks
 * are opened and closed by separate tests of the same flags, so these tests must be changed
 * together.
 */
#include "generate/database/update_routines.h"

#include "generate/database/model_code.h"

namespace korvale::generate::database {

namespace {

// Jet: within the transaction opened by the last read, the body deleted, the
// head updated and the body added again; success commits and asks for select
// mode, failure rolls back and reads the record again.
void jet_update(GenContext& ctx, const std::string& r, const std::string& s, bool body) {
    OutputSink& out = ctx.out();
    const std::string pp = "PP" + ctx.a.form.G_Sfx;
    const std::string id = "Format$(FD_" + r + "_DataID, \"0\")";
    // A failing step only stores this message. The common lines after the If blocks show it, so
    // there is a single place for the display and the rollback.
    const std::string failed = "Msg$ = \"更新できませんでした。(\" & " + id + " & \")\"";
    out.print("Dim ReturnCode As Integer, Msg$");
    out.print("Debug.Print \"更新処理\"");
    // With a body the steps are nested three Ifs deep, without one there is a single If. The two
    // End If lines printed further down under the same flag close what is opened here and at the
    // add step.
    if (body) {
        out.print("    ReturnCode = DB_" + s + "_BD_Delete() 'DB..BD Delete");
        out.print("    If ReturnCode < 0 Then");
        out.print("        " + failed);
        out.print("    Else");
    }
    out.print("        ReturnCode = DB_" + s + "_HD_Update() 'DB..HD Update");
    out.print("        If ReturnCode < 0 Then");
    out.print("            " + failed);
    out.print("        Else");
    if (body) {
        out.print("            ReturnCode = DB_" + s + "_BD_Add() 'DB..BD Add");
        out.print("            If ReturnCode < 0 Then");
        out.print("                " + failed);
        out.print("            Else");
    }
    out.print("                Call QN_StatusOut(" + pp + ", \"伝票を更新しました。(\" & " + id + " & \")\", vbBlack)");
    out.print("                Call " + r + "_CommitTrans 'Commit");
    out.print("                " + r + "_Update = 1 '1: 選択モードにせよという指定。");
    // Without this exit a successful save would run on into the failure lines and roll back.
    out.print("                Exit Function");
    if (body) out.print("            End If");
    out.print("        End If");
    if (body) out.print("    End If");
    out.print("    Call QN_StatusOut(" + pp + ", Msg$, Cn_ClErrorStatus)");
    out.print("    Call " + r + "_Rollback 'Rollback");
    // After the rollback the record is read again, and 0 means that there is none to show. The
    // function then leaves without setting its result; as it is declared without a type, it
    // returns Empty, which compares equal to 0.
    out.print("    If " + r + "_Current() = 0 Then");
    out.print("        Msg$ = \"元のデータがありません。(\" & " + id + " & \")\"");
    out.print("        ReturnCode = QN_MsgBox(Msg$, vbCritical, \"DBｱｸｾｽｴﾗｰ\")");
    out.print("        Call QN_StatusOut(" + pp + ", Msg$, Cn_ClErrorStatus)");
    out.print("        Exit Function");
    out.print("    End If");
    out.print("    " + r + "_Update = 0");
}

// ODBC: body deleted, head updated (where there is a head), body added; any
// failure rolls back and answers 0; then the commit (which also releases the
// record lock taken by the UpdateC routine): only when it went through is
// the update shown as done and 2 answered.
void odbc_update(GenContext& ctx, const std::string& r, const std::string& s, bool body, bool head) {
    OutputSink& out = ctx.out();
    const std::string pp = "PP" + ctx.a.form.G_Sfx;
    const std::string id = "Format$(FD_" + r + "_DataID, \"0\")";
    // Shared by the three data steps: message, answer 0, rollback. The indentation fits one level
    // inside the If chain.
    auto failure = [&] {
        out.print("        Call QN_StatusOut(" + pp + ", \"更新できません。(\" & " + id + " & \")\", Cn_ClErrorStatus)");
        out.print("        " + r + "_Update = 0");
        out.print("        rc = " + r + "_Rollback()");
    };
    // The steps are carried out by the conditions of one If chain. Visual Basic evaluates an
    // ElseIf only when the conditions before it were false, so the steps run in the printed order,
    // and the first that fails keeps the rest and the commit from running.
    if (body) {
        out.print("    If DB_" + s + "_BD_Delete < 0 Then '明細データを一時削除");
        failure();
    } else {
        // Opens the chain when there is no body to delete, so that the steps after it can still be
        // printed as ElseIf.
        out.print("    If False Then");
    }
    if (head) {
        out.print("    ElseIf DB_" + s + "_HD_Update < 0 Then 'ヘッドデータを更新");
        failure();
    }
    if (body) {
        out.print("    ElseIf DB_" + s + "_BD_Add < 0 Then '明細データを追加");
        failure();
    }
    // The completion is shown only once the work is committed; a commit
    // that fails is rolled back and answered as a failure.
    out.print("    ElseIf " + r + "_CommitTrans() <> 0 Then '上記３処理の確定(同時に現レコードの排他も解除される)");
    // The commit reports differently from the steps: here anything but 0 is a failure, whereas a
    // step fails only below 0.
    out.print("        Call QN_StatusOut(" + pp + ", \"更新を確定できませんでした。(\" & " + id + " & \")\", Cn_ClErrorStatus)");
    out.print("        " + r + "_Update = 0");
    out.print("        rc = " + r + "_Rollback()");
    out.print("    Else '上記３処理がすべて正常終了したら");
    out.print("        Call QN_StatusOut(" + pp + ", \"伝票を更新しました。(\" & " + id + " & \")\", vbBlack)");
    out.print("        " + r + "_Update = 2 '2: 更新または表示モードにせよという指定。");
    if (head) out.print("        Call DB_" + s + "_HD_Count 'ヘッドデータ件数の取得");
    out.print("    End If");
}

// Takes no lock and refuses nothing: the printed function answers True each time. Its first two
// lines go out as comments.
void jet_update_c(GenContext& ctx, const std::string& r) {
    OutputSink& out = ctx.out();
    const std::string& ref = ctx.a.form.G_FormRef;
    out.print("    'Call QN_StatusClear(PP" + ctx.a.form.G_Sfx + ", Cn_AllClear)");
    out.print("    'If " + ref + ".BackColor <> &HE0FFFF Then " + ref + ".BackColor = &HE0FFFF");
    out.print("Debug.Print \"更新モード\"");
    GenCmEnabled(ctx, "UPDATEC1");
    out.print("    " + r + "_UpdateC = True");
}

// The lock comes before everything that announces update mode. ReturnCnt is filled by the lock
// routine and tells why it failed: 0 is reported as in use elsewhere, -1 as deleted by another
// user. Another value gives no message, but the answer is still False.
void odbc_update_c(GenContext& ctx, const std::string& r, const std::string& s) {
    OutputSink& out = ctx.out();
    const std::string pp = "PP" + ctx.a.form.G_Sfx;
    const std::string& ref = ctx.a.form.G_FormRef;
    const std::string id = "Format$(FD_" + r + "_DataID, \"0\")";
    out.print("Dim ReturnCnt As Integer");
    out.print("    Call QN_StatusClear(" + pp + ", Cn_AllClear)");
    out.print("    'If " + ref + ".BackColor <> &HE0FFFF Then " + ref + ".BackColor = &HE0FFFF");
    out.print("    rc = DB_" + s + "_Current_Lock(ReturnCnt) '現レコードに対し排他をかける");
    out.print("    If rc <> 0 Then '排他できなかったら");
    out.print("        " + r + "_UpdateC = False '更新モードへは移行しない");
    out.print("        If ReturnCnt = 0 Then");
    out.print("            Call QN_StatusOut(" + pp + ", \"他で更新中です。(\" & " + id + " & \")\", Cn_ClErrorStatus)");
    out.print("        ElseIf ReturnCnt = -1 Then");
    // The message runs over two printed lines, joined by the underscore. vbKeyReturn is 13, so
    // together with Chr$(10) it makes a line break.
    out.print("            rc = QN_MsgBox(\"表示されていたレコードが、他のユーザーによって削除されています。\" & "
              "Chr$(vbKeyReturn) & Chr$(10) & _");
    out.print("            \"一覧から他のレコードを選択して処理を続行してください。\", vbCritical, \"現レコードエラー\")");
    out.print("            Call QN_StatusOut(" + pp + ", \"このデータは存在しません。(\" & " + id + " & \")\", Cn_ClErrorStatus)");
    out.print("        End If");
    out.print("        Exit Function");
    out.print("    End If");
    // Reached only with the lock held, since the failure branch leaves the function. The matching
    // release is the commit in the update function.
    GenCmEnabled(ctx, "UPDATEC2");
    out.print("    " + r + "_UpdateC = True");
    out.print("    Call QN_StatusOut(" + pp + ", \"排他中です。(\" & " + id + " & \")\", vbBlack)");
}

}  // namespace

void GenDbUpdateRtn(GenContext& ctx, const std::string& r, const std::string& form_base, const std::string& s) {
    (void)form_base;
    const StorageKind kind = StorageKindOf(ctx.a.settings.G_FileSys);
    if (kind == StorageKind::RandomFile) return;
    const bool body = ctx.a.form.G_BdC > 0;
    OutputSink& out = ctx.out();
    out.print("'トランザクションファイルなどに対して、現画面に関するレコードの更新処理を行う (更新処理)。");
    out.print("Function " + r + "_Update() 'Generated.");
    if (kind == StorageKind::Jet) {
        jet_update(ctx, r, s, body);
    } else {
        // Head and tail count as one: a form with tail controls but no head controls still gets
        // the head update.
        odbc_update(ctx, r, s, body, ctx.a.form.G_HdC > 0 || ctx.a.form.G_TlC > 0);
    }
    out.print("End Function");
    out.print("");
    out.print("'更新モードへの移行の際のチェックを行う (更新モード)。");
    out.print("Function " + r + "_UpdateC() 'Generated.");
    if (kind == StorageKind::Jet) {
        jet_update_c(ctx, r);
    } else {
        odbc_update_c(ctx, r, s);
    }
    out.print("End Function");
    out.print("");
}

}  // namespace korvale::generate::database
