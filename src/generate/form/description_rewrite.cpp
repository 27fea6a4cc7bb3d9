// Until the rewrite from the summary table is written: the description is
// copied as it stands, its Begin/End depth followed so that the driver finds
// the code section and can tell a description cut short.
#include "generate/form/description_rewrite.h"

#include <cctype>

namespace korvale::generate::form {

namespace {

std::string first_word_upper(const std::string& line) {
    std::size_t b = line.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    std::size_t e = line.find_first_of(" \t", b);
    std::string w = line.substr(b, e == std::string::npos ? std::string::npos : e - b);
    for (char& c : w) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return w;
}

}  // namespace

DescResult RewriteDescription(GenContext& ctx, analysis::LineReader& in, DescState& st) {
    std::string line, raw;
    while (in.next(line, raw)) {
        ctx.out().print_raw(raw);
        const std::string w = first_word_upper(line);
        if (w == "BEGIN") {
            ++st.Depth;
        } else if (w == "END") {
            if (st.Depth == 0) return {DescExit::Version, {}};
            if (--st.Depth == 0) break;
        }
    }
    return {};
}

}  // namespace korvale::generate::form
