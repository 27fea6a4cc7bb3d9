/*
 * Reads standard modules of a project and files the high-level routines they declare. LibModuleChk
 * only confirms the version of a library module, while ModuleRead walks the whole body, collects
 * the aliases of "Rem Equ" lines and passes each procedure header to RtnRegister. That function
 * splits the name into object and event, checks the event against the kind of object and inserts
 * the routine in the catalogue. Everything is shared through ModuleScan: ModuleRead must set
 * G_ProcKind, G_ProcPublic and G_ProcStatic before each registration, and a module that cannot be
 * opened or has a bad header is reported in s.err, not thrown.
 */
#include "analysis/module_scan.h"

#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "analysis/file_paths.h"
#include "analysis/routine_params.h"
#include "runtime/message_library.h"
#include "vb/errors.h"
#include "vb/file_store.h"
#include "vb/strings.h"
#include "vb/text_file.h"

namespace korvale::analysis {

namespace {

namespace fs = std::filesystem;

constexpr const char* kCrLf = "\r\n";

std::string q(std::string_view x) { return "\"" + std::string(x) + "\""; }

// Tests the start of text only, and with regard to case, so callers pass upper-case text where
// case must not matter.
bool begins(std::string_view text, std::string_view head) { return text.rfind(head, 0) == 0; }

bool same_upper(std::string_view a, std::string_view b) { return vb::UCase(a) == vb::UCase(b); }

bool one_of(std::string_view value, std::initializer_list<std::string_view> list) {
    for (std::string_view v : list)
        if (value == v) return true;
    return false;
}

bool is_item_prefix(std::string_view prefix) {
    return one_of(prefix, {"HD_", "HV_", "BD_", "BV_", "ED_", "EV_", "TL_", "TV_"});
}

// The lines of a module, taken as logical lines: a line ending in " _" is
// joined with the next physical line (unless it is the last line).
class ModuleLines {
public:
    explicit ModuleLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    bool next(std::string& line) {
        if (next_ >= lines_.size()) return false;
        std::string joined = lines_[next_++];
        // "Sub A(x, _" followed by "    y)" becomes "Sub A(x, y)". The loop goes on while the
        // joined text still ends in " _", so a header may span several lines.
        while (joined.size() >= 2 && joined.compare(joined.size() - 2, 2, " _") == 0 && next_ < lines_.size()) {
            joined = vb::Trim(std::string_view(joined).substr(0, joined.size() - 2)) + " " + vb::Trim(lines_[next_++]);
        }
        line = vb::Trim(joined);
        return true;
    }

private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

// Reads the module; on failure sets 16685 and its text and answers false.
bool open_module(ModuleScan& s, const std::string& path, std::vector<std::string>& lines) {
    const std::string host = resolve_path(s.messages.files, path);
    std::string reason;
    try {
        // The whole module is read at once, so a single line that is not Shift-JIS refuses all of
        // it.
        lines = s.messages.files.read_text(host).lines;
        return true;
    } catch (const vb::FileError& e) {
        // The reason as a form's is given; a line that is not Shift-JIS is
        // named with its number.
        reason = e.line() > 0 ? std::string(e.what()) : e.reason();
    }
    s.err.G_RunErr = kErrModuleOpen;
    s.err.G_RunErrText = "モジュール " + path + " がオープンできません。" + kCrLf + "(" + reason + ")";
    return false;
}

void show_progress(ModuleScan& s, const std::string& file_name) {
    if (!s.screen.BannerVisible())
        s.hooks.HelpMsgShow(s.project.G_ProjPath + "(" + s.project.G_FormFile + ") の構成要素を解析しています。",
                            s.messages.shell.QN_Title);
    s.screen.QN_StatusOut(s.project.G_ProjPath + "(" + file_name + ") の解析中です(42)。", 0);
}

// Tracks the module header: Attribute VB_Name lines, then Option Explicit.
class HeaderRule {
public:
    // True once the line belongs to the body; false for a header line.  A
    // first line other than Option Explicit sets 16686 and failed().
    bool body_line(ModuleScan& s, const std::string& path, const std::string& line) {
        // After Option Explicit has been seen each line is body, even one that looks like a header
        // line.
        if (passed_) return true;
        const std::string upper = vb::UCase(line);
        if (begins(upper, "ATTRIBUTE VB_NAME =") || begins(upper, "ATTRIBUTE VB_NAME=")) return false;
        if (begins(upper, "OPTION EXPLICIT")) {
            passed_ = true;
            return false;
        }
        // Reached by any other line before Option Explicit, a comment or a blank line included.
        // body_line answers false here as it does for a header line, so the caller must ask
        // failed() to tell the two apart.
        failed_ = true;
        s.err.G_RunErr = kErrModuleExplicit;
        s.err.G_RunErrText = "モジュール" + path + "の先頭が Option Explicit でありません。" + kCrLf +
                             s.messages.shell.G_ProductName + " による支援モードから Visual Basic 直面モードに切り換えて、" +
                             kCrLf + "モジュールの先頭に Option Explicit を付けてください。";
        return false;
    }
    bool failed() const { return failed_; }

private:
    bool passed_ = false;
    bool failed_ = false;
};

// The body lines of a module, after its header, taken as logical lines.
class ModuleBody {
public:
    // path is kept by reference, so the caller's string must outlive this object.
    ModuleBody(ModuleScan& s, const std::string& path, std::vector<std::string> physical)
        : s_(s), path_(path), lines_(std::move(physical)) {}

    // The next body line; false at the end of the module or when its header
    // was refused (failed()).
    bool next(std::string& line) {
        while (lines_.next(line)) {
            if (header_.body_line(s_, path_, line)) return true;
            if (header_.failed()) return false;
        }
        return false;
    }
    bool failed() const { return header_.failed(); }

private:
    ModuleScan& s_;
    const std::string& path_;
    ModuleLines lines_;
    HeaderRule header_;
};

// A library module of the wrong version: the run ends.
[[noreturn]] void version_mismatch(ModuleScan& s, const std::string& file_name) {
    MsgBoxLog(s.messages, "モジュール " + file_name + " のバージョンレベルが合っていないので、生成できません。", 16);
    // The session is finished before the exception unwinds the run; the function never returns,
    // and callers need no return after it.
    s.hooks.SessionFinish(true);
    throw vb::ProgramEnd(runtime::kExitAborted);
}

// F1DOWN .. F12DOWN: the key-down event of a function key.
bool is_function_key_down(std::string_view object) {
    const std::string upper = vb::UCase(object);
    // The length is tested first because size() - 4 would wrap around for a shorter name. "f1Down"
    // leaves the key "F1"; "DOWN" alone leaves an empty key, which is not in the list.
    if (upper.size() < 4 || upper.compare(upper.size() - 4, 4, "DOWN") != 0) return false;
    const std::string key = upper.substr(0, upper.size() - 4);
    return one_of(key, {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"});
}

void register_flags(RoutineCatalogue& c, std::string_view event) {
    // event is the upper-case event name. The flags are only raised here, so one routine in any
    // module is enough to set them.
    if (event == "SKIP") c.G_HasSkip = true;
    if (event == "NEXTCTRL" || event == "SCROLL" || event == "ESCROLL") c.G_HasNextCtrl = true;
    if (event == "KEYPREVIEW") c.G_HasKeyPreview = true;
    if (event == "FURIGANA") c.G_HasFurigana = true;
}

}  // namespace

void LibModuleChk(ModuleScan& s, const std::string& path, const std::string& file_name) {
    std::vector<std::string> physical;
    if (!open_module(s, path, physical)) return;
    show_progress(s, file_name);

    ModuleBody body(s, path, std::move(physical));
    std::string line;
    while (body.next(line)) {
        const std::string upper = vb::UCase(line);
        if (begins(upper, "'COMMON LIBRARY ")) {
            // The head "'COMMON LIBRARY " is 16 characters long, so the mark is at 17 to 19 and
            // the version at 20 to 23. The version is taken from line, not upper, and so compared
            // with regard to case.
            const std::string mark = vb::Mid(upper, 17, 3);
            // A library comment with another mark is passed over, and the search goes on in the
            // comments below it.
            if (!one_of(mark, {"1 V", "2 V", "N V"})) continue;
            if (vb::Mid(line, 20, 4) == s.messages.shell.G_Version) return;
            break;
        }
        if (begins(upper, "REM ") || begins(line, "'")) continue;
        // The version must stand in the comments at the top of the body: the first line that is no
        // comment, a blank one included, ends the search.
        break;
    }
    // A refused header is already recorded in s.err; without this return it would be taken for a
    // version mismatch and end the run.
    if (body.failed()) return;
    version_mismatch(s, file_name);
}

void ModuleRead(ModuleScan& s, const std::string& path, const std::string& file_name) {
    // Aliases hold for one module only. They are dropped before the open, so a module that cannot
    // be read leaves none of the previous one's behind.
    s.aliases.clear();
    bool message_library_unconfirmed = true;

    std::vector<std::string> physical;
    if (!open_module(s, path, physical)) return;
    show_progress(s, file_name);

    // A module whose file name starts with QN_ still gives its aliases and its message library,
    // but none of its routines is registered.
    const bool library_module = begins(vb::UCase(file_name), "QN_");
    ModuleBody body(s, path, std::move(physical));
    std::string line;
    while (body.next(line)) {
        const std::string upper = vb::UCase(line);

        if (begins(upper, "REM ")) {
            if (!begins(upper, "REM EQU ")) continue;
            // "Rem Equ Cust = Customer" gives the name "Cust" and the value "Customer". The first
            // "=" divides them, so the value may hold others.
            const std::string rest = vb::Trim(vb::Mid(line, 9));
            const vb::Long equal = vb::InStr(rest, "=");
            if (equal == 0) continue;
            const std::string name = vb::Trim(vb::Left(rest, equal - 1));
            const std::string value = vb::Trim(vb::Mid(rest, equal + 1));
            const vb::Long length = vb::Len(name);
            // A name outside 3 to 8 characters or an empty value is dropped without a message.
            if (length < 3 || length > 8 || value.empty()) continue;
            // The two lists run in parallel: a name and its value share an index, so they must
            // grow together.
            s.aliases.G_EquName.push_back(name);
            s.aliases.G_EquValue.push_back(value);
            if (same_upper(name, s.form.G_FormBase)) s.aliases.G_FormEqu = value;
            continue;
        }

        if (begins(line, "'")) {
            // The head takes 18 characters, so the version is at 19 to 22. This comment has to
            // stand above QN_MsgLibrary, which tests the flag when it is met.
            if (begins(upper, "'MESSAGE LIBRARY V") && vb::Mid(line, 19, 4) == s.messages.shell.G_Version)
                message_library_unconfirmed = false;
            continue;
        }

        // A procedure header?  The prefixes are ASCII, so byte offsets serve.
        std::string header_text = line;
        std::string header_upper = upper;
        // Both copies are cut together so that they stay aligned: the upper-case one is tested,
        // and the other keeps the spelling that is passed on.
        auto cut = [&](std::size_t n) {
            header_text.erase(0, n);
            header_upper.erase(0, n);
        };
        // A procedure without a scope word is public in Visual Basic.
        bool is_public = true;
        bool is_static = false;
        if (begins(header_upper, "PUBLIC ")) {
            cut(7);
        } else if (begins(header_upper, "PRIVATE ")) {
            is_public = false;
            cut(8);
        }
        if (begins(header_upper, "STATIC ")) {
            is_static = true;
            cut(7);
        }
        std::string kind;
        if (begins(header_upper, "SUB ")) {
            kind = "Sub ";
            cut(4);
        } else if (begins(header_upper, "FUNCTION ")) {
            kind = "Function ";
            cut(9);
        } else {
            // Statements, "End Sub", declarations and property procedures all leave here.
            continue;
        }
        header_text = vb::LTrim(header_text);

        const std::size_t paren = header_text.find('(');
        const std::string name = vb::Trim(header_text.substr(0, paren));
        if (same_upper(name, "QN_MsgLibrary")) {
            if (is_public) {
                s.project.G_VbpRef3 = true;
                s.project.G_VbpRefTxt = vb::UCase(PathExtCut(file_name)) + ".";
            }
            if (message_library_unconfirmed) version_mismatch(s, file_name);
            // Nothing below QN_MsgLibrary in the module is read.
            return;
        }
        if (library_module) continue;
        s.catalogue.G_ProcKind = kind;
        s.catalogue.G_ProcPublic = is_public;
        s.catalogue.G_ProcStatic = is_static;
        RtnRegister(s, header_text, path);
    }
}

void RtnRegister(ModuleScan& s, const std::string& h, const std::string& path) {
    RoutineCatalogue& c = s.catalogue;
    const std::string& proc_kind = c.G_ProcKind;
    auto other_routine = [&] { s.hooks.RoutineAppend(h, proc_kind); };

    // Event procedures of the form's own controls (CM_Save_Click) are no
    // high-level routines.
    const std::string c1 = vb::Mid(h, 1, 1);
    const std::string c2 = vb::Mid(h, 2, 1);
    const std::string c3 = vb::Mid(h, 3, 1);
    // The size test keeps an empty or multi-byte first character from passing as a letter. A
    // procedure that meets the pattern is dropped altogether, not even passed to other_routine.
    const std::string c1_upper = vb::UCase(c1);
    if (c1 != "_" && c2 != "_" && c3 == "_" && c1_upper.size() == 1 && c1_upper[0] >= 'A' && c1_upper[0] <= 'Z')
        return;

    const vb::Long u = vb::InStr(h, "_");
    const vb::Long p = vb::InStr(h, "(");
    // A usable header has an object before the first "_", an event after it and text behind "(".
    // "Code_Check(x)" has u = 5 and p = 11 and passes; "Code_(x)" has u = 5 and p = 6 and goes to
    // the other routines.
    if (p == 0 || p == vb::Len(h) || u == 0 || u == 1 || u + 1 >= p) {
        other_routine();
        return;
    }
    const std::string n = vb::RTrim(vb::Left(h, p - 1));
    std::string o = vb::Left(n, u - 1);
    std::string e = vb::Mid(n, u + 1);
    const std::string param_text = vb::Trim(vb::Mid(h, p + 1));

    // Kind and object.
    std::string kind = "f";
    const bool form_named = same_upper(o, s.form.G_FormBase) ||
                            (!s.aliases.G_FormEqu.empty() && same_upper(o, s.aliases.G_FormEqu));
    if (!form_named) {
        o = EquGet(s.aliases, o);
    } else {
        // For the form ORDER, "ORDER_Code_Check" leaves e = "Code_Check" and k = 5, which gives
        // object "Code", event "Check" and kind "F". "ORDER_Open" has k = 0, so the form itself
        // stays the object and the kind stays "f".
        const vb::Long k = vb::InStr(e, "_");
        if (k <= 1) {
            o = EquGet(s.aliases, o);  // a screen routine
        } else {
            o = EquGet(s.aliases, vb::Left(e, k - 1));
            e = vb::Mid(e, k + 1);
            kind = "F";
            if (vb::InStr(e, "_") > 0) {
                other_routine();
                return;
            }
        }
    }

    // The event.
    const std::string x = ObjPrefixGet(s.controls, o);
    const std::string upper_event = vb::UCase(e);
    vb::Integer code = 0;
    std::string event;
    // The order of the branches matters: this event is taken for an object of whatever prefix,
    // before the prefix decides.
    if (upper_event == "RELCHECK" || upper_event == "関係チェック") {
        code = kEventRelCheck;
        event = "RELCHECK";
    } else if ((upper_event == "GETEVENT" || upper_event == "イベント処理") &&
               !one_of(x, {"HD_", "BD_", "ED_", "TL_"})) {
        // GetEvent of an HD_, BD_, ED_ or TL_ item is left to the item branch below. For the rest,
        // the object must be an event in the function-key table, a CM_ or MN_ control, or a name
        // such as F1DOWN.
        if (!(FuncKeyIndexGet(s.keys, o) >= 1 || ObjExist(s.controls, "CM_" + o) || ObjExist(s.controls, "MN_" + o) ||
              is_function_key_down(o))) {
            other_routine();
            return;
        }
        code = kEventGetEvent;
        event = "GETEVENT";
    } else if (upper_event == "GETDBLC") {
        if (!(ObjExist(s.controls, "CM_" + o) || ObjExist(s.controls, "MN_" + o))) {
            other_routine();
            return;
        }
        code = kEventGetDblC;
        event = "GETDBLC";
    } else if (is_item_prefix(x)) {
        const RoutineEvent* found = ItemEventFind(upper_event);
        if (found == nullptr) {
            other_routine();
            return;
        }
        code = found->code;
        event = found->event;
        // The event code serves as the flag number. The flag is set in each entry with this short
        // name, and a code outside 1 to 22 changes nothing.
        ItemRtnFlagSet(s.items, o, code);
    } else if (x == "FR_") {
        if (IsDbInterfaceEvent(upper_event)) {
            // A database interface event of the form is not put in the catalogue.
            s.hooks.RoutineDelete(h, proc_kind);
            return;
        }
        const RoutineEvent* found = ScreenEventFind(upper_event);
        if (found == nullptr) {
            other_routine();
            return;
        }
        code = found->code;
        event = found->event;
    } else {
        // Routines of the objects GCNTL and MSGBOX are passed over without being reported to the
        // hook.
        if (!one_of(vb::UCase(o), {"GCNTL", "MSGBOX"})) other_routine();
        return;
    }
    register_flags(c, event);

    // Parameters.
    std::string params;
    const vb::Long close = vb::InStr(param_text, ")");
    if (close > 0) {
        // The list ends in a comma, so that each parameter has one behind it: "Code, x)" becomes
        // "Code, x,". Without a ")" the fault is reported and the routine goes on with no
        // parameters.
        params = vb::Trim(vb::Left(param_text, close - 1)) + ",";
    } else {
        params = ",";
        MsgBoxLog(s.messages, "ルーチン " + q(n) + " のパラメタ " + q(param_text) + " に誤りがあります。", 48);
    }
    // The code and full name go into the catalogue before RtnParamAnalyze, which is handed that
    // same catalogue.
    c.G_RtnKind = code;
    c.G_RtnFullName = n;
    ParamAnalysis analysis{s.messages, s.controls, s.aliases, c, s.G_SeriousErr};
    params = RtnParamAnalyze(analysis, params, o, event);

    // Header faults: reported, and registered all the same.
    if (!c.G_ProcPublic) MsgBoxLog(s.messages, proc_kind + n + " から Private の指定を削除してください。", 48);
    if (c.G_ProcStatic) MsgBoxLog(s.messages, proc_kind + n + " から Static の指定を削除してください。", 48);
    if (proc_kind == "Sub ") MsgBoxLog(s.messages, "Sub " + n + " を Function に変更してください。", 48);

    // Insertion: one routine per object and event, an F routine before an f one.
    const bool messages_on = s.messages.state.G_MsgMode == "Msg";
    std::string entry = RtnEntryMake(kind, o, event, params, path);
    // The search key leaves out the kind, so an "F" and an "f" routine for the same object and
    // event find each other.
    const vb::Integer found = RtnFind(c, o + ";" + event + ":");
    if (found < 0) {
        RtnInsertSorted(c, std::move(entry), n);
    } else {
        const auto at = static_cast<std::size_t>(found);
        // The first character of a key is its kind. A new "F" takes over the slot of an "f" in
        // both lists; a new "f" is dropped when an "F" is there. Of two routines of the same kind
        // the first stays. The messages come only in mode "Msg", but the choice is the same in
        // every mode.
        if (c.G_RtnKey[at].compare(0, 1, kind) != 0) {
            std::string overridden = n;
            if (kind == "F") {
                overridden = c.G_RtnName[at];
                c.G_RtnKey[at] = std::move(entry);
                c.G_RtnName[at] = n;
            }
            if (messages_on) MsgBoxLog(s.messages, "ルーチン " + q(overridden) + " をオーバライドします。", 64);
        } else if (messages_on) {
            MsgBoxLog(s.messages, "ルーチン " + q(n) + " が重複しています。", 48);
        }
    }
    // Overridden and duplicate routines come here too, not only the one that was kept.
    s.hooks.RoutineDelete(h, proc_kind);
}

std::string ProcKindGet(std::string& header) {
    // header is changed in place and must already be in upper case without leading blanks.
    // "PRIVATE STATIC FUNCTION F(X)" answers "FUNCTION" and leaves "F(X)".
    auto cut = [&](std::size_t n) { header = vb::LTrim(std::string_view(header).substr(n)); };
    if (begins(header, "PUBLIC ") || begins(header, "FRIEND ") || begins(header, "GLOBAL "))
        cut(7);
    else if (begins(header, "PRIVATE "))
        cut(8);
    if (begins(header, "STATIC ")) cut(7);
    if (begins(header, "SUB ")) {
        cut(4);
        return "SUB";
    }
    if (begins(header, "FUNCTION ")) {
        cut(9);
        return "FUNCTION";
    }
    if (begins(header, "PROPERTY GET ") || begins(header, "PROPERTY LET ") || begins(header, "PROPERTY SET ")) {
        cut(13);
        return "PROPERTY";
    }
    // No procedure header; header may have lost its scope word or STATIC by now.
    return {};
}

}  // namespace korvale::analysis
