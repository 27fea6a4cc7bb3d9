// The reports of the project's modules, the developer's high-level event
// routines and the form's controls.
#include "analysis/file_paths.h"
#include "analysis/routine_catalogue.h"
#include "tools/doc/doc_write.h"
#include "vb/display_width.h"
#include "vb/strings.h"

namespace korvale::tools {

namespace {

using vb::Long;

const char* const kOverrideLegend = "*: オーバライド、またはフォーム略称修飾あり";

// The module's folder: the path less its file name, separator kept.
std::string folder_of(const std::string& path, const std::string& file_name) {
    // Needs file_name to be the tail of path. Both widths are in display positions, the unit
    // LeftWid cuts by, so double-byte folder names count correctly. "C:\P\A.BAS" is 10 wide and
    // "A.BAS" 5, which leaves the 5 positions "C:\P\".
    return vb::LeftWid(path, vb::LenWid(path) - vb::LenWid(file_name));
}

// A folder without its "." steps (a member path the project file writes
// ".\A.FRM" is the project folder's A.FRM).
std::string without_dot_steps(const std::string& folder) {
    std::string out;
    std::size_t pos = 0;
    while (pos < folder.size()) {
        std::size_t end = pos;
        while (end < folder.size() && folder[end] != '/' && folder[end] != '\\') ++end;
        // A step is dropped only when it is exactly one dot, has a separator after it and is not
        // the first: "C:\P\.\SUB\" becomes "C:\P\SUB\". A leading ".\" stays, and so does "..",
        // which is two characters long.
        const bool dot = end - pos == 1 && folder[pos] == '.' && end < folder.size() && pos > 0;
        // Each kept step takes its separator along; a last piece without one is copied as it is.
        if (!dot) out.append(folder, pos, end - pos + (end < folder.size() ? 1 : 0));
        pos = end + 1;
    }
    return out;
}

// The catalogue's routines of one part, in its order.
std::vector<DocRoutine> routines_of(const DocEnv& env, bool screen_part) {
    std::vector<DocRoutine> out;
    for (const std::string& entry : env.a.catalogue.G_RtnKey) {
        // DocRoutineOf alone decides the part, so each entry lands in exactly one of the two lists
        // and none is lost between the item and screen tables.
        DocRoutine r = DocRoutineOf(entry, env.a.form.G_FormBase);
        if (r.screen_part == screen_part) out.push_back(std::move(r));
    }
    return out;
}

// The name column of a routine: its object, then its event.
std::string routine_name(const DocRoutine& r, Long object_width) {
    // Both parts are padded, so the column is object_width + 9 positions: 18 in the narrow layout,
    // 47 in the wide one. The header built in routine_tables has to match these sums.
    return PadWid(r.object, object_width) + PadWid(r.event, 9);
}

// The texts of the two routine tables of one part.
struct RoutineTableTexts {
    const char* modules_title;
    const char* params_title;
    const char* name_head;  // the header's part above the name column
};
const RoutineTableTexts kItemPartTables{"項目部品ルーチンとモジュールの対応表 (", "項目部品ルーチンのパラメタ一覧 (",
                                        "項目部品ルーチン名"};
const RoutineTableTexts kScreenPartTables{"画面部品ルーチンとモジュールの対応表 (", "画面部品ルーチンのパラメタ一覧 (",
                                          "画面部品ルーチン名"};

// The routine-to-module table and the routine-to-parameter table of one part.
void routine_tables(const DocEnv& env, DocLines& G_DocNo, bool screen_part, bool wide) {
    const RoutineTableTexts& texts = screen_part ? kScreenPartTables : kItemPartTables;
    const Long object_width = wide ? 38 : 9;
    // Either name_head is nine double-byte characters, 18 positions, which equals the narrow 9 +
    // 9. The wide object column is 38 - 9 = 29 wider, hence the 29 blanks. Change one of these
    // numbers and the bars of header and rows no longer meet.
    const std::string head = texts.name_head + std::string(wide ? 29 : 0, ' ');

    DocTable modules{texts.modules_title, wide ? 109 : 80, head + "|*|モジュール名|  パス", {}, {kOverrideLegend}};
    DocTable params{texts.params_title, wide ? 109 : 80, head + "|  パラメタ", {}, {}};
    // One pass fills both tables, so the same routine stands at the same row in each.
    for (const DocRoutine& r : routines_of(env, screen_part)) {
        const std::string name = routine_name(r, object_width);
        modules.rows.push_back(name + "|" + r.mark + "|" + PadWid(r.module_name, 12) + "|" + r.folder);
        params.rows.push_back(name + "|" + r.params);
    }
    DocTableOut(env, G_DocNo, modules);
    DocTableOut(env, G_DocNo, params);
}

}  // namespace

DocRoutine DocRoutineOf(const std::string& entry, const std::string& G_FormBase) {
    DocRoutine r;
    // Upper case here is what lets the comparison with the upper-cased form name below work.
    r.object = vb::UCase(analysis::RtnEntryObject(entry));
    r.event = analysis::RtnEntryEvent(entry);
    r.params = analysis::RtnEntryParams(entry);
    // pop_back on an empty string is undefined, so a routine without parameters must skip it.
    // "A,B," becomes "A,B".
    if (!r.params.empty()) r.params.pop_back();  // the comma that ends the list
    const std::string path = analysis::RtnEntryModule(entry);
    r.module_name = analysis::PathFileName(path);
    r.folder = without_dot_steps(folder_of(path, r.module_name));
    // The first character of the entry carries the mark; the empty test comes first because
    // entry[0] is read only after it.
    r.mark = !entry.empty() && entry[0] == 'F' ? "1" : " ";
    // The catalogue holds events in upper case, so the three screen events are
    // compared without regard to case.
    const std::string event = vb::UCase(r.event);
    // The object is tested against the form's own name, the event against three fixed names. For
    // the form base "frmA", object "FRMA" is a screen routine with any event, while "BD_X" is one
    // only with one of the three events.
    r.screen_part = r.object == vb::UCase(G_FormBase) || event == "GETEVENT" || event == "RELCHECK" ||
                    event == "GETDBLC";
    return r;
}

void DocModuleList(const DocEnv& env, DocLines& G_DocNo) {
    DocModuleTable(env.shell, env.a.project.G_Module, env.a.project.G_FormFile, env.a.project.G_ProjPath, G_DocNo);
}

DocTable DocModuleTableOf(const runtime::ShellValues& shell, const std::vector<std::string>& modules) {
    const bool pqm = shell.G_Spec == "pqm";
    // Rows and legend both take the letter from here, so they agree in either edition.
    const std::string library_mark = pqm ? "E" : "M";
    DocTable table{"モジュール一覧 (",
                   80,
                   "モジュール名|#|  パス",
                   {},
                   {"#: モジュールの種別", "G: 自動生成されたモジュール",
                    library_mark + ": " + shell.G_ProductName + " ライブラリモジュール"}};
    table.rows.reserve(modules.size());
    for (const std::string& path : modules) {
        const std::string name = analysis::PathFileName(path);
        const std::string ext = vb::UCase(analysis::PathExtGet(path));
        // The extension is tested before the name, so QN_A.FPR is marked "G" and not as a library
        // module. Both tests ignore case.
        const std::string mark = ext == "FPR" || ext == "PSI"           ? "G"
                                 : vb::UCase(vb::Left(name, 3)) == "QN_" ? library_mark
                                                                         : " ";
        table.rows.push_back(PadWid(name, 12) + "|" + mark + "|" + without_dot_steps(folder_of(path, name)));
    }
    return table;
}

void DocModuleTable(const runtime::ShellValues& shell, const std::vector<std::string>& modules,
                    std::string_view G_FormFile, std::string_view G_ProjPath, DocLines& G_DocNo) {
    // Form and project enter only through the title written here, so a table from DocModuleTableOf
    // can serve several forms' files.
    DocTableWrite(G_DocNo, DocModuleTableOf(shell, modules), G_FormFile, G_ProjPath);
}

void DocRtnTables(const DocEnv& env, DocLines& G_DocNo) {
    // Only the item-part tables follow the long layout; the screen-part tables keep the narrow one
    // whatever the setting.
    routine_tables(env, G_DocNo, false, DocLongLayout(env));
    routine_tables(env, G_DocNo, true, false);
}

void DocModuleRtnTables(const DocEnv& env, DocLines& G_DocNo) {
    struct Table {
        const char* title;
        const char* header;
        bool screen_part;
    };
    for (const Table& t : {Table{"モジュールと項目部品ルーチン／パラメタの対応表 (",
                                 "モジュール名|*|項目部品ルーチン名|  パラメタ", false},
                           Table{"モジュールと画面部品ルーチン／パラメタの対応表 (",
                                 "モジュール名|*|画面部品ルーチン名|  パラメタ", true}}) {
        DocTable table{t.title, 80, t.header, {}, {kOverrideLegend}};
        for (const DocRoutine& r : routines_of(env, t.screen_part)) {
            // The columns are always narrow here: 12 positions match the six double-byte
            // characters of the header's first column, and routine_name with 9 gives the 18 of its
            // third. Parameters come last, unpadded, so their length disturbs no other column.
            table.rows.push_back(PadWid(r.module_name, 12) + "|" + r.mark + "|" + routine_name(r, 9) + "|" + r.params);
        }
        DocTableOut(env, G_DocNo, table);
    }
}

void DocObjectList(const DocEnv& env, DocLines& G_DocNo) {
    const bool wide = DocLongLayout(env);
    // The head text takes 10 positions (eight half-width characters and one double-byte), so 3 or
    // 32 blanks bring it to the 13 or 42 that the rows are padded to.
    DocTable table{env.shell.G_ProductName + " オブジェクト一覧 (", wide ? 109 : 80,
                   "ｵﾌﾞｼﾞｪｸﾄ名" + std::string(wide ? 32 : 3, ' ') + "|  ｵﾌﾞｼﾞｪｸﾄ型", {}, {}};
    for (const analysis::CtrlRec& control : env.controls.G_Obj) {
        table.rows.push_back(PadWid(vb::UCase(control.ObjName), wide ? 42 : 13) + "|" + control.ObjClass);
    }
    DocTableOut(env, G_DocNo, table);
}

}  // namespace korvale::tools
