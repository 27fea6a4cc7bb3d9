Attribute VB_Name = "SAMPLE"
Option Explicit
'売上伝票入力（FR_URIAGE）と得意先マスタ保守（FR_TOKUI）の高級イベントルーチン
'  <略称>_Check   : 0 を返すと入力を受け付ける。0 以外はエラー番号
'  <略称>_Derived : 戻り値がその項目の値になる
'  <画面>_Append  : 登録の処理。戻り値はモード指示（0 = 今のモードのまま）

Rem EQU Tanka = 単価

'得意先コードは英大文字 1 字と数字 4 桁（両方の画面で使う）
Public Function TokuCd_Check(ByVal TokuCd) As Integer
    If IsNull(TokuCd) Then
        TokuCd_Check = 0
    ElseIf TokuCd Like "[A-Z]####" Then
        TokuCd_Check = 0
    Else
        TokuCd_Check = 101
    End If
End Function

'数量は 1 以上
Public Function Suryo_Check(ByVal Suryo) As Integer
    If IsNull(Suryo) Then
        Suryo_Check = 0
    ElseIf Suryo < 1 Then
        Suryo_Check = 201
    Else
        Suryo_Check = 0
    End If
End Function

'単価は 0 以上（Rem EQU の別名で書いた例）
Public Function 単価_Check(ByVal 単価) As Integer
    If IsNull(単価) Then
        単価_Check = 0
    ElseIf 単価 < 0 Then
        単価_Check = 202
    Else
        単価_Check = 0
    End If
End Function

'金額 ＝ 数量 × 単価（メニューの「再計算」MN_Keisan でも計算し直す）
Public Function Kingaku_Derived(ByVal Suryo, ByVal 単価, ByVal Keisan)
    If IsNull(Suryo) Or IsNull(単価) Then
        Kingaku_Derived = Null
    Else
        Kingaku_Derived = CCur(Suryo) * CCur(単価)
    End If
End Function

'合計 ＝ 使っている明細行の金額の和（金額が変わるたびと「再計算」で呼ばれる）
Public Function Gokei_Derived(ByVal Kingaku, ByVal Keisan)
    Dim De As Integer
    Dim Total As Currency
    For De = 0 To PP_URIAGE.LastDe - 1
        Total = Total + NzCur(VL_URIAGE_BD_Kingaku(De))
    Next De
    Gokei_Derived = Total
End Function

'売上伝票を URIAGE.CSV に書き足す
Public Function URIAGE_Append(ByVal DenNo, ByVal DenDate, _
                              ByVal TokuCd) As Integer
    Dim FileNo As Integer
    Dim De As Integer
    FileNo = FreeFile
    Open App.Path & "\URIAGE.CSV" For Append As #FileNo
    For De = 0 To PP_URIAGE.LastDe - 1
        If Not IsNull(VL_URIAGE_BD_ShohinCd(De)) Then
            Print #FileNo, DenNo & "," & Format$(DenDate, "yyyy/mm/dd") & "," & TokuCd & "," & _
                VL_URIAGE_BD_ShohinCd(De) & "," & VL_URIAGE_BD_Suryo(De) & "," & VL_URIAGE_BD_Tanka(De)
        End If
    Next De
    Close #FileNo
    URIAGE_Append = 0
End Function

'得意先名は空白だけでは登録できない（FR_TOKUI だけのチェック）
Public Function TOKUI_TokuNm_Check(ByVal TokuNm) As Integer
    If IsNull(TokuNm) Then
        TOKUI_TokuNm_Check = 0
    ElseIf Len(Trim$(Replace(TokuNm, "　", " "))) = 0 Then
        TOKUI_TokuNm_Check = 301
    Else
        TOKUI_TokuNm_Check = 0
    End If
End Function

'郵便番号は 999-9999 の形
Public Function Zip_Check(ByVal Zip) As Integer
    If IsNull(Zip) Then
        Zip_Check = 0
    ElseIf Zip Like "###-####" Then
        Zip_Check = 0
    Else
        Zip_Check = 302
    End If
End Function

'得意先を TOKUI.CSV に書き足す
Public Function TOKUI_Append(ByVal TokuCd, ByVal TokuNm, ByVal TokuKana) As Integer
    Dim FileNo As Integer
    FileNo = FreeFile
    Open App.Path & "\TOKUI.CSV" For Append As #FileNo
    Print #FileNo, TokuCd & "," & TokuNm & "," & TokuKana
    Close #FileNo
    TOKUI_Append = 0
End Function

'得意先名を入力すると、その読みを得意先カナに書き足す（FR_TOKUI の振り仮名ルーチン）
'  JI_FURIGANA : 入力した文字の読み。得意先名を消したときは ""
Public Function TOKUI_TokuKana_Furigana(ByVal TokuNm, ByVal TokuKana, ByVal JI_FURIGANA)
    If JI_FURIGANA = "" Then
        TOKUI_TokuKana_Furigana = Null
    ElseIf IsNull(TokuKana) Then
        TOKUI_TokuKana_Furigana = StrConv(JI_FURIGANA, vbKatakana Or vbNarrow)
    Else
        TOKUI_TokuKana_Furigana = TokuKana & StrConv(JI_FURIGANA, vbKatakana Or vbNarrow)
    End If
End Function

'Null や Empty を 0 として金額に直す
Private Function NzCur(ByVal V) As Currency
    If IsNull(V) Or IsEmpty(V) Then
        NzCur = 0
    Else
        NzCur = CCur(V)
    End If
End Function
