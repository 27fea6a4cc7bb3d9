// The form module reader: parses the form description of a form (.FRM) or
// user document (.DOB) into the control table, with the form's names, the
// counts of data items per part and the item attributes inferred from display
// examples (texts read from the binary property file .FRX included).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/control_table.h"
#include "analysis/message_log.h"
#include "analysis/project_reader.h"
#include "analysis/run_error.h"
#include "runtime/shell_hooks.h"
#include "vb/variant.h"
#include "vb/file_store.h"

namespace korvale::analysis {

// What the form reader finds out about the form.
struct FormState {
    std::string G_FormVbVer;    // "4" or "5": the VERSION line of the module
    std::string G_FormName;     // form object name (begins "FR_")
    std::string G_FormBase;     // G_FormName less "FR_"
    std::string G_FormObjKind;  // G_FormName, or "UserDocument"
    std::string G_FormRef;      // G_FormName, or "RF_" + G_FormBase for a user document
    std::string G_Sfx;          // "_" + G_FormBase
    std::string G_RtnSfx;       // "_" + G_FormBase
    std::string G_ItemSfx;      // G_Sfx + "_"
    bool G_UserDoc = false;
    std::string G_ObjKind;      // "Screen" or "UserDocument"

    // Data controls per part (every element of a control array counts).
    vb::Integer G_HdC = 0, G_BdC = 0, G_EdC = 0, G_TlC = 0;
    // Items per part; the summary-file reader counts them again with virtual items.
    vb::Integer G_HdN = 0, G_BdN = 0, G_EdN = 0, G_TlN = 0;
    vb::Integer G_ItemC = 0;
    vb::Integer G_ItemTotalN = 0;

    vb::Single G_FormHeight = 0;  // client height and width (reset by the driver)
    vb::Single G_FormWidth = 0;
    std::string G_DdeLabels;      // "," + name of every label named DDE_...
    vb::Integer G_MaxTabIndex = -1;
    // Data controls on pages of the tab control SS_TAB: two-digit page number
    // and control name (G_TabItemC is the size).
    std::vector<std::string> G_TabItems;
    bool G_BdOnTab = false;
    vb::Integer G_BdTabNo = -1;
    bool G_EdOnTab = false;
    vb::Integer G_EdTabNo = -1;
    bool G_BdInFrame = false;  // a BD_ control lies inside a container
    bool G_EdInFrame = false;
    bool G_HasListBox = false;  // a data control is a list box
};

// Reads proj.G_FormPath into table and form.  Failure leaves in err 16485 (not
// opened), 16486 (another VB version), 16487 (a broken form description or a
// line that is not Shift-JIS, with the line named) or 16488 (form object
// without "FR_"); the counts are then 0.  A form without data items leaves the
// code 0 and a text in err for the summary-file reader.
void FormRead(FormState& form, ControlTable& table, const ProjectState& proj, RunError& err, MessageLog& m,
              bool& G_SeriousErr);

// The form object name of a form module ("" when it is none, or on failure,
// which is reported).  Sets form.G_FormVbVer.  While a box is shown the help
// window is hidden; afterwards the progress texts are shown again, the status
// line through status_out when given.  When the answer is "", why (when
// given) receives the reason in a few words.  A module that cannot be read
// (or is of another form) is reported once per batch run (MsgOncePerRun) and
// marks the run as one that passed over a member.  refuse_mdi (the form
// selection): an MDI form is passed over the same way, with a message naming
// it; otherwise its name is the answer.
std::string FormObjNameGet(const std::string& path, FormState& form, const ProjectState& proj, MessageLog& m,
                           runtime::ShellHooks& hooks,
                           const std::function<void(const std::string&)>& status_out = {},
                           std::string* why = nullptr, bool refuse_mdi = false);

// The key of a property line.
std::string KeyPartGet(std::string_view line);

// A text of the binary property file at byte offset; dollar_form: a 32-bit
// length, else one byte (255: a 16-bit length follows).  Empty on any error.
std::string FrxStringGet(vb::FileStore& files, const std::string& path, std::int64_t offset, bool dollar_form);

// A name with a convention prefix: a letter, a second character, "_".
bool NamePrefixChk(std::string_view name);

// A control of a data prefix (HD_, BD_, ED_, TL_) whose short name is under
// three characters wide is no item: the reading warns and goes on without it.
bool ShortNameTooShort(std::string_view control_name);

}  // namespace korvale::analysis
