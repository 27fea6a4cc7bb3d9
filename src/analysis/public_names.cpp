#include "analysis/public_names.h"

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "analysis/file_paths.h"
#include "analysis/project_reader.h"
#include "vb/case_compare.h"
#include "vb/cp932.h"
#include "vb/errors.h"
#include "vb/strings.h"

namespace korvale::analysis {

namespace {

bool ident_char(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }

// The code of a logical line: its comment dropped, every string literal
// emptied (so that nothing inside one is read as code), trimmed.
std::string code_of(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    const std::size_t n = line.size();
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i;
        while (j < n && line[j] != '"' && line[j] != '\'') ++j;
        out.append(line, i, j - i);
        if (j == n || line[j] == '\'') break;
        // A literal, its quotes kept (a doubled quote closes and opens again).
        out += '"';
        const std::size_t close = line.find('"', j + 1);
        if (close == std::string_view::npos) break;
        out += '"';
        i = close + 1;
    }
    return vb::Trim(out);
}

// Whether upper-case text begins with the word w (followed by no identifier
// character); the word and the blanks after it are then taken off.
bool take_word(std::string_view& u, std::string_view w) {
    if (u.compare(0, w.size(), w) != 0) return false;
    if (u.size() > w.size() && ident_char(static_cast<unsigned char>(u[w.size()]))) return false;
    u.remove_prefix(w.size());
    u.remove_prefix(std::min(u.find_first_not_of(' '), u.size()));
    return true;
}

bool take_any(std::string_view& u, std::initializer_list<std::string_view> words) {
    for (const std::string_view w : words)
        if (take_word(u, w)) return true;
    return false;
}

// The identifier text begins with, in the spelling of original (same length
// as the upper-case text it was made from, from offset at), without its type
// suffix.
std::string name_at(const std::string& original, std::size_t at) {
    std::size_t end = at;
    while (end < original.size() && ident_char(static_cast<unsigned char>(original[end]))) ++end;
    return original.substr(at, end - at);
}

// Splits at the commas outside parentheses, keeping each piece's offset.
std::vector<std::size_t> piece_starts(const std::string& u, std::size_t from) {
    std::vector<std::size_t> starts = {from};
    int depth = 0;
    for (std::size_t i = from; i < u.size(); ++i) {
        if (u[i] == '(') ++depth;
        if (u[i] == ')') --depth;
        if (u[i] == ',' && depth == 0) starts.push_back(i + 1);
    }
    return starts;
}

std::size_t skip_blanks(const std::string& u, std::size_t at) {
    while (at < u.size() && u[at] == ' ') ++at;
    return at;
}

// Most lines of a module begin with their indentation: blanks are skipped
// eight at a time, then one by one (a tab, or the line's last bytes).
std::size_t skip_blanks_in(std::string_view line, std::size_t at) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kBlanks = 0x2020202020202020ULL;
        for (; at + 8 <= line.size(); at += 8) {
            std::uint64_t word;
            std::memcpy(&word, line.data() + at, sizeof word);
            if (word != kBlanks) {
                at += static_cast<std::size_t>(std::countr_zero(word ^ kBlanks) / 8);
                break;
            }
        }
    }
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    return at;
}

// Whether line holds the upper-case ASCII word w at at, in any case, followed
// by no identifier character.
bool ascii_word_at(std::string_view line, std::size_t at, std::string_view w) {
    if (line.size() < at + w.size()) return false;
    for (std::size_t i = 0; i < w.size(); ++i) {
        const char c = line[at + i];
        if (c != w[i] && !(c >= 'a' && c <= 'z' && c - 'a' + 'A' == w[i])) return false;
    }
    return line.size() == at + w.size() || !ident_char(static_cast<unsigned char>(line[at + w.size()]));
}

// The value of a conditional compilation expression: a whole number, or
// nothing when it cannot be worked out here.
using CondValue = std::optional<std::int64_t>;
using CondConstants = std::map<std::string, CondValue, std::less<>>;

// Works out a conditional compilation expression (upper case, its string
// literals emptied) as Visual Basic does for whole numbers: True is -1, Not,
// And, Or, Xor, Eqv and Imp work bit by bit, a comparison gives -1 or 0.  A
// name the module does not define, a string, a fraction, a value beyond a
// Long or text it cannot read gives nothing.
class CondExpression {
public:
    CondExpression(std::string_view text, const CondConstants& constants) : s_(text), constants_(constants) {}

    // The value; with then, the text may end in the word "Then".
    CondValue value(bool then = false) {
        CondValue v = imp();
        blanks();
        if (then) take("THEN");
        blanks();
        if (bad_ || at_ != s_.size()) return std::nullopt;
        return v;
    }

private:
    std::string_view s_;
    std::size_t at_ = 0;
    const CondConstants& constants_;
    bool bad_ = false;

    void blanks() {
        while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t')) ++at_;
    }
    // Takes a keyword (a word of its own) or an operator.
    bool take(std::string_view w) {
        blanks();
        if (s_.compare(at_, w.size(), w) != 0) return false;
        const bool word = ident_char(static_cast<unsigned char>(w.front()));
        if (word && at_ + w.size() < s_.size() && ident_char(static_cast<unsigned char>(s_[at_ + w.size()])))
            return false;
        at_ += w.size();
        return true;
    }
    // A result within a Long, or nothing.
    static CondValue in_range(std::int64_t v) {
        if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
        return v;
    }
    template <typename Op>
    static CondValue both(const CondValue& a, const CondValue& b, Op op) {
        if (!a || !b) return std::nullopt;
        return op(*a, *b);
    }

    CondValue imp() {
        CondValue v = eqv();
        while (take("IMP")) v = both(v, eqv(), [](auto a, auto b) -> CondValue { return ~a | b; });
        return v;
    }
    CondValue eqv() {
        CondValue v = xor_();
        while (take("EQV")) v = both(v, xor_(), [](auto a, auto b) -> CondValue { return ~(a ^ b); });
        return v;
    }
    CondValue xor_() {
        CondValue v = or_();
        while (take("XOR")) v = both(v, or_(), [](auto a, auto b) -> CondValue { return a ^ b; });
        return v;
    }
    CondValue or_() {
        CondValue v = and_();
        while (take("OR")) v = both(v, and_(), [](auto a, auto b) -> CondValue { return a | b; });
        return v;
    }
    CondValue and_() {
        CondValue v = not_();
        while (take("AND")) v = both(v, not_(), [](auto a, auto b) -> CondValue { return a & b; });
        return v;
    }
    CondValue not_() {
        if (take("NOT")) {
            const CondValue v = not_();
            if (!v) return std::nullopt;
            return ~*v;
        }
        return comparison();
    }
    CondValue comparison() {
        CondValue v = concatenation();
        for (;;) {
            std::function<bool(std::int64_t, std::int64_t)> op;
            if (take("<=") || take("=<")) {
                op = std::less_equal<>();
            } else if (take(">=") || take("=>")) {
                op = std::greater_equal<>();
            } else if (take("<>")) {
                op = std::not_equal_to<>();
            } else if (take("<")) {
                op = std::less<>();
            } else if (take(">")) {
                op = std::greater<>();
            } else if (take("=")) {
                op = std::equal_to<>();
            } else {
                return v;
            }
            v = both(v, concatenation(), [&](auto a, auto b) -> CondValue { return op(a, b) ? -1 : 0; });
        }
    }
    // A joined text is a string: its value is not worked out.
    CondValue concatenation() {
        CondValue v = additive();
        while (peek_join()) {
            ++at_;
            additive();
            v = std::nullopt;
        }
        return v;
    }
    bool peek_join() {
        blanks();
        return at_ < s_.size() && s_[at_] == '&' &&
               !(at_ + 1 < s_.size() && (s_[at_ + 1] == 'H' || s_[at_ + 1] == 'O'));
    }
    CondValue additive() {
        CondValue v = modulo();
        for (;;) {
            if (take("+")) {
                v = both(v, modulo(), [](auto a, auto b) { return in_range(a + b); });
            } else if (take("-")) {
                v = both(v, modulo(), [](auto a, auto b) { return in_range(a - b); });
            } else {
                return v;
            }
        }
    }
    CondValue modulo() {
        CondValue v = division();
        while (take("MOD")) v = both(v, division(), [](auto a, auto b) -> CondValue {
            if (b == 0) return std::nullopt;
            return a % b;
        });
        return v;
    }
    CondValue division() {
        CondValue v = product();
        while (take("\\")) v = both(v, product(), [](auto a, auto b) -> CondValue {
            if (b == 0) return std::nullopt;
            return in_range(a / b);
        });
        return v;
    }
    CondValue product() {
        CondValue v = negation();
        for (;;) {
            if (take("*")) {
                v = both(v, negation(), [](auto a, auto b) { return in_range(a * b); });
            } else if (take("/")) {
                negation();
                v = std::nullopt;  // a fraction
            } else {
                return v;
            }
        }
    }
    CondValue negation() {
        if (take("-")) {
            const CondValue v = negation();
            if (!v) return std::nullopt;
            return in_range(-*v);
        }
        if (take("+")) return negation();
        return power();
    }
    CondValue power() {
        CondValue v = operand();
        while (take("^")) {
            operand();
            v = std::nullopt;  // may be a fraction
        }
        return v;
    }
    CondValue operand() {
        blanks();
        if (at_ >= s_.size()) {
            bad_ = true;
            return std::nullopt;
        }
        const char c = s_[at_];
        if (c == '(') {
            ++at_;
            const CondValue v = imp();
            if (!take(")")) bad_ = true;
            return v;
        }
        if (c == '"') {  // a string
            const std::size_t close = s_.find('"', at_ + 1);
            if (close == std::string_view::npos) bad_ = true;
            at_ = close == std::string_view::npos ? s_.size() : close + 1;
            return std::nullopt;
        }
        if (c == '&') return radix();
        if (std::isdigit(static_cast<unsigned char>(c))) return number();
        if (ident_char(static_cast<unsigned char>(c))) {
            const std::size_t from = at_;
            while (at_ < s_.size() && ident_char(static_cast<unsigned char>(s_[at_]))) ++at_;
            const std::string_view name = s_.substr(from, at_ - from);
            if (name == "TRUE") return -1;
            if (name == "FALSE") return 0;
            static constexpr std::string_view kOperators[] = {"AND", "OR", "NOT", "XOR", "EQV", "IMP", "MOD", "THEN"};
            if (std::find(std::begin(kOperators), std::end(kOperators), name) != std::end(kOperators)) bad_ = true;
            const auto found = constants_.find(name);
            return found == constants_.end() ? std::nullopt : found->second;
        }
        bad_ = true;
        return std::nullopt;
    }
    // A decimal literal, with a type suffix of a whole number or none.
    CondValue number() {
        std::int64_t v = 0;
        for (; at_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[at_])); ++at_) {
            if (!bad_) v = v * 10 + (s_[at_] - '0');
            if (v > INT32_MAX) bad_ = true;
        }
        if (at_ < s_.size() && (s_[at_] == '%' || s_[at_] == '&')) {
            ++at_;
        } else if (at_ < s_.size() && (s_[at_] == '.' || s_[at_] == '!' || s_[at_] == '#' || s_[at_] == '@' ||
                                       s_[at_] == 'E' || s_[at_] == 'D')) {
            bad_ = true;  // a fraction or a floating-point number
        }
        return bad_ ? CondValue() : CondValue(v);
    }
    // &H and &O literals: an Integer when the value fits 16 bits and no "&"
    // follows, else a Long; either is negative with its top bit set.
    CondValue radix() {
        ++at_;
        const bool hex = at_ < s_.size() && s_[at_] == 'H';
        if (at_ >= s_.size() || (!hex && s_[at_] != 'O')) {
            bad_ = true;
            return std::nullopt;
        }
        ++at_;
        std::uint64_t v = 0;
        std::size_t digits = 0;
        for (; at_ < s_.size(); ++at_, ++digits) {
            const char c = s_[at_];
            int d;
            if (c >= '0' && c <= (hex ? '9' : '7')) {
                d = c - '0';
            } else if (hex && c >= 'A' && c <= 'F') {
                d = c - 'A' + 10;
            } else {
                break;
            }
            if (!bad_) v = v * (hex ? 16 : 8) + static_cast<std::uint64_t>(d);
            if (v > 0xFFFFFFFFULL) bad_ = true;
        }
        bool long_value = false;
        if (at_ < s_.size() && (s_[at_] == '&' || s_[at_] == '%')) long_value = s_[at_++] == '&';
        if (digits == 0 || bad_) {
            bad_ = true;
            return std::nullopt;
        }
        if (!long_value && v <= 0xFFFF) return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    }
};

// Reads the module statement by statement.
class PublicNameReader {
public:
    // A conditional compilation line ("#Const", "#If ... Then", "#ElseIf",
    // "#Else", "#End If"; code as code_of gives it).  What VB does not compile
    // declares nothing: a branch whose condition is false, and every branch
    // after one whose condition is true.  A condition that cannot be worked
    // out here (a constant the project or the IDE may define, a string, a
    // fraction) may hold: its branch counts, and so do the ones after it.
    void directive(const std::string& code) {
        const std::string upper = vb::UCase(std::string_view(code).substr(1));
        std::string_view u = upper;
        u.remove_prefix(std::min(u.find_first_not_of(' '), u.size()));
        if (take_word(u, "IF")) {
            const Truth t = truth(u);
            branches_.push_back({t == Truth::False, t == Truth::True, t == Truth::True, t == Truth::Unknown});
        } else if (take_word(u, "ELSEIF")) {
            if (branches_.empty()) return;
            Branch& b = branches_.back();
            if (b.decided) {
                b.out = true;
                b.sure = false;
                return;
            }
            const Truth t = truth(u);
            b.out = t == Truth::False;
            b.sure = t == Truth::True && !b.open;
            b.decided = t == Truth::True;
            b.open = b.open || t == Truth::Unknown;
        } else if (take_word(u, "ELSE")) {
            if (branches_.empty()) return;
            Branch& b = branches_.back();
            b.out = b.decided;
            b.sure = !b.decided && !b.open;
        } else if (take_word(u, "END") && take_word(u, "IF")) {
            if (!branches_.empty()) branches_.pop_back();
        } else if (take_word(u, "CONST")) {
            if (left_out()) return;
            const std::size_t eq = u.find('=');
            if (eq == std::string_view::npos) return;
            std::string_view name = u.substr(0, eq);
            while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
            // Set where it may not be compiled, its value is not known.
            const bool sure = std::all_of(branches_.begin(), branches_.end(), [](const Branch& b) { return b.sure; });
            constants_[std::string(name)] = sure ? CondExpression(u.substr(eq + 1), constants_).value() : std::nullopt;
        }
    }
    // Inside a branch VB does not compile.
    bool left_out() const {
        return std::any_of(branches_.begin(), branches_.end(), [](const Branch& b) { return b.out; });
    }

    void statement(const std::string& code) {
        if (left_out()) return;
        // Inside a block only "End ..." matters, and a Public Enum's members.
        if (block_ != Block::None) {
            if (ascii_word_at(code, 0, "END")) {
                const std::string upper = vb::UCase(code);
                std::string_view u = upper;
                take_word(u, "END");
                const bool ends = (block_ == Block::Procedure && take_any(u, {"SUB", "FUNCTION", "PROPERTY"})) ||
                                  (block_ == Block::Type && take_word(u, "TYPE")) ||
                                  (block_ == Block::Enum && take_word(u, "ENUM"));
                if (ends) {
                    block_ = Block::None;
                    return;
                }
            }
            if (block_ == Block::Enum && public_enum_) add(enum_member(code));
            return;
        }
        const std::string upper = vb::UCase(code);
        std::string_view u = upper;
        auto offset = [&] { return upper.size() - u.size(); };  // where u now begins in code
        bool is_public = false;
        bool is_private = false;
        for (bool more = true; more;) {
            more = false;
            if (take_any(u, {"PUBLIC", "GLOBAL"})) more = is_public = true;
            if (take_any(u, {"PRIVATE", "FRIEND", "DIM"})) more = is_private = true;
            if (take_word(u, "STATIC")) more = true;  // a Static procedure is Public unless made Private
        }
        if (take_any(u, {"SUB", "FUNCTION"}) || (take_word(u, "PROPERTY") && take_any(u, {"GET", "LET", "SET"}))) {
            block_ = Block::Procedure;
            if (!is_private) add(name_at(code, offset()));
            return;
        }
        const bool type = take_word(u, "TYPE");
        if (type || take_word(u, "ENUM")) {
            block_ = type ? Block::Type : Block::Enum;
            // The members of a Public Enum are Public names of the project too.
            public_enum_ = !type && !is_private;
            if (!is_private) add(name_at(code, offset()));
            return;
        }
        if (take_word(u, "DECLARE")) {
            take_any(u, {"SUB", "FUNCTION"});
            if (!is_private) add(name_at(code, offset()));
            return;
        }
        if (!is_public) return;  // Dim, Private, a Const of the module, or no declaration at all
        take_word(u, "CONST");
        for (std::size_t at : piece_starts(upper, offset())) {
            at = skip_blanks(upper, at);
            std::string_view piece = std::string_view(upper).substr(at);
            if (take_word(piece, "WITHEVENTS")) at = upper.size() - piece.size();
            add(name_at(code, at));
        }
    }

    // Whether a line that begins a statement can matter: outside a block
    // (and in a Public Enum) every line may declare; inside one only the line that closes it ("End
    // Sub", "End Type", ...), or one with ":" that may hold such a statement
    // after another.  What is looked at is ASCII in UTF-8 and in code page
    // 932 alike.
    bool wants(std::string_view line) const {
        const std::size_t first = skip_blanks_in(line, 0);
        const char c = first < line.size() ? line[first] : '\0';
        if (c == '#') return true;  // conditional compilation
        // Most lines of a module: inside a procedure, neither its end nor a ":".
        if (block_ == Block::Procedure && (c | 0x20) != 'e' && line.find(':') == std::string_view::npos) return false;
        if (left_out()) return false;
        if (block_ == Block::None || (block_ == Block::Enum && public_enum_)) return true;
        if (line.find(':') != std::string_view::npos) return holds_end(line);
        const std::size_t at = first;
        if (!ascii_word_at(line, at, "END")) return false;
        const std::size_t word = skip_blanks_in(line, at + 3);
        if (word == at + 3) return false;
        switch (block_) {
        case Block::Procedure:
            return ascii_word_at(line, word, "SUB") || ascii_word_at(line, word, "FUNCTION") ||
                   ascii_word_at(line, word, "PROPERTY");
        case Block::Type:
            return ascii_word_at(line, word, "TYPE");
        case Block::Enum:
            return ascii_word_at(line, word, "ENUM");
        case Block::None:
            break;
        }
        return true;
    }

    std::vector<std::string> names;

private:
    // Whether a line holds the letters "END" in any case: a statement after a
    // ":" can close the block only then.
    static bool holds_end(std::string_view line) {
        for (std::size_t at = 0; at + 3 <= line.size(); ++at) {
            if ((line[at] | 0x20) == 'e' && (line[at + 1] | 0x20) == 'n' && (line[at + 2] | 0x20) == 'd') return true;
        }
        return false;
    }

    enum class Truth { False, True, Unknown };
    // The condition of a "#If ... Then" or "#ElseIf ... Then" (upper case,
    // after the keyword).
    Truth truth(std::string_view u) const {
        const CondValue v = CondExpression(u, constants_).value(true);
        if (!v) return Truth::Unknown;
        return *v != 0 ? Truth::True : Truth::False;
    }

    // Per open "#If" block: whether the branch read now is left out, whether
    // it is certainly the one compiled, whether a branch so far certainly
    // holds (every later one is left out), and whether one may have held.
    struct Branch {
        bool out;
        bool sure;
        bool decided;
        bool open;
    };
    std::vector<Branch> branches_;
    // The module's conditional compilation constants (upper case), with the
    // ones Visual Basic defines for a 32-bit program.
    CondConstants constants_ = {{"WIN32", -1}, {"WIN16", 0}};
    enum class Block { None, Procedure, Type, Enum };
    Block block_ = Block::None;
    bool public_enum_ = false;  // the Enum block is a Public one

    // The member an Enum line names: its first word, or the name in brackets
    // ("[Dark Red] = 1").
    static std::string enum_member(const std::string& code) {
        if (code[0] != '[') return name_at(code, 0);
        const std::size_t close = code.find(']');
        return close == std::string::npos ? std::string() : code.substr(1, close - 1);
    }
    std::set<std::string> seen_;

    void add(const std::string& name) {
        if (!name.empty() && seen_.insert(vb::UCase(name)).second) names.push_back(name);
    }
};

}  // namespace

namespace {

bool continued(std::string_view line) { return line.size() >= 2 && line.substr(line.size() - 2) == " _"; }

// Feeds a module's lines to the reader, logical line by logical line; decode
// gives a line's UTF-8 text, asked only of the lines the reader wants (most
// lines of a module are inside its procedures and need not be read).
template <typename Decode>
void read_lines(PublicNameReader& reader, std::string& logical, std::string_view line, const Decode& decode) {
    if (logical.empty() && !continued(line) && !reader.wants(line)) return;
    const std::string text = decode(line);
    if (continued(text)) {
        logical += std::string_view(text).substr(0, text.size() - 1);
        return;
    }
    logical += text;
    const std::string code = code_of(logical);
    logical.clear();
    if (!code.empty() && code[0] == '#') {
        reader.directive(code);
        return;
    }
    if (code.empty()) return;
    if (vb::StartsUpper(code, "REM") && (code.size() == 3 || code[3] == ' ')) return;
    // Statements split at ":" (the literals are empty now).
    std::size_t from = 0;
    for (std::size_t colon = code.find(':');; colon = code.find(':', from)) {
        const std::string st = vb::Trim(std::string_view(code).substr(from, colon - from));
        if (!st.empty()) reader.statement(st);
        if (colon == std::string::npos) break;
        from = colon + 1;
    }
}

// The Public names of a module as written on disk (code page 932, CR LF or
// LF); throws vb::Cp932Error on bytes that are not code page 932.
std::vector<std::string> module_file_public_names(std::string_view bytes) {
    PublicNameReader reader;
    std::string logical;
    const auto decode = [](std::string_view line) { return vb::cp932_to_utf8(line); };
    while (!bytes.empty()) {
        const std::size_t lf = bytes.find('\n');
        std::string_view line = bytes.substr(0, lf);
        bytes.remove_prefix(lf == std::string_view::npos ? bytes.size() : lf + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        read_lines(reader, logical, line, decode);
    }
    return reader.names;
}

}  // namespace

std::vector<std::string> ModulePublicNames(const std::vector<std::string>& lines) {
    PublicNameReader reader;
    std::string logical;
    for (const std::string& line : lines)
        read_lines(reader, logical, line, [](std::string_view l) { return std::string(l); });
    return reader.names;
}

namespace {

// A module's path as the messages show it, one spelling per file: two forms
// name a module they both write from their own folders ("dir/./X.DBS").
std::string plain_path(const std::string& path) { return std::filesystem::path(path).lexically_normal().string(); }

}  // namespace

void GeneratedModuleNote(MessageState& state, const std::string& path) {
    std::vector<std::string>& noted = state.generated_modules;
    std::string plain = plain_path(path);
    if (std::find(noted.begin(), noted.end(), plain) == noted.end()) noted.push_back(std::move(plain));
}

void GeneratedPublicNamesSay(MessageLog& m, const std::string& project_path) {
    std::vector<std::string> modules = std::move(m.state.generated_modules);
    m.state.generated_modules.clear();
    // Only a clash that involves a module the run generated is the run's to tell.
    if (modules.empty()) return;
    const std::size_t generated = modules.size();
    // Then the standard modules the project file lists, each file once (a
    // generated library or item-table module is listed there too).
    if (!project_path.empty()) {
        std::set<std::pair<dev_t, ino_t>> files;
        std::set<std::string> paths(modules.begin(), modules.end());
        const auto first_time = [&](const std::string& path) {
            struct stat st {};
            if (::stat(path.c_str(), &st) == 0) return files.insert({st.st_dev, st.st_ino}).second;
            return paths.insert(path).second;
        };
        for (const std::string& path : modules) first_time(path);
        ProjectState proj;
        proj.G_ProjPath = project_path;
        proj.G_ProjDir = project_path.substr(0, project_path.size() - PathFileName(project_path).size());
        for (const std::string& path : VbpStandardModules(proj, m)) {
            std::string plain = plain_path(path);
            if (first_time(plain)) modules.push_back(std::move(plain));
        }
    }
    // Each name (upper case) with its first spelling and the modules that
    // declare it (their indexes), in the order of the modules.
    std::map<std::string, std::pair<std::string, std::vector<std::size_t>>> declared;
    std::vector<std::string> order;
    // The names of a module, or nothing when it is gone (its form was kept
    // as it was) or unreadable: nothing to load.
    const auto names_of = [&m](const std::string& path) -> std::vector<std::string> {
        try {
            return module_file_public_names(m.files.read(path));
        } catch (const vb::FileError&) {
        } catch (const vb::Cp932Error&) {
        }
        return {};
    };
    // First the modules that share a name with another where one of them is
    // generated, by the names' hashes (a run of hundreds of forms declares
    // tens of thousands of names, each in one module); then those modules
    // alone, name by name.
    std::vector<bool> shares(modules.size(), false);
    {
        // Each declaration as the hash of its upper-case name and its module,
        // sorted: the declarations of one name stand together.  (A flat list
        // takes a third of the memory of a table of the names, and this is the
        // run's largest moment.)
        std::vector<std::pair<std::size_t, std::size_t>> declarations;  // hash, module
        for (std::size_t i = 0; i < modules.size(); ++i)
            for (const std::string& name : names_of(modules[i]))
                declarations.emplace_back(std::hash<std::string>{}(vb::UCase(name)), i);
        std::sort(declarations.begin(), declarations.end());
        for (std::size_t from = 0, to = 0; from < declarations.size(); from = to) {
            bool several = false;
            bool generated_one = false;
            for (to = from; to < declarations.size() && declarations[to].first == declarations[from].first; ++to) {
                several = several || declarations[to].second != declarations[from].second;
                generated_one = generated_one || declarations[to].second < generated;
            }
            if (several && generated_one)
                for (std::size_t d = from; d < to; ++d) shares[declarations[d].second] = true;
        }
    }
    for (std::size_t i = 0; i < modules.size(); ++i) {
        if (!shares[i]) continue;
        for (const std::string& name : names_of(modules[i])) {
            const std::string key = vb::UCase(name);
            auto [it, fresh] = declared.try_emplace(key, name, std::vector<std::size_t>{});
            if (fresh) order.push_back(key);
            it->second.second.push_back(i);
        }
    }
    // The names that clash, grouped by the modules that declare them.
    std::vector<std::pair<std::vector<std::size_t>, std::vector<std::string>>> clashes;  // modules, names
    for (const std::string& key : order) {
        const std::string& name = declared[key].first;
        const std::vector<std::size_t>& in = declared[key].second;
        if (in.size() < 2 || in.front() >= generated) continue;  // one module's, or only the developer's
        auto same = std::find_if(clashes.begin(), clashes.end(), [&](const auto& c) { return c.first == in; });
        if (same == clashes.end()) {
            clashes.push_back({in, {name}});
        } else {
            same->second.push_back(name);
        }
    }
    if (clashes.empty()) return;
    const std::string& crlf = m.shell.G_CrLf;
    std::string text;
    for (const auto& [in, names] : clashes) {
        // The run's modules, then the project's own ones it did not generate.
        std::vector<std::string> made, own;
        for (const std::size_t i : in) (i < generated ? made : own).push_back(modules[i]);
        text += "生成したモジュール " + vb::Join(made, "、") +
                (own.empty() ? "" : " と、プロジェクトの標準モジュール " + vb::Join(own, "、")) +
                " は、どれも Public な名前 " + vb::Join(names, "、") + " を宣言しています。" + crlf;
    }
    text += "これらのモジュールを一つのプロジェクトに入れると、Visual Basic は名前があいまいなため読み込めません。" + crlf +
            "同じ名前のプロシジャは一つのライブラリルーチンにまとめ (変数や定数は一つのモジュールだけで宣言し)、" +
            "ほかのモジュールからは取り除いてください。";
    MsgBoxLog(m, text, 48, true);
}

}  // namespace korvale::analysis
