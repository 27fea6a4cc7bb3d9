// The control table of the form being analysed: one record per control of the
// form module, per virtual item of its summary file and per standard control
// that the form generator adds, kept in ascending order of the upper-case name.
// Elements of a control array keep one record each, except option buttons,
// whose group shares one record holding the highest index.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "vb/variant.h"

namespace korvale::analysis {

struct MessageLog;

// One control.  The defaults are those a control gets at its Begin line.
struct CtrlRec {
    std::string ObjName;       // prefix (first three characters) upper case, the rest as written
    std::string ObjFile;       // form module file name (no folder); empty for virtual items
    std::string ObjClass;      // upper case, no library part; COMBOBOX2 for a combo of style 2
    vb::Integer ObjLength = 1;   // item length in characters
    vb::Integer ObjIndex = -1;   // control-array index; -1 when no array
    vb::Integer ObjMultiSel = 1; // list box: MultiSelect + 1; others: BorderStyle
    vb::Single ObjHeight = 0;
    vb::Single ObjTop = 0;
    vb::Single ObjLeft = 0;
    std::string ObjFrame;      // enclosing container; the form name for its direct children
    vb::Integer ObjAlignR = 0;   // non-zero: right-aligned
    bool ObjAutoEnt = true;    // auto-enter
    std::string ObjExClass = "A";  // input character class inferred from the display example
    std::string ObjExFormat;   // display format mask
    vb::Integer ObjKind = 1;     // 0 name text, 1 code, 2 numeric, 3 date
};

// The table and what filing a control decides about the form.
struct ControlTable {
    std::vector<CtrlRec> G_Obj;       // sorted by upper-case ObjName; G_ObjC is its size
    std::vector<vb::Integer> G_ObjOrder;  // position order, valid after ObjSortByPos
    std::string G_StatusBarKind;      // upper-case class of the control TX_Message

    vb::Integer G_ObjC() const { return static_cast<vb::Integer>(G_Obj.size()); }
    // Empties the table for a new form.
    void clear() {
        G_Obj.clear();
        G_ObjOrder.clear();
    }
};

// Files a control: checks the naming rules and inserts the record in name
// order, merges an option-button array element into its group record, or drops
// a duplicate (setting G_SeriousErr).  Short names are compared only on the
// first reading of a form (message mode empty).  An empty name is an internal
// error (950).  G_FormName is the form's object name.
void ObjAppendSub(ControlTable& table, CtrlRec staged, MessageLog& m, const std::string& G_FormName,
                  bool& G_SeriousErr);

bool ObjExist(const ControlTable& table, std::string_view name);
// Full name of the first data item, command or menu whose short name matches;
// empty when none.
std::string ObjItemNameGet(const ControlTable& table, std::string_view short_name);
// Highest control-array index of the name; internal error 971 when absent.
vb::Integer ObjMaxIndexGet(const ControlTable& table, std::string_view name);
// Builds G_ObjOrder: each prefix keeps its positions, its entries ordered by
// Top, ties by Left.
void ObjSortByPos(ControlTable& table);
std::string ObjClassGet(const ControlTable& table, std::string_view name);

// "OPTIONBUTTON" or "SSOPTION" in any case.
bool IsOptionCtrl(std::string_view control_class);
// Upper-case prefix of the first entry with that short name, skipping CS_,
// FM_ and LB_ entries; empty when none.
std::string ObjPrefixGet(const ControlTable& table, std::string_view short_name);
std::string ObjLengthGet(const ControlTable& table, std::string_view name);
// Position of the first entry of that name; internal error 973 when absent.
vb::Integer ObjIndexGet(const ControlTable& table, std::string_view name);
// Member reference of a control in generated code.
std::string CtrlRefGet(std::string_view name, bool user_doc);
// The lines that refresh the frame of every option-button group, in table
// order: "   " + form reference + frame reference + ".Refresh".
std::vector<std::string> FrameRefreshGen(const ControlTable& table, const std::string& form_ref,
                                         bool user_doc);

}  // namespace korvale::analysis
