/*
 * Writes the description blocks of the controls a generated screen needs besides its own items,
 * and holds the number and quoting helpers for description values. GenStdCtrls picks the blocks by
 * stage and looks in the control table first for all but the menu. Each timer, text box and scroll
 * bar is printed and then registered in that table, while the menu's names go to a separate list.
 * The blocks share the output sink and the running G_MaxTabIndex, so the order of the calls
 * decides the tab order.
 */
#include "generate/form/standard_controls.h"

#include <algorithm>
#include <cmath>

#include "analysis/control_table.h"
#include "analysis/file_paths.h"
#include "analysis/message_log.h"
#include "vb/errors.h"
#include "vb/strings.h"

namespace korvale::generate::form {

namespace {

using vb::Long;

constexpr const char* kKeepFontName = "(現状のまま)";
constexpr const char* kKeepValue = "現状";
constexpr const char* kDefaultFontName = "ＭＳ ゴシック";

std::string num(Long n) { return std::to_string(n); }

// The standard control just written, entered in the generation's control
// table with the values of a control the form states nothing else about.
void Register(GenContext& ctx, const std::string& name, const std::string& cls, vb::Single height, vb::Single top,
              vb::Single left) {
    // ObjExist in GenStdCtrls consults this same table, so registering a control also keeps a
    // later call from writing it twice. The position and height passed in should match the block
    // just printed.
    analysis::CtrlRec rec;
    rec.ObjName = name;
    rec.ObjFile = vb::UCase(analysis::PathFileName(ctx.a.project.G_FormFile));
    rec.ObjClass = vb::UCase(cls);
    rec.ObjLength = 0;
    rec.ObjIndex = -1;
    rec.ObjMultiSel = 1;
    rec.ObjHeight = height;
    rec.ObjTop = top;
    rec.ObjLeft = left;
    rec.ObjFrame = ctx.a.form.G_FormName;
    rec.ObjAlignR = 0;
    rec.ObjAutoEnt = true;
    rec.ObjExClass = "A";
    rec.ObjExFormat = "";
    rec.ObjKind = 1;
    analysis::ObjAppendSub(ctx.g.controls, std::move(rec), ctx.messages, ctx.a.form.G_FormName, ctx.G_SeriousErr);
}

void PrintTabIndex(GenContext& ctx) {
    // Raised before it is printed, so with a highest index of 20 the next control gets 21. Call it
    // once per block that takes the focus; the timer and the menu have no TabIndex.
    ++ctx.g.G_MaxTabIndex;
    ctx.out().print("      TabIndex        =   " + num(ctx.g.G_MaxTabIndex));
}

// The font of the three text boxes.
void PrintFont(GenContext& ctx, const std::string& control) {
    const analysis::FormSettings& s = ctx.a.settings;
    std::string name = kDefaultFontName;
    if (s.G_FontName != kKeepFontName) {
        // A font name holding a line break is reported against this control and the default name
        // stays in use, so the Font block is still complete.
        if (std::optional<std::string> q = DescQuoted(ctx, control, "FontName", s.G_FontName)) name = *q;
    }
    const std::string size = s.G_FontSize == kKeepValue ? "12" : s.G_FontSize;
    OutputSink& out = ctx.out();
    out.print("      BeginProperty Font");
    // Version 4 gets its own form of the block: lower-case keys in another order, without the
    // Underline and Strikethrough lines.
    if (ctx.shell.G_VbVer != "4") {
        out.print("         Name            =   \"" + name + "\"");
        out.print("         Size            =   " + size);
        out.print("         Charset         =   128");
        out.print("         Weight          =   400");
        out.print("         Underline       =   0   'False");
        out.print("         Italic          =   0   'False");
        out.print("         Strikethrough   =   0   'False");
    } else {
        out.print("         name            =   \"" + name + "\"");
        out.print("         charset         =   128");
        out.print("         weight          =   400");
        out.print("         size            =   " + size);
        out.print("         italic          =   0   'False");
    }
    out.print("      EndProperty");
}

void StartUpTimer(GenContext& ctx) {
    OutputSink& out = ctx.out();
    out.print("   Begin VB.Timer TM_StartUp");
    // The timer starts disabled, so it does not fire until code enables it.
    out.print("      Enabled         =   0   'False");
    out.print("      Interval        =   1");
    out.print("      Left            =   30120");
    out.print("      Top             =   30120");
    out.print("   End");
    Register(ctx, "TM_StartUp", "Timer", 0, 30120, 30120);
}

void CursorRest(GenContext& ctx) {
    OutputSink& out = ctx.out();
    out.print("   Begin VB.TextBox TX_CursorRest");
    out.print("      Appearance      =   0  'ﾌﾗｯﾄ");
    out.print("      BorderStyle     =   0  'なし");
    PrintFont(ctx, "TX_CursorRest");
    out.print("      Height          =   405");
    out.print(ctx.shell.G_Spec == "pqm" ? "      ImeMode         =   2  'オフ" : "      ImeMode         =   3  'オフ 固定");
    out.print("      Left            =   30120");
    PrintTabIndex(ctx);
    out.print("      Top             =   30120");
    out.print("      Width           =   255");
    out.print("   End");
    Register(ctx, "TX_CursorRest", "TextBox", 405, 30120, 30120);
}

// The message line: one line across a form wider than 8400 twips, two lines
// of a narrow box otherwise, near the bottom of the client area.
void MessageLine(GenContext& ctx) {
    const double cw = ctx.a.form.G_FormWidth;
    const double ch = ctx.a.form.G_FormHeight;
    const Long h = cw > 8400 ? 405 : 615;
    const Long w = cw > 8415 ? 8175 : 4815;
    // Roughly centres the box on a 120-twip grid. The division drops the remainder: for a width of
    // 12000, 3825 / 240 gives 15, and 16 * 120 puts the left edge at 1920.
    const Long l = cw > 8415 ? (WholeTwips(cw - 8175) / 240 + 1) * 120 : 0;
    // Leaves at least 330 twips under the box and rounds down to the grid: height 6000 with a 405
    // box gives 5265 / 120 = 43, so 5160. A form too low for that gets 0 instead of a negative
    // top.
    const Long t = h + 330 >= ch ? 0 : WholeTwips(ch - h - 330) / 120 * 120;
    OutputSink& out = ctx.out();
    out.print("   Begin VB.TextBox TX_Message");
    out.print("      Appearance      =   0  'ﾌﾗｯﾄ");
    out.print("      BackColor       =   &H00FFFFFF&");
    PrintFont(ctx, "TX_Message");
    out.print("      ForeColor       =   &H000000C0&");
    out.print("      Height          =   " + num(h));
    out.print("      Left            =   " + num(l));
    out.print("      MultiLine       =   -1  'True");
    PrintTabIndex(ctx);
    out.print("      Text            =   \"エラーやプロンプトのメッセージが出力されるところです。\"");
    out.print("      Top             =   " + num(t));
    out.print("      Width           =   " + num(w));
    out.print("   End");
    Register(ctx, "TX_Message", "TextBox", static_cast<vb::Single>(h), static_cast<vb::Single>(t),
             static_cast<vb::Single>(l));
}

void ModeBox(GenContext& ctx) {
    const std::string& height = ctx.a.settings.G_Height;
    OutputSink& out = ctx.out();
    out.print("  Begin VB.TextBox TX_Mode");
    out.print("      Appearance      =   0  'ﾌﾗｯﾄ");
    PrintFont(ctx, "TX_Mode");
    out.print("      Height          =   " + (height == kKeepValue ? std::string("360") : height));
    out.print("      Left            =   0");
    PrintTabIndex(ctx);
    out.print("      Text            =   \"ﾓｰﾄﾞ\"");
    out.print("      Top             =   0");
    out.print("      Width           =   615");
    out.print("   End");
    Register(ctx, "TX_Mode", "TextBox", 405, 0, 0);
}

// A scroll bar at the right edge of its container; inside a container below
// the rows' heading.  Controls of a hidden tab page stand 75000 twips to the
// left in the description.
void ScrollBar(GenContext& ctx, const std::string& name, bool on_tab, bool extended, const std::string& container,
               vb::Single container_width, bool shown_page) {
    const double cw = ctx.a.form.G_FormWidth;
    const double ch = ctx.a.form.G_FormHeight;
    // VB names ignore case, so both sides are upper-cased before the container is taken to be the
    // form itself.
    const bool in_form = vb::UCase(container) == vb::UCase(ctx.a.form.G_FormName);
    Long l = 0;
    Long t = 0;
    if (in_form) {
        // Steps 375 twips in from the right edge, enough for the 255-wide bar, and rounds down to
        // the grid: a width of 9000 gives 8520. A form too narrow for this puts the bar at 0.
        l = cw > 375 ? WholeTwips(cw - 375) / 120 * 120 : 0;
        // Dividing by 240 and multiplying by 120 lands near half the height: 6000 gives 2640. The
        // extended bar stands 420 lower, which clears the 390-high VS_Scrl.
        t = ch > 720 ? WholeTwips(ch - 720) / 240 * 120 + (extended ? 420 : 0) : 0;
    } else {
        l = WholeTwips(container_width - 375) / 120 * 120;
        // The shift applies to this bar only when its items lie on a tab page that is not shown: a
        // left of 4560 becomes -70440.
        if (on_tab && !shown_page) l -= 75000;
        // The two tops differ by 420, the same step as on the form.
        t = extended ? 900 : 480;
    }
    OutputSink& out = ctx.out();
    out.print("   Begin VB.VScrollBar " + name);
    out.print("      Height          =   390  '270, 390, 510");
    out.print("      Left            =   " + num(l));
    PrintTabIndex(ctx);
    out.print("      Top             =   " + num(t));
    out.print("      Width           =   255  '135, 255, 375");
    out.print("   End");
    Register(ctx, name, "VScrollBar", 390, static_cast<vb::Single>(t), static_cast<vb::Single>(l));
}

void ShortCutMenu(GenContext& ctx) {
    struct Entry {
        const char* name;
        const char* caption;
        bool disabled;
    };
    // The separators and the select-all entry start enabled; the editing commands start disabled
    // and have to be enabled by code at run time.
    static constexpr Entry kEntries[] = {
        {"SM_Undo", "元に戻す(&U)", true},  {"SM_Bar1", "-", false},          {"SM_Cut", "切り取り(&T)", true},
        {"SM_Copy", "ｺﾋﾟｰ(&C)", true},      {"SM_Paste", "貼り付け(&P)", true}, {"SM_Delete", "削除(&D)", true},
        {"SM_Bar2", "-", false},            {"SM_SlctAll", "すべて選択(&A)", false},
    };
    OutputSink& out = ctx.out();
    out.print("   Begin VB.Menu SM_ShortCut");
    out.print("      Caption         =   \"ShortCut\"");
    // Hidden, so that the menu does not appear in the form's menu bar; it can still be popped up.
    out.print("      Visible         =   0   'False");
    ctx.g.menus_written.push_back("SM_ShortCut");
    for (const Entry& e : kEntries) {
        ctx.g.menus_written.push_back(e.name);
        out.print(std::string("      Begin VB.Menu ") + e.name);
        out.print(std::string("         Caption         =   \"") + e.caption + "\"");
        if (e.disabled) out.print("         Enabled         =   0   'False");
        out.print("      End");
    }
    out.print("   End");
}

}  // namespace

// The value is clamped before the cast, since converting a double that does not fit the integer
// type is undefined. Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and
// 3.5 gives 4.
Long WholeTwips(double x) { return static_cast<Long>(std::nearbyint(std::clamp(x, -kTwipsLimit, kTwipsLimit))); }

double DescriptionTwips(const std::string& value, bool* out_of_range) {
    double x = 0;
    try {
        x = vb::Val(value);
    } catch (const vb::VbError&) {
        const std::string t = vb::Trim(value);
        // When Val overflows, twice the limit stands in for the number, so the range test below is
        // sure to catch it. The sign comes from the first character after trimming: "-1E999" ends
        // as -1e9 with out_of_range set.
        x = !t.empty() && t[0] == '-' ? -kTwipsLimit * 2 : kTwipsLimit * 2;
    }
    // Written as a negated comparison because every comparison with a NaN is false; a NaN so
    // counts as beyond and, not being below 0, is held at the positive limit.
    const bool beyond = !(std::abs(x) <= kTwipsLimit);  // a NaN too
    if (out_of_range) *out_of_range = beyond;
    return beyond ? (x < 0 ? -kTwipsLimit : kTwipsLimit) : x;
}

std::optional<std::string> DescQuoted(GenContext& ctx, const std::string& item, const std::string& property,
                                      const std::string& value) {
    // Checked before the quotes are doubled, since doubling cannot help a value that would split
    // the line. Callers must handle the empty result, as PrintFont does with its default name.
    if (value.find_first_of("\r\n") != std::string::npos) {
        analysis::MsgBoxLog(ctx.messages,
                            "項目 " + item + " の " + property + " の値に改行が含まれているため、この値は書き込みません。",
                            48);
        return std::nullopt;
    }
    return vb::Replace(value, "\"", "\"\"");
}

void GenStdCtrls(GenContext& ctx, vb::Integer stage, const std::string& container, vb::Single container_width,
                 bool shown_page) {
    const analysis::ControlTable& table = ctx.g.controls;
    if (stage == 1) {
        // Each control is tested on its own, so a form that has some of them gets just the rest.
        // The three boxes take their tab indexes in this order.
        if (!analysis::ObjExist(table, "TM_StartUp")) StartUpTimer(ctx);
        if (!analysis::ObjExist(table, "TX_CursorRest")) CursorRest(ctx);
        if (!analysis::ObjExist(table, "TX_Message")) MessageLine(ctx);
        if (!analysis::ObjExist(table, "TX_Mode")) ModeBox(ctx);
    } else if (stage == 2) {
        const analysis::FormState& f = ctx.a.form;
        // The extended part gets its own bar only when the parts scroll separately and it has
        // controls. It is written before VS_Scrl and so takes the lower tab index when both are
        // added.
        if (ctx.a.settings.G_UniScrl == "0" && f.G_EdC > 0 && !analysis::ObjExist(table, "VS_EScrl"))
            ScrollBar(ctx, "VS_EScrl", f.G_EdOnTab, true, container, container_width, shown_page);
        if (f.G_BdC > 0 && !analysis::ObjExist(table, "VS_Scrl"))
            ScrollBar(ctx, "VS_Scrl", f.G_BdOnTab, false, container, container_width, shown_page);
    } else if (stage == 3) {
        if (ctx.a.settings.G_SpecVarnok) ShortCutMenu(ctx);
    }
}

}  // namespace korvale::generate::form
