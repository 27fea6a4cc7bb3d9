// The filing of the controls of a whole form into its control table.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "analysis/control_table.h"

namespace korvale::analysis {

// Files the controls of a whole form: add() does what ObjAppendSub does, with
// the same messages in the same order, but finds the records of a name through
// an index instead of walking the table; a duplicate's message names line,
// the line of the control's Begin in the form module.  The new records stand at the end of
// G_Obj, in the order filed, until finish() (or the end of the filer) sorts
// them in; nothing else may change the table from the first add() to then.
// add() is false when the control was dropped as a duplicate of a name.
class ControlFiler {
public:
    explicit ControlFiler(ControlTable& table);
    ~ControlFiler();
    ControlFiler(const ControlFiler&) = delete;
    ControlFiler& operator=(const ControlFiler&) = delete;

    bool add(CtrlRec staged, int line, MessageLog& m, const std::string& G_FormName, bool& G_SeriousErr);
    void finish();

private:
    struct Name;
    bool before(std::size_t a, std::size_t b) const;
    void index(std::size_t record);
    void index_all();

    ControlTable& table_;
    bool indexed_ = false;  // the index below is built: it is, from the first add() to finish()
    std::size_t base_ = 0;  // records that were in the table when it was built
    std::unordered_map<std::string, std::unique_ptr<Name>> names_;   // by upper-case name
    std::unordered_map<std::string, std::vector<Name*>> shorts_;     // by upper-case short name
};

}  // namespace korvale::analysis
