#include "generate/form/description_rewrite.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "analysis/control_table.h"
#include "analysis/form_reader.h"
#include "analysis/message_log.h"
#include "generate/form/standard_controls.h"
#include "generate/library/emit_helpers.h"
#include "generate/library/item_properties.h"
#include "generate/routines/call_builder.h"
#include "runtime/item_accessors.h"
#include "runtime/system_error.h"
#include "vb/strings.h"

namespace korvale::generate::form {

namespace {

using vb::Integer;

constexpr const char* kKeepFontName = "(現状のまま)";
constexpr const char* kKeepValue = "現状";

std::string ascii_upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The value of a property line: the text after "=", cut at a comment.
std::string value_of(const std::string& line) {
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) return "";
    std::string v = line.substr(eq + 1);
    const std::size_t quote = v.find('\'');
    if (quote != std::string::npos) v.resize(quote);
    return vb::Trim(v);
}

// The name of a Begin line ("Begin VB.TextBox HD_Code"), and its class (the
// word after the library's ".") when cls is given.
std::string block_name(const std::string& trimmed, std::string* cls = nullptr) {
    const std::string rest = vb::Trim(trimmed.substr(6));
    const std::size_t dot = rest.find('.');
    const std::size_t cls_from = dot == std::string::npos ? 0 : dot + 1;
    const std::size_t blank = rest.find(' ', cls_from);
    if (cls) *cls = rest.substr(cls_from, blank == std::string::npos ? std::string::npos : blank - cls_from);
    return blank == std::string::npos ? std::string() : vb::Trim(rest.substr(blank));
}

bool is_number(const std::string& text) { return !text.empty() && vb::IsNumeric(vb::Variant(text)); }

bool one_of(const std::string& s, std::initializer_list<const char*> list) {
    return std::any_of(list.begin(), list.end(), [&](const char* p) { return s == p; });
}

class Rewrite {
public:
    Rewrite(GenContext& ctx, DescState& st) : ctx_(ctx), st_(st), s_(ctx.a.settings) {}

    // One line; an exit when the description cannot be generated, and done_
    // when the form block has closed.
    std::optional<DescResult> line(const std::string& text, const std::string& raw);
    bool done() const { return done_; }

private:
    GenContext& ctx_;
    DescState& st_;
    const analysis::FormSettings& s_;
    bool done_ = false;

    // The line as read, left-trimmed, and that in upper case.
    std::string text_, trimmed_, upper_;

    OutputSink& out() { return ctx_.out(); }
    std::string indent() const { return std::string(static_cast<std::size_t>(3 * std::max<Integer>(st_.Depth, 0)), ' '); }
    bool is(const char* key) const { return upper_.compare(0, std::char_traits<char>::length(key), key) == 0; }
    bool after(const char* key) const {
        const std::size_t n = std::char_traits<char>::length(key);
        return upper_.substr(0, n) > key;
    }

    // What becomes of the line being read.
    struct Written {
        bool dropped = false;
        std::optional<std::string> replaced;
    };
    void print(const std::string& raw, const Written& w);
    void managed(const char* key, const PropFlag& flag, void (Rewrite::*print_line)(), Written& w);
    void font_rule(bool own_line, bool following_line, PropFlag& flag, bool& done, const std::string& text,
                   Written& w);

    void begin_line(const std::string& raw);
    std::optional<DescResult> end_line(const std::string& raw);
    void skipped_line();
    void font_line(const std::string& raw);
    std::optional<DescResult> property_line(const std::string& raw);
    void set_flags();
    void clear_flags();

    // The property lines.
    void print_alignment();
    void print_edit_pattern();
    // Each writes its line and clears the property's insert flag: a
    // property is inserted once.
    void print_font_name() {
        st_.FontName.insert = false;
        out().print(indent() + "FontName        =   \"" + quoted_font_name() + "\"");
    }
    void print_font_size() {
        st_.FontSize.insert = false;
        out().print(indent() + "FontSize        =   " + s_.G_FontSize);
    }
    void print_height() {
        st_.Height.insert = false;
        out().print(indent() + "Height          =   " + s_.G_Height);
    }
    void print_ime_mode();
    void print_body_index(const char* value) {
        st_.BodyIndex.insert = false;
        out().print(indent() + "Index           =" + value);
    }
    void print_max_length() {
        st_.MaxLength.insert = false;
        out().print(indent() + "MaxLength       =   " + MaxLengthValue(ctx_, st_.name));
    }
    void print_tab_stop() {
        st_.TabStop.insert = false;
        out().print(indent() + "TabStop         =   0   'False");
    }
    void print_key_preview() {
        st_.KeyPreview.insert = false;
        out().print("   KeyPreview      =   -1  'True");
    }
    std::string font_block_name() const {
        return indent() + (ctx_.shell.G_VbVer == "4" ? "   name            =   \"" : "   Name            =   \"") +
               quoted_font_name() + "\"";
    }
    std::string font_block_size() const {
        return indent() + (ctx_.shell.G_VbVer == "4" ? "   size            =   " : "   Size            =   ") +
               s_.G_FontSize;
    }
    std::string quoted_font_name() const { return vb::Replace(s_.G_FontName, "\"", "\"\""); }

    std::optional<std::string> scaled_height() const;
    void index_line(bool& dropped);
    void sstab_line(std::optional<std::string>& replaced);
    void refuse_body_array();
    void size_check();

    // The controls refused for a position or size beyond any screen.
    std::vector<std::string> refused_sizes_;
};

void Rewrite::clear_flags() {
    for (PropFlag* f : {&st_.Alignment, &st_.EditPattern, &st_.FontName, &st_.FontSize, &st_.Height, &st_.ImeMode,
                        &st_.BodyIndex, &st_.KeyPreview, &st_.MaxLength, &st_.TabStop})
        *f = PropFlag{};
    st_.IndexCheck = false;
    st_.FontNameDone = st_.FontSizeDone = false;
}

std::optional<DescResult> Rewrite::line(const std::string& text, const std::string& raw) {
    text_ = text;
    trimmed_ = vb::LTrim(text);
    upper_ = ascii_upper(trimmed_);
    if (st_.SkipFrom > 0) {
        skipped_line();
        return std::nullopt;
    }
    if (is("BEGIN ")) {
        begin_line(raw);
        return std::nullopt;
    }
    if (vb::RTrim(upper_) == "END") return end_line(raw);
    if (st_.InFont) {
        font_line(raw);
        return std::nullopt;
    }
    if (st_.InOtherProperty > 0) {
        // The lines of a property object other than the font (a data format,
        // images, panels) are not the control's own properties.
        if (is("BEGINPROPERTY")) ++st_.InOtherProperty;
        if (is("ENDPROPERTY")) --st_.InOtherProperty;
        out().print_raw(raw);
        return std::nullopt;
    }
    return property_line(raw);
}

// The lines of a block left out whole: only the depth is followed.
void Rewrite::skipped_line() {
    if (is("BEGIN ")) {
        ++st_.Depth;
        ctx_.g.controls_left_out.push_back(block_name(trimmed_));
    } else if (vb::RTrim(upper_) == "END") {
        --st_.Depth;
        if (st_.Depth < st_.SkipFrom) st_.SkipFrom = 0;
    }
}

void Rewrite::begin_line(const std::string& raw) {
    clear_flags();
    ++st_.Depth;
    if (st_.Depth == 2 && st_.StdCtrlState == 0) {
        st_.StdCtrlState = 1;
        GenStdCtrls(ctx_, 1, "", 0, false);
    }

    std::string cls;
    st_.name = block_name(trimmed_, &cls);
    st_.cls = vb::UCase(cls);
    st_.prefix = vb::UCase(vb::Left(st_.name, 3));
    const auto depth = static_cast<std::size_t>(st_.Depth);
    if (st_.NameStack.size() <= depth) st_.NameStack.resize(depth + 1);
    if (st_.WidthStack.size() <= depth) st_.WidthStack.resize(depth + 1, 0);
    st_.NameStack[depth] = st_.name;
    st_.WidthStack[depth] = 0;
    st_.WidthPending = true;

    // The VARNOK variant brings its own pop-up menu (stage 3).
    if (s_.G_SpecVarnok && st_.cls == "MENU" && st_.prefix == "SM_" && st_.Depth == 2) {
        st_.SkipFrom = st_.Depth;
        ctx_.g.controls_left_out.push_back(st_.name);
        return;
    }
    out().print_raw(raw);
    set_flags();
}

void Rewrite::set_flags() {
    const std::string& p = st_.prefix;
    const std::string& c = st_.cls;
    auto replace = [](PropFlag& f) { f.insert = f.drop = true; };
    auto insert = [](PropFlag& f) { f.insert = true; };
    // Font and height follow the form's settings unless these keep what is there.
    const bool height = s_.G_Height != kKeepValue;
    auto fonts = [&] {
        if (s_.G_FontName != kKeepFontName && DescQuoted(ctx_, st_.name, "FontName", s_.G_FontName))
            insert(st_.FontName);
        if (s_.G_FontSize != kKeepValue) insert(st_.FontSize);
    };

    // A control whose short name is too short is no item: its properties stay.
    const bool item = !analysis::ShortNameTooShort(st_.name);
    const bool head_tail = item && (p == "HD_" || p == "TL_");
    const bool body = item && (p == "BD_" || p == "ED_");
    if (head_tail || body) {
        if (c == "TEXTBOX" || c == "TEXTBOXX" || c == "PQMTEXT") {
            replace(st_.Alignment);
            replace(st_.MaxLength);
            if (height) insert(st_.Height);
            insert(st_.ImeMode);
            fonts();
            if (c == "PQMTEXT" && DescQuoted(ctx_, st_.name, "EditPattern", EditPatternValue(ctx_, st_.name)))
                replace(st_.EditPattern);
        } else if (c == "LABEL") {
            replace(st_.Alignment);
            if (height) insert(st_.Height);
            fonts();
        } else if (head_tail && c == "COMBOBOX") {
            insert(st_.ImeMode);
            fonts();
        } else if (head_tail && analysis::IsOptionCtrl(c)) {
            fonts();
            replace(st_.TabStop);
        } else if (c == "CHECKBOX" || (head_tail && c == "LISTBOX")) {
            // nothing managed
        } else {
            const std::string why =
                body ? "テキストボックス、ラベル以外は、通常のボディの項目にすることはできません。"
                     : "テキストボックス、コンボボックス、ラベル、オプションボタン、チェックボックス、リストボックス以外は、"
                       "通常のヘッドやテールの項目にすることはできません。";
            analysis::MsgBoxLog(ctx_.messages, why + ctx_.shell.G_CrLf + st_.name + " は Hand Made コントロールとみなされます。",
                                48);
        }
        if (head_tail) st_.IndexCheck = true;
        if (body) replace(st_.BodyIndex);
    } else if (p == "CM_" || p == "CS_") {
        if (one_of(c, {"COMMANDBUTTON", "SSCOMMAND", "SSCOMMAND5"})) replace(st_.TabStop);
    } else if (p == "FR_") {
        if (s_.G_SpecVarnok || ctx_.a.catalogue.G_HasKeyPreview) replace(st_.KeyPreview);
    }
}

std::optional<DescResult> Rewrite::end_line(const std::string& raw) {
    if (st_.Depth <= 0) return DescResult{DescExit::Version, {}};
    if (st_.Alignment.insert) print_alignment();
    if (st_.EditPattern.insert) print_edit_pattern();
    if (st_.FontName.insert) print_font_name();
    if (st_.FontSize.insert) print_font_size();
    if (st_.Height.insert) print_height();
    if (st_.ImeMode.insert) print_ime_mode();
    if (st_.BodyIndex.insert) print_body_index(" 0");
    if (st_.IndexCheck && analysis::IsOptionCtrl(st_.cls)) return DescResult{DescExit::OptionButton, st_.name};
    if (st_.KeyPreview.insert) print_key_preview();
    if (st_.MaxLength.insert) print_max_length();
    if (st_.TabStop.insert) print_tab_stop();
    clear_flags();
    // A form without child blocks gets its standard controls after its own
    // properties, before its End.
    if (st_.Depth == 1 && st_.StdCtrlState == 0) {
        st_.StdCtrlState = 1;
        GenStdCtrls(ctx_, 1, "", 0, false);
    }
    if (s_.G_SpecVarnok && st_.Depth == 1) GenStdCtrls(ctx_, 3, "", 0, false);
    out().print_raw(raw);

    // The scroll bars follow the first body or extended-body control, inside
    // its container.
    if (st_.StdCtrlState == 1 && (st_.prefix == "BD_" || st_.prefix == "ED_")) {
        st_.StdCtrlState = 2;
        const auto parent = static_cast<std::size_t>(st_.Depth - 1);
        const Integer page = st_.prefix == "BD_" ? ctx_.a.form.G_BdTabNo : ctx_.a.form.G_EdTabNo;
        GenStdCtrls(ctx_, 2, st_.NameStack[parent], st_.WidthStack[parent], st_.CurTab == page);
    }
    if (--st_.Depth == 0) done_ = true;
    return std::nullopt;
}

void Rewrite::font_line(const std::string& raw) {
    if (is("ENDPROPERTY")) st_.InFont = false;
    Written w;
    font_rule(is("NAME "), after("NAME "), st_.FontName, st_.FontNameDone, font_block_name(), w);
    font_rule(is("SIZE "), is("UNDERLINE "), st_.FontSize, st_.FontSizeDone, font_block_size(), w);
    print(raw, w);
}

// A font line of the form's settings: it replaces the block's own line, which
// is dropped when the block has the line already; a block without one gets
// it before the line that follows it.
void Rewrite::font_rule(bool own_line, bool following_line, PropFlag& flag, bool& done, const std::string& text,
                        Written& w) {
    if (own_line) {
        if (done) {
            w.dropped = true;
        } else if (flag.insert) {
            flag.insert = false;
            done = true;
            w.replaced = text;
        }
    } else if (following_line && flag.insert) {
        out().print(text);
        flag.insert = false;
        done = true;
    }
}

// A property the rewrite replaces: the block's own line dropped, the new one
// written before the first line that sorts after it.
void Rewrite::managed(const char* key, const PropFlag& flag, void (Rewrite::*print_line)(), Written& w) {
    if (is(key)) {
        if (flag.drop) w.dropped = true;
    } else if (after(key) && flag.insert) {
        (this->*print_line)();
    }
}

void Rewrite::print(const std::string& raw, const Written& w) {
    if (w.dropped) return;
    if (w.replaced) {
        out().print(*w.replaced);
    } else {
        out().print_raw(raw);
    }
}

std::optional<DescResult> Rewrite::property_line(const std::string& raw) {
    Written w;
    size_check();
    managed("ALIGNMENT ", st_.Alignment, &Rewrite::print_alignment, w);
    if (is("BEGINPROPERTY FONT")) {
        st_.InFont = true;
        st_.FontNameDone = st_.FontSizeDone = false;
    } else if (is("BEGINPROPERTY")) {
        ++st_.InOtherProperty;
    }
    managed("EDITPATTERN ", st_.EditPattern, &Rewrite::print_edit_pattern, w);
    if (is("FONTNAME ")) {
        if (st_.FontName.insert) {
            st_.FontName.insert = false;
            w.replaced = indent() + "FontName        =   \"" + quoted_font_name() + "\"";
        }
    } else if (after("FONTNAME ") && st_.FontName.insert) {
        print_font_name();
    }
    if (is("FONTSIZE ")) {
        if (st_.FontSize.insert) {
            st_.FontSize.insert = false;
            w.replaced = indent() + "FontSize        =   " + s_.G_FontSize;
        }
    } else if (after("FONTSIZE ") && st_.FontSize.insert) {
        print_font_size();
    }
    if (is("HEIGHT ")) {
        if (st_.Height.insert) {
            st_.Height.insert = false;
            if (std::optional<std::string> h = scaled_height()) w.replaced = indent() + "Height          =   " + *h;
        }
    } else if (after("HEIGHT ") && st_.Height.insert) {
        print_height();
    }
    if (is("IMEMODE ")) {
        st_.ImeMode.insert = false;
    } else if (after("IMEMODE ") && st_.ImeMode.insert) {
        print_ime_mode();
    }
    if (is("INDEX ")) {
        index_line(w.dropped);
    } else if (after("INDEX ")) {
        if (st_.BodyIndex.insert) print_body_index("   0");
        if (st_.IndexCheck && analysis::IsOptionCtrl(st_.cls)) return DescResult{DescExit::OptionButton, st_.name};
    }
    managed("KEYPREVIEW ", st_.KeyPreview, &Rewrite::print_key_preview, w);
    managed("MAXLENGTH ", st_.MaxLength, &Rewrite::print_max_length, w);
    managed("TABSTOP ", st_.TabStop, &Rewrite::print_tab_stop, w);
    if ((is("TAB ") || is("TAB(")) && vb::UCase(st_.name) == "SS_TAB" && st_.cls == "SSTAB") sstab_line(w.replaced);
    if (is("WIDTH ") && st_.WidthPending) {
        st_.WidthStack[static_cast<std::size_t>(st_.Depth)] = static_cast<vb::Single>(DescriptionTwips(value_of(trimmed_)));
        st_.WidthPending = false;
    }
    print(raw, w);
    return std::nullopt;
}

void Rewrite::print_alignment() {
    st_.Alignment.insert = false;
    std::string v = AlignmentValue(ctx_, st_.name);
    if (ctx_.shell.G_Spec == "pqm" && routines::GetItemTypeNm(ctx_, vb::Mid(st_.name, 4)) == "コード") v = "0  '左揃え";
    if (v >= "0" && v < "3") out().print(indent() + "Alignment       =   " + v);
}

void Rewrite::print_edit_pattern() {
    st_.EditPattern.insert = false;
    out().print(indent() + "EditPattern     =   \"" + vb::Replace(EditPatternValue(ctx_, st_.name), "\"", "\"\"") +
                "\"");
}

void Rewrite::print_ime_mode() {
    st_.ImeMode.insert = false;
    const std::string cls = ChrClassValue(ctx_, st_.name);
    const char* mode = cls == "N" || cls == "M" ? "4" : cls == "K" ? "6" : ctx_.shell.G_Spec == "pqm" ? "2" : "3";
    out().print(indent() + "ImeMode         =   " + mode);
}

// The existing height as a whole number of rows of the form's item height.
std::optional<std::string> Rewrite::scaled_height() const {
    const std::string old = value_of(trimmed_);
    if (!is_number(s_.G_Height) || !is_number(old)) return std::nullopt;
    const double h = DescriptionTwips(s_.G_Height);
    const double unit = static_cast<double>(WholeTwips(h));
    if (unit == 0) return std::nullopt;
    const double rows = static_cast<double>(WholeTwips(h / 2 + DescriptionTwips(old)) / WholeTwips(h));
    return vb::CStr(vb::Variant(rows * (h - 15) + 15));
}

// An Index line.  A body control is written as element 0 of its array (the
// screen loads the other rows); a head or tail control must not be an array,
// except an option button, which must be one.
void Rewrite::index_line(bool& dropped) {
    if (st_.BodyIndex.drop) {
        dropped = true;
        if (vb::Val(value_of(trimmed_)) != 0) refuse_body_array();
    }
    if (st_.IndexCheck) {
        st_.IndexCheck = false;
        if (!analysis::IsOptionCtrl(st_.cls)) {
            dropped = true;
            analysis::MsgBoxLog(ctx_.messages,
                                "ヘッドまたはテールの項目 " + st_.name + " がコントロール配列になっています。" +
                                    ctx_.shell.G_CrLf + "これを修正しておきます。" + ctx_.shell.G_CrLf +
                                    ctx_.shell.G_CrLf + "この生成処理が終わった後に、更にもう一度、生成処理をしてください。",
                                48);
        }
    }
}

// A body control drawn as more than one element of its array would become
// several elements 0, each with procedures of its own: the form could not be
// loaded.  The generation keeps the form as it is.
void Rewrite::refuse_body_array() {
    const std::string key = vb::UCase(st_.name);
    const auto& table = ctx_.g.controls.G_Obj;
    const auto elements = std::count_if(table.begin(), table.end(), [&](const analysis::CtrlRec& r) {
        return vb::UCase(vb::RTrim(r.ObjName)) == key;
    });
    if (elements < 2) return;
    if (std::find(st_.RefusedArrays.begin(), st_.RefusedArrays.end(), key) != st_.RefusedArrays.end()) return;
    st_.RefusedArrays.push_back(key);
    analysis::MsgBoxLog(ctx_.messages,
                        "ボディの項目 " + st_.name + " のコントロール配列に 0 番以外の要素があります。" +
                            ctx_.shell.G_CrLf + "0 番の要素だけを残してから、生成し直してください。",
                        16);
    ctx_.G_SeriousErr = true;
}

// A position or size beyond any screen (a hand-edited or damaged description)
// has no place in the generated form, and the generation's computations from
// it would leave their range: the form is kept as it is, naming the control.
void Rewrite::size_check() {
    static constexpr const char* kKeys[] = {"HEIGHT ",       "WIDTH ",      "TOP ",       "LEFT ",
                                            "CLIENTHEIGHT ", "CLIENTWIDTH ", "CLIENTTOP ", "CLIENTLEFT "};
    const char* const* key = std::find_if(std::begin(kKeys), std::end(kKeys), [this](const char* k) { return is(k); });
    if (key == std::end(kKeys)) return;
    bool beyond = false;
    DescriptionTwips(value_of(trimmed_), &beyond);
    if (!beyond) return;
    const std::string control = vb::UCase(st_.name);
    if (std::find(refused_sizes_.begin(), refused_sizes_.end(), control) != refused_sizes_.end()) return;
    refused_sizes_.push_back(control);
    const std::string property = vb::Trim(trimmed_.substr(0, trimmed_.find('=')));
    analysis::MsgBoxLog(ctx_.messages,
                        "フォーム " + ctx_.a.project.G_FormFile + " のコントロール " + st_.name + " の " + property +
                            " の値が画面の範囲を越えています。" + ctx_.shell.G_CrLf +
                            "正しい値にしてから、生成し直してください。",
                        16);
    ctx_.G_SeriousErr = true;
}

// The SSTab's tab lines: the current tab, and the control list of the page
// that holds the body (or extended-body) items, where the scroll bar becomes
// control 0.
void Rewrite::sstab_line(std::optional<std::string>& replaced) {
    if (is("TAB ")) {
        st_.CurTab = static_cast<Integer>(vb::Val(value_of(trimmed_)));
        return;
    }
    const std::size_t close = upper_.find(')', 4);
    if (close == std::string::npos) return;
    const auto n = static_cast<Integer>(vb::Val(upper_.substr(4, close - 4)));
    const analysis::FormState& f = ctx_.a.form;
    std::string bar;
    if (n == f.G_BdTabNo && f.G_BdC >= 1 && !analysis::ObjExist(ctx_.g.controls, "VS_Scrl")) {
        bar = "VS_Scrl";
    } else if (n == f.G_EdTabNo && f.G_EdC >= 1 && !analysis::ObjExist(ctx_.g.controls, "VS_EScrl")) {
        bar = "VS_EScrl";
    } else {
        return;
    }
    const std::string up = ascii_upper(text_);
    std::size_t p = up.find(".CONTROLCOUNT");
    if (p != std::string::npos) {
        const std::size_t eq = text_.find('=', p);
        if (eq == std::string::npos) return;
        const double count = vb::Val(value_of(text_));
        replaced = text_.substr(0, eq + 1) + "   " + vb::CStr(vb::Variant(count + 1));
        return;
    }
    p = up.find(".CONTROL(");
    if (p == std::string::npos) return;
    const std::size_t index_end = text_.find(')', p + 9);
    if (index_end == std::string::npos) return;
    const auto i = static_cast<vb::Long>(vb::Val(text_.substr(p + 9, index_end - (p + 9))));
    // A line of the entry itself ("Control(0)=") gets the scroll bar before it;
    // a line of one of its properties ("Control(0).Enabled=") only moves up.
    const bool entry = vb::LTrim(text_.substr(index_end + 1)).starts_with("=");
    if (i == 0 && entry) {
        out().print(text_.substr(0, p + 8) + (bar == "VS_Scrl" ? "(0)=   \"VS_Scrl\"" : "(0) = \"VS_EScrl\""));
    }
    replaced = text_.substr(0, p + 9) + std::to_string(i + 1) + text_.substr(index_end);
}

}  // namespace

std::string MaxLengthValue(const GenContext& ctx, const std::string& name) {
    const std::string short_name = vb::UCase(vb::Mid(name, 4));
    for (Integer row = 0; row < ctx.qnvb.PP.LastDe; ++row) {
        const vb::Variant abbr = runtime::VL_QNVB_BD_ObjAbbr(ctx.qnvb, row);
        if (abbr.is_null() || vb::UCase(vb::CStr(abbr)) != short_name) continue;
        const vb::Variant length = LengthCell(runtime::VL_QNVB_BD_Length1(ctx.qnvb, row));
        const vb::Long n = length.is_null() ? 0 : vb::CLng(length);
        return n == 0 ? "0" : std::to_string(n + 4);
    }
    runtime::QN_SystemError("MaxLengthValue$ に", 840);
}

DescResult RewriteDescription(GenContext& ctx, analysis::LineReader& in, DescState& st) {
    Rewrite rewrite(ctx, st);
    std::string line, raw;
    while (in.next(line, raw)) {
        if (std::optional<DescResult> exit = rewrite.line(line, raw)) return *exit;
        if (rewrite.done()) break;
    }
    return {};
}

}  // namespace korvale::generate::form
