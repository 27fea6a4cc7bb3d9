// The furigana code of a source control: its event procedures read the
// reading of what the user enters through the input method and pass it to the
// furigana routine of each target item.
#include "analysis/message_log.h"
#include "generate/routines/call_builder.h"
#include "generate/routines/derivation_calls.h"
#include "generate/routines/routine_frame.h"
#include "vb/strings.h"

namespace korvale::generate::routines {

namespace {

bool is_row_kind(const std::string& kind) { return IsBodyKind(kind) || IsEBodyKind(kind); }

}  // namespace

// Walks the "source,target" pairs and writes one fragment for each accepted pair whose source is
// this control. The part selects the fragment: "G" fetches the input-method context, "C" reads the
// reading from it, "L" releases it, "P" works on KeyAscii; any other part writes no code.
void GenFurigana(GenContext& ctx, const std::string& control, const std::string& part,
                 const std::string& element) {
    if (!ctx.a.catalogue.G_HasFurigana) return;
    // Pairs are matched by control, but the emitted .Text and .hWnd use element when one is given.
    const std::string& self = element.empty() ? control : element;
    const Names n(ctx);
    const std::string& PP = n.PP;
    const std::string from = NamePrefix(control);
    const bool separate = ctx.a.settings.G_UniScrl == "0";

    for (const std::string& pair : ctx.a.derivations.G_Derv2) {
        // InStr counts from 1 and gives 0 without a comma: for "HD_A,HD_B" it gives 5, so Left
        // takes 4 characters and Mid starts at 6.
        const vb::Long comma = vb::InStr(pair, ",");
        if (comma == 0) continue;
        const std::string source = vb::Left(pair, comma - 1);
        if (vb::UCase(source) != vb::UCase(control)) continue;
        const std::string target = vb::Mid(pair, comma + 1);
        const std::string to = NamePrefix(target);
        // A source outside the detail rows with a target inside them is dropped silently; only the
        // mismatch between body and extended body below is logged.
        if (!is_row_kind(from) && is_row_kind(to)) continue;
        if (separate && ((IsBodyKind(from) && IsEBodyKind(to)) || (IsEBodyKind(from) && IsBodyKind(to)))) {
            analysis::MsgBoxLog(ctx.messages,
                                source + " から " + target + " への振り仮名ルーチンの呼出しは、処理できません。", 16);
            continue;
        }

        const std::string routine = ItemRoutineName(ctx, "Furigana", target);
        std::string params;
        if (part == "C" || part == "P") {
            std::string name;
            params = ItemRoutine(ctx, vb::Mid(target, 4), "Furigana", name);
        }
        const auto call = [&](int indent, vb::Integer reading) {
            CallLine(ctx, Ind(indent) + "Call " + routine + "(" + ConvArgParmL(ctx, params, "", reading, &routine) + ")");
        };

        if (part == "C") {
            Line(ctx, "   If " + PP + ".Operable = True And Trim$(" + self + ".Text) = \"\" Then");
            Line(ctx, "      'Text2.Text = Text2_振り仮名(Text1.Text, Text2.Text, \"\")");
            call(6, kArgKanaEmpty);
            Line(ctx, "   Else");
            // The first call passes length 0 and only returns the size needed; the buffer is made
            // that long before the second call fills it.
            Line(ctx, "      Wk_Lng = ImmGetCompositionString(" + PP + ".hIMC, &H200&, Wk_String$, 0)");
            Line(ctx, "      Wk_String$ = Space$(Wk_Lng)");
            Line(ctx, "      Wk_Lng = ImmGetCompositionString(" + PP + ".hIMC, &H200&, Wk_String$, Wk_Lng)");
            // A reading of one blank lands in the empty branch and makes no call. Otherwise
            // EditText must be True, as the keyboard routine sets it on key code 229; clearing it
            // after the call keeps the same reading from being passed twice.
            Line(ctx, "      If Wk_String$ = Space$(1) Then");
            Line(ctx, "      ElseIf " + PP + ".EditText Then");
            Line(ctx, "         'Text2.Text = Text2_振り仮名(Text1.Text, Text2.Text, Wk_String$)");
            call(9, kArgKanaWkString);
            Line(ctx, "         " + PP + ".EditText = False");
            Line(ctx, "      End If");
            Line(ctx, "   End If");
        } else if (part == "G") {
            Line(ctx, "   " + PP + ".hIMCHwnd = " + self + ".hWnd");
            Line(ctx, "   " + PP + ".hIMC = ImmGetContext(" + PP + ".hIMCHwnd)");
        } else if (part == "L") {
            Line(ctx, "   Call ImmReleaseContext(" + self + ".hWnd, " + PP + ".hIMC)");
            Line(ctx, "   " + PP + ".hIMC = 0");
        } else if (part == "P") {
            // KeyAscii 65 takes the first branch; 13 or 127 fits neither, so no call runs.
            Line(ctx, "   If 32 <= KeyAscii And KeyAscii < 127 Then");
            call(6, kArgKanaKeyAscii);
            Line(ctx, "   ElseIf KeyAscii = &H8140 Then");
            call(6, kArgKanaSpace);
            Line(ctx, "   End If");
        }
    }
}

}  // namespace korvale::generate::routines
