#include "generate/library/gen_line_writer.h"

#include <string>

#include "vb/cp932.h"
#include "vb/strings.h"

namespace korvale::generate {

namespace {

// Byte offset just past the first n characters of s.
std::size_t char_offset(std::string_view s, long n) {
    std::size_t pos = 0;
    for (long i = 0; i < n && pos < s.size(); ++i) vb::utf8_next_char(s, pos);
    return pos;
}

// 1-based character position of needle in s, 0 when absent.
long char_pos(std::string_view s, std::string_view needle) {
    std::size_t at = s.find(needle);
    if (at == std::string_view::npos) return 0;
    return vb::Len(s.substr(0, at)) + 1;
}

}  // namespace

void PrintGenLine(OutputSink& out, std::string_view text) {
    if (vb::Len(text) < kGenLineLimit ||
        (text.find('"') == std::string_view::npos && text.find(", ") == std::string_view::npos)) {
        out.print(text);
        return;
    }
    std::string acc;
    long count = 0;
    std::string_view rest = text;
    auto flush = [&] {
        // The continuation mark: the blank of a comma break already ends the line.
        out.print(acc + (!acc.empty() && acc.back() == ' ' ? "_" : " _"));
        acc.clear();
        count = 0;
    };
    auto take = [&](long n) {
        std::size_t bytes = char_offset(rest, n);
        acc.append(rest.substr(0, bytes));
        rest.remove_prefix(bytes);
    };
    for (;;) {
        long c = char_pos(rest, ", ");
        long q = char_pos(rest, "\"");
        if (c > 0 && (q == 0 || c < q)) {
            // A piece too long for any line goes on a line of its own; an empty
            // line of only the continuation mark would not load.
            if (count + c + 1 > kGenLineLimit && count > 0) flush();
            take(c + 1);
            count += c + 1;
        } else if (q > 0) {
            take(q);
            count += q;
            long q2 = char_pos(rest, "\"");
            if (q2 > 0) {
                take(q2);
                count += q2;
            }
        } else {
            break;
        }
    }
    if (count + vb::Len(rest) > kGenLineLimit && count > 0) flush();
    out.print(acc + std::string(rest));
}

}  // namespace korvale::generate
