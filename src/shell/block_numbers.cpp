/*
 * Supplies the check, default, skip, guide and help rules for two entry items, the block number
 * and the body column count. A check returns 0 for a value it accepts and another code for one it
 * refuses. The checks also write shared state: BlockNoCheck can change other rows of the screen,
 * and BodyColCheck changes the form settings that later checks start from.
 */
#include "shell/block_numbers.h"

#include <cmath>

#include "runtime/item_accessors.h"
#include "shell/row_defaults.h"
#include "vb/strings.h"

namespace korvale::shell {

namespace {

Variant code(Integer c) { return Variant(c); }

bool none(const Variant& v) { return v.is_null() || v.is_empty(); }

// The normal picture of the main screen's lamp.
constexpr Integer kLampNormal = 0;

}  // namespace

Variant BlockNoCheck(RuleContext& ctx, const Variant& value, const Variant& prefix, runtime::QN_PP& pp) {
    if (none(value)) return code(480);
    const std::string v = vb::CStr(value);
    if (v == "0") return code(480);
    const bool varnok = ctx.settings.G_SpecVarnok;
    // The customer variant takes digits only.
    if (varnok && (v == "-" || (v >= "A" && v <= "Z"))) return code(481);

    // Left out in RecalcMode, so a recheck does not overwrite the numbers of other rows.
    if (varnok && !pp.RecalcMode) {
        const std::string kind = text_of(prefix);
        const bool body = kind == "BD" || kind == "BV";
        const bool ebody = kind == "ED" || kind == "EV";
        if (body || ebody) {
            // Only the first character is handed on: from "12" the matching rows get "1". The two
            // families stay apart, so an entry in a "BD" row never reaches an "ED" row.
            const std::string first = vb::Left(v, 1);
            for (Integer row = 0; row < pp.LastDe && row < kSummaryRows; ++row) {
                const std::string k = text_of(row_value(ctx, row, kBD_Prefix));
                if ((body && (k == "BD" || k == "BV")) || (ebody && (k == "ED" || k == "EV")))
                    runtime::DP_QNVB_BlockNo(ctx.rsmr, ctx.sound, ctx.screen, row, first);
            }
        }
    }
    return code(0);
}

Variant BlockNoDefault(const RuleContext& ctx, const Variant& abbr, const Variant&, const Variant& own) {
    // The first row has no row above to continue.
    const Integer De = ctx.pp().De;
    // The test for De > 0 keeps row -1 from being read.
    const Variant above = De > 0 ? row_value(ctx, static_cast<Integer>(De - 1), kBD_BlockNo) : Variant::null();
    return RowDefault(ctx, abbr, own, above);
}

Boolean BD_BlockNo_Skip(const RuleContext& ctx) {
    return !(ctx.shell.G_Spec == "dzh" || ctx.settings.G_SpecVarnok);
}

std::string BlockNoGuide(RuleContext& ctx) {
    ctx.hooks.SetLamp(kLampNormal);
    return "B (BlockNo) は、この項目のブロック番号 (1 から 9) の指定です。";
}

Variant BlockNoHelp(RuleContext& ctx) {
    const std::string& crlf = ctx.shell.G_CrLf;
    ctx.hooks.HelpMsgShow("B (BlockNo) は、この項目のブロック番号の指定です。" + crlf + crlf +
                              "1 から 9 までの数値を指定してください。",
                          "");
    return Variant();
}

Variant BodyColCheck(RuleContext& ctx, const Variant& value) {
    // Without body controls any value passes, even Null, and the settings stay untouched.
    if (ctx.G_BdC == 0) return code(0);
    if (none(value) || vb::Truth(vb::Eq(value, Variant(0)))) return code(470);
    analysis::FormSettings& s = ctx.settings;
    // The rows of one block stay; the blocks change.
    // A form read without a column count has one block.
    const int old_blocks = s.G_BodyCols + 1 > 0 ? s.G_BodyCols + 1 : 1;
    // Both settings hold a count less one. With G_BodyCols 1 and G_BodyDspRows 19 there are 2
    // blocks of 10 rows; entering 3 gives cols 2 and shown 29. An uneven division is rounded to
    // whole rows.
    const double per_block = std::nearbyint(static_cast<double>(s.G_BodyDspRows + 1) / old_blocks);
    const double blocks = vb::CDbl(value);
    const Integer cols = vb::CInt(Variant(blocks - 1));
    const Integer shown = vb::CInt(Variant(per_block * blocks - 1));
    // The layout the analysis made from the old counts no longer holds.
    if (cols != s.G_BodyCols || shown != s.G_BodyDspRows) ctx.G_SmrMissing = true;
    s.G_BodyCols = cols;
    s.G_BodyDspRows = shown;
    return code(0);
}

// Not a pure query: under G_VbVer "5" or "6" the first call after a selection clears
// G_JustSelected, so the next call decides by the width. Under other versions the flag stays set
// here and the item goes on being skipped.
Boolean HD_BodyB_Skip(RuleContext& ctx) {
    if (ctx.G_JustSelected) {
        if (ctx.shell.G_VbVer == "5" || ctx.shell.G_VbVer == "6") ctx.G_JustSelected = false;
        return true;
    }
    // The width is kept as text, so both "0" and an empty string mean that there is none.
    const std::string& width = ctx.settings.G_MaxDet9;
    if (ctx.G_BdC != 0 && width != "0" && !width.empty()) return false;
    // Without a block width the column count stays as it is.
    return true;
}

std::string BodyColGuide(RuleContext& ctx) {
    ctx.hooks.SetLamp(kLampNormal);
    return "ボディ部の明細列数（明細ブロックの列の数）の指定です。";
}

Variant BodyColHelp(RuleContext& ctx) {
    const std::string& crlf = ctx.shell.G_CrLf;
    ctx.hooks.HelpMsgShow("ボディ部の明細列数は、ボディ部の明細ブロックの列の数を意味します。" + crlf + crlf +
                              "通常は 1 を指定してください。" + crlf + crlf +
                              "ボディ項目がない場合には、0 のままにしておいてください。",
                          "");
    return Variant();
}

}  // namespace korvale::shell
