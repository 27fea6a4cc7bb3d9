Option Explicit
#If Win32 Then
Private Declare Function GetTickCount Lib "kernel32" () As Long
#End If
#If DEBUG_ Then
Private Sub Dump()
End Sub
#End If
Private Sub BD_A_Change() 'Generated.
#If QN_DEBUG Then
   Debug.Print 1
#End If
End Sub

'ê‡ñæ
#Const USE_HELP = True
#If USE_HELP Then
Private Sub Form_KeyDown(KeyCode As Integer, Shift As Integer)
End Sub
#ElseIf 0 Then
Private Sub CM_OK_Click()
End Sub
#Else
#End If

Private Sub CM_OK_Click()
End Sub

Private Sub DB_Open()
End Sub
