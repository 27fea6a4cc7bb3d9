/*
 * Builds the item cells of a screen from a table of text lines, one line per item. A cell builder
 * loads its screen's table into the shared QN_RSMR record, QN_BuildCells assigns cell numbers by
 * prefix and position, and QN_SetCp consumes the line token by token into the cell's definition.
 * Body lines describe the first row, whose cells are then copied to the rows below. A faulty line
 * is reported in a message box and parsing goes on, so a cell may end up partly defined.
 */
#include "runtime/item_line.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>

#include "platform/control.h"
#include "runtime/message_library.h"
#include "runtime/smr_get_prm.h"
#include "vb/cp932.h"
#include "vb/strings.h"

namespace korvale::runtime {

namespace {

// Block numbers 1-35 by their character.
constexpr std::string_view kBlockAlphabet = "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// One display type under two spellings: keyword is matched against the first four letters in lower
// case, japanese against the start of the token as written.
struct DisplayTypeName {
    std::string_view keyword;
    std::string_view japanese;
    Integer format_class;
};

// In the order they are tested: the first match wins.
constexpr std::array<DisplayTypeName, 9> kDisplayTypes{{
    {"date", "日付", 1},
    {"time", "時刻", 2},
    {"numb", "数値", 3},
    {"chnu", "字数値", 8},
    {"snum", "符数", 4},
    {"schn", "符字数", 9},
    {"code", "コード", 5},
    {"memo", "メモ", 6},
    {"name", "名称", 7},
}};

// The main screen's item table.
const std::vector<std::string>& qnvb_lines() {
    // Thirteen blank-separated tokens per line, in the order QN_SetCp reads them. The position of
    // a line fixes its cell number: HD_DataC is the fourth head line and so cell 3. Moving or
    // inserting a line shifts the cells that the accessors address by number.
    static const std::vector<std::string> lines = {
        "HD_Project 0000 code 40 - M L N A - - 1 -",
        "HD_ProjExt 0000 code 3 - M L N A - - 1 -",
        "HD_AppTypeN 0003 code 12 - A L N N - - 1 I",
        "HD_DataC 0003 numb 4 - M R N 0 ###0 - 1 -",
        "HD_DenbunC 0002 numb 4 - A R N 0 - - 1 -",
        "HD_BodyC 0003 numb 2 - M R N 0 #0 - 1 -",
        "HD_BodyB 0003 numb 1 - A R N 0 - - 1 -",
        "BD_Prefix 0001 code 2 - M L N U - - 1 -",
        "BD_ObjAbbr 0003 code 37 - A L N B - - 1 -",
        "BD_ObjExt 0000 code 3 - A L N A - - 1 -",
        "BD_InOutM 0003 code 4 - A L N C 0000 - 1 -",
        "BD_TypeNm 0003 code 6 - M L N N - - 1 -",
        "BD_Length1 0003 numb 4 - A R N 0 ##0 - 1 -",
        "BD_Length2 0002 numb 4 - A R N 0 ##0 - 1 -",
        "BD_AutoEnt 0003 code 1 - A L N U - - 1 -",
        "BD_Align 0003 code 1 - A L N U - - 1 -",
        "BD_Fixed 0003 code 1 - A L N U - - 1 -",
        "BD_Class 0003 code 1 - A L N U - - 1 -",
        "BD_PreCheck 0003 code 1 - A L N U - - 1 -",
        "BD_BlockNo 0003 code 1 - A L N U - - 1 -",
        "BD_FormatCh 0002 code 0 - M L N N - - 1 -",
        "BD_SLISTPRM 0002 code 1 - A L N U - - 1 -",
        "TL_RecordL 0000 numb 5 - M R N 0 ###0 - 1 -",
        "TV_MaxBlock 0000 numb 1 - A L N A - - 1 -",
    };
    return lines;
}

// The function-key screen's item table.
const std::vector<std::string>& funcdef_lines() {
    static const std::vector<std::string> lines = {
        "BD_FUNCNUM 0001 code 4 - A L N A - - 1 -",
        "BD_EVENTNM 0003 code 8 - M L N A - - 1 -",
    };
    return lines;
}

void fill_psi(QN_RSMR& rsmr, const std::vector<std::string>& lines) {
    // The table is copied, so that the static lines stay whole whatever is done to the record.
    rsmr.QN_PSI = lines;
    rsmr.QN_PSIC = static_cast<Integer>(lines.size());
}

// A whole-number token as Val reads it, kept within Integer.
Integer whole_number(const std::string& token) {
    // The fraction is cut off and the range is limited before the cast: "12.7" gives 12, "40000"
    // gives 32767.
    const double v = std::trunc(vb::Val(token));
    if (v < -32768) return -32768;
    if (v > 32767) return 32767;
    return static_cast<Integer>(v);
}

// One digit of an in/out code: 0-3; any other character counts 0 (not
// enterable), since each mode has only two bits.
Integer in_out_digit(char32_t c) { return (c >= U'0' && c <= U'3') ? static_cast<Integer>(c - U'0') : 0; }

// Reads one item line from left to right. It keeps references to the caller's report and line, so
// both must outlive it, and the caller's line grows shorter with the reading.
class LineParser {
public:
    LineParser(const ItemLineReport& report, std::string& line) : report_(report), line_(line) {}

    // The returned reference is to the single token buffer; the next call overwrites it, so a
    // token has to be used or copied first.
    const std::string& next() {
        SmrGetPrm(token_, line_);
        return token_;
    }
    void say(const char* text) const {
        std::optional<std::string> title;
        // An empty title is passed as no title at all.
        if (!report_.title.empty()) title = report_.title;
        QN_MsgBox(report_.box, text, 48, title);
    }
    // Reports an empty token, or one longer than a character.
    void one_character(const char* missing, const char* too_long) const {
        // This only reports. The token is left as it is, and the caller goes on to interpret it.
        if (token_.empty()) {
            say(missing);
        } else if (vb::Len(token_) > 1) {
            say(too_long);
        }
    }
    const std::string& token() const { return token_; }

private:
    const ItemLineReport& report_;
    std::string& line_;
    std::string token_;
};

bool one_of(const std::string& token, std::initializer_list<std::string_view> values) {
    for (std::string_view v : values) {
        // The comparison is exact, so a lower-case letter does not match an upper-case one in the
        // lists below.
        if (token == v) return true;
    }
    return false;
}

}  // namespace

Integer QN_DisplayType(const std::string& token) {
    const std::string head = vb::LCase(vb::Left(token, 4));
    for (const DisplayTypeName& t : kDisplayTypes) {
        // "Number" is cut and lowered to "numb" and gives 3. The Japanese word must stand at the
        // start, so the entry for 数値 does not catch 字数値. A token shorter than the word simply
        // fails to match.
        if (head == t.keyword || token.compare(0, t.japanese.size(), t.japanese) == 0) return t.format_class;
    }
    // An unknown word gives class 0.
    return 0;
}

// Tokens are taken purely by position, so one missing in the middle shifts the meaning of those
// after it. Where a token is empty or not recognised, several fields keep the value the cell had
// before.
void QN_SetCp(const ItemLineReport& report, QN_CP& cp, Integer Px, std::string& line, std::string& name) {
    LineParser p(report, line);

    // 1: name
    name = p.next();

    // 2: in/out code, one digit per data mode
    const std::string& in_out = p.next();
    // The length must be exactly four because the four digits are read by index below.
    if (vb::Len(in_out) != 4) {
        p.say("Obj 文に誤り(入出力区分が4文字でない)。");
        cp.InOutMode = 0;
    } else {
        // Code points are used so that each index is one character, even if the token holds
        // characters of several bytes. "0003" gives 0, 0, 0 and 3, one per data mode.
        const std::u32string d = vb::to_code_points(in_out);
        cp.InOutMode = QN_InOutModeOf(
            QN_PackInOut(in_out_digit(d[0]), in_out_digit(d[1]), in_out_digit(d[2]), in_out_digit(d[3])));
    }

    // 3: display type
    if (p.next().empty()) p.say("Obj 文に誤り(表示形式の指定が足りない)。");
    // Only an empty token is reported; an unknown word passes without a message and stores 0.
    cp.FormatClass = QN_DisplayType(p.token());

    // 4: display length
    if (p.next().empty()) {
        p.say("Obj 文に誤り(表示の長さの指定が足りない)。");
    } else {
        cp.MaxLength = whole_number(p.token());
    }

    // 5: digits (only its presence counts)
    if (p.next().empty()) p.say("Obj 文に誤り(桁数の指定が足りない)。");

    // 6: auto-enter
    p.next();
    p.one_character("Obj 文に誤り(自動エンターの指定が足りない)。", "Obj 文に誤り(自動エンターの指定が1文字でない)。");
    // Here "M" counts as no auto-enter and "A" as auto-enter. A character in neither list leaves
    // the field unchanged.
    if (one_of(p.token(), {"0", "-", "M"})) {
        cp.AutoEnter = 0;
    } else if (one_of(p.token(), {"A", "1"})) {
        cp.AutoEnter = 1;
    }

    // 7: alignment
    p.next();
    p.one_character("Obj 文に誤り(左揃え、右揃えの指定が足りない)。",
                    "Obj 文に誤り(左揃え、右揃えの指定が1文字でない)。");
    // Several letters share two results: besides "L", the letters "M", "C" and "N" give 0, and "Q"
    // gives 1 like "R".
    if (one_of(p.token(), {"-", "0", "L", "M", "C", "N"})) {
        cp.Alignment = 0;
    } else if (one_of(p.token(), {"1", "R", "Q"})) {
        cp.Alignment = 1;
    }

    // 8: fixed format
    p.next();
    p.one_character("Obj 文に誤り(固定フォーマットの指定が足りない)。",
                    "Obj 文に誤り(固定フォーマットの指定が1文字でない)。");
    if (one_of(p.token(), {"0", "-", "N"})) {
        cp.FixedFormat = 0;
    } else if (one_of(p.token(), {"Y", "1"})) {
        cp.FixedFormat = 1;
    }

    // 9: input character class
    p.next();
    p.one_character("Obj 文に誤り(基本フォーマットの指定が指定が足りない)。",
                    "Obj 文に誤り(基本フォーマットの指定が1文字でない)。");
    // The class is kept as a character code, "A" as 65; QN_ImeMode and the key checks work on this
    // number.
    if (!p.token().empty()) cp.KeyInOkClass = vb::Asc(p.token());

    // 10: format mask
    if (p.next().empty()) p.say("Obj 文に誤り(フォーマットの指定が足りない)。");
    // "-" stands for no mask. The mask is then empty, and the item check stores a code value
    // without formatting it.
    cp.FormatChr = p.token() == "-" ? std::string() : p.token();

    // 11: tab number
    if (p.next().empty()) {
        p.say("Obj 文に誤り(Tab 番号の指定が足りない)。");
    } else {
        // "-" gives -1, which keeps an item without a tab number apart from one with number 0.
        cp.TabTab = p.token() == "-" ? Integer{-1} : whole_number(p.token());
    }

    // 12: block number: the token's position in the alphabet
    p.next();
    p.one_character("Obj 文に誤り(ブロック番号の指定が足りない)。", "Obj 文に誤り(ブロック番号の指定が1文字でない)。");
    // "1" gives 1, "9" gives 9, "A" gives 10 and "Z" gives 35; a character outside the alphabet
    // gives 0.
    cp.BlockNo = static_cast<Integer>(vb::InStr(kBlockAlphabet, p.token()));

    // 13: object type
    p.next();
    // Unlike the tokens before it, a missing type is not reported: it means the normal type.
    if (vb::Len(p.token()) > 1) p.say("Obj 文に誤り(オブジェクトタイプの指定が1文字でない)。");
    const bool starts_entered = p.token() == "o";
    if (starts_entered) {
        cp.TypeA = Cn_OutputOnly;
    } else if (p.token().empty()) {
        cp.TypeA = Cn_NormalOrV;
    } else {
        // Another letter is stored as its character code, "I" as 73.
        cp.TypeA = vb::Asc(p.token());
    }

    cp.CIn = Cn_NoInput;
    cp.CpPx = Px;
    // An "o" item starts with status 8, the one QN_ClearItm gives an initial value; the others
    // start at 0.
    cp.StatusC = starts_entered ? Cn_Status8 : Cn_Status0;
    cp.StatusF = cp.StatusC;
    // Zero tells item undo that there is no earlier value to return to.
    cp.ExStatus = 0;
    cp.ErrorFlag = false;
    cp.LineCount = 1;
}

int QN_ImeMode(const QN_CP& cp, std::string_view G_Spec) {
    switch (cp.KeyInOkClass) {
    case 'N':
    case 'n':
    case 'M':
    case 'm': return platform::vbIMEHiragana;
    case 'K':
    case 'k': return platform::vbIMEKatakanaSng;
    // Both results keep Japanese input off for the remaining classes. With vbIMEDisable the user
    // cannot turn it on; the exact text "pqm" selects vbIMEOff instead.
    default: return G_Spec == "pqm" ? platform::vbIMEOff : platform::vbIMEDisable;
    }
}

void QN_PSIR_QNVB(QN_RSMR& rsmr) { fill_psi(rsmr, qnvb_lines()); }

void QN_PSIR_FuncDef(QN_RSMR& rsmr) { fill_psi(rsmr, funcdef_lines()); }

// Copies the definition of a cell but not its contents: CuVal and TpStr stay as they are. The cell
// gets its own number, and statuses and undo state start afresh instead of following the base
// cell.
void QN_CopyCp(ScreenData& screen, Integer Pm_Px, Integer Pm_PxBase) {
    const QN_CP& base = screen.CP.at(static_cast<std::size_t>(Pm_PxBase));
    QN_CP& cp = screen.CP.at(static_cast<std::size_t>(Pm_Px));
    cp.InOutMode = base.InOutMode;
    cp.MaxLength = base.MaxLength;
    cp.FormatChr = base.FormatChr;
    cp.AutoEnter = base.AutoEnter;
    cp.Alignment = base.Alignment;
    cp.KeyInOkClass = base.KeyInOkClass;
    cp.FixedFormat = base.FixedFormat;
    cp.BlockNo = base.BlockNo;
    cp.FormatClass = base.FormatClass;
    cp.CIn = base.CIn;
    cp.TabTab = base.TabTab;
    cp.TypeA = base.TypeA;
    cp.CpPx = Pm_Px;
    cp.StatusC = Cn_Status0;
    cp.StatusF = Cn_Status0;
    cp.ExStatus = 0;
    cp.ExVal = Variant::null();
    cp.ErrorFlag = false;
}

void QN_CopyCp_QNVB(ScreenQNVB& screen, Integer Pm_Px, Integer Pm_PxBase) { QN_CopyCp(screen, Pm_Px, Pm_PxBase); }

void QN_CopyCp_FuncDef(ScreenFuncDef& screen, Integer Pm_Px, Integer Pm_PxBase) {
    QN_CopyCp(screen, Pm_Px, Pm_PxBase);
}

// Needs the layout numbers in PP and tables CP and CQ of sufficient size; an index beyond them
// throws. The lines must come with the body before the tail, since the body rows are copied when
// the first tail line is met.
void QN_BuildCells(QN_RSMR& rsmr, ScreenData& screen, const ItemLineReport& report) {
    const QN_PP& pp = screen.PP;
    bool rows_copied = false;
    auto copy_body_rows = [&] {
        // Row 0 is the source, so copying starts at 1, and MaxDe is itself a row. With BodyPx 7,
        // BodyV 15 and MaxDe 299 the last cell written is 7 + 14 + 15 * 299 = 4506.
        for (int row = 1; row <= pp.MaxDe; ++row) {
            for (int k = pp.BodyPx; k < pp.BodyPx + pp.BodyV; ++k) {
                QN_CopyCp(screen, static_cast<Integer>(k + pp.BodyV * row), static_cast<Integer>(k));
            }
        }
        rows_copied = true;
    };
    auto cell = [&](int px) -> QN_CP& { return screen.CP.at(static_cast<std::size_t>(px)); };
    auto name = [&](int i) -> std::string& { return screen.CQ.at(static_cast<std::size_t>(i)); };

    int h = 0, b = 0, t = 0;
    // The smaller of the two counts is used, so that a QN_PSIC larger than the table does not read
    // past its end.
    const int lines = std::min<int>(rsmr.QN_PSIC, static_cast<int>(rsmr.QN_PSI.size()));
    for (int i = 0; i < lines; ++i) {
        // The parser eats its input, so it works on a copy in QN_SmrBuf. The added blank ends the
        // last token in the same way as the others.
        rsmr.QN_SmrBuf = vb::Trim(rsmr.QN_PSI[static_cast<std::size_t>(i)]) + " ";
        const std::string prefix = vb::UCase(vb::Left(rsmr.QN_SmrBuf, 3));
        if (prefix == "HD_" || prefix == "HV_") {
            QN_SetCp(report, cell(h), static_cast<Integer>(h), rsmr.QN_SmrBuf, name(h));
            ++h;
        } else if (prefix == "BD_" || prefix == "BV_") {
            const int px = pp.BodyPx + b;
            // Names are kept once per item, not per row. With HeadN 7, BD_TypeNm, the fifth body
            // line, has its name at 7 + 4 = 11.
            QN_SetCp(report, cell(px), static_cast<Integer>(px), rsmr.QN_SmrBuf, name(pp.HeadN + b));
            ++b;
        } else if (prefix == "TL_" || prefix == "TV_") {
            if (!rows_copied) copy_body_rows();
            const int px = pp.TailPx + t;
            // The name follows those of the head and one row, not the cell number: with HeadN 7
            // and BodyV 15, TL_RecordL is cell TailPx but name 22.
            QN_SetCp(report, cell(px), static_cast<Integer>(px), rsmr.QN_SmrBuf, name(pp.HeadN + pp.BodyV + t));
            ++t;
        }
    }
    // A table without tail lines, such as the function-key screen's, gets its rows copied here.
    if (!rows_copied) copy_body_rows();
}

std::function<void(ScreenData&)> cell_builder_QNVB(QN_RSMR& rsmr, const ItemLineReport& report) {
    // The function holds rsmr by reference and its own copy of report, so rsmr must still exist
    // whenever the function is called.
    return [&rsmr, report](ScreenData& screen) {
        QN_PSIR_QNVB(rsmr);
        QN_BuildCells(rsmr, screen, report);
    };
}

std::function<void(ScreenData&)> cell_builder_FuncDef(QN_RSMR& rsmr, const ItemLineReport& report) {
    return [&rsmr, report](ScreenData& screen) {
        QN_PSIR_FuncDef(rsmr);
        QN_BuildCells(rsmr, screen, report);
    };
}

}  // namespace korvale::runtime
