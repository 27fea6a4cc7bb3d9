/*
 * Reads the description block of a Visual Basic form module, files its controls in a ControlTable
 * and puts names, counts and flags into FormState. FormRead runs one FormParser over the lines up
 * to the End that closes the form. A Begin makes a control pending, property lines fill it and its
 * End files it; the form, menus and containers with children are filed when the first child
 * begins, since there is room for one pending control. Refusals go to RunError and advice to the
 * message log. FormObjNameGet reads just far enough to name the form object.
 */
#include "analysis/form_reader.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cmath>
#include <limits>
#include <optional>

#include "analysis/control_filer.h"
#include "analysis/display_example.h"
#include "analysis/file_paths.h"
#include "analysis/line_reader.h"
#include "vb/case_compare.h"
#include "vb/cp932.h"
#include "vb/display_width.h"
#include "vb/errors.h"
#include "vb/strings.h"
#include "vb/text_file.h"
#include "vb/file_store.h"

namespace korvale::analysis {
namespace {

using vb::Integer;
using vb::Single;

constexpr const char* kCrLf = "\r\n";
constexpr const char* kFormModule = "ﾌｫｰﾑ系ﾓｼﾞｭｰﾙ ";

std::string upper(std::string_view s) { return vb::UCase(s); }
// substr stops at the end of s, so a text shorter than head is simply unequal.
bool starts_with(std::string_view s, std::string_view head) { return s.substr(0, head.size()) == head; }
bool one_of(const std::string& s, std::initializer_list<const char*> list) {
    return std::any_of(list.begin(), list.end(), [&](const char* p) { return s == p; });
}

// The value of a property line: the text after its first "=".
std::string value_of(std::string_view line) {
    const std::size_t eq = line.find('=');
    return eq == std::string_view::npos ? std::string() : std::string(line.substr(eq + 1));
}
// The value cut before its first "'" and trimmed.
std::string value_less_comment(std::string_view line) {
    // For "BorderStyle = 1 'Fixed Single" this leaves "1". An apostrophe inside a quoted text
    // would cut as well, which is why property_line reads Text and Caption through value_of.
    std::string v = value_of(line);
    const std::size_t q = v.find('\'');
    if (q != std::string::npos) v.erase(q);
    return vb::Trim(v);
}
// A numeric property value.  A number beyond the range of a double (1e999)
// counts as the largest one of its sign: the readers below clamp it to the
// range of their own type.
double to_number(const std::string& v) {
    try {
        return vb::Val(v);
    } catch (const vb::VbError&) {
        // Val gave no number to use, so only the sign is taken from the text.
        const std::string t = vb::Trim(v);
        return !t.empty() && t[0] == '-' ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    }
}
// A property value as VB's conversion to a 16-bit integer reads it.
Integer to_integer(const std::string& v) {
    // In the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    // Clamping comes before the cast, so 40000 becomes 32767 and does not wrap.
    const double d = std::nearbyint(to_number(v));
    return static_cast<Integer>(std::clamp(d, -32768.0, 32767.0));
}
Single to_single(const std::string& v) {
    // Converting a double outside the range of Single is undefined in C++, so the value is limited
    // first.
    const double limit = std::numeric_limits<Single>::max();
    return static_cast<Single>(std::clamp(to_number(v), -limit, limit));
}

// The VERSION line fits the Visual Basic version served: "4" or "5", or "" when not.
std::string form_version(std::string_view first_line, const std::string& vb_ver) {
    // The comparison is exact, capitals included. Served versions 5 and 6 both accept a 5.00 line,
    // and the answer is then "5".
    const std::string head = vb::Left(first_line, 12);
    if (head == "VERSION 4.00" && vb_ver == "4") return "4";
    if (head == "VERSION 5.00" && (vb_ver == "5" || vb_ver == "6")) return "5";
    return {};
}

// Class and name of a Begin line ("Begin VB.TextBox HD_Name"); false when the
// line has no library part or no name.
bool split_begin(const std::string& trimmed, std::string& cls, std::string& name) {
    // "Begin VB.TextBox HD_Name" gives "TEXTBOX" and "HD_Name": the class is put in upper case for
    // the comparisons below, while the name keeps its own spelling.
    const std::size_t dot = trimmed.find('.');
    if (dot == std::string::npos) return false;
    const std::string rest = vb::LTrim(trimmed.substr(dot + 1));
    const std::size_t blank = rest.find(' ');
    if (blank == std::string::npos || blank == 0) return false;
    cls = upper(vb::Trim(rest.substr(0, blank)));
    name = vb::LTrim(rest.substr(blank + 1));
    return !name.empty();
}

// The control whose properties are being read.
struct Pending {
    CtrlRec rec;
    std::string name;
    // The first three characters of the name in upper case. It is empty once the control is closed
    // or passed over, and that keeps end_line from filing it.
    std::string prefix;
    // In upper case. A combo box with a Style other than 0 carries that value at the end, as in
    // COMBOBOX2.
    std::string cls;
    std::string tab_stop;       // TabStop value, upper case; "" when not given
    bool explicit_attrs = false;  // AutoEnter, CharacterSet, EditPattern or InputPattern given
};

// One object serves one run(), because depth_, stopped_ and refused_ are not set back there. It
// keeps references to the form, table and messages it is given, so these must outlive it. While
// lines are read, depth_ is the number of open Begins, and stack_ and begin_lines_ hold the
// matching entries at that index.
class FormParser {
public:
    FormParser(FormState& form, ControlTable& table, const ProjectState& proj, RunError& err, MessageLog& m,
               bool& serious)
        : form_(form), table_(table), proj_(proj), err_(err), m_(m), serious_(serious),
          form_file_(PathFileName(proj.G_FormPath)), filer_(table) {}

    void run();

private:
    void info(const std::string& text) { MsgBoxLog(m_, text, 64); }
    void warn(const std::string& text) { MsgBoxLog(m_, text, 48); }
    // Records the failure but does not leave the caller, which must return at once. run() tests
    // refused_ after begin_line and end_line, so that finish() cannot fill the counts again.
    void refuse(Integer code, const std::string& text) {
        refused_ = true;
        err_.G_RunErr = code;
        err_.G_RunErrText = text;
        reset_counts();
    }
    void reset_counts();
    void finish();

    void begin_line(const std::string& trimmed, int line_no);
    void end_line();
    void property_line(const std::string& trimmed);
    void tab_line(const std::string& upper_line, const std::string& trimmed);
    void display_example(const std::string& value);
    // Files the pending control; false when it was dropped as a second
    // control of its name.
    bool file_pending();
    // Needs depth_ to be that of the pending control, at least 1. For the form itself it gives the
    // empty entry 0.
    std::string container() const { return stack_[depth_ - 1]; }

    FormState& form_;
    ControlTable& table_;
    const ProjectState& proj_;
    RunError& err_;
    MessageLog& m_;
    bool& serious_;
    std::string form_file_;
    ControlFiler filer_;  // files the controls into table_; they are sorted in when the parser ends

    Pending p_;
    int depth_ = 0;
    std::vector<std::string> stack_{""};  // container names by depth
    std::vector<int> begin_lines_{0};     // line of each open Begin, by depth
    int property_block_ = 0;              // depth inside BeginProperty blocks
    // Set when the form's own End has been read, the normal way out of the loop; refused_ marks
    // the other way, an error already stored in err_.
    bool stopped_ = false;
    bool refused_ = false;
};

void FormParser::reset_counts() {
    form_.G_HdC = form_.G_BdC = form_.G_EdC = form_.G_TlC = 0;
    form_.G_HdN = form_.G_BdN = form_.G_EdN = form_.G_TlN = 0;
    form_.G_ItemC = form_.G_ItemTotalN = 0;
}

void FormParser::finish() {
    form_.G_ItemC = form_.G_ItemTotalN =
        static_cast<Integer>(form_.G_HdC + form_.G_BdC + form_.G_EdC + form_.G_TlC);
    form_.G_HdN = form_.G_HdC;
    form_.G_BdN = form_.G_BdC;
    form_.G_EdN = form_.G_EdC;
    form_.G_TlN = form_.G_TlC;
    // A form without items is not refused here: the text is set, but G_RunErr is left as it was.
    if (form_.G_ItemC == 0) {
        const std::string& product = m_.shell.G_ProductName;
        err_.G_RunErrText = product + " " + kFormModule + proj_.G_FormPath + " には、" + product +
                            " オブジェクトが一つも含まれていません。";
    }
}

void FormParser::run() {
    form_.G_BdInFrame = form_.G_EdInFrame = form_.G_HasListBox = false;
    form_.G_DdeLabels.clear();
    form_.G_FormName.clear();
    form_.G_FormBase.clear();
    form_.G_FormObjKind.clear();
    form_.G_FormRef.clear();
    form_.G_Sfx.clear();
    form_.G_RtnSfx.clear();
    form_.G_ItemSfx.clear();
    form_.G_UserDoc = false;
    form_.G_ObjKind.clear();
    form_.G_FormVbVer.clear();
    // Means that no TabIndex has been seen, since 0 is a valid one.
    form_.G_MaxTabIndex = -1;
    reset_counts();
    table_.clear();

    std::optional<LineReader> reader;
    try {
        reader.emplace(m_.files, resolve_path(m_.files, proj_.G_FormPath));
    } catch (const vb::FileError& e) {
        refuse(kErrFormOpen, kFormModule + proj_.G_FormPath + " がオープンできません。" + kCrLf + "(" +
                                 e.reason() + ")");
        return;
    }

    const std::string& vb_ver = m_.shell.G_VbVer;
    std::string line;
    try {
        // Stores the version and tests it in one step. An empty file is refused in the same way as
        // a version that does not fit.
        if (!reader->next(line) || (form_.G_FormVbVer = form_version(line, vb_ver)).empty()) {
            refuse(kErrFormVersion, kFormModule + proj_.G_FormPath + " が Visual Basic " + vb_ver +
                                        ".0 の形式に合っていません｡ ");
            return;
        }
        bool begun = false;
        // stopped_ is tested first, so no further line is asked for once the form is complete.
        while (!stopped_ && reader->next(line)) {
            const std::string trimmed = vb::Trim(line);
            // The blank belongs to the test: BeginProperty does not match here, nor EndProperty
            // below, and both reach property_line.
            if (vb::StartsUpper(trimmed, "BEGIN ")) {
                begun = true;
                begin_line(trimmed, reader->line_number());
                if (refused_) return;
            } else if (!begun) {
                continue;  // object references before the form
            } else if (vb::StartsUpper(trimmed, "END ") || vb::SameUpper(trimmed, "END")) {
                end_line();
                if (refused_) return;
            } else {
                property_line(trimmed);
            }
        }
    } catch (const vb::FileError& e) {
        refuse(kErrFormMalformed, kFormModule + proj_.G_FormPath + " の " + std::to_string(e.line()) +
                                      " 行目を読めません。" + kCrLf + "(" + e.reason() + ")");
        return;
    }
    if (form_.G_FormName.empty()) {
        refuse(kErrFormMalformed, kFormModule + proj_.G_FormPath + " には、" + std::to_string(reader->line_number()) +
                                      " 行目までにフォームのオブジェクト (Begin VB.Form) がありません。");
        return;
    }
    // The lines ran out with blocks still open. The message names the innermost of them, the last
    // Begin that found no End.
    if (depth_ > 0) {
        refuse(kErrFormMalformed, kFormModule + proj_.G_FormPath + " は、" + std::to_string(begin_lines_[depth_]) +
                                      " 行目の Begin に対応する End がないまま終わっています。");
        return;
    }
    finish();
}

// Answers true also when there is nothing to file. Only the counting branch of end_line uses the
// answer, and the names that get there start with HD_, BD_, ED_ or TL_, which pass NamePrefixChk.
bool FormParser::file_pending() {
    if (p_.prefix.empty() || !NamePrefixChk(p_.name)) return true;
    CtrlRec r = p_.rec;
    r.ObjName = p_.name;
    r.ObjFile = form_file_;
    r.ObjClass = p_.cls;
    r.ObjFrame = container();
    const bool is_form = p_.cls == "FORM" || p_.cls == "USERDOCUMENT";
    const bool is_menu = p_.cls == "MENU";
    if (is_form || is_menu || p_.prefix == "FM_" || p_.prefix == "SS_") {
        // The form, menus and containers carry no item attributes.
        const CtrlRec defaults;
        // The property reader fills these fields for whatever control is pending. A frame's
        // BorderStyle, for one, sits in ObjMultiSel and would otherwise pass for a selection mode.
        r.ObjMultiSel = defaults.ObjMultiSel;
        r.ObjAlignR = defaults.ObjAlignR;
        r.ObjAutoEnt = defaults.ObjAutoEnt;
        r.ObjExClass = defaults.ObjExClass;
        r.ObjExFormat = defaults.ObjExFormat;
        r.ObjKind = defaults.ObjKind;
    }
    if (is_form) {
        r.ObjLength = 0;
        // property_line stores the form's height in form_ and not in the pending record, so it is
        // fetched from there.
        r.ObjHeight = form_.G_FormHeight;
        r.ObjTop = r.ObjLeft = 0;
    } else if (is_menu) {
        r.ObjLength = 0;
        r.ObjHeight = r.ObjTop = r.ObjLeft = 0;
    }
    // The pending control's Begin is the innermost open block.
    return filer_.add(std::move(r), begin_lines_[depth_], m_, form_.G_FormName, serious_);
}

void FormParser::begin_line(const std::string& trimmed, int line_no) {
    // A new block ends the count of BeginProperty blocks, so one left open cannot hide the
    // properties of the controls after it.
    property_block_ = 0;
    // The pending control holds children: the form, a menu and the containers
    // FM_ and SS_ are filed now, while their properties are at hand.
    if (p_.cls == "FORM" || p_.cls == "USERDOCUMENT") {
        form_.G_UserDoc = p_.cls == "USERDOCUMENT";
        form_.G_ObjKind = form_.G_UserDoc ? "UserDocument" : "Screen";
        if (!p_.name.empty() && depth_ == 1) {
            file_pending();
            p_.name.clear();
        }
    } else if (p_.cls == "MENU" && !p_.name.empty()) {
        // A menu that is already closed stays in p_ with its class, but end_line has emptied its
        // name, so the next Begin does not file it a second time.
        file_pending();
        p_.name.clear();
    } else if (p_.prefix == "FM_" || p_.prefix == "SS_") {
        if (p_.prefix == "FM_" && (p_.tab_stop == "TRUE" || p_.tab_stop.empty()) &&
            !one_of(p_.cls, {"SSPANEL", "SSPANEL5", "SSFRAME", "FRAME"}))
            info("コントロール " + p_.name + " のプロパティ TabStop を False にすることをお勧めいたします。");
        if (!p_.name.empty()) {
            file_pending();
            p_.name.clear();
        }
    }

    // Raised after the filing above, which needs depth_ to be that of the pending control. For a
    // frame at depth 2 container() must give the form at depth 1; raised earlier, it would give
    // the frame itself.
    ++depth_;
    std::string cls;
    std::string name;
    if (!split_begin(trimmed, cls, name)) {
        p_.name.clear();
        refuse(kErrFormMalformed, kFormModule + proj_.G_FormPath + " の " + std::to_string(line_no) +
                                      " 行目の Begin 行が正しくありません。" + kCrLf + "(" + trimmed + ")");
        return;
    }
    // A fresh record, so that no property of the control before carries over to this one.
    p_ = Pending{};
    p_.name = name;
    p_.prefix = upper(vb::Left(name, 3));
    p_.cls = cls;
    // Also cuts away entries of deeper blocks that are closed: after a control at depth 3, a Begin
    // at depth 2 leaves the entries 0 to 2.
    stack_.resize(depth_ + 1);
    stack_[depth_] = name;
    begin_lines_.resize(depth_ + 1);
    begin_lines_[depth_] = line_no;

    const std::string& vb_ver = m_.shell.G_VbVer;
    // MDIFORM is not among the form objects, so an MDI form is refused by the next test as a
    // module without one.
    const bool form_object = cls == "FORM" || cls == "USERDOCUMENT";
    if (form_object != (depth_ == 1)) {
        // The form object is the outermost block, and there is only one.
        refuse(kErrFormMalformed, kFormModule + proj_.G_FormPath + " の " + std::to_string(line_no) + " 行目: " +
                                      (form_object ? "フォームの中に二つ目のフォームがあります。"
                                                   : "フォームのオブジェクト (Begin VB.Form) がありません。") +
                                      kCrLf + "(" + trimmed + ")");
        return;
    }
    if (form_object) {
        if (p_.prefix != "FR_") {
            const std::string& product = m_.shell.G_ProductName;
            refuse(kErrFormPrefix, product + " " + kFormModule + proj_.G_FormPath + " のオブジェクト名 " + name +
                                       " のプレフィックスが誤っています (正しいプレフィックスは FR_ です)。" +
                                       kCrLf + "あるいは、プロジェクトの指定が誤っているかもりません。");
            return;
        }
        form_.G_UserDoc = cls == "USERDOCUMENT";
        form_.G_ObjKind = form_.G_UserDoc ? "UserDocument" : "Screen";
        form_.G_FormName = name;
        // The other names follow from this one. FR_Order gives the base "Order", the suffix
        // "_Order" and the item suffix "_Order_". The reference is "FR_Order" for a form and
        // "RF_Order" for a user document.
        form_.G_FormBase = vb::Mid(name, 4);
        form_.G_FormObjKind = form_.G_UserDoc ? "UserDocument" : name;
        form_.G_FormRef = form_.G_UserDoc ? "RF_" + form_.G_FormBase : name;
        form_.G_Sfx = form_.G_RtnSfx = "_" + form_.G_FormBase;
        form_.G_ItemSfx = form_.G_Sfx + "_";
    } else if (cls == "LABEL") {
        if (upper(name) == "TX_MESSAGE") table_.G_StatusBarKind = "LABEL";
        // Each name goes in behind a comma, so two labels give ",DDE_A,DDE_B".
        if (starts_with(upper(name), "DDE_")) form_.G_DdeLabels += "," + name;
    } else if (one_of(cls, {"SSPANEL5", "PICTUREBOX", "SSPANEL", "SSFRAME"}) && p_.prefix != "FM_" &&
               p_.prefix != "TX_") {
        info("コントロール " + cls + " の名前 " + name + " には、FM_ というプレフィックスをつけることをお勧めいたします。");
    }
    if ((vb_ver == "5" || vb_ver == "6") && one_of(cls, {"SSPANEL", "SSFRAME", "SSCOMMAND", "SSOPTION", "SSRIBBON"})) {
        info("納得できないことですが、マイクロソフト社は OCX " + cls + " (" + name + ") を Visual Basic " + vb_ver +
             ".0 では使うなと言っています。なお、テシヴァル社は、" + cls +
             " とほぼ互換性のある OCX Vemtra5 を提供しています。");
    }
    if (one_of(p_.prefix, {"HD_", "BD_", "ED_", "TL_"})) {
        if (ShortNameTooShort(name)) {
            warn("データ項目 " + vb::Mid(name, 4) + " のコントロール略称の長さを３文字以上にしてください。" + kCrLf +
                 "このデータ項目は存在しないものとして以下の処理を続けます。");
            // Without name and prefix the control meets no branch of end_line and is neither filed
            // nor counted. Its Begin stays in depth_, so its End still balances.
            p_.name.clear();
            p_.prefix.clear();
            return;
        }
        if (cls == "LISTBOX") form_.G_HasListBox = true;
        if (cls == "SSOPTION") info("コントロール " + name + " を OptionButton に変更することをお勧めいたします。");
        // Depth 1 is the form and depth 2 a control placed directly on it; from depth 3 on the
        // control lies inside another one.
        if (depth_ > 2 && p_.prefix == "BD_") form_.G_BdInFrame = true;
        if (depth_ > 2 && p_.prefix == "ED_") form_.G_EdInFrame = true;
    }
}

void FormParser::end_line() {
    property_block_ = 0;
    const std::string& prefix = p_.prefix;
    const bool form_object = p_.cls == "FORM" || p_.cls == "USERDOCUMENT";
    if (form_object && depth_ == 1) {
        // A form without controls ends with its own End: it is filed as the
        // form (a form with controls was filed at its first child's Begin).
        file_pending();
    } else if (one_of(prefix, {"HD_", "BD_", "ED_", "TL_"})) {
        Integer& count = prefix == "HD_" ? form_.G_HdC : prefix == "BD_" ? form_.G_BdC : prefix == "ED_" ? form_.G_EdC
                                                                                                         : form_.G_TlC;
        // A second control of one name is dropped (a serious error keeps
        // the form): the counts are those of the controls the table holds.
        if (file_pending()) ++count;
    } else if (prefix == "LB_") {
        if (p_.cls == "LABEL")
            file_pending();
        else
            warn("コントロール " + p_.name + " は、ラベルでないので LB_ というプレフィックスをつけることができません。");
    } else if (prefix == "SM_") {
        if (p_.cls == "MENU")
            file_pending();
        else
            warn("コントロール " + p_.name + " は、メニューでないので SM_ というプレフィックスをつけることができません。");
    } else if (one_of(prefix, {"RV_", "CM_", "CS_", "FM_", "IM_", "MN_", "ZB_", "SS_", "TM_", "TX_", "VS_"})) {
        // FM_ and SS_ get here when they had no children; with children they were filed at the
        // first child's Begin.
        file_pending();
    } else if (NamePrefixChk(p_.name)) {
        // The name has the pattern of a prefixed name, but the prefix is none of those above. The
        // control is mentioned and left out of the table.
        info("コントロール " + p_.name + " には、" + prefix + " という " + m_.shell.G_ProductName +
             " のプレフィックスをつけることができません。");
    }
    if (upper(p_.name) == "RV_INCHCD" && p_.tab_stop.empty() && m_.shell.G_Spec != "pqm")
        info("コントロール " + p_.name + " のプロパティ TabStop を False にすることをお勧めいたします。");
    // The End of the enclosing block will find this same p_. With name and prefix emptied it files
    // nothing and only lowers depth_.
    p_.name.clear();
    p_.prefix.clear();
    p_.explicit_attrs = false;
    --depth_;
    // depth_ cannot fall below 0: run() passes over End lines before the first Begin and asks for
    // no more lines once this is set.
    if (depth_ == 0) stopped_ = true;  // the form is complete; its code follows
}

// Reads the lines by which a tab control says which control lies on which page. Tab(1).Control(0)=
// "ED_Qty(0)" gives page 1 and the control ED_Qty: G_EdOnTab is set, G_EdTabNo becomes 1 and
// "01ED_Qty" is added to G_TabItems. Lines that set Enabled have the same beginning but hold no
// name, so they are passed over.
void FormParser::tab_line(const std::string& u, const std::string& trimmed) {
    if (!starts_with(u, "TAB(") || u.find(".CONTROL(") == std::string::npos ||
        u.find(").ENABLED") != std::string::npos)
        return;
    const std::size_t close = u.find(')');
    const Integer page = to_integer(u.substr(4, close - 4));
    const std::string value = value_of(trimmed);
    const std::size_t q1 = value.find('"');
    if (q1 == std::string::npos) return;
    const std::size_t q2 = value.find('"', q1 + 1);
    // A text without its closing quote is taken to the end of the line.
    std::string control = value.substr(q1 + 1, q2 == std::string::npos ? std::string::npos : q2 - q1 - 1);
    const std::string prefix = upper(vb::Left(control, 3));
    if (prefix == "BD_") {
        form_.G_BdOnTab = true;
        form_.G_BdTabNo = page;
    } else if (prefix == "ED_") {
        form_.G_EdOnTab = true;
        form_.G_EdTabNo = page;
    }
    if (one_of(prefix, {"HD_", "BD_", "ED_", "TL_"})) {
        const std::size_t paren = control.find('(');
        if (paren != std::string::npos) control.erase(paren);
        char digits[16];
        std::snprintf(digits, sizeof digits, "%02d", static_cast<int>(page));
        form_.G_TabItems.push_back(digits + control);
    }
}

void FormParser::property_line(const std::string& trimmed) {
    const std::string u = upper(trimmed);
    const std::string key = upper(KeyPartGet(trimmed));
    // Properties inside BeginProperty blocks belong to parts of the control
    // (its font, the panels or columns of a third-party control), not to it.
    const std::string word = u.substr(0, u.find(' '));
    if (word == "BEGINPROPERTY") {
        // Counted and not just flagged, because these blocks can be nested: after an inner
        // EndProperty the outer block still has to be skipped.
        ++property_block_;
        return;
    }
    if (word == "ENDPROPERTY") {
        // An EndProperty without its beginning must not take the count below 0, or the next real
        // block would not be skipped.
        if (property_block_ > 0) --property_block_;
        return;
    }
    if (property_block_ > 0) return;

    if (p_.cls == "FORM" || p_.cls == "USERDOCUMENT") {
        const bool vb4 = m_.shell.G_VbVer == "4";
        // The size is looked for under Height and Width when version 4 is served, and under
        // ClientHeight and ClientWidth otherwise. The form's other properties are passed over.
        if (key == (vb4 ? "HEIGHT" : "CLIENTHEIGHT")) form_.G_FormHeight = to_single(value_less_comment(trimmed));
        if (key == (vb4 ? "WIDTH" : "CLIENTWIDTH")) form_.G_FormWidth = to_single(value_less_comment(trimmed));
        return;
    }
    if (upper(p_.name) == "SS_TAB" && p_.cls == "SSTAB") {
        // For this control the lines serve the page assignment alone; none of its own properties
        // reach the pending record.
        tab_line(u, trimmed);
        return;
    }

    CtrlRec& r = p_.rec;
    // The value without its trailing comment. quoted_attr below keeps its length from going under
    // 0, which a value shorter than two characters would otherwise cause.
    const std::string v = value_less_comment(trimmed);
    // A quoted attribute value: without its first and last character, upper case.
    auto quoted_attr = [&] { return upper(vb::Mid(v, 2, std::max<vb::Long>(vb::Len(v) - 2, 0))); };
    if (key == "ALIGNMENT") {
        r.ObjAlignR = to_integer(v);
    } else if (key == "AUTOENTER") {
        r.ObjAutoEnt = v != "0";
        p_.explicit_attrs = true;
    } else if (key == "BORDERSTYLE") {
        // Shares its field with MultiSelect below; when a control gives both, the later line
        // stands.
        r.ObjMultiSel = to_integer(v);
    } else if (key == "CHARACTERSET") {
        r.ObjExClass = quoted_attr();
        p_.explicit_attrs = true;
    } else if (key == "EDITPATTERN") {
        r.ObjExFormat = quoted_attr();
        p_.explicit_attrs = true;
    } else if (key == "INPUTPATTERN") {
        r.ObjKind = to_integer(v);
        p_.explicit_attrs = true;
    } else if (key == "HEIGHT") {
        r.ObjHeight = to_single(v);
    } else if (key == "TOP") {
        r.ObjTop = to_single(v);
    } else if (key == "LEFT") {
        r.ObjLeft = to_single(v);
    } else if (key == "INDEX") {
        r.ObjIndex = to_integer(v);
    } else if (key == "MULTISELECT") {
        // Stored one higher than written: 0, 1 and 2 become 1, 2 and 3. The value 3, extended
        // selection, brings the warning.
        r.ObjMultiSel = static_cast<Integer>(to_integer(v) + 1);
        if (r.ObjMultiSel == 3)
            warn("コントロール " + p_.name + " に関する CP.LineCount の拡張複数選択サポートはありません。");
    } else if (key == "STYLE") {
        // Style 2 turns COMBOBOX into COMBOBOX2, and the table then receives that as the class;
        // Style 0 leaves it plain.
        if (p_.cls == "COMBOBOX" && v != "0") p_.cls += v;
    } else if (key == "TABINDEX") {
        // Covers each control whose TabIndex is read here, including those that are not filed
        // afterwards.
        form_.G_MaxTabIndex = std::max(form_.G_MaxTabIndex, to_integer(v));
    } else if (key == "TABSTOP") {
        p_.tab_stop = upper(v);
    } else if (key == "WIDTH") {
        if (p_.cls == "LISTBOX") {
            // Clamped as a double first: a width beyond the range of a long has no integer form.
            const double width = std::clamp(std::nearbyint(to_number(v)), -3276900.0, 999800.0);
            // A width of 1935 gives (1935 + 100) / 100 = 20. The limits above become 9999 and
            // -32768, which both fit the 16-bit field.
            r.ObjLength = static_cast<Integer>((static_cast<long>(width) + 100) / 100);
        }
    } else if (key == "TEXT" || (key == "CAPTION" && p_.cls == "LABEL")) {
        // Takes the value with any apostrophe in it, since a text such as "Don't" may hold one;
        // display_example finds the closing quote by itself.
        display_example(vb::Trim(value_of(trimmed)));
    }
}

// A display example: a quoted text, or a reference into the binary property
// file, "$" marking the form with a 32-bit length.  Long captions are stored
// there as well as texts.
void FormParser::display_example(const std::string& value_in) {
    std::string value = value_in;
    bool dollar = false;
    if (!value.empty() && value[0] == '$') {
        dollar = true;
        value.erase(0, 1);
    }
    std::string example;
    long length = 0;
    // A colon right after the closing quote is what tells a file reference from a plain quoted
    // text.
    const std::size_t close = value.size() > 1 && value[0] == '"' ? value.find('"', 1) : std::string::npos;
    if (close != std::string::npos && close + 1 < value.size() && value[close + 1] == ':') {
        // A reference into the binary property file: "FR_A.frx":0000.
        const std::string file = value.substr(1, close - 1);
        std::size_t end = close + 2;
        while (end < value.size() && std::isxdigit(static_cast<unsigned char>(value[end]))) ++end;
        const std::string hex = value.substr(close + 2, end - close - 2);
        // Fifteen hexadecimal digits are 60 bits, so stoll cannot overflow however long the number
        // is. A reference without digits reads from offset 0.
        const std::int64_t offset = hex.empty() ? 0 : std::stoll(hex.substr(0, 15), nullptr, 16);
        example = FrxStringGet(m_.files, proj_.G_FormDir + file, offset, dollar);
        length = vb::Len(example);
        if (length >= 3 && !dollar) {
            // Four characters ending in CR LF become two. The "$" form has no such ending and
            // keeps its full length.
            example = vb::Left(example, length - 2);  // the line end that closes the text
            length -= 2;
        }
    } else {
        if (!value.empty() && value[0] == '"') {
            // A doubled quote stands for one quote.
            for (std::size_t i = 1; i < value.size(); ++i) {
                // A text written as "say ""hi""" yields say "hi". The first quote that is not
                // doubled ends the text, and whatever follows it on the line is ignored.
                if (value[i] == '"') {
                    if (i + 1 < value.size() && value[i + 1] == '"') {
                        example += '"';
                        ++i;
                        continue;
                    }
                    break;
                }
                example += value[i];
            }
        } else {
            // A value without an opening quote is taken as it stands.
            example = value;
        }
        length = vb::LenWid(example);
    }
    // The field is a 16-bit integer, so a longer text counts as 32767.
    p_.rec.ObjLength = static_cast<Integer>(std::min<long>(length, 32767));
    // The length is set in either case, but attributes written out in the form win over those
    // inferred from the example. The flag covers the lines read so far; an attribute line that
    // comes later simply overwrites its field.
    if (p_.explicit_attrs) return;
    DisplayExampleInfer(example, p_.rec.ObjLength, p_.rec);
}

}  // namespace

std::string KeyPartGet(std::string_view line) {
    // The key ends at the first blank or "=", whichever comes first. "Tab(0).Control(1)= ..." is
    // cut at the "=", "Caption   = ..." at the blank, and a line with neither gives an empty key.
    // A leading blank would give an empty key too, so callers pass the line trimmed.
    const std::size_t eq = line.find('=');
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos)
        return eq == std::string_view::npos ? std::string() : std::string(line.substr(0, eq));
    if (eq != std::string_view::npos && eq < blank) return std::string(line.substr(0, eq));
    return std::string(line.substr(0, blank));
}

// The limit of 6 is the three characters of the prefix and three more: HD_AB measures 5 and is too
// short, HD_ABC is just long enough.
bool ShortNameTooShort(std::string_view control_name) { return vb::LenWid(control_name) < 6; }

bool NamePrefixChk(std::string_view name) {
    // Wants two characters that are not "_" and then a "_", as in "HD_"; nothing needs to follow.
    // Only the first character has to be a Latin letter.
    if (name.size() < 3 || name[2] != '_' || name[0] == '_' || name[1] == '_') return false;
    // toupper is undefined for negative values, and a byte of a Japanese character may be one as a
    // plain char, hence the cast.
    const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return first >= 'A' && first <= 'Z';
}

// Returns the text stored at offset, or an empty one when the file cannot be read, the offset or
// length does not fit the file, or the bytes are not valid code page 932. The caller cannot tell
// these cases from a text that is really empty. Each size test comes before the bytes it guards
// are read, because byte_at checks nothing.
std::string FrxStringGet(vb::FileStore& files, const std::string& path, std::int64_t offset, bool dollar_form) {
    std::string bytes;
    try {
        bytes = files.read(resolve_path(files, path));
    } catch (const vb::FileError&) {
        return {};
    }
    auto byte_at = [&](std::int64_t i) { return static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]); };
    const auto size = static_cast<std::int64_t>(bytes.size());
    std::int64_t pos = offset;
    std::int64_t length = 0;
    if (pos < 0) return {};
    if (dollar_form) {
        if (pos + 4 > size) return {};
        // Four bytes, lowest first: 2C 01 00 00 is 300. The last byte is widened before the shift,
        // as a value of 128 or more moved up by 24 bits would not fit an int.
        length = byte_at(pos) | (byte_at(pos + 1) << 8) | (byte_at(pos + 2) << 16) |
                 (static_cast<std::int64_t>(byte_at(pos + 3)) << 24);
        pos += 4;
    } else {
        if (pos + 1 > size) return {};
        length = byte_at(pos);
        pos += 1;
        // A first byte below 255 is the length itself; 255 announces a 16-bit length in the next
        // two bytes, so FF 2C 01 is 300. With the top bit set that length comes out negative and
        // is refused below.
        if (length == 255) {
            if (pos + 2 > size) return {};
            length = static_cast<std::int16_t>(byte_at(pos) | (byte_at(pos + 1) << 8));
            pos += 2;
        }
    }
    if (length < 0 || length > 32767 || pos + length > size) return {};
    try {
        // The length counts bytes in the file, so the piece is cut out first and converted
        // afterwards.
        return vb::cp932_to_utf8(std::string_view(bytes).substr(static_cast<std::size_t>(pos),
                                                               static_cast<std::size_t>(length)));
    } catch (const vb::Cp932Error&) {
        return {};
    }
}

void FormRead(FormState& form, ControlTable& table, const ProjectState& proj, RunError& err, MessageLog& m,
              bool& G_SeriousErr) {
    // The parser is a temporary, so it and its filer_ are destroyed before FormRead returns and
    // the caller gets the finished table.
    FormParser(form, table, proj, err, m, G_SeriousErr).run();
}

// Returns the name of the form object at path, or an empty text with the reason in why when that
// is given. It stops at the first Begin line that split_begin can read, so nothing is filed and
// the rest of the form is not checked. G_FormVbVer of form is overwritten on the way.
std::string FormObjNameGet(const std::string& path, FormState& form, const ProjectState& proj, MessageLog& m,
                           runtime::ShellHooks& hooks, const std::function<void(const std::string&)>& status_out,
                           std::string* why, bool refuse_mdi) {
    // For a module that can be read but is not a form to work on: the reason is handed back, and
    // no message or flag is set.
    auto none = [&](const std::string& reason) {
        if (why) *why = reason;
        return std::string();
    };
    // A member of the project passed over with a message: every form's
    // processing that reads the member meets it again, and the run cannot be
    // told a success.
    auto report = [&](const std::string& text, const std::string& reason) {
        if (why) *why = reason;
        m.state.member_skipped = true;
        hooks.HelpMsgShow("", "");
        // The help text is cleared before the message and put back after it, together with the
        // status line when the caller gave a function for it.
        MsgOncePerRun(m, text, 48);
        if (status_out) status_out(proj.G_ProjPath + " の解析中です(10)。");
        hooks.HelpMsgShow(proj.G_ProjPath + "(" + proj.G_FormFile + ") の構成要素を解析しています。", m.shell.QN_Title);
        return std::string();
    };
    const std::string unread = "読めません (前のメッセージを参照)";

    std::optional<LineReader> reader;
    try {
        reader.emplace(m.files, resolve_path(m.files, path));
    } catch (const vb::FileError& e) {
        return report(kFormModule + path + " がオープンできません。" + kCrLf + "(" + e.reason() + ")", unread);
    }
    const std::string& vb_ver = m.shell.G_VbVer;
    std::string line;
    try {
        // form_version gives an empty text for a version that is not served, and that also ends up
        // in form.G_FormVbVer.
        if (!reader->next(line) || (form.G_FormVbVer = form_version(line, vb_ver)).empty())
            return report(kFormModule + path + " が Visual Basic " + vb_ver + ".0 の形式に合っていません｡ ", unread);
        while (reader->next(line)) {
            const std::string trimmed = vb::Trim(line);
            if (!starts_with(upper(trimmed), "BEGIN ")) continue;
            std::string cls;
            std::string name;
            // A Begin line that cannot be split is passed over here, while begin_line refuses the
            // whole form for it.
            if (!split_begin(trimmed, cls, name)) continue;
            if (cls != "FORM" && cls != "USERDOCUMENT" && cls != "MDIFORM")
                return none("フォームでもユーザドキュメントでもありません (" + cls + ")");
            // Tested before the MDI case, so an MDI form without the prefix is turned down
            // quietly.
            if (upper(vb::Left(name, 3)) != "FR_") return none("オブジェクト名 " + name + " が FR_ で始まっていません");
            // The form reader knows no MDI form: one offered for generation
            // would end the run at its analysis, before the forms after it.
            if (cls == "MDIFORM" && refuse_mdi)
                return report(kFormModule + path + " のオブジェクト " + name +
                                  " は MDI フォーム (Begin VB.MDIForm) です。" + kCrLf +
                                  "MDI フォームは生成の対象にならないため、このﾌｫｰﾑ系ﾓｼﾞｭｰﾙは生成しません。",
                              "MDI フォームです (前のメッセージを参照)");
            // With refuse_mdi false the name of an MDI form is returned here as well.
            return name;
        }
    } catch (const vb::FileError& e) {
        return report(kFormModule + path + " の " + std::to_string(e.line()) + " 行目を読めません。" + kCrLf + "(" +
                          e.reason() + ")",
                      unread);
    }
    // The lines ran out without a Begin line that could be split.
    return report(kFormModule + path + " の内容が異常です。(ﾌｫｰﾑ系のオブジェクトが含まれていません)", unread);
}

}  // namespace korvale::analysis
