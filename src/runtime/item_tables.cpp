/*
 * Holds the fixed rules of each screen as data and binds the main screen's items to the shell's
 * hooks. A caller picks a table by MainForm, looks up an item line's relation numbers or
 * derivation steps there, and runs the routines that install_qnvb_item_routines stored in the
 * context. The tables are built once and shared between contexts, so whatever differs per context
 * arrives as an argument at call time. The routines read neighbouring items through item_value,
 * which follows PP.De, so De must name the intended row before a body item is checked or derived.
 */
#include "runtime/item_tables.h"

#include <algorithm>

#include "vb/case_compare.h"

namespace korvale::runtime {

namespace {

using namespace qnvb;

// Called inside the lambdas rather than captured by them: the tables are static and serve more
// than one context, so each call has to find the hooks of the context it is given.
ShellHooks& hooks_of(ScreenContext& sc) { return sc.messages.hooks; }

// The value of a body column of row PP.De of the main screen.
const Variant& row_value(ScreenContext& sc, Integer line) { return item_value(sc, line); }

ScreenItemTables make_qnvb_tables() {
    ScreenItemTables t;
    for (Integer line = HD_Project; line <= TL_RecordL; ++line) t.checked.push_back(line);

    // The order of steps matters, because a derived routine reads the current values of other
    // items. In the BD_ObjAbbr block, BD_Prefix comes before the items that read it (BD_BlockNo,
    // BD_Class, BD_Fixed, BD_PreCheck, BD_Align, BD_AutoEnt), BD_Length1 before BD_Length2, and
    // TL_RecordL last, since it reads type, both lengths and class. A step moved ahead of its
    // source would work from the old value.
    t.blocks = {
        {BD_Prefix,
         "BD_PREFIX",
         {{"", BD_Align},
          {"", BD_AutoEnt},
          {"", BD_BlockNo},
          {"", BD_Class},
          {"", BD_Fixed},
          {"", BD_PreCheck},
          {"bd_BlockNo", TV_MaxBlock},
          {"bd_Class", TL_RecordL}}},
        {BD_ObjAbbr,
         "BD_OBJABBR",
         {{"", BD_InOutM},
          {"", BD_Length1},
          {"", BD_Prefix},
          {"", BD_SLISTPRM},
          {"", BD_TypeNm},
          {"bd_Prefix", BD_BlockNo},
          {"", BD_Class},
          {"", BD_Fixed},
          {"", BD_PreCheck},
          {"bd_Length1", BD_Length2},
          {"bd_Prefix", BD_Align},
          {"", BD_AutoEnt},
          {"bd_BlockNo", TV_MaxBlock},
          {"bd_Length2", TL_RecordL}}},
        {BD_TypeNm, "BD_TYPENM", {{"", TL_RecordL}}},
        {BD_Length1, "BD_LENGTH1", {{"", BD_Length2}, {"bd_Length2", TL_RecordL}}},
        {BD_Length2, "BD_LENGTH2", {{"", TL_RecordL}}},
        {BD_Class, "BD_CLASS", {{"", TL_RecordL}}},
        {BD_BlockNo, "BD_BLOCKNO", {{"", TV_MaxBlock}}},
        {HD_DataC, "HD_DATAC", {{"", HD_DenbunC}}},
    };

    using Values = std::vector<Variant>;
    // The rules take their values by position, so the item list of an entry and the arguments of
    // its lambda must agree in order and number. All values are Variants, so a swapped pair would
    // still compile.
    t.relations = {
        {1, "DataC", {HD_BodyC, HD_DataC, HD_BodyB},
         [](ScreenContext& sc, const Values& v) { return hooks_of(sc).RelCheck_DataC(v[0], v[1], v[2]); }},
        {2, "AlignFixed", {BD_Align, BD_Fixed},
         [](ScreenContext& sc, const Values& v) { return hooks_of(sc).RelCheck_AlignFixed(v[0], v[1]); }},
        {3, "ClassLength", {BD_Class, BD_Length1},
         [](ScreenContext& sc, const Values& v) { return hooks_of(sc).RelCheck_ClassLength(v[0], v[1]); }},
        {4, "DateFixed", {BD_TypeNm, BD_Fixed},
         [](ScreenContext& sc, const Values& v) { return hooks_of(sc).RelCheck_DateFixed(v[0], v[1]); }},
        {5, "Length", {BD_Length1, BD_Length2, BD_TypeNm},
         [](ScreenContext& sc, const Values& v) { return hooks_of(sc).RelCheck_Length(v[0], v[1], v[2]); }},
        {6, "ClassType", {BD_TypeNm, BD_Class, BD_FormatCh},
         [](ScreenContext& sc, const Values& v) { return hooks_of(sc).RelCheck_ClassType(v[0], v[1], v[2]); }},
        {7, "NumericFixed", {BD_TypeNm, BD_Fixed},
         [](ScreenContext& sc, const Values& v) { return hooks_of(sc).RelCheck_NumericFixed(v[0], v[1]); }},
        {8, "DateLength2", {BD_TypeNm, BD_Length2},
         [](ScreenContext& sc, const Values& v) { return hooks_of(sc).RelCheck_DateLength2(v[0], v[1]); }},
    };

    // The inverse of the item lists in relations, kept by hand: a line carries number n exactly
    // when relation n names it. BD_Fixed, for example, stands in relations 2, 4 and 7. A change to
    // one side needs the same change to the other. Lines not set here keep an empty list.
    t.relations_of.resize(TV_MaxBlock + 1);
    t.relations_of[HD_DataC] = {1};
    t.relations_of[HD_BodyC] = {1};
    t.relations_of[HD_BodyB] = {1};
    t.relations_of[BD_TypeNm] = {4, 5, 6, 7, 8};
    t.relations_of[BD_Length1] = {3, 5};
    t.relations_of[BD_Length2] = {5, 8};
    t.relations_of[BD_Align] = {2};
    t.relations_of[BD_Fixed] = {2, 4, 7};
    t.relations_of[BD_Class] = {3, 6};
    t.relations_of[BD_FormatCh] = {6};

    // A whole row is derived in one pass, so sources again come first: BD_Prefix before the six
    // items that read it, BD_Length1 before BD_Length2, BD_BlockNo before TV_MaxBlock, and
    // TL_RecordL at the end.
    t.row_derivation = {
        {"", BD_Prefix},       {"", BD_Length1},     {"bd_Prefix", BD_Class},   {"", BD_Align},
        {"", BD_AutoEnt},      {"", BD_BlockNo},     {"bd_Length1", BD_Length2}, {"bd_Prefix", BD_Fixed},
        {"", BD_InOutM},       {"", BD_TypeNm},      {"", BD_PreCheck},          {"bd_BlockNo", TV_MaxBlock},
        {"", BD_SLISTPRM},     {"bd_TypeNm", TL_RecordL},
    };
    t.head_derivation = {{"", HD_DenbunC}};
    t.row_recalc_clears_origin = true;
    // A promise about the shell's derived routines that nothing here checks. A new or changed
    // routine that gives a value for an all-Null row, or reads rows beyond those in use, breaks
    // it, and the flag must then go.
    t.empty_rows_derive_alike = true;
    return t;
}

// Fills only the check list. With no blocks, relations or derivations, the lookups answer nullptr
// or an empty list for this screen.
ScreenItemTables make_funcdef_tables() {
    ScreenItemTables t;
    t.checked = {funcdef::BD_FUNCNUM, funcdef::BD_EVENTNM};
    return t;
}

}  // namespace

bool ScreenItemTables::has_check(Integer line) const {
    return std::find(checked.begin(), checked.end(), line) != checked.end();
}

// Null means that a change of this item derives nothing, as for BD_Fixed. Otherwise the pointer
// leads into the table and stays valid as long as the table does.
const DerivationBlock* ScreenItemTables::block_of(Integer line) const {
    for (const auto& b : blocks) {
        if (b.origin == line) return &b;
    }
    return nullptr;
}

// Searches by the stored number, not by position: numbers start at 1, so relation 1 sits at index
// 0.
const RelationCheck* ScreenItemTables::relation(Integer n) const {
    for (const auto& r : relations) {
        if (r.n == n) return &r;
    }
    return nullptr;
}

const std::vector<Integer>& ScreenItemTables::relations_of_line(Integer line) const {
    // Static, so that the returned reference outlives the call. It serves the -1 of the cell and
    // control lookups as well as tables whose relations_of was never filled.
    static const std::vector<Integer> none;
    if (line < 0 || static_cast<std::size_t>(line) >= relations_of.size()) return none;
    return relations_of[static_cast<std::size_t>(line)];
}

// Built at the first call and kept until the program ends, so references and pointers into the
// table can be held.
const ScreenItemTables& qnvb_item_tables() {
    static const ScreenItemTables tables = make_qnvb_tables();
    return tables;
}

const ScreenItemTables& funcdef_item_tables() {
    static const ScreenItemTables tables = make_funcdef_tables();
    return tables;
}

const ScreenItemTables& screen_item_tables(const ScreenContext& sc) {
    const std::string& name = sc.pp().MainForm;
    if (vb::SameUpper(name, "QNVB")) return qnvb_item_tables();
    if (vb::SameUpper(name, "FUNCDEF")) return funcdef_item_tables();
    // Another screen: every item line has a check routine and nothing else.
    static const ScreenItemTables plain = [] {
        ScreenItemTables t;
        // Stands for every item line by listing 0 to 255; has_check answers false from 256 on.
        for (Integer line = 0; line < 256; ++line) t.checked.push_back(line);
        return t;
    }();
    return plain;
}

// ---- Item lines and cells ------------------------------------------------------

ItemPart item_part(const QN_PP& pp, Integer line) {
    if (line < pp.BodyPx) return ItemPart::Head;
    if (line < pp.BodyPx + pp.BodyV) return ItemPart::Body;
    return ItemPart::Tail;
}

Integer item_px(const QN_PP& pp, Integer line) {
    switch (item_part(pp, line)) {
        case ItemPart::Head:
            return line;
        case ItemPart::Body:
            return static_cast<Integer>(line + pp.BodyV * pp.De);
        case ItemPart::Tail:
            break;
    }
    return static_cast<Integer>(pp.TailPx + line - pp.BodyPx - pp.BodyV);
}

Integer item_line_of_px(const QN_PP& pp, Integer Px) {
    if (Px < 0 || Px >= pp.PrpC) return -1;
    if (Px < pp.BodyPx) return Px;
    if (Px < pp.EBodyPx) {
        if (pp.BodyV <= 0) return -1;
        // Drops the row and keeps the column. With BodyPx 7 and BodyV 15, cell 42 gives 7 + 35 %
        // 15 = 12. The test above keeps the modulo from dividing by zero.
        return static_cast<Integer>(pp.BodyPx + (Px - pp.BodyPx) % pp.BodyV);
    }
    // Cells between the end of the body and the tail belong to no item line.
    if (Px < pp.TailPx) return -1;
    return static_cast<Integer>(pp.BodyPx + pp.BodyV + Px - pp.TailPx);
}

Integer item_line_of_tx(const QN_PP& pp, Integer Tx) {
    if (Tx < 0 || Tx >= pp.ControlsC) return -1;
    if (Tx < pp.BodyTx) return Tx;
    if (Tx < pp.EBodyTx) {
        if (pp.BodyN <= 0) return -1;
        // Controls repeat every BodyN, not every BodyV, yet the offset is added to the first body
        // item line. This holds only if a row's controls follow the order of its item lines from
        // the first one, with items lacking a control at the end.
        return static_cast<Integer>(pp.BodyPx + (Tx - pp.BodyTx) % pp.BodyN);
    }
    if (Tx < pp.TailTx) return -1;
    return static_cast<Integer>(pp.BodyPx + pp.BodyV + Tx - pp.TailTx);
}

// Returns a reference to the live cell, so a value kept across a derivation step shows the new
// content; copy it where the old one is needed.
const Variant& item_value(ScreenContext& sc, Integer line) { return sc.cp(item_px(sc.pp(), line)).CuVal; }

// ---- The main screen's routines from the shell --------------------------------

void install_qnvb_item_routines(ScreenContext& sc) {
    auto& items = sc.items;
    // Only grows the list, so routines of further items survive. Running the function again
    // overwrites the same slots.
    if (items.size() <= static_cast<std::size_t>(TV_MaxBlock)) items.resize(TV_MaxBlock + 1);
    auto item = [&items](Integer line) -> ItemRoutines& { return items[static_cast<std::size_t>(line)]; };

    // Rules.  A rule given the value by value works on a copy.
    item(HD_AppTypeN).check = [](ScreenContext& s, Variant& v) { return hooks_of(s).HD_AppTypeN_Check(v); };
    // Also passes ExVal of the item's own cell. HD_DataC is a head item, so this is the same cell
    // whatever De is.
    item(HD_DataC).check = [](ScreenContext& s, Variant& v) {
        return hooks_of(s).HD_DataC_Check(v, s.cp(item_px(s.pp(), HD_DataC)).ExVal);
    };
    item(HD_DenbunC).check = [](ScreenContext& s, Variant& v) {
        return hooks_of(s).HD_DenbunC_Check(v, row_value(s, HD_DataC));
    };
    item(HD_BodyC).check = [](ScreenContext& s, Variant& v) { return hooks_of(s).HD_BodyC_Check(v); };
    item(HD_BodyB).check = [](ScreenContext& s, Variant& v) { return hooks_of(s).BodyColCheck(v); };
    item(BD_ObjAbbr).check = [](ScreenContext& s, Variant& v) {
        return hooks_of(s).BD_ObjAbbr_Check(s.pp(), v, row_value(s, BD_Prefix), s.pp().De2);
    };
    item(BD_InOutM).check = [](ScreenContext& s, Variant& v) {
        return hooks_of(s).BD_InOutM_Check(v, row_value(s, BD_Prefix), row_value(s, BD_ObjAbbr));
    };
    item(BD_TypeNm).check = [](ScreenContext& s, Variant& v) {
        return hooks_of(s).BD_TypeNm_Check(v, row_value(s, BD_Prefix), row_value(s, BD_ObjAbbr));
    };
    item(BD_Length1).check = [](ScreenContext& s, Variant& v) { return hooks_of(s).BD_Length1_Check(v); };
    item(BD_Length2).check = [](ScreenContext& s, Variant& v) {
        return hooks_of(s).BD_Length2_Check(v, row_value(s, BD_Length1));
    };
    item(BD_AutoEnt).check = [](ScreenContext& s, Variant& v) { return hooks_of(s).BD_AutoEnt_Check(v); };
    item(BD_Align).check = [](ScreenContext& s, Variant& v) { return hooks_of(s).BD_Align_Check(v); };
    item(BD_Fixed).check = [](ScreenContext& s, Variant& v) { return hooks_of(s).BD_Fixed_Check(v); };
    item(BD_Class).check = [](ScreenContext& s, Variant& v) { return hooks_of(s).BD_Class_Check(v); };
    item(BD_PreCheck).check = [](ScreenContext& s, Variant& v) {
        return hooks_of(s).BD_PreCheck_Check(v, row_value(s, BD_Prefix), row_value(s, BD_ObjAbbr));
    };
    item(BD_BlockNo).check = [](ScreenContext& s, Variant& v) {
        return hooks_of(s).BlockNoCheck(v, row_value(s, BD_Prefix), s.pp());
    };
    item(BD_FormatCh).check = [](ScreenContext& s, Variant& v) { return hooks_of(s).BD_FormatCh_Check(v); };
    item(BD_SLISTPRM).check = [](ScreenContext& s, Variant& v) {
        return hooks_of(s).BD_SlistPrm_Check(v, row_value(s, BD_Prefix));
    };

    // Derived values of row De.
    item(BD_Prefix).derived = [](ScreenContext& s) {
        // Bound as a reference because the hook gets the ObjAbbr cell itself besides its value; a
        // copy would cut it off from the live cell.
        QN_CP& abbr = s.cp(item_px(s.pp(), BD_ObjAbbr));
        return hooks_of(s).BD_Prefix_Derived(s.pp(), row_value(s, BD_Prefix), abbr.CuVal, abbr);
    };
    item(BD_InOutM).derived = [](ScreenContext& s) {
        return hooks_of(s).BD_InOutM_Derived(row_value(s, BD_ObjAbbr), row_value(s, BD_InOutM));
    };
    item(BD_TypeNm).derived = [](ScreenContext& s) {
        return hooks_of(s).BD_TypeNm_Derived(row_value(s, BD_ObjAbbr), row_value(s, BD_TypeNm));
    };
    item(BD_Length1).derived = [](ScreenContext& s) {
        return hooks_of(s).BD_Length1_Derived(row_value(s, BD_ObjAbbr), row_value(s, BD_Length1));
    };
    item(BD_Length2).derived = [](ScreenContext& s) {
        return hooks_of(s).BD_Length2_Derived(row_value(s, BD_ObjAbbr), row_value(s, BD_Length1),
                                              row_value(s, BD_Length2));
    };
    item(BD_AutoEnt).derived = [](ScreenContext& s) {
        return hooks_of(s).BD_AutoEnt_Derived(row_value(s, BD_ObjAbbr), row_value(s, BD_Prefix),
                                              row_value(s, BD_AutoEnt));
    };
    item(BD_Align).derived = [](ScreenContext& s) {
        return hooks_of(s).BD_Align_Derived(row_value(s, BD_ObjAbbr), row_value(s, BD_Prefix),
                                            row_value(s, BD_Align));
    };
    item(BD_Fixed).derived = [](ScreenContext& s) {
        return hooks_of(s).BD_Fixed_Derived(row_value(s, BD_ObjAbbr), row_value(s, BD_Prefix),
                                            row_value(s, BD_Fixed));
    };
    item(BD_Class).derived = [](ScreenContext& s) {
        return hooks_of(s).BD_Class_Derived(row_value(s, BD_ObjAbbr), row_value(s, BD_Prefix),
                                            row_value(s, BD_Class));
    };
    item(BD_PreCheck).derived = [](ScreenContext& s) {
        // The item's own value goes first here and BD_ObjAbbr last, the reverse of the
        // neighbouring routines. All three are Variants, so the compiler would not notice a
        // mix-up.
        return hooks_of(s).BD_PreCheck_Derived(row_value(s, BD_PreCheck), row_value(s, BD_Prefix),
                                               row_value(s, BD_ObjAbbr));
    };
    item(BD_BlockNo).derived = [](ScreenContext& s) {
        return hooks_of(s).BlockNoDefault(row_value(s, BD_ObjAbbr), row_value(s, BD_Prefix),
                                          row_value(s, BD_BlockNo));
    };
    item(BD_SLISTPRM).derived = [](ScreenContext& s) {
        return hooks_of(s).BD_SlistPrm_Derived(row_value(s, BD_ObjAbbr), row_value(s, BD_SLISTPRM));
    };
    item(HD_DenbunC).derived = [](ScreenContext& s) {
        return hooks_of(s).HD_DenbunC_Derived(row_value(s, HD_DataC), row_value(s, HD_DenbunC));
    };
    // A tail item worked out from body values: the result belongs to row De and has to be derived
    // again when De moves or one of these four items changes.
    item(TL_RecordL).derived = [](ScreenContext& s) {
        return hooks_of(s).TL_RecordL_Derived(s.pp(), row_value(s, BD_TypeNm), row_value(s, BD_Length1),
                                              row_value(s, BD_Length2), row_value(s, BD_Class));
    };
    item(TV_MaxBlock).derived = [](ScreenContext& s) {
        return hooks_of(s).TV_MaxBlock_Derived(row_value(s, BD_BlockNo));
    };

    // Help of the items that have it, and the type list.
    using HelpSlot = ShellHooks::HelpRoutine ShellHooks::*;
    const std::pair<Integer, HelpSlot> helps[] = {
        {HD_AppTypeN, &ShellHooks::HD_AppTypeN_Help}, {HD_DataC, &ShellHooks::HD_DataC_Help},
        {HD_BodyC, &ShellHooks::HD_BodyC_Help},       {HD_BodyB, &ShellHooks::BodyColHelp},
        {BD_InOutM, &ShellHooks::BD_InOutM_Help},     {BD_TypeNm, &ShellHooks::BD_TypeNm_Help},
        {BD_Length1, &ShellHooks::BD_Length1_Help},   {BD_Length2, &ShellHooks::BD_Length2_Help},
        {BD_AutoEnt, &ShellHooks::BD_AutoEnt_Help},   {BD_Align, &ShellHooks::BD_Align_Help},
        {BD_Fixed, &ShellHooks::BD_Fixed_Help},       {BD_Class, &ShellHooks::BD_Class_Help},
        {BD_PreCheck, &ShellHooks::BD_PreCheck_Help}, {BD_BlockNo, &ShellHooks::BlockNoHelp},
        {BD_FormatCh, &ShellHooks::BD_FormatCh_Help}, {BD_SLISTPRM, &ShellHooks::BD_SlistPrm_Help},
    };
    for (const auto& help : helps) {
        // Copied and then captured by value, since the stored routine outlives both the loop and
        // the local helps array. The member pointer is applied to the hooks only when help is
        // called.
        const HelpSlot slot = help.second;
        item(help.first).help = [slot](ScreenContext& s) { return (hooks_of(s).*slot)(); };
    }
    item(BD_TypeNm).slist = [](ScreenContext& s) { return hooks_of(s).BD_TypeNm_SList(s.pp()); };

    sc.error_message = [](ScreenContext& s, Integer code) { return hooks_of(s).ItemErrMsg(code); };
}

}  // namespace korvale::runtime
