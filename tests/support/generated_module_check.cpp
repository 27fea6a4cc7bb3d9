#include "support/generated_module_check.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <set>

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

}  // namespace

ModuleText ReadModule(const std::filesystem::path& path) {
    return ModuleText{path.filename().string(), vb::read_text_file(path).lines};
}

std::vector<std::string> CheckGeneratedModules(const std::vector<ModuleText>& modules,
                                               const std::vector<std::string>& form_bases) {
    std::vector<std::string> problems;
    std::set<std::string> defined;                        // upper-case procedure names, all modules
    std::vector<std::pair<std::string, std::string>> calls;  // (where, upper-case name)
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
        std::vector<Block> stack;
        std::map<std::string, std::set<std::string>> here;  // name -> SUB, FUNCTION, GET, LET, SET
        bool procedures_begun = false;
        std::string logical;
        int logical_line = 0;
        for (std::size_t i = first; i < m.lines.size(); ++i) {
            const std::string& phys = m.lines[i];
            if (vb::Len(phys) >= 1024) report(static_cast<int>(i + 1), "1024 文字以上の行");
            if (logical.empty()) logical_line = static_cast<int>(i + 1);
            if (phys.size() >= 2 && phys.compare(phys.size() - 2, 2, " _") == 0) {
                logical += phys.substr(0, phys.size() - 1);
                continue;
            }
            logical += phys;
            const std::string code = code_of(logical);
            const int at = logical_line;
            logical.clear();
            if (code.empty()) continue;
            std::string u = upper(code);
            if (starts_word(u, "ATTRIBUTE") || starts_word(u, "OPTION")) continue;

            // A line label ("Name:" at the start of the line) is the target of
            // a GoTo, which the call pattern also matches: the label defines it.
            std::smatch lm;
            if (std::regex_search(u, lm, label_re)) defined.insert(lm[1].str());
            for (std::sregex_iterator it(u.begin(), u.end(), call_re), end; it != end; ++it)
                calls.emplace_back(m.name + "(" + std::to_string(at) + ")", it->str());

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
                const bool header =
                    std::regex_search(st, pm, proc_re) && !starts_word(st, "EXIT") && !starts_word(st, "END");
                // After the first procedure only procedures, comments and
                // conditional compilation stand outside them.
                if (procedures_begun && stack.empty() && !header && st[0] != '#') {
                    report(at, "プロシージャの外にコードがあります: " + st);
                    continue;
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
    return problems;
}

}  // namespace korvale::test_support
