/*
 * Fills the summary table of a form, one row for each item, from the item statements and from the
 * controls that have no statement. QNVB_Current walks the items in order; ObjStmtParse writes the
 * row of a statement, and SmrDefaultRowsAdd slips in default rows whenever the walk moves on to a
 * later section. All of them share the running row count, which is also the index of the next row,
 * and the limit is checked before a row is written. The helpers at the end translate types and
 * read the finished table back.
 */
#include "analysis/summary_load.h"

#include <array>
#include <cstdio>
#include <initializer_list>

#include "analysis/analysis_driver.h"
#include "analysis/file_paths.h"
#include "analysis/summary_reader.h"
#include "runtime/item_accessors.h"
#include "runtime/message_library.h"
#include "runtime/system_error.h"
#include "vb/display_width.h"
#include "vb/errors.h"
#include "vb/case_compare.h"
#include "vb/strings.h"

namespace korvale::analysis {

namespace {

using vb::Integer;
using vb::Variant;

// Highest row index of the summary table (MaxDe of PP_QNVB).
constexpr Integer kSummaryMaxDe = 299;

struct TypeName {
    std::string_view name;
    std::string_view code;
};
// Searched in both directions, so names and codes must each be unique.
constexpr std::array<TypeName, 9> kTypeNames{{{"数値", "numb"},
                                              {"字数値", "chnu"},
                                              {"符数", "snum"},
                                              {"符字数", "schn"},
                                              {"コード", "code"},
                                              {"日付", "date"},
                                              {"時刻", "time"},
                                              {"名称", "name"},
                                              {"メモ", "memo"}}};

bool one_of(std::string_view s, std::initializer_list<std::string_view> list) {
    for (auto item : list)
        if (s == item) return true;
    return false;
}

// Null has no text in CStr and would raise an error, so it is treated like an empty cell.
std::string text_of(const Variant& v) { return v.is_null() || v.is_empty() ? std::string() : vb::CStr(v); }

// The store routines of one summary row.
class RowWriter {
public:
    // Does not check the row number: row_limit_check has to come before it.
    RowWriter(SummaryLoad& l, Integer row) : l_(l), row_(row) {}

// The column name becomes both the method's name and the end of the store routine's name, so a new
// column needs one more line below, provided that its DP_QNVB_ routine exists.
#define KORVALE_ROW_SETTER(Column)                                                                    \
    void Column(const std::string& text) {                                                            \
        runtime::DP_QNVB_##Column(l_.rsmr, l_.sound, l_.screen, row_, text);                          \
    }
    KORVALE_ROW_SETTER(Prefix)
    KORVALE_ROW_SETTER(ObjAbbr)
    KORVALE_ROW_SETTER(ObjExt)
    KORVALE_ROW_SETTER(InOutM)
    KORVALE_ROW_SETTER(TypeNm)
    KORVALE_ROW_SETTER(Length1)
    KORVALE_ROW_SETTER(Length2)
    KORVALE_ROW_SETTER(AutoEnt)
    KORVALE_ROW_SETTER(Align)
    KORVALE_ROW_SETTER(Fixed)
    KORVALE_ROW_SETTER(Class)
    KORVALE_ROW_SETTER(PreCheck)
    KORVALE_ROW_SETTER(BlockNo)
    KORVALE_ROW_SETTER(FormatCh)
    KORVALE_ROW_SETTER(SLISTPRM)
#undef KORVALE_ROW_SETTER

private:
    SummaryLoad& l_;
    Integer row_;
};

// The extension of the module that holds the high-level routines of an object.
std::string module_extension(const SummaryLoad& l, const std::string& object) {
    return PathExtGet(RtnModuleGet(l.a.catalogue, object + ";"));
}

// Row 301 ends the run: the table cannot hold it.
void row_limit_check(SummaryLoad& l, Integer rows) {
    // rows is the index of the row about to be written. 299 is the 300th row and still fits; 300
    // would be the 301st. The exception leaves the whole load, so callers need no test of their
    // own.
    if (rows <= kSummaryMaxDe) return;
    if (rows == kSummaryMaxDe + 1) {
        MsgBoxLog(l.messages, "項目数が " + std::to_string(kSummaryMaxDe + 1) + " を越えているため処理できません。", 16);
    }
    l.hooks.SessionFinish(true);
    throw vb::ProgramEnd(runtime::kExitAborted);
}

}  // namespace

// The number of the first section whose default rows may still be due after an item of this kind.
// "HV_" shares 2 with "BD_", because all "HD_" rows come before both; "TV_" has 5, behind the last
// section. The kind must be in upper case, and 0 means that it is unknown.
Integer ItemKindRank(std::string_view kind) {
    if (kind == "HD_") return 1;
    if (kind == "HV_" || kind == "BD_") return 2;
    if (kind == "BV_" || kind == "ED_") return 3;
    if (kind == "EV_" || kind == "TL_") return 4;
    if (kind == "TV_") return 5;
    return 0;
}

Variant QNVB_Current(SummaryLoad& l) {
    AnalysisState& a = l.a;
    runtime::ShellValues& shell = l.messages.shell;
    // Each load starts afresh: an option group that ended the previous load
    // must not swallow the first row of this one.
    shell.G_LastChkItem.clear();

    ObjSortByPos(a.controls);
    runtime::DP_QNVB_Project(l.rsmr, l.sound, l.screen, a.form.G_FormBase);
    runtime::DP_QNVB_ProjExt(l.rsmr, l.sound, l.screen, module_extension(l, a.form.G_FormBase));
    // A blank application type gets a default that depends on G_SpecVarnok.
    const std::string app_type = vb::Trim(a.settings.G_AppTypeName).empty()
                                     ? (a.settings.G_SpecVarnok ? "ﾃﾞｰﾀ更新" : "ﾃﾞｰﾀｴﾝﾄﾘ")
                                     : a.settings.G_AppTypeName;
    runtime::DP_QNVB_AppTypeN(l.rsmr, l.sound, l.screen, app_type);

    // rank is the section being filled and rows the rows written so far. SmrDefaultRowsAdd moves
    // both on through references.
    Integer rank = 1;
    Integer rows = 0;
    for (Integer i = 0; i < a.items.G_ItemN(); ++i) {
        const std::string kind = vb::UCase(vb::Left(ItemEntryName(a.items.G_Item[static_cast<std::size_t>(i)]), 3));
        const Integer c = ItemKindRank(kind);
        if (c == 0) runtime::QN_SystemError("QNVB_Current に", 300);
        if (kind == "HD_") {
            rank = 1;
        } else {
            // A step to a higher rank closes the sections in between. With the items HD_A, BD_B
            // and TL_C, BD_B first brings in the other "HD_" controls, and TL_C then the remaining
            // "BD_" and "ED_" ones.
            if (rank < c) SmrDefaultRowsAdd(l, rank, c, rows);
            rank = c;
        }
        ObjStmtParse(l, kind, rows, i);
    }
    // Nothing follows the last item to close its section, so the remaining ones up to "TL_" are
    // completed here. For the example above that is "TL_"; a form without items gets all four.
    if (rank < 5) SmrDefaultRowsAdd(l, rank, 5, rows);

    if (rows > kSummaryMaxDe + 1) return Variant(Integer{0});

    const FormSettings& s = a.settings;
    if (a.form.G_BdC > 0) {
        // -1 stands for a setting without rows or columns and gives 1 throughout. The test also
        // keeps the division below from having a divisor of 0.
        if (s.G_BodyRows == -1 || s.G_BodyCols == -1) {
            runtime::DP_QNVB_BodyC(l.rsmr, l.sound, l.screen, "1");
            runtime::DP_QNVB_DataC(l.rsmr, l.sound, l.screen, "1");
            runtime::DP_QNVB_DenbunC(l.rsmr, l.sound, l.screen, "1");
        } else {
            // The settings are one less than the counts, hence the + 1. G_BodyDspRows 9 and
            // G_BodyCols 1 give 10 / 2, stored as "5"; with G_BodyCols 2 it is 10 / 3, stored as
            // "3.333333".
            const vb::Single shown = static_cast<vb::Single>(s.G_BodyDspRows + 1) / static_cast<vb::Single>(s.G_BodyCols + 1);
            runtime::DP_QNVB_BodyC(l.rsmr, l.sound, l.screen, SingleText(shown));
            runtime::DP_QNVB_DataC(l.rsmr, l.sound, l.screen, std::to_string(s.G_BodyRows + 1));
            // Left blank when it equals the number of body rows, so a number here always means a
            // difference.
            runtime::DP_QNVB_DenbunC(l.rsmr, l.sound, l.screen,
                                     s.G_DenbunRows == s.G_BodyRows ? std::string() : std::to_string(s.G_DenbunRows + 1));
        }
    }
    runtime::DP_QNVB_BodyB(l.rsmr, l.sound, l.screen, std::to_string(s.G_BodyCols + 1));

    // The flag is cleared at once, so later loads skip this check of the names.
    if (shell.G_FirstSmrLoad) {
        shell.G_FirstSmrLoad = false;
        for (Integer row = 0; row < rows; ++row) {
            const std::string abbr = text_of(runtime::VL_QNVB_BD_ObjAbbr(l.screen, row));
            // Measures display width, not the number of characters. A longer name enables the menu
            // and sets its caption in any case; the message appears when long names are switched
            // off ("0").
            if (vb::LenWid(abbr) <= 8) continue;
            l.detail.EnableMenu();
            l.detail.SetCaption("名前 (F5)");
            if (s.G_LongItemN == "0") {
                MsgBoxLog(l.messages,
                          "データ項目 " + abbr + " のコントロール略称の長さを８文字以下にしてください。" +
                              shell.G_CrLf +
                              "または､ﾌﾟﾛｼﾞｪｸﾄの各画面の設定というダイアログボックスの中の「37文字の長い名前」を指定してください。",
                          48);
            }
        }
    }
    return Variant(rows);
}

void ObjStmtParse(SummaryLoad& l, const std::string& kind, Integer& rows, Integer i) {
    AnalysisState& a = l.a;
    // Must come before any cell is stored, since the row number goes unchecked into the store
    // routines.
    row_limit_check(l, rows);

    const std::string& entry = a.items.G_Item.at(static_cast<std::size_t>(i));
    const std::string name = ItemEntryName(entry);
    const std::string short_name = ItemEntryShortName(entry);
    // A copy, because cut() removes the fields from its front one by one and the item table has to
    // keep the full text.
    std::string attr = a.items.G_ItemAttr.at(static_cast<std::size_t>(i));
    const std::string cls = ObjClassGet(a.controls, name);
    ObjIndexGet(a.controls, name);  // a name missing from the table is an internal error there

    std::string& last = l.messages.shell.G_LastChkItem;
    // Buttons of one option group share a name and make one row, so a repeat is dropped before
    // rows is counted up. The comparison is with the entry just before, which means that the
    // entries of a group must stand together.
    if (vb::UCase(name) == last && IsOptionCtrl(cls)) return;
    last = vb::UCase(name);

    auto cut = [&attr] {
        std::string token;
        SmrPrmCut(token, attr);
        return token;
    };
    auto report = [&l](const char* text) { MsgBoxLog(l.messages, text, 48); };
    // "-" marks an empty cell in the columns that never hold "-".
    auto empty_mark = [](std::string token) { return token == "-" ? std::string() : token; };

    // The fields have no names and are known by their order alone, so each cut() must stay in its
    // place even when its result is not used. The messages do not stop the work: a faulty
    // statement still gets its row.
    cut();  // "-" or "V"
    const std::string in_out = empty_mark(cut());
    if (vb::Len(in_out) != 4) report("Obj 文に誤り(入出力区分が4文字でない)。");
    // Going to the code and back accepts either form: "numb" and "数値" both end as "数値". Text that
    // is in neither column passes unchanged.
    const std::string type = TypeCodeToNm(TypeNmToCode(empty_mark(cut())));
    if (type.empty()) report("Obj 文に誤り(表示形式の指定が足りない)。");
    const std::string length = empty_mark(cut());
    if (length.empty()) report("Obj 文に誤り(表示の長さの指定が足りない)。");
    // "-" is kept here so that it counts as given; it becomes an empty cell when the row is
    // stored.
    const std::string digits = cut();
    if (digits.empty()) report("Obj 文に誤り(桁数の指定が足りない)。");
    const std::string auto_enter = empty_mark(cut());
    if (auto_enter.empty()) {
        report("Obj 文に誤り(自動エンターの指定が足りない)。");
    } else if (vb::Len(auto_enter) != 1) {
        report("Obj 文に誤り(自動エンターの指定が1文字でない)。");
    }
    const std::string align = empty_mark(cut());
    if (align.empty()) {
        report("Obj 文に誤り(左揃え、右揃えの指定が足りない)。");
    } else if (vb::Len(align) != 1) {
        report("Obj 文に誤り(左揃え、右揃えの指定が1文字でない)。");
    }
    const std::string fixed = empty_mark(cut());
    if (fixed.empty()) {
        report("Obj 文に誤り(固定フォーマットの指定が足りない)。");
    } else if (vb::Len(fixed) != 1) {
        report("Obj 文に誤り(固定フォーマットの指定が1文字でない)。");
    }
    const std::string char_class = cut();  // "-" is a class of its own (no class)
    if (char_class.empty()) {
        report("Obj 文に誤り(基本フォーマットの指定が指定が足りない)。");
    } else if (vb::Len(char_class) != 1) {
        report("Obj 文に誤り(基本フォーマットの指定が1文字でない)。");
    }
    const std::string format = cut();
    if (format.empty()) report("Obj 文に誤り(フォーマットの指定が足りない)。");
    // This field and the two after it may be missing, so they are tested for too much text but not
    // for being empty.
    const std::string slist = cut();
    if (vb::Len(slist) > 1) report("選択リストに関する指定が1文字を越える)。");
    const std::string pre_check = cut();
    if (vb::Len(pre_check) > 1) report("入力チェック前処理に関する指定が1文字を越える)。");
    const std::string block = cut();
    if (vb::Len(block) > 1) report("ブロックに関する指定が1文字を越える)。");

    RowWriter row(l, rows);
    row.Prefix(vb::Left(kind, 2));
    row.ObjAbbr(short_name);
    row.ObjExt(module_extension(l, short_name));
    row.InOutM(in_out);
    row.TypeNm(type);
    row.Length1(length);
    // The digits are stored when they differ from the length: with length "10", digits "10" leave
    // the cell empty and "8" is kept.
    row.Length2(digits == "-" || digits == length ? std::string() : digits);
    row.AutoEnt(auto_enter);
    row.Align(align);
    row.Fixed(fixed);
    row.Class(char_class);
    row.FormatCh(format == "-" ? std::string() : format);
    row.SLISTPRM(slist == "-" ? std::string() : slist);
    // A missing or "-" entry gets the default "N" here, and block "1" in the next line, where "0"
    // counts as missing too.
    row.PreCheck(pre_check == "-" || pre_check.empty() ? std::string("N") : pre_check);
    row.BlockNo(block.empty() || block == "-" || block == "0" ? std::string("1") : block);
    ++rows;
}

// Adds rows for the controls of the sections from rank up to, but not including, target, and
// leaves rank equal to target. With rank 2 and target 4 it goes through "BD_" and then "ED_".
void SmrDefaultRowsAdd(SummaryLoad& l, Integer& rank, Integer target, Integer& rows) {
    // Indexed by rank. The empty entry at 0 lets rank 1 stand for "HD_".
    static constexpr std::array<const char*, 5> kKinds = {"", "HD_", "BD_", "ED_", "TL_"};
    AnalysisState& a = l.a;
    ItemTable& items = a.items;
    while (rank < target) {
        if (rank >= 1 && rank <= 4) {
            const std::string kind = kKinds[static_cast<std::size_t>(rank)];
            const bool body = rank == 2 || rank == 3;
            for (const Integer index : a.controls.G_ObjOrder) {
                const CtrlRec& rec = a.controls.G_Obj.at(static_cast<std::size_t>(index));
                const std::string name = vb::RTrim(rec.ObjName);
                // The case matters here: a marked control does not match the upper-case kind,
                // which keeps it from getting a default row.
                if (vb::Left(name, 3) != kind) continue;  // marked controls have a lower-case kind

                row_limit_check(l, rows);
                const std::string cls = vb::UCase(rec.ObjClass);
                const std::string abbr = vb::Mid(name, 4);
                RowWriter row(l, rows);
                row.Prefix(vb::Left(kind, 2));
                row.ObjAbbr(abbr);
                row.ObjExt(module_extension(l, abbr));
                row.InOutM(cls == "LABEL" ? "0000" : "2202");
                // Kinds 0, 2 and 3 have their own type name; any other value is taken as "コード".
                row.TypeNm(rec.ObjKind == 0   ? "名称"
                           : rec.ObjKind == 2 ? "数値"
                           : rec.ObjKind == 3 ? "日付"
                                              : "コード");
                row.Length1(ObjLengthGet(a.controls, name));
                // Classes "N" and "M" have fixed settings that override the control's own
                // auto-enter and alignment.
                if (rec.ObjExClass == "N" || rec.ObjExClass == "M") {
                    row.AutoEnt("M");
                    row.Align("L");
                } else {
                    row.AutoEnt(rec.ObjAutoEnt ? "A" : "M");
                    row.Align(rec.ObjAlignR != 0 ? "R" : "L");
                }
                row.Fixed(rec.ObjExClass == "Z" || rec.ObjKind == 3 ? "Y" : "N");
                row.Class(rec.ObjExClass);
                row.FormatCh(rec.ObjExFormat);

                bool pre_check;
                // Counts the new row for its section and picks the control classes that get "N".
                // In the body sections combo boxes, list boxes and option controls are not among
                // them and get "X".
                if (body) {
                    ++(rank == 2 ? items.G_BdN : items.G_EdN);
                    pre_check = one_of(cls, {"TEXTBOX", "SSSTEXT", "TEXTBOXX", "LABEL", "CHECKBOX"});
                } else {
                    ++(rank == 1 ? items.G_HdN : items.G_TlN);
                    pre_check = one_of(cls, {"TEXTBOX", "SSSTEXT", "TEXTBOXX", "LABEL", "CHECKBOX", "COMBOBOX",
                                             "COMBOBOX2", "LISTBOX"}) ||
                                IsOptionCtrl(cls);
                }
                ++items.G_ItemTotalN;
                row.PreCheck(pre_check ? "N" : "X");
                row.BlockNo("1");
                ++rows;
            }
        }
        ++rank;
    }
    // Run after the loop because both work on the analysis state whose counters have just changed;
    // they run even if no row was added.
    ItemCountsSync(a);
    PartPxCompute(a);
}

// An empty result means that no row has this name, while a row with an empty cell gives "N", so
// callers can tell the two apart.
std::string ItemPreCheckGet(const runtime::ScreenQNVB& screen, std::string_view name) {
    // The row whose prefix, "_" and short name make the name, in any case.
    // The cells are compared where they are: a search runs for every item
    // of a form's routines.
    const auto text = [&](const char* routine, Integer row, int column, std::string& copy) -> std::string_view {
        // The view points into the cell itself or, for a value that is not a string, into copy.
        // The next call may overwrite copy, so an earlier view must not be used after it.
        const Variant& v = runtime::QnvbBodyValue(screen, routine, row, column);
        if (v.is_string()) return v.as_string();
        copy = text_of(v);
        return copy;
    };
    std::string copy;
    for (Integer row = 0; row < screen.PP.LastDe; ++row) {
        const std::string_view prefix = text("VL_QNVB_BD_Prefix", row, 0, copy);
        // Keeps the length, since the second call of text() may invalidate prefix. For "HD_Qty"
        // and the prefix "HD" it is 2: name[2] is the "_" and "Qty" is compared with the short
        // name. The size test below comes first, so name[cut] stays inside the name.
        const std::size_t cut = prefix.size();
        if (name.size() <= cut || name[cut] != '_' || !vb::SameUpper(name.substr(0, cut), prefix)) continue;
        if (!vb::SameUpper(name.substr(cut + 1), text("VL_QNVB_BD_ObjAbbr", row, 1, copy))) continue;
        std::string code = text_of(runtime::VL_QNVB_BD_PreCheck(screen, row));
        return code.empty() ? "N" : code;
    }
    return {};
}

// The class must be given in upper case. A label counts as text under G_SpecVarnok alone.
bool IsTextCtrl(std::string_view control_class, bool G_SpecVarnok) {
    if (one_of(control_class, {"TEXTBOX", "SSSTEXT", "TEXTBOXX", "COMBOBOX", "COMBOBOX2"})) return true;
    if (control_class == "LABEL") return G_SpecVarnok;
    return false;
}

// Takes the Japanese names and the codes alike, but without trimming, so surrounding blanks make
// the answer false.
bool NumClassFun(std::string_view type) {
    return one_of(type, {"数値", "字数値", "符数", "符字数", "numb", "chnu", "snum", "schn"});
}

std::string TypeNmToCode(const std::string& name) {
    const std::string trimmed = vb::Trim(name);
    for (const TypeName& t : kTypeNames)
        if (trimmed == t.name) return std::string(t.code);
    // Unknown text goes back as it came, blanks included, so a value that is already a code is not
    // lost.
    return name;
}

std::string TypeCodeToNm(const std::string& code) {
    const std::string trimmed = vb::Trim(code);
    for (const TypeName& t : kTypeNames)
        if (trimmed == t.code) return std::string(t.name);
    return code;
}

std::string SingleText(vb::Single value) {
    char text[32];
    // Seven significant digits are about what a Single holds. G drops trailing zeros, so 5 gives
    // "5" and 2.5 gives "2.5"; very large or small values come out with an exponent.
    std::snprintf(text, sizeof text, "%.7G", static_cast<double>(value));
    return text;
}

}  // namespace korvale::analysis
