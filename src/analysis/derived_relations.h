// The derivation pairs, the furigana pairs and the relation-check list, built
// from the routine catalogue after the module scan.
//
// A pair is one string: source full name + "," + target full name
// (BD_Qty,BD_Amount: BD_Amount is derived from BD_Qty).  The derivation pairs
// come from the parameters of Derived and DerivedC routines, the furigana
// pairs from those of Furigana routines; both lists are sorted by upper-case
// text, without duplicates or self-pairs.  A relation-check entry is the full
// name of an item + "," + the object of a RelCheck routine.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "analysis/control_table.h"
#include "analysis/message_log.h"
#include "analysis/routine_catalogue.h"
#include "analysis/run_error.h"
#include "runtime/shell_hooks.h"
#include "vb/variant.h"

namespace korvale::analysis {

// Failure bit that a wrong derivation or furigana target sets in G_RunErr.
inline constexpr vb::Integer kRunErrDerivation = 0x4000;

struct DerivationLists {
    std::vector<std::string> G_Derv;       // derivation pairs
    std::vector<vb::Integer> G_DervSrc;    // marks of the library generator, parallel to G_Derv
    std::vector<std::string> G_Derv2;      // furigana pairs
    std::vector<std::string> G_RelChk;     // relation-check entries

    // The loop walk.
    vb::Integer G_DervDepth = 0;
    bool G_DervLoop = false;
    vb::Integer loop_bound = 0;            // depth at which a walk counts as a loop
    std::set<std::string> loop_free;       // upper-case names known to lead into no loop

    vb::Integer G_DervC() const { return static_cast<vb::Integer>(G_Derv.size()); }
    vb::Integer G_Derv2C() const { return static_cast<vb::Integer>(G_Derv2.size()); }
    vb::Integer G_RelChkC() const { return static_cast<vb::Integer>(G_RelChk.size()); }
};

// What the builds read.
struct DerivationBuild {
    MessageLog& messages;
    runtime::ShellHooks& hooks;           // SessionFinish
    const RoutineCatalogue& catalogue;
    const ControlTable& controls;
    const std::string& G_FormBase;
    const std::string& G_FormName;
    vb::Integer G_ItemTotalN;             // items of the form, virtual items included
    RunError& err;
    bool& G_SeriousErr;
    DerivationLists& lists;
};

// Builds the derivation and furigana pairs and checks the derivations for a
// loop; a loop is reported, the run ends and vb::ProgramEnd is thrown.
void DerivedRelBuild(DerivationBuild& b);

// Inserts the pair into G_Derv in ascending upper-case order (after equal
// pairs; duplicates are removed by the build).
void DerivedRelAdd(DerivationLists& lists, const std::string& pair);

// Follows the derivations downstream from item x; sets G_DervLoop when a walk
// reaches the bound, reporting the chain on its way back.  The bound is the
// form's item count, raised to the number of names in the pairs (commands,
// menus and the form can be links too), so that only a real cycle reaches it
// and every walk ends, also on a form without items.  Names already known to
// lead into no loop are not walked again until the next build.
void DerivedLoopChk(DerivationBuild& b, const std::string& x);

// Builds the relation-check list.
void RelCheckAnalyze(DerivationBuild& b);

}  // namespace korvale::analysis
