#include "support/generated_module_check.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <map>
#include <regex>
#include <set>

#include "vb/cp932.h"
#include "vb/strings.h"
#include "vb/text_file.h"

namespace korvale::test_support {

namespace {

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    std::size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// The code of a logical line without its comment and with every string literal
// replaced by "" (so that nothing inside a literal is read as code).
std::string code_of(const std::string& line) {
    std::string out;
    bool in_str = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (in_str) {
            if (c == '"') {
                if (i + 1 < line.size() && line[i + 1] == '"') {
                    ++i;
                } else {
                    in_str = false;
                    out += '"';
                }
            }
            continue;
        }
        if (c == '"') {
            in_str = true;
            out += '"';
            continue;
        }
        if (c == '\'') break;
        out += c;
    }
    std::string t = trim(out);
    if (upper(t.substr(0, 4)) == "REM " || upper(t) == "REM") return "";
    return t;
}

// Statements of a line split at ":" (outside literals, which code_of emptied).
std::vector<std::string> statements(const std::string& code) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : code) {
        if (c == ':') {
            out.push_back(trim(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(trim(cur));
    return out;
}

bool starts_word(const std::string& u, const std::string& w) {
    if (u.compare(0, w.size(), w) != 0) return false;
    return u.size() == w.size() || !(std::isalnum(static_cast<unsigned char>(u[w.size()])) || u[w.size()] == '_');
}

struct Block {
    std::string kind;
    int line;
};

bool ident_start(unsigned char c) { return std::isalpha(c) || c >= 0x80; }
bool ident_char(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }

// An identifier of a line's code, and whether it names a member ("." or "!"
// before it), which is no name of its own.
struct Word {
    std::string name;
    bool member;
};

// The identifiers of upper-cased code (literals emptied), without their type
// suffix.
std::vector<Word> words_of(const std::string& u) {
    std::vector<Word> out;
    char before = ' ';
    for (std::size_t i = 0; i < u.size();) {
        const unsigned char c = static_cast<unsigned char>(u[i]);
        if (std::isdigit(c)) {
            while (i < u.size() && ident_char(static_cast<unsigned char>(u[i]))) ++i;
            before = '0';
            continue;
        }
        if (!ident_start(c)) {
            if (c != ' ') before = static_cast<char>(c);
            ++i;
            continue;
        }
        const std::size_t from = i;
        while (i < u.size() && ident_char(static_cast<unsigned char>(u[i]))) ++i;
        out.push_back({u.substr(from, i - from), before == '.' || before == '!'});
        before = 'a';
    }
    return out;
}

// The names the model code and the per-screen library generate: access
// routines and records, item accessors, item cells.
bool generated_name(const std::string& name) {
    for (const char* prefix : {"DB_", "DD_", "SD_", "CP_", "CQ_"})
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}

// Drops the leading words of s that are among words; true when one was.
bool drop_words(std::string& s, std::initializer_list<const char*> words) {
    bool dropped = false;
    for (bool more = true; more;) {
        more = false;
        for (const char* w : words) {
            if (starts_word(s, w)) {
                s = trim(s.substr(std::char_traits<char>::length(w)));
                more = dropped = true;
            }
        }
    }
    return dropped;
}

std::vector<std::string> split_top_level(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    int depth = 0;
    for (char c : s) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == ',' && depth == 0) {
            out.push_back(trim(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(trim(cur));
    return out;
}

std::string first_word(const std::string& s) {
    const std::vector<Word> w = words_of(s);
    return w.empty() ? std::string() : w.front().name;
}

// The names a statement (upper case) declares: variables and constants of a
// Dim, Public, Private, Global, Static, Const or ReDim; a Type, an Enum, a
// Declare; a procedure and its parameters.  public_scope: declared Public
// (or Global) in words.
std::vector<std::string> declared_names(std::string st, bool& public_scope) {
    std::vector<std::string> out;
    public_scope = starts_word(st, "PUBLIC") || starts_word(st, "GLOBAL");
    const bool declaration =
        drop_words(st, {"PUBLIC", "PRIVATE", "GLOBAL", "FRIEND", "DIM", "STATIC", "CONST", "REDIM", "PRESERVE"});
    if (starts_word(st, "DECLARE")) {
        std::string rest = trim(st.substr(7));
        drop_words(rest, {"SUB", "FUNCTION"});
        out.push_back(first_word(rest));
        return out;
    }
    for (const char* kind : {"TYPE", "ENUM", "EVENT"}) {
        if (starts_word(st, kind)) {
            out.push_back(first_word(st.substr(std::char_traits<char>::length(kind))));
            return out;
        }
    }
    std::string rest = st;
    if (drop_words(rest, {"SUB", "FUNCTION", "PROPERTY GET", "PROPERTY LET", "PROPERTY SET"})) {
        const std::string name = first_word(rest);
        out.push_back(name);
        const std::size_t open = rest.find('(');
        const std::size_t close = rest.rfind(')');
        if (open != std::string::npos && close != std::string::npos && close > open) {
            for (std::string p : split_top_level(rest.substr(open + 1, close - open - 1))) {
                drop_words(p, {"OPTIONAL", "BYVAL", "BYREF", "PARAMARRAY"});
                if (!p.empty()) out.push_back(first_word(p));
            }
        }
        return out;
    }
    if (!declaration) return out;
    for (std::string piece : split_top_level(st)) {
        drop_words(piece, {"WITHEVENTS"});
        if (!piece.empty()) out.push_back(first_word(piece));
    }
    return out;
}

}  // namespace

ModuleText ReadModule(const std::filesystem::path& path) {
    return ModuleText{path.filename().string(), vb::read_text_file(path).lines};
}

std::vector<std::string> CheckGeneratedModules(const std::vector<ModuleText>& modules,
                                               const std::vector<std::string>& form_bases,
                                               const CheckOptions& options) {
    std::vector<std::string> problems;
    std::set<std::string> defined;                        // upper-case procedure names, all modules
    std::vector<std::pair<std::string, std::string>> calls;  // (where, upper-case name)
    std::set<std::string> declared;                       // upper-case names of declarations, all modules
    std::vector<std::pair<std::string, std::string>> uses;   // (where, upper-case generated name)
    std::map<std::string, std::string> publics;           // upper-case Public name -> module that declares it
    const std::regex proc_re(
        R"(^((PUBLIC|PRIVATE|FRIEND|STATIC|GLOBAL)\s+)*(SUB|FUNCTION|PROPERTY\s+(GET|LET|SET))\s+([^\s(']+))",
        std::regex::icase);
    std::string bases_alt;
    for (const auto& b : form_bases) bases_alt += (bases_alt.empty() ? "" : "|") + upper(b);
    const std::regex call_re(bases_alt.empty() ? std::string("(?!)")
                                               : "\\bQN_[A-Z0-9]+_(" + bases_alt + ")(_[A-Z0-9_]+)?\\b");

    const std::regex label_re(R"(^([A-Z][A-Z0-9_]*):(\s|$))");

    for (const auto& m : modules) {
        auto report = [&](int line, const std::string& what) {
            problems.push_back(m.name + "(" + std::to_string(line) + "): " + what);
        };
        std::size_t first = 0;
        for (std::size_t i = 0; i < m.lines.size(); ++i) {
            if (upper(m.lines[i]).rfind("ATTRIBUTE ", 0) == 0) {
                first = i;
                break;
            }
        }
        // A form, user document or class declares members, not Public names
        // of the project: its text begins with its description.
        bool standard = true;
        for (std::size_t i = 0; i < first; ++i) {
            const std::string u = upper(trim(m.lines[i]));
            if (starts_word(u, "VERSION") || starts_word(u, "BEGIN")) standard = false;
        }
        std::set<std::string> public_here;
        // Names declared at module level, in the procedure being read, and
        // in the Type being read: each at most once.
        std::set<std::string> module_names;
        std::set<std::string> local_names;
        std::set<std::string> members;
        bool in_type = false;
        std::vector<Block> stack;
        std::map<std::string, std::set<std::string>> here;  // name -> SUB, FUNCTION, GET, LET, SET
        bool procedures_begun = false;
        std::string logical;
        int logical_line = 0;
        int continuations = 0;  // of the statement being read
        for (std::size_t i = first; i < m.lines.size(); ++i) {
            const std::string& phys = m.lines[i];
            // Measured in code page 932 bytes: the limit holds however the
            // editor counts a double-byte character.
            if (vb::cp932_length(phys) >= 1024) report(static_cast<int>(i + 1), "1024 バイト以上の行");
            if (logical.empty()) {
                logical_line = static_cast<int>(i + 1);
                if (trim(phys).rfind('&', 0) == 0)
                    report(logical_line, "\" _\" で終わらない行の次の行が & で始まっています");
            }
            if (phys.size() >= 2 && phys.compare(phys.size() - 2, 2, " _") == 0) {
                logical += phys.substr(0, phys.size() - 1);
                if (++continuations == 25) report(logical_line, "行継続 \" _\" が 24 を超える文");
                continue;
            }
            logical += phys;
            continuations = 0;
            const std::string code = code_of(logical);
            // The advice mark: the developer completes what the line names.
            const bool advised = logical.find("●") != std::string::npos;
            const int at = logical_line;
            logical.clear();
            if (code.empty()) continue;
            std::string u = upper(code);
            if (starts_word(u, "ATTRIBUTE") || starts_word(u, "OPTION")) continue;

            // A line label ("Name:" at the start of the line) is the target of
            // a GoTo, which the call pattern also matches: the label defines it.
            // (Each pattern is tried only on a line holding its fixed text:
            // the same result, and the sanitizer builds' regex is slow.)
            std::smatch lm;
            if (u.find(':') != std::string::npos && std::regex_search(u, lm, label_re)) defined.insert(lm[1].str());
            const std::string where = m.name + "(" + std::to_string(at) + ")";
            if (!advised) {
                if (u.find("QN_") != std::string::npos) {
                    for (std::sregex_iterator it(u.begin(), u.end(), call_re), end; it != end; ++it)
                        calls.emplace_back(where, it->str());
                }
                for (const Word& w : words_of(u))
                    if (!w.member && generated_name(w.name)) uses.emplace_back(where, w.name);
            }

            // A single-line If holds a statement after Then: no block.
            auto ends_then = [](const std::string& s) {
                return s.size() >= 5 && s.compare(s.size() - 5, 5, " THEN") == 0;
            };
            if (starts_word(u, "IF") || starts_word(u, "#IF")) {
                if (starts_word(u, "IF") && ends_then(u)) stack.push_back({"IF", at});
                continue;
            }
            for (const std::string& st : statements(u)) {
                if (st.empty()) continue;
                std::smatch pm;
                // Closes the innermost open block of the kind; blocks opened
                // inside it and left open are reported.
                auto pop = [&](const std::string& kind, const std::string& closer) {
                    auto it = std::find_if(stack.rbegin(), stack.rend(),
                                           [&](const Block& b) { return b.kind == kind; });
                    if (it == stack.rend()) {
                        report(at, closer + " に対応する開始がありません");
                        return;
                    }
                    while (stack.back().kind != kind) {
                        report(stack.back().line, stack.back().kind + " が閉じられていません");
                        stack.pop_back();
                    }
                    stack.pop_back();
                };
                const bool header = (st.find("SUB") != std::string::npos || st.find("FUNCTION") != std::string::npos ||
                                     st.find("PROPERTY") != std::string::npos) &&
                                    std::regex_search(st, pm, proc_re) && !starts_word(st, "EXIT") &&
                                    !starts_word(st, "END");
                // After the first procedure only procedures, comments and
                // conditional compilation stand outside them.
                if (procedures_begun && stack.empty() && !header && st[0] != '#') {
                    report(at, "プロシージャの外にコードがあります: " + st);
                    continue;
                }
                if (in_type) {
                    if (starts_word(st, "END TYPE")) {
                        in_type = false;
                    } else if (!members.insert(first_word(st)).second) {
                        report(at, first_word(st) + " が二度宣言されています");
                    }
                    continue;
                }
                bool public_scope = false;
                const std::vector<std::string> names = declared_names(st, public_scope);
                for (const std::string& n : names) declared.insert(n);
                {
                    std::string kind = st;
                    drop_words(kind, {"PUBLIC", "PRIVATE", "GLOBAL"});
                    if (starts_word(kind, "TYPE")) {
                        in_type = true;
                        members.clear();
                    }
                }
                if (header) {
                    local_names.clear();
                    for (std::size_t k = 1; k < names.size(); ++k) local_names.insert(names[k]);
                } else if (!starts_word(st, "REDIM")) {
                    std::set<std::string>& scope = stack.empty() ? module_names : local_names;
                    for (const std::string& n : names)
                        if (!n.empty() && !scope.insert(n).second) report(at, n + " が二度宣言されています");
                }
                // At module level: a Public or Global declaration, a Type or
                // Enum, a Declare and a procedure not made Private are Public
                // names of the project.
                if (standard && stack.empty() && !names.empty()) {
                    const bool is_private = starts_word(st, "PRIVATE") || starts_word(st, "DIM") ||
                                            starts_word(st, "CONST") || starts_word(st, "STATIC");
                    const bool by_default = header || starts_word(st, "TYPE") || starts_word(st, "ENUM") ||
                                            starts_word(st, "DECLARE");
                    // A procedure's other names are its parameters.
                    const std::size_t count = header ? 1 : names.size();
                    for (std::size_t k = 0; k < count && !is_private && (public_scope || by_default); ++k) {
                        if (names[k].empty() || !public_here.insert(names[k]).second) continue;
                        const auto [other, fresh] = publics.emplace(names[k], m.name);
                        if (!fresh) report(at, names[k] + " は " + other->second + " でも Public に宣言されています");
                    }
                }
                if (starts_word(st, "DECLARE") || st.find(" DECLARE ") != std::string::npos) continue;
                if (header) {
                    procedures_begun = true;
                    const std::string name = pm[5].str();
                    std::string kind = upper(pm[3].str()).substr(0, 8) == "PROPERTY" ? "PROPERTY" : upper(pm[3].str());
                    if (!stack.empty()) report(at, name + " が別のプロシージャの中で始まっています");
                    // A property's Get, Let and Set may stand side by side;
                    // anything else of one name is defined twice.
                    const std::string what = kind == "PROPERTY" ? upper(pm[4].str()) : kind;
                    std::set<std::string>& kinds = here[upper(name)];
                    const bool property = kind == "PROPERTY";
                    const bool clash = kinds.count(what) || (!property && !kinds.empty()) ||
                                       kinds.count("SUB") || kinds.count("FUNCTION");
                    if (clash) report(at, name + " が二度定義されています");
                    kinds.insert(what);
                    defined.insert(name);
                    stack.push_back({kind, at});
                } else if (starts_word(st, "END SUB")) {
                    pop("SUB", "End Sub");
                } else if (starts_word(st, "END FUNCTION")) {
                    pop("FUNCTION", "End Function");
                } else if (starts_word(st, "END PROPERTY")) {
                    pop("PROPERTY", "End Property");
                } else if (starts_word(st, "END IF")) {
                    pop("IF", "End If");
                } else if (starts_word(st, "END SELECT")) {
                    pop("SELECT", "End Select");
                } else if (starts_word(st, "END WITH")) {
                    pop("WITH", "End With");
                } else if (starts_word(st, "SELECT CASE")) {
                    stack.push_back({"SELECT", at});
                } else if (starts_word(st, "WITH")) {
                    stack.push_back({"WITH", at});
                } else if (starts_word(st, "DO")) {
                    stack.push_back({"DO", at});
                } else if (starts_word(st, "LOOP")) {
                    pop("DO", "Loop");
                } else if (starts_word(st, "FOR")) {
                    stack.push_back({"FOR", at});
                } else if (starts_word(st, "NEXT")) {
                    pop("FOR", "Next");
                } else if (starts_word(st, "WHILE")) {
                    stack.push_back({"WHILE", at});
                } else if (starts_word(st, "WEND")) {
                    pop("WHILE", "Wend");
                } else if (starts_word(st, "ELSEIF") || starts_word(st, "ELSE")) {
                    if (stack.empty() || stack.back().kind != "IF") report(at, "If の外の Else");
                } else if (starts_word(st, "CASE")) {
                    if (stack.empty() || stack.back().kind != "SELECT") report(at, "Select Case の外の Case");
                }
            }
        }
        if (!logical.empty()) report(logical_line, "行継続 \" _\" で終わっています");
        for (const Block& b : stack) report(b.line, b.kind + " が閉じられていません");
    }
    for (const auto& [where, name] : calls) {
        if (!defined.count(name)) problems.push_back(where + ": " + name + " を定義するモジュールがありません");
    }
    if (options.whole_project) {
        std::set<std::string> told;  // one problem per name and module line
        for (const auto& [where, name] : uses) {
            if (defined.count(name) || declared.count(name) || !told.insert(where + name).second) continue;
            problems.push_back(where + ": " + name + " を定義するモジュールがありません");
        }
    }
    return problems;
}

}  // namespace korvale::test_support
