#include "analysis/summary_reader.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "analysis/file_paths.h"
#include "analysis/line_reader.h"
#include "runtime/smr_get_prm.h"
#include "vb/display_width.h"
#include "vb/errors.h"
#include "vb/case_compare.h"
#include "vb/strings.h"

namespace korvale::analysis {

namespace {

using vb::Integer;
using vb::Long;

constexpr int kLeadingBlankError = 311;

// The largest display length and digits of an item (see check_lengths).
constexpr Long kDisplayLengthLimit = 32767 - 4;
constexpr Long kDigitsLimit = 32767;

// True when the whole part of the number the table's numeric cell makes of a
// length token (its digits; signs, separators and other characters dropped)
// is at most limit.  Never overflows, whatever the token's length.
bool length_token_fits(const std::string& token, Long limit) {
    Long value = 0;
    for (const char c : token) {
        if (c == '.') break;
        if (c < '0' || c > '9') continue;
        value = value * 10 + (c - '0');
        if (value > limit) return false;
    }
    return true;
}

bool is_one_of(const std::string& s, std::initializer_list<std::string_view> list) {
    for (auto item : list) {
        if (s == item) return true;
    }
    return false;
}

// Without a MaxDetails line (a summary file not written yet, or one without
// the line) an extended body with controls gets one data row and one shown
// row, the least the reader takes from a line.  The body gets its counts
// from the summary table's head cells, which the loading fills; the extended
// body has no such cells, and counts left at none would be written into the
// new file and corrected only when it is read again, so that the first
// summary written would not be the one its generation used.
void extended_body_rows_propose(FormSettings& s, Integer edc) {
    if (edc <= 0) return;
    if (s.G_EBodyRows < 0) s.G_EBodyRows = 0;
    if (s.G_EBodyDspRows < 0) s.G_EBodyDspRows = 0;
    if (s.G_EDenbunRows < 0) s.G_EDenbunRows = s.G_EBodyRows;
}

// The state of one read.
class Reading {
public:
    Reading(SummaryReader& r, Integer count, std::string path) : r_(r), count_(count), path_(std::move(path)) {}

    void line(const std::string& raw, int line_no);
    void finish();
    void bad_bytes(int line_no) {
        report_at(line_no, "に Shift-JIS でない文字があるので、この行を読み飛ばします。", 48);
    }

private:
    // Messages.
    void report(const std::string& text, Integer style) { MsgBoxLog(r_.messages, text, style); }
    void report_at(int line_no, const std::string& tail, Integer style) {
        report("Smr ファイル " + path_ + " の " + std::to_string(line_no) + " 行目" + tail, style);
    }
    void count_mismatch() {
        const std::string& crlf = r_.messages.shell.G_CrLf;
        report("ﾌｫｰﾑ系ﾓｼﾞｭｰﾙの中のオブジェクトと総括表(Smr)のオブジェクトの個数が不一致です。" + crlf + crlf +
                   "オブジェクトが追加されている場合には、追加分に対して表示例を参考にご意向を推測の上、"
                   "総括表に仮の値を設定いたします。"
                   "ただし、的外れの場合もありますから、総括表の仮の設定値のチェックをお願いいたします。",
               48);
    }

    // Token cutting over the line being read.
    std::string cut() {
        std::string token;
        SmrPrmCut(token, rest_);
        return token;
    }
    // The next token, an "=" token in front of it skipped.
    std::string cut_value() {
        std::string token = cut();
        if (token == "=") token = cut();
        return token;
    }
    // The whole rest of the line between its double quotes (one leading and
    // one trailing quote removed), so that a value with blanks survives.
    // nullopt when the line has no value.
    std::optional<std::string> quoted_value() {
        if (rest_.starts_with("= ")) cut();
        std::string value = vb::RTrim(rest_);
        if (value.empty()) return std::nullopt;
        if (value.front() == '"') value.erase(0, 1);
        if (!value.empty() && value.back() == '"') value.pop_back();
        return value;
    }

    void once(int& seen, const char* keyword) {
        if (++seen > 1) report(std::string("Smr ファイルの中に複数の ") + keyword + " 文があります。", 48);
    }

    bool keyword_line(const std::string& key);
    void app_type();
    void max_details();
    std::optional<Integer> integer_field(const std::string& token);
    Integer numeric_field(const std::string& token);
    void auxili(const std::string& key, const std::string& value);
    void item_line(const std::string& keyword, bool is_virtual);
    void add_entry(Integer& part_counter, const std::string& tag, const std::string& name, const std::string& attr);
    void key_or_unknown(const std::string& token);
    void check_order(const std::string& name, const std::string& kind);
    void check_lengths(const std::string& keyword, const std::string& name);

    SummaryReader& r_;
    Integer count_;
    std::string path_;
    std::string rest_;
    int line_no_ = 0;
    Integer virtual_count_ = 0;
    int last_rank_ = 0;  // highest kind of the item lines so far (kind_rank)
    bool out_of_order_ = false;
    int projects_ = 0;
    int titles_ = 0;
    int max_details_ = 0;
    int app_types_ = 0;
};

void Reading::line(const std::string& raw, int line_no) {
    if (raw.empty()) return;
    if (raw.front() == '*' || raw.front() == '\'') return;
    line_no_ = line_no;
    rest_ = vb::Trim(raw);
    if (rest_.empty()) {
        report_at(line_no, "は空白だけの行なので、読み飛ばします。", 64);
        return;
    }
    rest_ += ' ';
    const std::string token = cut();
    const std::string key = vb::UCase(token);
    if (key == "OBJECT" || key == "OBJ") {
        item_line(token, false);
    } else if (key == "VOBJ") {
        item_line(token, true);
    } else if (!keyword_line(key)) {
        key_or_unknown(token);
    }
}

// The keyword lines; false when key is none of them.
bool Reading::keyword_line(const std::string& key) {
    FormSettings& s = r_.settings;
    if (key == "PROJECT") {
        once(projects_, "Project");
    } else if (key == "TITLE") {
        once(titles_, "Title");
    } else if (key == "MAXDETAILS") {
        once(max_details_, "MaxDetails");
        max_details();
    } else if (key == "APPTYPE") {
        once(app_types_, "AppType");
        app_type();
    } else if (key == "HEIGHT" || key == "FONTSIZE") {
        const std::string value = cut_value();
        if (!value.empty()) (key == "HEIGHT" ? s.G_Height : s.G_FontSize) = value;
    } else if (key == "FONTNAME") {
        std::string value = vb::Trim(rest_);
        if (value.starts_with("=")) value = vb::Trim(value.substr(1));
        s.G_FontName = value;
    } else if (key == "CHECKOPT") {
        std::string value = cut_value();
        if (!value.empty()) {
            if (vb::Len(value) == 2) value += "1";
            s.G_CheckOpt = vb::Left(value, 3);
        }
    } else if (key == "AUXILI" || key == "AUXIL1" || key == "AUXIL2" || key == "AUXIL3") {
        const std::string value = cut_value();
        if (!value.empty()) auxili(key, value);
    } else if (key == "SPRSBDCLR") {
        const std::string value = cut_value();
        if (!value.empty()) s.G_SprsHdClr = value;
    } else if (key == "TITLESTR") {
        const auto value = quoted_value();
        if (value && s.G_TitleStr.empty()) s.G_TitleStr = *value;
    } else if (key == "SPECID") {
        if (const auto value = quoted_value()) SpecIdSet(s, r_.messages.state, *value);
    } else if (key == "FILESYS") {
        if (const auto value = quoted_value()) s.G_FileSys = *value;
    } else if (key == "MODELNO") {
        if (const auto value = quoted_value()) s.G_ModelNo = *value;
    } else if (is_one_of(key, {"WIDTHDERIVE", "TABCTRL", "GENEND", "ACTIVEXD"})) {
        // accepted and ignored
    } else {
        for (const FormOption& option : FormOptions()) {
            if (key != vb::UCase(option.keyword)) continue;
            const std::string value = cut_value();
            if (!value.empty()) s.*option.value = value;
            if (key == "LONGITEMN") {
                if (s.G_LongItemN == "1") {
                    r_.detail.EnableMenu();
                    r_.detail.SetCaption("名前 (F5)");
                } else {
                    r_.detail.SetCaption("名前");
                }
            } else if (key == "UNISCRL" && (r_.G_BdC == 0 || r_.G_EdC == 0)) {
                s.G_UniScrl = "0";
            }
            return true;
        }
        return false;
    }
    return true;
}

void Reading::app_type() {
    static const struct {
        std::string_view name;
        std::string_view code;
    } kTypes[] = {{"ﾃﾞｰﾀｴﾝﾄﾘ", "E"}, {"ﾃﾞｰﾀｴﾝﾄﾘ更新", "EU"}, {"ﾃﾞｰﾀ照会", "I"}, {"ﾃﾞｰﾀ更新", "U"}};
    const std::string value = cut_value();
    for (const auto& type : kTypes) {
        if (value == type.name) {
            r_.settings.G_AppType = type.code;
            r_.settings.G_AppTypeName = value;
            return;
        }
    }
    report("Smr ファイルの中の AppType 文に誤りあります。", 48);
}

// A field read as an integer (fields 3, 4, 5, 7, 8), minus 1; nullopt when the
// token is empty, or is no number (reported) and so is passed over.
std::optional<Integer> Reading::integer_field(const std::string& token) {
    if (token.empty()) return std::nullopt;
    try {
        const Long value = vb::CLng(vb::Variant(token)) - 1;
        if (value >= -32768 && value <= 32767) return static_cast<Integer>(value);
    } catch (const vb::VbError&) {
    }
    report_at(line_no_, "の MaxDetails 文の値 " + token + " は正しい数値ではないので、無視します。", 48);
    return std::nullopt;
}

// A field read by its numeric value (fields 1 and 2), minus 1: a missing or
// non-numeric token counts 0; a number too large is reported and counts 0.
Integer Reading::numeric_field(const std::string& token) {
    try {
        const Long value = vb::CLng(vb::Variant(vb::Val(token))) - 1;
        if (value >= -32768 && value <= 32767) return static_cast<Integer>(value);
    } catch (const vb::VbError&) {
    }
    report_at(line_no_, "の MaxDetails 文の値 " + token + " は正しい数値ではないので、0 とします。", 48);
    return -1;
}

void Reading::max_details() {
    FormSettings& s = r_.settings;
    const Integer bdc = r_.G_BdC;
    const Integer edc = r_.G_EdC;
    if (rest_.starts_with("= ")) cut();

    // Field 1: body data rows.
    s.G_BodyRows = numeric_field(cut());
    if (bdc == 0 && s.G_BodyRows >= 0) {
        s.G_BodyRows = -1;
        report("ボディ項目がないので、データ行数を 0 に変更します。", 64);
    } else if (bdc > 0 && s.G_BodyRows < 0) {
        s.G_BodyRows = 0;
        report("ボディ部のデータ行数が 0 でしたが、仮に 1 に変更しておきます。正しい値を設定してください。", 48);
    }

    // Field 2: body rows shown.
    s.G_BodyDspRows = numeric_field(cut());
    if (bdc == 0 && s.G_BodyDspRows >= 0) {
        s.G_BodyDspRows = -1;
        report("ボディ項目がないので、明細行数を 0 に変更します。", 64);
    } else if (bdc > 0 && s.G_BodyDspRows < 0) {
        s.G_BodyDspRows = 0;
        report("ボディ部の明細行数が 0 でしたが、仮に 1 に変更しておきます。正しい値を設定してください。", 48);
    } else if (s.G_BodyDspRows > s.G_BodyRows) {
        s.G_BodyDspRows = s.G_BodyRows;
        report("ボディ部の明細行数がデータ行数よりも大きかったので、仮にデータ行数と同じ値に変更しておきます。"
               "正しい値を設定してください。",
               48);
    }

    // Field 3: extended-body data rows.
    if (const auto value = integer_field(cut())) s.G_EBodyRows = *value;
    if (edc == 0 && s.G_EBodyRows >= 0) {
        s.G_EBodyRows = -1;
        report("拡張ボディ項目がないので、データ行数を 0 に変更します。", 64);
    } else if (edc > 0 && s.G_EBodyRows < 0) {
        s.G_EBodyRows = 0;
        report("拡張ボディ部のデータ行数が 0 でしたが、仮に 1 に変更しておきます。正しい値を設定してください。", 48);
    }

    // Field 4: extended-body rows shown.
    if (const auto value = integer_field(cut())) s.G_EBodyDspRows = *value;
    if (edc == 0 && s.G_EBodyDspRows >= 0) {
        s.G_EBodyDspRows = -1;
        report("拡張ボディ項目がないので、明細行数を 0 に変更します。", 64);
    } else if (edc > 0 && s.G_EBodyDspRows < 0) {
        s.G_EBodyDspRows = 0;
        report("拡張ボディ部の明細行数が 0 でしたが、仮に 1 に変更しておきます。正しい値を設定してください。", 48);
    } else if (s.G_EBodyDspRows > s.G_EBodyRows) {
        s.G_EBodyDspRows = s.G_EBodyRows;
        report("拡張ボディ部の明細行数がデータ行数よりも大きかったので、仮にデータ行数と同じ値に変更しておきます。"
               "正しい値を設定してください。",
               48);
    }

    // Field 5: body detail columns.
    if (const auto value = integer_field(cut())) s.G_BodyCols = *value;
    if (bdc == 0 && s.G_BodyCols > 0) {
        s.G_BodyCols = 0;
        report("ボディ項目がないので、ボディ部の明細列数を 1 に変更します。", 64);
    }

    // Field 6: not used.
    cut();

    // Fields 7 and 8: telegram rows, else those of the part.
    const auto denbun = integer_field(cut());
    s.G_DenbunRows = denbun ? *denbun : s.G_BodyRows;
    if ((bdc == 0 && s.G_DenbunRows >= 0) || (bdc > 0 && s.G_DenbunRows < 0)) s.G_DenbunRows = s.G_BodyRows;
    const auto edenbun = integer_field(cut());
    s.G_EDenbunRows = edenbun ? *edenbun : s.G_EBodyRows;
    if ((edc == 0 && s.G_EDenbunRows >= 0) || (edc > 0 && s.G_EDenbunRows < 0)) s.G_EDenbunRows = s.G_EBodyRows;

    // Field 9: block width of the body, only with two or more detail columns.
    const std::string width = cut();
    s.G_MaxDet9 = !width.empty() && s.G_BodyCols != 0 ? width : "0";
}

void Reading::auxili(const std::string& key, const std::string& value) {
    std::string& aux = r_.settings.G_Auxili;
    if (key == "AUXILI") {
        aux = vb::Left(value, 1) + "1" + vb::Mid(value, 3);
        switch (vb::Len(aux)) {
            case 6: aux += r_.messages.shell.G_Spec == "wvk" ? "1000" : "0000"; break;
            case 7: aux += "000"; break;
            case 8: aux += "00"; break;
            case 9: aux += "0"; break;
            default: break;
        }
    } else if (key == "AUXIL1") {
        aux = value + vb::Mid(aux, 2);
    } else if (key == "AUXIL2") {
        aux = vb::Left(aux, 1) + "1" + vb::Mid(aux, 3);
    } else {  // AUXIL3
        aux = vb::Left(aux, 2) + value + vb::Mid(aux, 4);
    }
}

void Reading::add_entry(Integer& part_counter, const std::string& tag, const std::string& name,
                        const std::string& attr) {
    r_.items.G_Item.push_back(ItemEntryMake(part_counter, tag, name));
    r_.items.G_ItemAttr.push_back(attr);
    ++part_counter;
}

// 1 head (HD_, HV_), 2 body, 3 extended body, 4 tail.
int part_rank(const std::string& kind) {
    switch (kind.front()) {
        case 'H': return 1;
        case 'B': return 2;
        case 'E': return 3;
        default: return 4;
    }
}

// The place of a kind in the item table: the parts in order, in each part its
// controls before its virtual items (HD_ 1, HV_ 2, BD_ 3 ... TV_ 8).  The
// generators take the first entries of a part for its controls.
int kind_rank(const std::string& kind) { return 2 * part_rank(kind) - (kind.size() > 1 && kind[1] == 'V' ? 0 : 1); }

// The item table numbers each part's items in one run and the generators take
// its parts in order, each with its controls first, so an item of an earlier
// part after one of a later part, or a control after a virtual item of its
// part (a hand edit), is told, and the table is put in that order at the end.
void Reading::check_order(const std::string& name, const std::string& kind) {
    const int rank = kind_rank(kind);
    if (rank < last_rank_) {
        report_at(line_no_,
                  "のオブジェクト " + name +
                      ((rank + 1) / 2 < (last_rank_ + 1) / 2
                           ? " は、ヘッド、ボディ、拡張ボディ、テイルの順に並んでいないので、その順に並べ替えます。"
                           : " は、同じ部のバーチャルオブジェクトの後ろにあるので、バーチャルオブジェクトの前に並べ替えます。"),
                  64);
        out_of_order_ = true;
    }
    last_rank_ = std::max(last_rank_, rank);
}

// Puts the entries in order of their kinds, the entries of a kind in the order
// read, and numbers each part's entries again in their new order.
void PartOrder(ItemTable& items) {
    std::vector<std::size_t> order(items.G_Item.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    const auto rank = [&](std::size_t i) { return kind_rank(vb::UCase(vb::Left(ItemEntryName(items.G_Item[i]), 3))); };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return rank(a) < rank(b); });
    std::vector<std::string> entries, attrs;
    std::array<Integer, 5> numbers{};
    for (const std::size_t i : order) {
        const std::string& entry = items.G_Item[i];
        const std::string name = ItemEntryName(entry);
        Integer& number = numbers[static_cast<std::size_t>(part_rank(vb::UCase(vb::Left(name, 3))))];
        entries.push_back(ItemEntryMake(number++, entry.substr(3 + kRoutineFlagCount, kItemTagWidth), name));
        attrs.push_back(items.G_ItemAttr[i]);
    }
    items.G_Item = std::move(entries);
    items.G_ItemAttr = std::move(attrs);
}

// The display length and the digits of an item line (its third and fourth
// attributes) go into the generated application as they stand: the display
// length into the screen cell's Integer MaxLength and, plus 4, into the text
// box's MaxLength, which the generated paste commands read into an Integer;
// the digits into a field's storage length, which a random file's record
// length (an Integer) must hold.  A length beyond these is no length the
// application can work with: the line is kept in the table as it was read,
// and the form is refused with a serious error that names the line and the
// value, which leaves its files as they were.  Judged by the number the
// table's numeric cell makes of the token (its digits; a token without
// digits is left to the loading of the table).
void Reading::check_lengths(const std::string& keyword, const std::string& name) {
    std::string attrs = rest_;
    std::string token;
    SmrPrmCut(token, attrs);  // in/out code
    SmrPrmCut(token, attrs);  // display type
    struct Length {
        const char* what;
        Long limit;
    };
    for (const Length length : {Length{"表示の長さ", kDisplayLengthLimit}, Length{"桁数", kDigitsLimit}}) {
        SmrPrmCut(token, attrs);
        if (length_token_fits(token, length.limit)) continue;
        report_at(line_no_,
                  "の " + keyword + " 文のオブジェクト " + name + " の" + length.what + " " + token + " が " +
                      std::to_string(length.limit) + " を越えているので、このﾌｫｰﾑ系ﾓｼﾞｭｰﾙは生成できません。",
                  48);
        r_.G_SeriousErr = true;
    }
}

void Reading::item_line(const std::string& keyword, bool is_virtual) {
    if (r_.items.G_ItemN() > count_ + virtual_count_) count_mismatch();

    const std::string name = cut_value();
    const std::string attr = (is_virtual ? "V " : "- ") + rest_;
    const std::string kind = vb::UCase(vb::Left(name, 3));
    const bool real_kind = is_one_of(kind, {"HD_", "BD_", "ED_", "TL_"});
    const bool virtual_kind = is_one_of(kind, {"HV_", "BV_", "EV_", "TV_"});

    // A line whose keyword does not suit its item, or whose item has no known
    // kind, is passed over before it can mark a control.
    if (name.empty()) {
        report_at(line_no_, "の " + keyword + " 文にオブジェクト名がないので、この行を読み飛ばします。", 48);
        return;
    }
    if (is_virtual && real_kind) {
        report_at(line_no_, "の " + keyword + " 文のオブジェクト " + name +
                                " はバーチャルオブジェクトではないので、この行を読み飛ばします。",
                  48);
        return;
    }
    if (!is_virtual && virtual_kind) {
        report_at(line_no_, "の " + keyword + " 文のオブジェクト " + name +
                                " はバーチャルオブジェクトなので VObj 文にしてください。この行は読み飛ばします。",
                  48);
        return;
    }
    if (!real_kind && !virtual_kind) {
        report_at(line_no_, "のオブジェクト " + name + " は種別 (HD_ など) が正しくないので、この行を読み飛ばします。",
                  48);
        return;
    }

    // Find the control and mark it: the first unmarked record of the name, or
    // every record of an option-button group.
    std::string noted;
    bool option = false;
    for (CtrlRec& rec : r_.controls.G_Obj) {
        if (!vb::SameUpper(vb::RTrim(rec.ObjName), name)) continue;
        noted = vb::Left(rec.ObjName, 3);
        if (is_one_of(noted, {"HD_", "BD_", "ED_", "TL_"})) {
            rec.ObjName = vb::LCase(noted) + vb::Mid(rec.ObjName, 4);
            option = IsOptionCtrl(rec.ObjClass);  // a group is one record of the table
            if (!option) break;
        }
    }

    ItemTable& items = r_.items;
    if (real_kind) {
        if (noted != kind) {
            report("Smr ファイルの中のオブジェクト " + name + " はﾌｫｰﾑ系ﾓｼﾞｭｰﾙから削除されています。", 64);
            return;
        }
        check_lengths(keyword, name);
        check_order(name, kind);
        if (kind == "HD_" || kind == "TL_") {
            Integer& counter = kind == "HD_" ? items.G_HdN : items.G_TlN;
            const Integer entries = option ? static_cast<Integer>(ObjMaxIndexGet(r_.controls, name) + 1) : Integer{1};
            for (Integer i = 0; i < entries; ++i) add_entry(counter, ItemRowTag(i), name, attr);
        } else {
            add_entry(kind == "BD_" ? items.G_BdN : items.G_EdN, "    ", name, attr);
        }
        return;
    }

    if (!noted.empty()) {
        report("Smr ファイルの中のオブジェクト " + name + " は名前が重複しています。", 48);
        return;
    }
    check_lengths(keyword, name);
    check_order(name, kind);
    Integer& counter = kind == "HV_"   ? items.G_HdN
                       : kind == "BV_" ? items.G_BdN
                       : kind == "EV_" ? items.G_EdN
                                       : items.G_TlN;
    add_entry(counter, "    ", name, attr);
    ++virtual_count_;

    CtrlRec rec;
    rec.ObjName = name;
    rec.ObjClass = "VirtualCtrl";
    rec.ObjLength = 0;
    rec.ObjIndex = -1;
    rec.ObjMultiSel = 1;
    rec.ObjFrame = r_.G_FormName;
    rec.ObjAlignR = 0;
    rec.ObjAutoEnt = true;
    rec.ObjExClass = "A";
    rec.ObjKind = 1;
    ObjAppendSub(r_.controls, std::move(rec), r_.messages, r_.G_FormName, r_.G_SeriousErr);
}

// Slot 1 to 24 of a key name in upper case; 0 when it is none.
Integer key_slot(const std::string& key) {
    const Long width = vb::LenWid(key);
    if ((width == 2 && key >= "F1" && key <= "F9") || (width == 3 && key >= "F10" && key <= "F12")) {
        return static_cast<Integer>(vb::Val(key.substr(1)));
    }
    if ((width == 3 && key >= "SF1" && key <= "SF9") || (width == 4 && key >= "SF10" && key <= "SF12")) {
        return static_cast<Integer>(12 + vb::Val(key.substr(2)));
    }
    return 0;
}

void Reading::key_or_unknown(const std::string& token) {
    const Integer slot = key_slot(vb::UCase(token));
    if (slot >= 1 && slot <= kFuncKeySlots) {
        r_.keys.G_FuncKey[static_cast<std::size_t>(slot)] = cut_value();
        return;
    }
    if (!vb::Trim(token).empty()) report("Smr ファイルの中の " + token + " 文は解釈できません。", 48);
}

void Reading::finish() {
    if (max_details_ == 0) extended_body_rows_propose(r_.settings, r_.G_EdC);
    apply_forced_settings(r_.settings, r_.messages.state, r_.messages.shell.G_Spec);
    ItemTable& items = r_.items;
    if (out_of_order_) PartOrder(items);
    items.G_ItemTotalN = static_cast<Integer>(items.G_HdN + items.G_BdN + items.G_EdN + items.G_TlN);
    if (items.G_ItemN() != count_ + virtual_count_) {
        count_mismatch();
        r_.G_SmrMissing = true;
    }
}

}  // namespace

void SmrPrmCut(std::string& token, std::string& text) { runtime::SmrGetPrm(token, text, kLeadingBlankError); }

void MakeErDi(SummaryReader& r, vb::Integer count, vb::Integer& result, std::optional<std::string>* as_read) {
    // Start from nothing: no entries, no marks, the edition's defaults.
    r.items.clear();
    for (CtrlRec& rec : r.controls.G_Obj) rec.ObjName = vb::UCase(vb::Left(rec.ObjName, 3)) + vb::Mid(rec.ObjName, 4);
    FormSettings& s = r.settings;
    s.G_AppType = "E";
    s.G_BodyCols = 0;
    s.G_BodyRows = s.G_BodyDspRows = s.G_DenbunRows = -1;
    s.G_EBodyRows = s.G_EBodyDspRows = s.G_EDenbunRows = -1;
    runtime::ShellValues& shell = r.messages.shell;
    SettingsEnv env{shell.G_Spec, shell.G_VbVer, r.G_ProjTitle, r.messages.state, r.detail};
    SmrDefaultSet(s, env);
    r.keys.clear();

    const std::string path = resolve_path(r.messages.files, r.G_SmrFile);
    std::optional<LineReader> reader;
    if (as_read) as_read->reset();
    try {
        std::string bytes = r.messages.files.read(path);
        if (as_read) *as_read = bytes;
        reader.emplace(path, std::move(bytes));
    } catch (const vb::FileError&) {
        if (shell.G_Spec == "pqm") {
            r.keys.G_FuncKey[1] = "PullMn1";
            r.keys.G_FuncKey[2] = "PullMn2";
            r.keys.G_FuncKey[3] = "PullMn3";
        }
        extended_body_rows_propose(s, r.G_EdC);
        result = kRunErrSmrMissing;
        return;
    }

    if (!r.screen.BannerVisible()) {
        r.hooks.HelpMsgShow(r.G_ProjPath + "(" + r.G_FormFile + ") の構成要素を解析しています。", shell.QN_Title);
    }
    r.screen.QN_StatusOut(r.G_ProjPath + "(" + r.G_FormFile + ") の解析中です(33)。", 0);

    Reading reading(r, count, path);
    std::string line;
    while (true) {
        try {
            if (!reader->next(line)) break;
        } catch (const vb::FileError& e) {
            reading.bad_bytes(e.line());
            continue;
        }
        reading.line(line, reader->line_number());
    }
    reading.finish();
}

vb::Boolean ItemNameDupChk(const ItemTable& items, const std::string& G_FormBase, MessageLog& messages,
                           bool& G_SeriousErr) {
    const std::string& crlf = messages.shell.G_CrLf;
    const std::string warning = "★このために、文法エラーが含まれたプログラムを生成する場合があります。";
    bool reported = false;
    std::vector<std::string> names;
    std::vector<std::string> shorts;
    for (const auto& entry : items.G_Item) {
        names.push_back(ItemEntryName(entry));
        shorts.push_back(vb::UCase(vb::Mid(names.back(), 4)));
    }
    const std::string form_short = vb::UCase(G_FormBase);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (shorts[i] != form_short) continue;
        MsgBoxLog(messages, "項目名が画面オブジェクトの略称と重なっています。(" + names[i] + ")" + crlf + warning, 48);
        G_SeriousErr = true;
        reported = true;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        for (std::size_t j = i + 1; j < names.size(); ++j) {
            if (shorts[i] != shorts[j] || vb::UCase(names[i]) == vb::UCase(names[j])) continue;
            MsgBoxLog(messages, "項目名（略称）が重なっています。(" + names[i] + ", " + names[j] + ")" + crlf + warning,
                      48);
            G_SeriousErr = true;
            reported = true;
        }
    }
    return reported;
}

}  // namespace korvale::analysis
