#include "generate/database/denbun_layout.h"

#include <vector>

#include "generate/database/denbun_rows.h"
#include "vb/cp932.h"
#include "vb/strings.h"

namespace korvale::generate::database {

namespace {

// One level of a field's path: name, attribute code, length, repeat count
// and level kind ("0" ordinary, "1" repeated group, "2" redefinition).
std::string group(const std::string& name, const std::string& attr, const std::string& length,
                  const std::string& count, const std::string& kind) {
    return "\"" + name + "\",\"" + attr + "\"," + length + "," + count + ",\"" + kind + "\"";
}

class DenbunLayout {
public:
    DenbunLayout(GenContext& ctx, const std::string& name)
        : out_(*ctx.g.G_OutNo2),
          name_(name),
          d_(ReadDenbunRows(ctx)),
          bodycount_(std::to_string(ctx.a.settings.G_DenbunRows + 1)),
          extcount_(std::to_string(ctx.a.settings.G_EDenbunRows + 1)) {}

    void run() {
        for (int n = 1; n <= 9; ++n) {
            const std::vector<DenbunStep> steps = DenbunBlockWalk(d_, n);
            if (steps.empty()) continue;
            const std::string block = group(ToZenkakuName(name_ + "ブロック" + std::to_string(n)), "", "", "", "0");
            for (bool attributes : {false, true}) {
                for (const DenbunStep& s : steps) {
                    if (s.what == DenbunStep::HeadRow) row_lines(attributes, block, d_.rows[s.row], "");
                    if (s.what != DenbunStep::Body && s.what != DenbunStep::EBody) continue;
                    const bool body = s.what == DenbunStep::Body;
                    const std::string& count = body ? bodycount_ : extcount_;
                    const std::string detail = attributes ? group(body ? "ボディ明細Ｃ" : "拡張ボディ明細Ｃ", "", "", count, "1")
                                                          : group(body ? "ボディ明細" : "拡張ボディ明細", "", "", count, "1");
                    for (std::size_t r : body ? d_.body : d_.ebody) row_lines(attributes, block, d_.rows[r], detail);
                }
            }
        }
    }

private:
    OutputSink& out_;
    const std::string name_;
    const DenbunRows d_;
    const std::string bodycount_;
    const std::string extcount_;

    void line(const std::vector<std::string>& groups) { out_.print(vb::Join(groups, ",")); }

    // The lines of one row: its attribute line, or its value lines by type.
    void row_lines(bool attributes, const std::string& block, const DenbunRow& row, const std::string& detail) {
        std::vector<std::string> path{block};
        if (attributes) {
            path.push_back(group("アトリビュート", "", "", "", "0"));
            if (!detail.empty()) path.push_back(detail);
            path.push_back(group(DenbunItemName(row.short_name, true), "X", "1", "", "0"));
            line(path);
            return;
        }
        if (!detail.empty()) path.push_back(detail);
        const std::string item = DenbunItemName(row.short_name);
        const std::string length = row.has_length ? std::to_string(row.chars) : "";
        const std::string field = group(item, DenbunAttrCode(row.cls), length, "", "0");
        const bool number = row.type == "数値" || row.type == "字数値";
        const bool signed_number = row.type == "符数" || row.type == "符字数";
        if (!number && !signed_number) {
            path.push_back(field);
            line(path);
            return;
        }
        path.push_back(group(item + "定義領域", "", "", "", "0"));
        auto with = [&path](std::initializer_list<std::string> more) {
            std::vector<std::string> all = path;
            all.insert(all.end(), more);
            return all;
        };
        const std::string redefinition = group(item + "再定義", "", "", "", "2");
        line(with({field}));
        if (number) {
            line(with({redefinition, group(item + "数値", "9", length, "", "0")}));
            return;
        }
        const std::string digits = row.has_length ? std::to_string(row.chars - 1) : "";
        line(with({redefinition, group(item + "符号", "X", "1", "", "0")}));
        line(with({redefinition, group(item + "数値", "9", digits, "", "0")}));
    }
};

char32_t full_width(char32_t c) {
    if (c >= U'0' && c <= U'9') return c - U'0' + 0xFF10;
    if (c >= U'A' && c <= U'Z') return c - U'A' + 0xFF21;
    if (c >= U'a' && c <= U'z') return c - U'a' + 0xFF41;
    if (c == U'_') return 0xFF0D;
    return c;
}

}  // namespace

void GenDenbunCsv(GenContext& ctx, const std::string& name) { DenbunLayout(ctx, name).run(); }

std::string DenbunAttrCode(std::string_view cls) { return cls == "M" ? "N" : "X"; }

std::string ToZenkakuName(std::string_view name) {
    std::string out;
    std::size_t pos = 0;
    while (pos < name.size()) vb::append_code_point(out, full_width(vb::next_code_point(name, pos)));
    return out;
}

std::string DenbunItemName(std::string_view short_name, bool attribute) {
    bool double_byte = false;
    std::size_t pos = 0;
    while (pos < short_name.size() && !double_byte) double_byte = !vb::is_single_byte(vb::next_code_point(short_name, pos));
    if (!double_byte) return std::string(short_name) + (attribute ? "C" : "");
    return ToZenkakuName(short_name) + (attribute ? "Ｃ" : "");
}

}  // namespace korvale::generate::database
