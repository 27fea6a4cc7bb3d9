// The reports of the summary table and of the items' routine flags.
#include "analysis/item_table.h"
#include "runtime/item_accessors.h"
#include "tools/doc/doc_write.h"
#include "vb/display_width.h"
#include "vb/strings.h"

namespace korvale::tools {

namespace {

using vb::Integer;
using vb::Long;
using vb::Variant;

constexpr Long kFormatWidth = 24;

const char* const kSummaryTitle = "総括表 (";
const char* const kSummaryHeadLeft = "種|    名前";
// The widths here must match summary_row: the type is 8 positions, the length 9 (4, a blank, 4)
// and the format 24, as kFormatWidth.
const char* const kSummaryHeadRight = "|入出|   型   | 項目長  |E|A|F|C|P|B|      フォーマット      |S";

const char* const kRoutineFlagLegend[] = {
    "O: Open,  V: InitVal,  k: Skip,  P: Prompt,  H: Help,",
    "S: SList,  R: RelInf,  M: Master,  c: Check,  d: Derived,",
    "T: Term,  X: Close,  B: BeginPrg,  I: Init,  N: NextCtrl,",
    "U: UnPrompt,  G: GetEvent,  C: CheckC,  D: DerivedC,",
    "L: DblClick,  K: KeyPreview,  F: Furigana",
};

// Null and Empty are caught before CStr, so an unset cell reads as empty text and the callers need
// only test empty().
std::string text_of(const Variant& v) { return vb::IsNull(v) || vb::IsEmpty(v) ? std::string() : vb::CStr(v); }

// The columns of summary row De that both summary reports show; name_width is
// the width of the short-name part of the name column.
std::string summary_row(const runtime::ScreenQNVB& q, Integer De, Long name_width) {
    const std::string ext = text_of(runtime::VL_QNVB_BD_ObjExt(q, De));
    const std::string length2 = text_of(runtime::VL_QNVB_BD_Length2(q, De));
    const std::string format = text_of(runtime::VL_QNVB_BD_FormatCh(q, De));
    const std::string slist = text_of(runtime::VL_QNVB_BD_SLISTPRM(q, De));

    std::string row = text_of(runtime::VL_QNVB_BD_Prefix(q, De));
    row += "|";
    row += PadWid(text_of(runtime::VL_QNVB_BD_ObjAbbr(q, De)), name_width);
    // The extension always fills 3 positions: dashes when absent, cut when wider, padded when
    // shorter. With the short name's 9 or 38 this makes 12 or 41, the width of the header's name
    // column.
    row += ext.empty() ? std::string("---") : vb::LenWid(ext) > 3 ? vb::LeftWid(ext, 3) : PadWid(ext, 3);
    row += "|";
    row += text_of(runtime::VL_QNVB_BD_InOutM(q, De));
    row += "|";
    row += PadWid(text_of(runtime::VL_QNVB_BD_TypeNm(q, De)), 8);
    row += "|";
    row += RightAlignWid(text_of(runtime::VL_QNVB_BD_Length1(q, De)), 4);
    row += " ";
    // A missing second length shows as dashes, so a first length of 12 alone gives "  12 ----".
    row += length2.empty() ? std::string("----") : RightAlignWid(length2, 4);
    // The order is that of the header letters E, A, F, C, P, B. The values are not padded, so one
    // that is not exactly one position wide shifts the rest of its row.
    for (const Variant& column : {runtime::VL_QNVB_BD_AutoEnt(q, De), runtime::VL_QNVB_BD_Align(q, De),
                                  runtime::VL_QNVB_BD_Fixed(q, De), runtime::VL_QNVB_BD_Class(q, De),
                                  runtime::VL_QNVB_BD_PreCheck(q, De), runtime::VL_QNVB_BD_BlockNo(q, De)}) {
        row += "|";
        row += text_of(column);
    }
    row += "|";
    // An absent format fills its column with dashes, and a short one is padded, so the bar before
    // the last column stays in place.
    if (format.empty()) {
        row += std::string(kFormatWidth, '-');
    } else if (vb::LenWid(format) < kFormatWidth) {
        row += PadWid(format, kFormatWidth);
    } else {
        row += vb::Left(format, kFormatWidth);
    }
    row += "|";
    row += slist.empty() ? std::string("-") : slist;
    return row;
}

// The 22 flags of an item-table entry as letters: the flag's letter where it
// is "1", a blank elsewhere; sep goes before each.
std::string flag_letters(const std::string& entry, std::string_view sep) {
    std::string out;
    for (std::size_t k = 0; k < analysis::kRoutineFlagLetters.size(); ++k) {
        const std::size_t at = analysis::kItemFlagsOffset + k;
        out += sep;
        // Letter k belongs to the character k places after kItemFlagsOffset. An entry too short to
        // hold a flag gives a blank instead of a read past its end. With letters O, V, k, flags
        // 101 and sep "|" the result is "|O| |k".
        out += at < entry.size() && entry[at] == '1' ? analysis::kRoutineFlagLetters[k] : ' ';
    }
    return out;
}

// The first item-table entry of the short name (upper and lower case alike).
const std::string* item_of_short_name(const analysis::ItemTable& items, const std::string& short_name) {
    const std::string wanted = vb::UCase(short_name);
    for (const std::string& entry : items.G_Item) {
        // The pointer leads into items.G_Item, so it is good only while that vector is unchanged.
        // When a name occurs twice the earlier entry wins.
        if (vb::UCase(analysis::ItemEntryShortName(entry)) == wanted) return &entry;
    }
    return nullptr;
}

}  // namespace

void DocSummary(const DocEnv& env, DocLines& G_DocNo) {
    const bool wide = DocLongLayout(env);
    // The narrow rule of 78 is the width of the header; the wide one adds the 29 positions by
    // which the name column grows (38 - 9), giving 107.
    DocTable table{kSummaryTitle, wide ? 107 : 78,
                   kSummaryHeadLeft + std::string(wide ? 33 : 4, ' ') + kSummaryHeadRight, {}, {}};
    // LastDe is one past the last row in use, so a value of 0 gives a table without rows.
    for (Integer De = 0; De < env.qnvb.PP.LastDe; ++De) {
        table.rows.push_back(summary_row(env.qnvb, De, wide ? 38 : 9));
    }
    DocTableOut(env, G_DocNo, table);
}

void DocSummaryFlags(const DocEnv& env, DocLines& G_DocNo) {
    // Always the narrow layout, whatever the setting: 78 positions, one bar and 22 flag letters
    // make 101.
    DocTable table{kSummaryTitle, 101,
                   kSummaryHeadLeft + std::string(4, ' ') + kSummaryHeadRight + "|OVkPHSRMcdTXBINUGCDLKF",
                   {},
                   {"OVKPHSRMcdTXBINUGCD: 項目部品ルーチンの有無"}};
    table.legend.insert(table.legend.end(), std::begin(kRoutineFlagLegend), std::end(kRoutineFlagLegend));
    for (Integer De = 0; De < env.qnvb.PP.LastDe; ++De) {
        const std::string* entry =
            item_of_short_name(env.a.items, text_of(runtime::VL_QNVB_BD_ObjAbbr(env.qnvb, De)));
        // A row whose short name has no item-table entry gets as many blanks as there are flags,
        // which keeps its width.
        table.rows.push_back(summary_row(env.qnvb, De, 9) + "|" +
                             (entry ? flag_letters(*entry, "") : std::string(analysis::kRoutineFlagCount, ' ')));
    }
    DocTableOut(env, G_DocNo, table);
}

void DocItemRtnList(const DocEnv& env, DocLines& G_DocNo) {
    const bool wide = DocLongLayout(env);
    // Each of the 22 flags takes a bar and a letter, 44 positions; with the name column of 11 or
    // 40 that gives 55 or 84. The header text is 10 wide, so 1 or 30 blanks fill it up.
    DocTable table{"項目部品ルーチン一覧表 (", wide ? 84 : 55,
                   "ｵﾌﾞｼﾞｪｸﾄ名" + std::string(wide ? 30 : 1, ' ') + "|O|V|k|P|H|S|R|M|c|d|T|X|B|I|N|U|G|C|D|L|K|F",
                   {},
                   {std::begin(kRoutineFlagLegend), std::end(kRoutineFlagLegend)}};
    // Walks the item table and not the summary rows, so its rows follow the table's order and need
    // no lookup by short name.
    for (const std::string& entry : env.a.items.G_Item) {
        table.rows.push_back(PadWid(analysis::ItemEntryName(entry), wide ? 40 : 11) + flag_letters(entry, "|"));
    }
    DocTableOut(env, G_DocNo, table);
}

}  // namespace korvale::tools
