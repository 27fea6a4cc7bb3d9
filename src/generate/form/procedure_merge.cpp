#include "generate/form/procedure_merge.h"

#include <algorithm>

#include "analysis/form_reader.h"
#include "runtime/message_library.h"
#include "runtime/system_error.h"
#include "vb/case_compare.h"
#include "vb/cp932.h"
#include "vb/strings.h"

namespace korvale::generate::form {

namespace {

bool starts_with(std::string_view s, std::string_view head) { return s.substr(0, head.size()) == head; }

// s without its leading spaces (as LTrim), without copying it.
std::string_view ltrimmed(std::string_view s) {
    const std::size_t b = s.find_first_not_of(' ');
    return b == std::string_view::npos ? std::string_view() : s.substr(b);
}

// s without its leading and trailing spaces (as Trim), without copying it.
std::string_view trimmed(std::string_view s) {
    const std::size_t e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string_view() : ltrimmed(s.substr(0, e + 1));
}

// UCase(Trim(line)), made in one copy.
std::string upper_trimmed(std::string_view line) { return vb::UCase(trimmed(line)); }

// The procedure keyword of a header (trimmed, upper case) and the text after
// it; "" when the line is no header.
std::string_view head_keyword(std::string_view s, std::string& rest) {
    // Every word a header begins with begins with one of these.
    if (s.empty() || (s[0] != 'P' && s[0] != 'F' && s[0] != 'G' && s[0] != 'S')) {
        rest.clear();
        return {};
    }
    for (std::string_view scope : {"PUBLIC ", "FRIEND ", "GLOBAL ", "PRIVATE "}) {
        if (starts_with(s, scope)) {
            s = ltrimmed(s.substr(scope.size()));
            break;
        }
    }
    if (starts_with(s, "STATIC ")) s = ltrimmed(s.substr(7));
    for (std::string_view keyword : {"SUB ", "FUNCTION ", "PROPERTY GET ", "PROPERTY LET ", "PROPERTY SET "}) {
        if (starts_with(s, keyword)) {
            rest = ltrimmed(s.substr(keyword.size()));
            return keyword.substr(0, keyword.size() - 1);
        }
    }
    rest.clear();
    return {};
}

// ProcHeadGet of a line already trimmed and in upper case.
bool upper_head_get(std::string_view upper, std::string& rest) { return !head_keyword(upper, rest).empty(); }

// False when a line of code page 932 bytes cannot be a procedure header, a
// conditional-compilation line nor an end line: after its spaces it begins
// with none of their first words (in any case; a character that is not ASCII
// begins none).  With headers_only, false also for the two others.
bool may_be_keyword_line(std::string_view bytes, bool headers_only = false) {
    const std::string_view text = ltrimmed(bytes);
    auto begins_upper = [text](std::string_view word) {  // word: ASCII capitals
        if (text.size() < word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            const char c = text[i];
            if ((c >= 'a' && c <= 'z' ? static_cast<char>(c ^ 0x20) : c) != word[i]) return false;
        }
        return true;
    };
    if (text.empty()) return false;
    switch (text[0]) {
        case '#':
            return !headers_only;
        case 'P': case 'p':
            return begins_upper("PUBLIC ") || begins_upper("PRIVATE ") || begins_upper("PROPERTY ");
        case 'F': case 'f':
            return begins_upper("FRIEND ") || begins_upper("FUNCTION ");
        case 'G': case 'g':
            return begins_upper("GLOBAL ");
        case 'S': case 's':
            return begins_upper("STATIC ") || begins_upper("SUB ");
        case 'E': case 'e':
            return !headers_only && begins_upper("END ");
        default:
            return false;
    }
}

// Whether a line that may_be_keyword_line passes may be a procedure's header
// or the line that ends one: a look at its ASCII keywords, so that the other
// keyword lines of a procedure ("End If", "#If") are not decoded.
bool may_bound_procedure(std::string_view bytes) {
    const std::string_view text = ltrimmed(bytes);
    if (text.empty() || text[0] == '#') return false;
    if (text[0] != 'E' && text[0] != 'e') return true;
    return vb::StartsUpper(text, "END SUB") || vb::StartsUpper(text, "END FUNCTION") ||
           vb::StartsUpper(text, "END PROPERTY");
}

// The name at the front of a header's rest.
std::string proc_name(const std::string& head) {
    const std::size_t end = head.find_first_of(" \t('");
    return head.substr(0, end);
}

// The mark of a header's rest: 1 hand-made, -1 generated, 0 none.
vb::Integer hand_made_mark(const std::string& head) {
    if (head.find("'HANDMADE") != std::string::npos || head.find("'HAND MADE") != std::string::npos) return 1;
    if (head.find("'GENERATED") != std::string::npos) return -1;
    return 0;
}

bool generated_name_space(const std::string& name) {
    return starts_with(name, "FORM_") || starts_with(name, "USERDOCUMENT_") || analysis::NamePrefixChk(name);
}

bool is_end_line(const std::string& upper) {
    if (upper.empty() || upper[0] != 'E') return false;
    return starts_with(upper, "END SUB") || starts_with(upper, "END FUNCTION") || starts_with(upper, "END PROPERTY");
}

// Conditional-compilation lines, by their keyword.
enum class Directive { None, If, ElseIf, Else, EndIf, Const, Other };

Directive directive_of(const std::string& upper) {
    if (upper.empty() || upper[0] != '#') return Directive::None;
    const std::string s = vb::LTrim(upper.substr(1));
    auto word_at = [&](std::size_t at) {
        std::size_t end = at;
        while (end < s.size() && s[end] >= 'A' && s[end] <= 'Z') ++end;
        return s.substr(at, end - at);
    };
    const std::string word = word_at(0);
    if (word == "IF") return Directive::If;
    if (word == "ELSEIF") return Directive::ElseIf;
    if (word == "ELSE") return Directive::Else;
    if (word == "CONST") return Directive::Const;
    if (word == "ENDIF") return Directive::EndIf;
    if (word == "END") {
        const std::size_t next = s.find_first_not_of(" \t", word.size());
        if (next != std::string::npos && word_at(next) == "IF") return Directive::EndIf;
    }
    return Directive::Other;
}

// The old module's next line.  Its final line, when empty, is the one the
// merge itself wrote at the end of the last run: it ends the module, so that a
// module regenerated again does not grow by an empty line each time.
bool read_line(MergeState& st) {
    st.has_line = st.G_InNo->next(st.CurLine, st.CurRaw) && !(st.G_InNo->at_end() && st.CurLine.empty());
    st.CurLineNo = st.G_InNo->line_number();
    return st.has_line;
}

// Reads the old code section ahead (on a copy of its reader) for its
// conditional compilation: the #If lines that open a block holding a
// procedure, and the first line that cannot be kept as it stands.  A block is
// kept whole only when every procedure in it begins and ends inside the same
// branch, and every #If in a procedure is closed before the procedure ends.
void scan_conditionals(analysis::LineReader in, MergeState& st) {
    struct Block {
        int line;
        bool holds_procedure;
    };
    std::vector<Block> open;       // the module-level blocks open
    std::vector<int> proc_open;    // the #If lines open in the current procedure
    bool in_proc = false;
    std::size_t proc_depth = 0;  // the module-level blocks open at its header
    std::string line, rest;
    auto fault = [&](int at) {
        if (st.unkept_line == 0) st.unkept_line = at;
    };
    while (in.next(line) && st.unkept_line == 0) {
        const int at = in.line_number();
        const std::string upper = upper_trimmed(line);
        if (upper_head_get(upper, rest)) {
            // A header before the end line of the one before: tolerated only
            // where no conditional line lies between them.
            if (in_proc && (proc_depth != open.size() || !proc_open.empty())) fault(at);
            in_proc = true;
            proc_depth = open.size();
            proc_open.clear();
            if (!open.empty()) open.front().holds_procedure = true;
            continue;
        }
        const Directive d = directive_of(upper);
        if (in_proc) {
            if (is_end_line(upper)) {
                if (!proc_open.empty()) fault(at);
                in_proc = false;
            } else if (d == Directive::If) {
                proc_open.push_back(at);
            } else if (d == Directive::ElseIf || d == Directive::Else) {
                if (proc_open.empty()) fault(at);
            } else if (d == Directive::EndIf) {
                if (proc_open.empty()) fault(at);
                else proc_open.pop_back();
            }
            continue;
        }
        if (d == Directive::If) {
            open.push_back({at, false});
        } else if (d == Directive::ElseIf || d == Directive::Else) {
            if (open.empty()) fault(at);
        } else if (d == Directive::EndIf) {
            if (open.empty()) {
                fault(at);
            } else {
                if (open.size() == 1 && open.front().holds_procedure) st.blocks.insert(open.front().line);
                open.pop_back();
            }
        } else if (d == Directive::Other) {
            fault(at);
        }
    }
    if (in_proc && !proc_open.empty()) fault(proc_open.back());
    if (!open.empty()) fault(open.back().line);
}

// A line of nothing but blanks (its own bytes).
bool is_blank(std::string_view raw) { return raw.find_first_not_of(" \t") == std::string_view::npos; }

// A comment line (trimmed, upper case).
bool is_comment(const std::string& upper) {
    return starts_with(upper, "'") || upper == "REM" || starts_with(upper, "REM ") || starts_with(upper, "REM\t");
}

void write_lines(GenContext& ctx, const std::vector<std::string>& raws) {
    for (const std::string& raw : raws) ctx.out().print_raw(raw);
}

// Splits the lines read after an end line: the blank lines right after it are
// the layout of the item before (written when that is kept); the rest, from
// the first line that is not blank, belongs to what follows and is returned.
std::vector<std::string> take_gap(GenContext& ctx, MergeState& st, bool write_blank) {
    std::size_t n = 0;
    while (n < st.gap.size() && is_blank(st.gap[n])) ++n;
    for (std::size_t i = 0; i < n && write_blank; ++i) ctx.out().print_raw(st.gap[i]);
    std::vector<std::string> rest(st.gap.begin() + static_cast<std::ptrdiff_t>(n), st.gap.end());
    st.gap.clear();
    return rest;
}

void end_of_module(GenContext& ctx, MergeState& st, const std::string& Prefix) {
    GenUDocFriend(ctx, st.friends, vb::UCase(Prefix));
    st.EndPrefix = Prefix;
    if (Prefix == "___") {
        write_lines(ctx, st.tail);
        st.tail.clear();
        ctx.out().print("");
        st.MergeState = 0;
    }
}

// Declaration lines the driver has written in its own form.
bool driver_line(const GenContext& ctx, const std::string& u) {
    const bool v56 = ctx.shell.G_VbVer == "5" || ctx.shell.G_VbVer == "6";
    const bool doc = ctx.a.form.G_UserDoc;
    if (starts_with(u, "OPTION EXPLICIT")) return true;
    if (starts_with(u, "ATTRIBUTE VB_NAME = \"")) return true;
    if (starts_with(u, "ATTRIBUTE VB_GLOBALNAMESPACE = FALSE")) return v56;
    if (starts_with(u, "ATTRIBUTE VB_CREATABLE = FALSE")) return !doc;
    if (starts_with(u, "ATTRIBUTE VB_CREATABLE = TRUE")) return doc;
    if (starts_with(u, "ATTRIBUTE VB_PREDECLAREDID = TRUE")) return v56 && !doc;
    if (starts_with(u, "ATTRIBUTE VB_PREDECLAREDID = FALSE")) return v56 && doc;
    if (starts_with(u, "ATTRIBUTE VB_EXPOSED = FALSE")) return !doc;
    if (starts_with(u, "ATTRIBUTE VB_EXPOSED = TRUE")) return doc;
    return IsNoticeComment(u);
}

// Copies the declarations; true when a procedure header ends them (it is left
// in CurLine, the comment lines in front of it in leading), false at the end
// of the old module.
bool declarations(GenContext& ctx, MergeState& st, const std::string& Prefix) {
    st.LastBlank = false;
    st.gap.clear();
    // The comment and blank lines read since the last declaration are held:
    // those right above the first header are its own.
    bool declared = false;  // a declaration of the developer's was copied
    auto flush_gap = [&] {
        write_lines(ctx, st.gap);
        if (!st.gap.empty()) st.LastBlank = st.gap.back().empty();
        st.gap.clear();
    };
    while (st.has_line) {
        st.CurUpper = upper_trimmed(st.CurLine);
        if (driver_line(ctx, st.CurUpper)) {
            flush_gap();
            st.LastBlank = st.CurLine.empty();
        } else {
            st.at_block = directive_of(st.CurUpper) == Directive::If && st.blocks.count(st.CurLineNo) != 0;
            if (st.at_block || upper_head_get(st.CurUpper, st.CurHead)) {
                // After a declaration of the developer's, the blank lines
                // right after it are its layout; from the first comment line
                // on, the lines (blank ones among them) belong to the header
                // and go where it goes.  Before any (right after Option
                // Explicit and the notice), comment lines followed by a blank
                // line describe the module and stay: only those right above
                // the header are its own.
                std::size_t own = 0;
                if (declared) {
                    while (own < st.gap.size() && is_blank(st.gap[own])) ++own;
                } else {
                    own = st.gap.size();
                    while (own > 0 && !is_blank(st.gap[own - 1])) --own;
                }
                st.leading.assign(st.gap.begin() + static_cast<std::ptrdiff_t>(own), st.gap.end());
                st.gap.resize(own);
                flush_gap();
                if (!st.LastBlank) ctx.out().print("");
                st.MergeState = 3;
                return true;
            }
            if (st.CurUpper.empty() || is_comment(st.CurUpper)) {
                st.gap.push_back(st.CurRaw);
            } else {
                flush_gap();
                if (starts_with(st.CurUpper, "ATTRIBUTE ")) {
                    runtime::QN_MsgBox(ctx.messages.box, "VB5 形式認識エラー 1", 16, ctx.shell.QN_Title);
                }
                ctx.out().print_raw(st.CurRaw);
                st.LastBlank = st.CurLine.empty();
                declared = true;
            }
        }
        read_line(st);
    }
    // A module of declarations only: they are done, and end like those before
    // a procedure do.
    flush_gap();
    if (!st.LastBlank) ctx.out().print("");
    st.MergeState = 3;
    end_of_module(ctx, st, Prefix);
    return false;
}

// The name of a header as the old module writes it (its case), given its
// upper-case form.
std::string name_as_written(const std::string& line, const std::string& upper_name) {
    const std::string_view as_written = trimmed(line);
    const std::string upper = vb::UCase(as_written);
    const std::size_t at = upper.find(upper_name);
    if (upper.size() != as_written.size() || at == std::string::npos) return upper_name;
    return std::string(as_written.substr(at, upper_name.size()));
}

// The lines after a header or a block, up to the next header or conditional
// line between procedures: those up to the end line are written when kept;
// the blank lines after it too, while the comment lines from there on go to
// the next item (or to the end of the module).  False when the old module
// ended.
bool follow(GenContext& ctx, MergeState& st, bool kept, const std::string& Prefix) {
    for (;;) {
        if (!read_line(st)) {
            st.at_block = false;
            st.tail = take_gap(ctx, st, kept);
            end_of_module(ctx, st, Prefix);
            return false;
        }
        st.CurUpper = upper_trimmed(st.CurLine);
        if (upper_head_get(st.CurUpper, st.CurHead)) {
            st.at_block = false;
            st.leading = take_gap(ctx, st, kept);
            return true;
        }
        if (st.past_end_line && directive_of(st.CurUpper) != Directive::None) {
            st.at_block = true;
            st.leading = take_gap(ctx, st, kept);
            return true;
        }
        if (st.past_end_line) {
            st.gap.push_back(st.CurRaw);
        } else if (kept) {
            ctx.out().print_raw(st.CurRaw);
        }
        st.past_end_line = st.past_end_line || is_end_line(st.CurUpper);
    }
}

// A conditional block between procedures (from its #If to its #End If, or a
// single #Const line) is kept whole where it stands, with the comment lines in
// front of it.
bool conditional_block(GenContext& ctx, MergeState& st, const std::string& Prefix) {
    st.MergeState = 3;
    write_lines(ctx, st.leading);
    st.leading.clear();
    int depth = 0;
    for (;;) {
        const Directive d = directive_of(st.CurUpper);
        if (d == Directive::If) ++depth;
        if (d == Directive::EndIf && depth > 0) --depth;
        ctx.out().print_raw(st.CurRaw);
        if (depth == 0) break;
        if (!read_line(st)) {
            st.at_block = false;
            end_of_module(ctx, st, Prefix);
            return false;
        }
        st.CurUpper = upper_trimmed(st.CurLine);
    }
    st.past_end_line = true;
    return follow(ctx, st, true, Prefix);
}

void procedures(GenContext& ctx, MergeState& st, const std::string& Prefix) {
    while (st.has_line) {
        if (st.at_block) {
            if (!conditional_block(ctx, st, Prefix)) return;
            continue;
        }
        GenUDocFriend(ctx, st.friends, st.CurHead);
        st.MergeState = 3;
        st.HandMade = hand_made_mark(st.CurHead);
        const std::string name = proc_name(st.CurHead);
        bool kept;
        if (generated_name_space(name)) {
            // Without a mark: dropped only when the generation writes the name.
            kept = st.HandMade == 1 || (st.HandMade == 0 && st.written.count(name) == 0);
            if (st.HandMade == 0) (kept ? st.kept_unmarked : st.replaced).push_back(name_as_written(st.CurLine, name));
        } else if (Prefix == "___" || vb::Left(name, 3) < Prefix) {
            // The final call takes every procedure left, also those whose
            // names sort after "___".
            kept = st.HandMade != -1;
        } else {
            return;  // belongs before a later group
        }
        if (kept) {
            write_lines(ctx, st.leading);
            ctx.out().print_raw(st.CurRaw);
        } else {
            std::string rest;
            const std::string keyword(head_keyword(st.CurUpper, rest));
            st.dropped.push_back({name, name_as_written(st.CurLine, name), keyword, std::move(st.leading)});
        }
        st.leading.clear();
        st.past_end_line = false;
        if (!follow(ctx, st, kept, Prefix)) return;
    }
    end_of_module(ctx, st, Prefix);
}

}  // namespace

bool IsNoticeComment(const std::string& upper_line) {
    // Every wording the notice has had begins so; the years after it changed.
    return starts_with(upper_line, "'KORVALE 生成モジュール");
}

bool ProcHeadGet(const std::string& line, std::string& rest) { return upper_head_get(upper_trimmed(line), rest); }

void CpyDecSubFun(GenContext& ctx, MergeState& st, const std::string& Prefix) {
    if (Prefix.empty()) {
        st.unkept_line = 0;
        st.blocks.clear();
        st.kept_unmarked.clear();
        st.replaced.clear();
        st.dropped.clear();
        st.gap.clear();
        st.leading.clear();
        st.tail.clear();
        st.at_block = false;
        scan_conditionals(*st.G_InNo, st);
        read_line(st);
        if (st.MergeState == 1) runtime::QN_SystemError("CpyDecSubFun に", 810);
        st.MergeState = 1;
        st.EndPrefix.clear();
        return;
    }
    if (Prefix == st.EndPrefix) return;
    if (st.EndPrefix > Prefix) runtime::QN_SystemError("CpyDecSubFun に", 811);
    if (st.MergeState == 1 && !declarations(ctx, st, Prefix)) return;
    procedures(ctx, st, Prefix);
}

namespace {

// A finished module as lines of bytes (code page 932 never holds CR or LF
// inside a character).
struct ModuleLines {
    explicit ModuleLines(const std::string& bytes) {
        for (std::size_t at = 0; at < bytes.size();) {
            const std::size_t end = bytes.find("\r\n", at);
            if (end == std::string::npos) {
                lines.push_back(std::string_view(bytes).substr(at));
                break;
            }
            lines.push_back(std::string_view(bytes).substr(at, end - at));
            at = end + 2;
        }
        open_last = !bytes.empty() && (bytes.size() < 2 || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0);
    }
    std::vector<std::string_view> lines;
    bool open_last = false;  // the last line has no CR LF
};

// A procedure of a finished module.
struct ProcSpan {
    std::size_t first, last;  // its lines, the empty line after its end line included
    std::string name, keyword;
    int depth;              // the conditional blocks around it
    vb::Integer mark;       // 1 hand-made, -1 generated, 0 none
};

// The procedures of the code section (from its "Attribute VB_Name" line on;
// a text without one is all code).
std::vector<ProcSpan> procedures_of(const ModuleLines& m) {
    const std::vector<std::string_view>& lines = m.lines;
    std::vector<ProcSpan> procs;
    std::size_t code = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (vb::StartsUpper(lines[i], "ATTRIBUTE VB_NAME")) {
            code = i;
            break;
        }
    }
    auto upper_of = [&](std::size_t i) {
        // Only keyword lines matter: the others are not decoded.
        if (!may_be_keyword_line(lines[i])) return std::string();
        try {
            return upper_trimmed(vb::cp932_to_utf8(lines[i]));
        } catch (const vb::Cp932Error&) {
            return std::string();
        }
    };
    int depth = 0;
    for (std::size_t i = code; i < lines.size(); ++i) {
        std::string rest;
        const std::string upper = upper_of(i);
        const std::string_view keyword = head_keyword(upper, rest);
        if (keyword.empty()) {
            const Directive d = directive_of(upper);
            if (d == Directive::If) ++depth;
            if (d == Directive::EndIf && depth > 0) --depth;
            continue;
        }
        ProcSpan p{i, i, proc_name(rest), std::string(keyword), depth, hand_made_mark(rest)};
        std::size_t j = i + 1;
        for (; j < lines.size(); ++j) {
            if (!may_be_keyword_line(lines[j]) || !may_bound_procedure(lines[j])) continue;
            std::string next_rest;
            const std::string u = upper_of(j);
            if (!head_keyword(u, next_rest).empty()) {
                --j;
                break;
            }
            if (is_end_line(u)) {
                if (j + 1 < lines.size() && lines[j + 1].empty()) ++j;
                break;
            }
        }
        p.last = std::min(j, lines.size() - 1);
        procs.push_back(p);
        i = p.last;
    }
    return procs;
}

// Sub and Function names clash with any procedure of the name; a property's
// Get, Let and Set may stand side by side.
bool same_slot(const std::string& name_a, const std::string& keyword_a, const std::string& name_b,
               const std::string& keyword_b) {
    if (name_a != name_b) return false;
    const bool pa = starts_with(keyword_a, "PROPERTY"), pb = starts_with(keyword_b, "PROPERTY");
    return !pa || !pb || keyword_a == keyword_b;
}

// The name of a header line of bytes as it writes it.
std::string name_in_line(std::string_view raw, const std::string& upper_name) {
    try {
        return name_as_written(vb::cp932_to_utf8(raw), upper_name);
    } catch (const vb::Cp932Error&) {
        return upper_name;
    }
}

}  // namespace

std::vector<std::string> DropShadowedProcedures(OutputSink& out) {
    const ModuleLines m(out.bytes());
    const std::vector<ProcSpan> procs = procedures_of(m);
    // A procedure inside a conditional block is the developer's, whatever its mark.
    auto generated = [](const ProcSpan& p) { return p.depth == 0 && p.mark == -1; };
    std::vector<const ProcSpan*> developers;
    for (const ProcSpan& p : procs)
        if (!generated(p)) developers.push_back(&p);
    if (developers.empty()) return {};
    std::vector<bool> drop(m.lines.size(), false);
    std::vector<std::string> left_out;
    for (const ProcSpan& g : procs) {
        if (!generated(g)) continue;
        bool shadowed = false, unconditional = false;
        for (const ProcSpan* k_at : developers) {
            const ProcSpan& k = *k_at;
            if (!same_slot(g.name, g.keyword, k.name, k.keyword)) continue;
            shadowed = true;
            unconditional = unconditional || k.depth == 0;
        }
        if (!shadowed) continue;
        for (std::size_t i = g.first; i <= g.last; ++i) drop[i] = true;
        if (!unconditional) left_out.push_back(name_in_line(m.lines[g.first], g.name));
    }
    if (std::find(drop.begin(), drop.end(), true) == drop.end()) return left_out;
    std::string kept;
    kept.reserve(out.bytes().size());
    for (std::size_t i = 0; i < m.lines.size(); ++i) {
        if (drop[i]) continue;
        kept.append(m.lines[i]);
        if (i + 1 < m.lines.size() || !m.open_last) kept += "\r\n";
    }
    out.replace_bytes(std::move(kept));
    return left_out;
}

std::vector<std::string> PlaceDroppedComments(OutputSink& out, const std::vector<DroppedProcedure>& dropped) {
    if (dropped.empty()) return {};
    const ModuleLines m(out.bytes());
    const std::vector<ProcSpan> procs = procedures_of(m);
    std::vector<std::vector<std::string>> before(m.lines.size());
    std::vector<std::string> gone;
    bool any = false;
    for (const DroppedProcedure& d : dropped) {
        const auto target = std::find_if(procs.begin(), procs.end(), [&](const ProcSpan& p) {
            return p.depth == 0 && same_slot(d.name, d.keyword, p.name, p.keyword);
        });
        if (target == procs.end()) {
            if (std::find(gone.begin(), gone.end(), d.as_written) == gone.end()) gone.push_back(d.as_written);
            continue;
        }
        std::vector<std::string>& lines = before[target->first];
        lines.insert(lines.end(), d.leading.begin(), d.leading.end());
        any = any || !d.leading.empty();
    }
    if (!any) return gone;
    std::string text;
    text.reserve(out.bytes().size());
    for (std::size_t i = 0; i < m.lines.size(); ++i) {
        for (const std::string& raw : before[i]) text.append(raw).append("\r\n");
        text.append(m.lines[i]);
        if (i + 1 < m.lines.size() || !m.open_last) text += "\r\n";
    }
    out.replace_bytes(std::move(text));
    return gone;
}

std::set<std::string> ProcedureNames(const std::string& text) {
    std::set<std::string> names;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        const std::string_view line = std::string_view(text).substr(at, end - at);
        std::string rest;
        // The text is the generator's own, in code page 932 as it wrote it.
        if (may_be_keyword_line(line, true) && ProcHeadGet(vb::cp932_to_utf8(line), rest)) {
            names.insert(proc_name(rest));
        }
        at = end + 2;
    }
    return names;
}

}  // namespace korvale::generate::form
