// What every model-code writer shares: the starting modules of data access
// (random file, Jet database, ORACLE through ODBC), the screen-parts modules,
// the selection-list forms and the host-message buffer module that a form's
// settings ask for, which the developer then completes by hand.
//
//  - the storage kind of the form and its key name (the data name of the
//    form's own data);
//  - the names the generated text is made of: the data name and its REM EQU
//    alias, the screen name, the form reference;
//  - the head lines of the generated modules;
//  - the walk of the item table (part of an entry, its part name);
//  - the enabling lines of the form's navigation and mode buttons that the
//    screen-parts routines write (GenCmEnabled).
//
// The writers print the whole text of one file to the current output
// (G_OutNo, the layout file G_OutNo2); the companion outputs of the form
// open and close the files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "generate/library/gen_context.h"
#include "generate/library/output_sink.h"
#include "vb/variant.h"

namespace korvale::generate::database {

// The storage kind selected by G_FileSys: "1" a Jet database, "2" ORACLE
// through ODBC; every other value ("0", "", "3" ...) a random-access file.
enum class StorageKind { RandomFile, Jet, Odbc };
StorageKind StorageKindOf(std::string_view G_FileSys);

// The key name of the form: the short name of the first summary row whose
// selection-list kind is "K"; the form base when no row has it.
std::string KeyNameGet(const GenContext& ctx);

// The REM EQU alias of a name (the name itself when it has none).
std::string DataAlias(const GenContext& ctx, std::string_view name);

// The texts a generated module is made of for one data name.
struct ModelNames {
    ModelNames(const GenContext& ctx, std::string_view data_name);

    std::string name;      // the data name as handed over: module, data file, key field, frm<name>
    std::string s;         // its alias: every "DB_" identifier
    std::string FormBase;  // the form name without "FR_"
    std::string r;         // the screen name, the alias of FormBase: the screen-parts identifiers
    std::string FormRef;   // how generated code names the form
    std::string PP;        // "PP_<FormBase>", the generated screen's record
    std::string ItemSfx;   // "_<FormBase>_"
};

// "Attribute VB_Name = "<module>"" and "Option Explicit", with the notice
// comment line when notice is set (access modules and selection-list forms).
void PrintModuleHead(OutputSink& out, std::string_view module_name, bool notice);
// The head of an access module "<name>0200" up to its record type's first
// line "Type DB_<s>Record".
void PrintAccessModuleHead(OutputSink& out, const ModelNames& names);

// The summary row count in use (rows 0 to LastDe - 1).
vb::Integer SummaryRows(const GenContext& ctx);
// A summary cell as text ("" when empty).
std::string CellText(const vb::Variant& v);

// The member of a random file's record (DB_<s>Record) that holds the field
// named after an item, and the key field named after the data name: the name
// itself, unless it is one of the record's own members (Flag, the validity
// flag, and NL, the line end), which the access routines and every stored
// file keep; such a name is followed by as many "_" as make it differ from
// those and from the short name of every summary row.  Every writer that
// names such a field asks here, so the declaration and its users agree.
std::string RandomFileField(const GenContext& ctx, std::string_view name);
// The same for a Jet or ODBC record of a data name: its own member is the
// body's copy of the key, "<data name>x", declared when a summary row is of
// the body ("BD").
std::string DbRecordField(const GenContext& ctx, std::string_view data_name, std::string_view abbr);

// The part of the screen an item belongs to, from the first three characters
// of its control name.
enum class ItemPart { Head, Body, EBody, Tail, None };
ItemPart ItemPartOf(std::string_view control_name);
// The part name of an item: the prefix of its part's real controls and the
// short name ("HV_Code" gives "HD_Code"); a control name of no part unchanged.
std::string ItemPartName(std::string_view control_name);

// One entry of a walk of the item table.
struct ItemWalkEntry {
    std::string control;     // the control name with its prefix
    std::string short_name;  // from its fourth character
    ItemPart part = ItemPart::None;
};
// The entries in table order, without an entry whose control name equals
// (ignoring case) the name the entry before it left: its part name when
// by_part_name is set, else its control name.  So an option-button group
// counts once, and with by_part_name a virtual item and the real item of the
// same short name too.
std::vector<ItemWalkEntry> ItemWalk(const GenContext& ctx, bool by_part_name);

// A call (without its indentation) of an item's accessor in the per-screen
// library (DD_ or SD_), printed with four blanks before it.  An item that is
// no standard control (pre-check "X") has no accessor: its call stands as a
// comment for the developer to replace.
void PrintAccessorCall(GenContext& ctx, std::string_view control_name, const std::string& call);

// The head of a screen-parts module "<FormBase>0100" up to the declarations
// of the screen's data: its identifier (id), the number of data (total) and
// the number of the data shown (no), named as the storage kind names them.
void PrintScreenPartsHead(GenContext& ctx, const ModelNames& names, const std::string& id, const std::string& total,
                          const std::string& no);

// The program-start lines of a screen-parts module: a second copy of the
// program ends at once (not for a user document), and the form is centred
// on the screen.
void PrintProgramStartLines(GenContext& ctx);
// The line that ends the program when the screen closes (none for a user
// document, which lives in its container).
void PrintProgramEndLine(GenContext& ctx);

// The enabling lines of the form's eight navigation and mode buttons for the
// mode a screen-parts routine switches to ("APPENDC", "INDICATE", "UPDATEC",
// "UPDATEC1", "UPDATEC2"): one line per button the form has; nothing for
// another keyword.
void GenCmEnabled(GenContext& ctx, std::string_view keyword);

}  // namespace korvale::generate::database
