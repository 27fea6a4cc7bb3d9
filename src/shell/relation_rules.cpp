#include "shell/relation_rules.h"

#include <initializer_list>
#include <string_view>

#include "analysis/summary_load.h"
#include "vb/strings.h"

namespace korvale::shell {

using analysis::NumClassFun;

namespace {

Variant code(Integer c) { return Variant(c); }

bool set(const Variant& v) { return !v.is_null() && !v.is_empty(); }

// The value is a text equal to one of the set; Null is in no set.
bool is(const Variant& v, std::initializer_list<std::string_view> values) {
    if (!set(v)) return false;
    const std::string s = vb::CStr(v);
    for (std::string_view e : values)
        if (s == e) return true;
    return false;
}

// The value is set and equal to none of the set (Null is neither in nor out).
bool none_of(const Variant& v, std::initializer_list<std::string_view> values) {
    return set(v) && !is(v, values);
}

// Beeps and shows a hint in the help window under the product's help caption.
void advise(RuleContext& ctx, const std::string& text) {
    ctx.sound.Beep();
    ctx.hooks.HelpMsgShow(text, "");
}

// Decimals of the first section of a format mask: the characters after its
// first "." up to the end of the section; -1 when the section has no ".".
vb::Long first_section_decimals(const std::string& format) {
    const vb::Long semicolon = vb::InStr(format, ";");
    const std::string section = semicolon > 0 ? vb::Left(format, semicolon - 1) : format;
    const vb::Long point = vb::InStr(section, ".");
    if (point == 0) return -1;
    return vb::Len(section) - point;
}

}  // namespace

Variant RelCheck_DataC(const Variant& body_c, const Variant& data_c, const Variant& body_b) {
    // Rows shown over all column blocks must not exceed the data rows.
    if (vb::Truth(vb::Gt(vb::Mul(body_c, body_b), data_c))) return code(170);
    return code(0);
}

Variant RelCheck_AlignFixed(const Variant& align, const Variant& fixed) {
    if (is(fixed, {"Y"}) && is(align, {"R", "Q"})) return code(425);
    return code(0);
}

Variant RelCheck_ClassLength(const Variant& class_, const Variant& length1) {
    if (is(class_, {"M"}) && set(length1) && vb::Truth(vb::Eq(vb::Mod(length1, Variant(2)), Variant(1))))
        return code(510);
    return code(0);
}

Variant RelCheck_DateFixed(RuleContext& ctx, const Variant& type, const Variant& fixed) {
    if (is(type, {"日付"}) && is(fixed, {"N"})) {
        advise(ctx, "日付は固定カラム指定 (F 欄を \"Y\") にすることをお勧めいたします。");
    } else if (is(type, {"時刻"}) && is(fixed, {"N"})) {
        advise(ctx, "時刻は固定カラム指定 (F 欄を \"Y\") にすることをお勧めいたします。");
    }
    return code(0);
}

Variant RelCheck_Length(RuleContext& ctx, const Variant& length1, const Variant& length2, const Variant& type) {
    const bool varnok = ctx.settings.G_SpecVarnok;
    if (set(length1) && set(length2) && !varnok) {
        if (vb::Truth(vb::Gt(length1, length2))) {
            advise(ctx, "項目長の左欄の方が右欄よりも大きくてもよいですか？");
        } else if (vb::Truth(vb::Lt(length1, length2))) {
            advise(ctx, "項目長の左欄の方が右欄よりも小さくてもよいですか？");
        }
    }
    if (varnok && vb::Truth(vb::Le(length1, Variant(1))) && is(type, {"符数", "符字数"})) return code(331);
    return code(0);
}

Variant RelCheck_ClassType(RuleContext& ctx, const Variant& type, const Variant& class_, const Variant& format) {
    const bool varnok = ctx.settings.G_SpecVarnok;
    if (varnok && is(type, {"日付"}) && none_of(class_, {"-", "Z", "0"})) return code(427);
    if (varnok && is(type, {"時刻"}) && none_of(class_, {"-", "Z", "0"})) return code(437);
    const bool has_format = set(format) && !vb::CStr(format).empty();
    if (is(type, {"日付"}) && !has_format) return code(428);
    if (is(type, {"時刻"}) && !has_format) return code(438);
    if (is(type, {"日付"}) && none_of(class_, {"Z", "B", "0"})) {
        if (!varnok) advise(ctx, "日付項目は、文字セット (C 欄) を 0 または B または Z にすることをお勧めします。");
        return code(0);
    }
    if (set(type) && NumClassFun(vb::CStr(type))) {
        if (!has_format) return code(0);
        const bool decimal_kind = is(type, {"字数値", "符字数"});
        const vb::Long decimals = first_section_decimals(vb::CStr(format));
        if (decimals < 0) return code(decimal_kind ? 436 : 0);
        if (is(type, {"数値", "符数"}) && decimals >= 5) return code(435);
        if (decimal_kind && decimals < 5) return code(436);
        if (is(class_, {"0"})) {
            advise(ctx, "C 欄に 0 を指定すると小数点をインプットできなくなりますが、構いませんか？" + ctx.shell.G_CrLf +
                            ctx.shell.G_CrLf + "C 欄に C を指定することをお勧めいたします。");
        }
        return code(0);
    }
    return code(0);
}

Variant RelCheck_NumericFixed(const Variant& type, const Variant& fixed) {
    if (is(fixed, {"Y"}) && set(type) && NumClassFun(vb::CStr(type))) return code(426);
    return code(0);
}

Variant RelCheck_DateLength2(const Variant& type, const Variant& length2) {
    if (is(type, {"日付"}) && set(length2)) return code(429);
    if (is(type, {"時刻"}) && set(length2)) return code(439);
    return code(0);
}

}  // namespace korvale::shell
