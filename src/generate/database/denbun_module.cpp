#include "generate/database/denbun_module.h"

#include <vector>

#include "generate/database/denbun_rows.h"
#include "vb/case_compare.h"

namespace korvale::generate::database {

namespace {

const std::string kHead = std::string(12, ' ');
const std::string kDetail = std::string(15, ' ');

// The routines that walk the blocks, in the order they are written.
enum class Routine { FromDB, ToDB, PageFromDB, PageSplit, Assemble, AppendFromDB, AppendSplit, Split };

bool is_split(Routine r) { return r == Routine::PageSplit || r == Routine::AppendSplit || r == Routine::Split; }
bool is_append(Routine r) { return r == Routine::AppendFromDB || r == Routine::AppendSplit; }

// The body or extended body of the message as one detail loop names it.
struct Detail {
    std::string part;   // "BD" or "ED"
    std::string group;  // the buffer's detail array
    std::string count;  // the loop's bound
    std::string read;   // the detail rows already read (append-read routines)
};

class DenbunModule {
public:
    DenbunModule(GenContext& ctx, const std::string& name)
        : out_(ctx.out()),
          fb_(name),
          d_(ReadDenbunRows(ctx)),
          bodyrows_(std::to_string(ctx.a.settings.G_DenbunRows)),
          extrows_(std::to_string(ctx.a.settings.G_EDenbunRows)),
          denbun_rows_(ctx.a.settings.G_DenbunRows),
          edenbun_rows_(ctx.a.settings.G_EDenbunRows),
          head_values_(head_values()) {}

    void run() {
        out_.print("Attribute VB_Name = \"" + fb_ + "0200\"");
        out_.print("Option Explicit");
        out_.print("'");
        out_.print("'********** 電文明細数 **********");
        out_.print("Public Const GINT_" + fb_ + "_電文ボディ明細数 = " + std::to_string(denbun_rows_ + 1));
        out_.print("Public Const GINT_" + fb_ + "_電文拡張ボディ明細数 = " + std::to_string(edenbun_rows_ + 1));
        out_.print("'");
        out_.print("'********** 項目長定義 **********");
        for (const DenbunRow& row : d_.rows)
            out_.print("'Private Const LInt_" + row.short_name + "Len = " + std::to_string(row.bytes));
        out_.print("'");
        out_.print("'********** 画面項目の入出力バッファ構造体定義 **********");
        detail_types(d_.body, "'** ボディ部の項目 **", "BD");
        detail_types(d_.ebody, "'** 拡張ボディ部の項目 **", "ED");
        for (int n = 1; n <= 9; ++n) block_type(n);
        size_function();
        block_routine(Routine::FromDB);
        init_routine();
        block_routine(Routine::ToDB);
        block_routine(Routine::PageFromDB);
        block_routine(Routine::PageSplit);
        block_routine(Routine::Assemble);
        block_routine(Routine::AppendFromDB);
        block_routine(Routine::AppendSplit);
        block_routine(Routine::Split);
    }

private:
    OutputSink& out_;
    const std::string fb_;
    const DenbunRows d_;
    const std::string bodyrows_;
    const std::string extrows_;
    const vb::Integer denbun_rows_;
    const vb::Integer edenbun_rows_;
    const std::vector<std::string> head_values_;  // by row: the member of a head row's value

    const DenbunRow& row(std::size_t r) const { return d_.rows[r]; }

    // The member of each head row's value in its block's record: "Str_" and
    // its short name, unless that is the attribute member ("Str_<name>_C")
    // of another head row of the block (an item named as another's name and
    // "_C"); then followed by as many "_" as make it none of the block's
    // members.  The attribute members keep their names.
    std::vector<std::string> head_values() const {
        std::vector<std::string> values(d_.rows.size());
        for (int n = 1; n <= 9; ++n) {
            std::vector<std::string> members;
            std::vector<std::size_t> heads;
            for (const DenbunStep& st : DenbunBlockWalk(d_, n)) {
                if (st.what != DenbunStep::HeadRow) continue;
                heads.push_back(st.row);
                members.push_back("Str_" + row(st.row).short_name);
                members.push_back("Str_" + row(st.row).short_name + "_C");
            }
            const auto taken = [&](const std::string& m) {
                for (const std::string& other : members)
                    if (vb::SameUpper(other, m)) return true;
                return false;
            };
            for (std::size_t r : heads) {
                std::string value = "Str_" + row(r).short_name;
                bool attribute = false;
                for (std::size_t other : heads)
                    attribute = attribute || vb::SameUpper(value, "Str_" + row(other).short_name + "_C");
                if (attribute) {
                    do {
                        value += "_";
                    } while (taken(value));
                }
                values[r] = value;
            }
        }
        return values;
    }
    static std::string len(const DenbunRow& row) { return std::to_string(row.bytes); }

    // The body or extended body for a block step of a routine.
    Detail detail(DenbunStep::What what, Routine r) const {
        const bool body = what == DenbunStep::Body;
        const std::string p = body ? "BD" : "ED";
        return {p, body ? "ボディ明細" : "拡張ボディ明細",
                is_append(r) ? "LLng_追加" + p + "明細数" : "LLng_" + p + "明細数", "LLng_読込済" + p + "明細数"};
    }
    const std::vector<std::size_t>& scan(DenbunStep::What what) const {
        return what == DenbunStep::Body ? d_.body : d_.ebody;
    }

    void detail_types(const std::vector<std::size_t>& scan, const std::string& title, const std::string& part) {
        if (scan.empty()) return;
        out_.print("'");
        out_.print(title);
        out_.print("Type T_" + fb_ + part + "_R");
        for (std::size_t r : scan) out_.print("    Str_" + row(r).short_name + " As String");
        out_.print("End Type");
        out_.print("'");
        out_.print("Type T_" + fb_ + part + "C_R");
        for (std::size_t r : scan) out_.print("    Str_" + row(r).short_name + "_C As String * 1");
        out_.print("End Type");
    }

    void block_type(int n) {
        const std::vector<DenbunStep> steps = DenbunBlockWalk(d_, n);
        if (steps.empty()) return;
        const std::string b = std::to_string(n);
        out_.print("'");
        out_.print("'** ブロック " + b + " **");
        out_.print("Type T_" + fb_ + "Blk" + b + "_R");
        for (const DenbunStep& s : steps) {
            if (s.what == DenbunStep::HeadRow) out_.print("    " + head_values_[s.row] + " As String");
            if (s.what == DenbunStep::Body) out_.print("    Udt_ボディ明細(" + bodyrows_ + ") As T_" + fb_ + "BD_R");
            if (s.what == DenbunStep::EBody)
                out_.print("    Udt_拡張ボディ明細(" + extrows_ + ") As T_" + fb_ + "ED_R");
        }
        out_.print("'");
        for (const DenbunStep& s : steps) {
            if (s.what == DenbunStep::HeadRow) out_.print("    Str_" + row(s.row).short_name + "_C As String * 1");
            if (s.what == DenbunStep::Body) out_.print("    Udt_ボディ明細_C(" + bodyrows_ + ") As T_" + fb_ + "BDC_R");
            if (s.what == DenbunStep::EBody)
                out_.print("    Udt_拡張ボディ明細_C(" + extrows_ + ") As T_" + fb_ + "EDC_R");
        }
        out_.print("End Type");
        out_.print("Public GUdt_" + fb_ + "Blk" + b + " As T_" + fb_ + "Blk" + b + "_R");
    }

    // Bytes of the rows of a scan, each with its attribute byte.
    long scan_size(const std::vector<std::size_t>& scan) const {
        long size = 0;
        for (std::size_t r : scan) size += row(r).bytes + 1;
        return size;
    }

    void size_function() {
        out_.print("");
        out_.print("Function " + fb_ +
                   "_DBSize(ByVal LInt_ブロック As Integer, ByVal LLng_BD明細数 As Long, ByVal LLng_ED明細数 As Long) As "
                   "Long 'Generated.");
        out_.print("   Select Case LInt_ブロック");
        for (int n = 1; n <= 9; ++n) {
            const std::vector<DenbunStep> steps = DenbunBlockWalk(d_, n);
            if (steps.empty()) continue;
            long head = 0;
            bool body = false;
            bool ebody = false;
            for (const DenbunStep& s : steps) {
                if (s.what == DenbunStep::HeadRow) head += row(s.row).bytes + 1;
                body = body || s.what == DenbunStep::Body;
                ebody = ebody || s.what == DenbunStep::EBody;
            }
            std::string line = "         " + fb_ + "_DBSize = " + std::to_string(head);
            if (body) line += " + " + std::to_string(scan_size(d_.body)) + " * LLng_BD明細数";
            if (ebody) line += " + " + std::to_string(scan_size(d_.ebody)) + " * LLng_ED明細数";
            out_.print("      Case " + std::to_string(n));
            out_.print(line);
        }
        out_.print("   End Select");
        out_.print("End Function");
        out_.print("");
    }

    // The head line and the lines written after "With" for a routine.
    std::string head_line(Routine r) const {
        const std::string counts = "ByVal LInt_ブロック As Integer, ByVal LLng_BD明細数 As Long, ByVal LLng_ED明細数 As Long";
        const std::string append_counts =
            "ByVal LInt_ブロック As Integer, ByVal LLng_追加BD明細数 As Long, ByVal LLng_追加ED明細数 As Long, ByVal "
            "LLng_読込済BD明細数 As Long, ByVal LLng_読込済ED明細数 As Long";
        switch (r) {
            case Routine::FromDB:
                return "Sub " + fb_ + "_fromDB(" + counts + ") 'Generated.";
            case Routine::ToDB:
                return "Sub " + fb_ + "_toDB(" + counts + ") 'Generated.";
            case Routine::PageFromDB:
                return "Sub " + fb_ + "_前頁次頁fromDB(" + counts + ") 'Generated.";
            case Routine::PageSplit:
                return "Sub " + fb_ + "_前頁次頁分解DB(ByVal LStr_業務固有 As String, " + counts + ") 'Generated.";
            case Routine::Assemble:
                return "Sub " + fb_ + "_組立DB(ByRef LStr_業務固有 As String, " + counts + ") 'Generated.";
            case Routine::AppendFromDB:
                return "Sub " + fb_ + "_追加読込fromDB(" + append_counts + ") 'Generated.";
            case Routine::AppendSplit:
                return "Sub " + fb_ + "_追加読込分解DB(ByVal LStr_業務固有 As String, " + append_counts + ") 'Generated.";
            case Routine::Split:
                return "Sub " + fb_ + "_分解DB(ByVal LStr_業務固有 As String, " + counts + ") 'Generated.";
        }
        return "";
    }

    static std::vector<std::string> opening(Routine r) {
        switch (r) {
            case Routine::FromDB:
            case Routine::PageFromDB:
            case Routine::AppendFromDB:
                return {"'** バッファの内容を画面に転送 **"};
            case Routine::ToDB:
                return {"'** 画面の内容をバッファに転送 **"};
            case Routine::Assemble:
                return {"'** 電文の組立て **"};
            case Routine::PageSplit:
            case Routine::AppendSplit:
            case Routine::Split:
                return {"LLng_POS = 1", "'** 電文の分解 **"};
        }
        return {};
    }

    // A call of a screen-transfer routine; an item the library writes no DD
    // or SD routine for (pre-check "X") gets it as a comment.
    static std::string call(const DenbunRow& row, const std::string& text) {
        return (row.pre_check == "X" ? "'Call " : "Call ") + text;
    }

    // The lines of one row in one pass, without their indentation.  detail
    // is null for a head-kind row.  skip_head: the page routines leave out
    // the head fields of a block that has a "BD" or "ED" row.  head_value:
    // the member of a head-kind row's value.
    std::vector<std::string> row_lines(Routine r, bool attributes, const DenbunRow& row, const Detail* detail,
                                       bool skip_head, const std::string& head_value = {}) const {
        const std::string& s = row.short_name;
        const std::string value = detail ? ".Udt_" + detail->group + "(LLng_CNT).Str_" + s : "." + head_value;
        const std::string attr = detail ? ".Udt_" + detail->group + "_C(LLng_CNT).Str_" + s + "_C" : ".Str_" + s + "_C";
        const std::string routine_fb = "_" + fb_ + "_" + (detail ? detail->part : DenbunPart(row.kind)) + "_" + s + "(";
        switch (r) {
            case Routine::FromDB:
            case Routine::PageFromDB:
                if (!detail && skip_head) return {};
                return {call(row, "DD" + routine_fb + (detail ? "LLng_CNT, " : "") + value + ", " + attr + ")")};
            case Routine::AppendFromDB:
                if (!detail) return {};
                return {call(row, "DD" + routine_fb + detail->read + " - 1 + LLng_CNT, " + value + ", " + attr + ")")};
            case Routine::ToDB:
                return {call(row, "SD" + routine_fb + (detail ? "LLng_CNT, " : "") + value + ")")};
            case Routine::Assemble: {
                const std::string joined = "LStr_業務固有 = LStr_業務固有  & ";
                if (attributes) return {joined + attr};
                if (row.cls == "M" || row.cls == "N") return {joined + "LeftWid$(" + value + ", " + len(row) + ")"};
                return {joined + value};
            }
            case Routine::PageSplit:
            case Routine::AppendSplit:
            case Routine::Split: {
                const std::string n = attributes ? "1" : len(row);
                const std::string advance = "LLng_POS = LLng_POS + " + n;
                const bool field_only = !detail && (r == Routine::AppendSplit || (r == Routine::PageSplit && skip_head));
                if (field_only) return {advance};
                return {(attributes ? attr : value) + " = StrConv(MidB$(LStr_業務固有, LLng_POS, " + n + "), vbUnicode)",
                        advance};
            }
        }
        return {};
    }

    // One pass over the block's steps: head rows at 12 blanks, the body and
    // extended body as detail loops with their rows at 15.
    void pass(Routine r, bool attributes, const std::vector<DenbunStep>& steps, bool skip_head) {
        for (const DenbunStep& s : steps) {
            if (s.what == DenbunStep::HeadRow) {
                for (const std::string& l : row_lines(r, attributes, row(s.row), nullptr, skip_head, head_values_[s.row])) out_.print(kHead + l);
            } else if (s.what == DenbunStep::Body || s.what == DenbunStep::EBody) {
                const Detail dt = detail(s.what, r);
                out_.print(kHead + "LLng_CNT = 0");
                out_.print(kHead + "Do Until LLng_CNT = " + dt.count);
                for (std::size_t d : scan(s.what))
                    for (const std::string& l : row_lines(r, attributes, row(d), &dt, skip_head)) out_.print(kDetail + l);
                out_.print(kDetail + "LLng_CNT = LLng_CNT + 1");
                out_.print(kHead + "Loop");
            }
        }
    }

    // The block has a row whose prefix is exactly "BD" or "ED" (virtual
    // detail rows do not count).
    bool has_real_detail(int n) const {
        for (const DenbunRow& r : d_.rows)
            if (r.block == n && (r.prefix == "BD" || r.prefix == "ED")) return true;
        return false;
    }

    void block_routine(Routine r) {
        out_.print(head_line(r));
        out_.print("Dim LLng_CNT As Long");
        if (r != Routine::ToDB && r != Routine::Assemble) out_.print("Dim LLng_POS As Long");
        out_.print("'");
        if (r == Routine::Assemble) out_.print("   LStr_業務固有 = \"\"");
        out_.print("   Select Case LInt_ブロック");
        for (int n = 1; n <= 9; ++n) {
            const std::vector<DenbunStep> steps = DenbunBlockWalk(d_, n);
            if (steps.empty()) continue;
            const std::string b = std::to_string(n);
            const bool page = r == Routine::PageFromDB || r == Routine::PageSplit;
            const bool skip_head = page && has_real_detail(n);
            out_.print("      Case " + b);
            out_.print("         With GUdt_" + fb_ + "Blk" + b);
            for (const std::string& l : opening(r)) out_.print(kHead + l);
            pass(r, false, steps, skip_head);
            if (is_split(r) || r == Routine::Assemble) {
                if (is_split(r)) out_.print(kHead + "'** アトリビュートの設定 **");
                pass(r, true, steps, skip_head);
            }
            out_.print("         End With");
        }
        out_.print("   End Select");
        out_.print("End Sub");
        out_.print("");
    }

    // The attribute reset: every block's attributes to "0".
    void init_routine() {
        out_.print("Sub " + fb_ + "_initDB() 'Generated.");
        out_.print("Dim LLng_CNT As Long");
        out_.print("'");
        out_.print("'   Select Case LInt_ブロック");
        for (int n = 1; n <= 9; ++n) {
            const std::vector<DenbunStep> steps = DenbunBlockWalk(d_, n);
            if (steps.empty()) continue;
            const std::string b = std::to_string(n);
            out_.print("'      Case " + b);
            out_.print("         With GUdt_" + fb_ + "Blk" + b);
            for (const DenbunStep& s : steps) {
                if (s.what == DenbunStep::HeadRow) out_.print(kHead + ".Str_" + row(s.row).short_name + "_C = \"0\"");
                if (s.what != DenbunStep::Body && s.what != DenbunStep::EBody) continue;
                const bool body = s.what == DenbunStep::Body;
                out_.print(kHead + "For LLng_CNT = 0 To " + (body ? bodyrows_ : extrows_));
                for (std::size_t d : scan(s.what))
                    out_.print(kDetail + ".Udt_" + (body ? "ボディ明細_C" : "拡張ボディ明細_C") + "(LLng_CNT).Str_" +
                               row(d).short_name + "_C = \"0\"");
                out_.print(kHead + "Next");
            }
            out_.print("         End With");
        }
        out_.print("'   End Select");
        out_.print("End Sub");
        out_.print("");
    }
};

}  // namespace

void GenDenbunMdl(GenContext& ctx, const std::string& name) { DenbunModule(ctx, name).run(); }

}  // namespace korvale::generate::database
