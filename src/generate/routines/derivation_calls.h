// The derivation order of a form and the blocks that other writers place
// inside the routines and event procedures they write: the calls of the
// per-item derived routines in dependency order, the calls of the relation
// checks in which an item takes part, and the furigana code of a source item.
//
// The derivation pairs of the analysis ("<source>,<target>", sorted, no
// cycle) form the graph.  A walk marks the pairs that a change reaches (the
// marks live in the generation state); an emitter then collects the targets of
// the marked pairs, orders them so that each comes after every target that
// derives it, and prints one call per target.  A caller clears the marks,
// marks, and calls an emitter while the marks stand.
//
// Reach rule of every walk: from a head, tail, command, menu or form name a
// pair into the detail rows (BD_, BV_, ED_, EV_) is not followed (those rows
// are recalculated by QN_RecalcBd_/QN_RecalcEd_); from a detail-row name
// every pair is followed.  Names compare without regard to case.
#pragma once

#include <string>

#include "generate/library/gen_context.h"
#include "vb/variant.h"

namespace korvale::generate::routines {

// ---- Walks over the derivation pairs ------------------------------------------------

// Sets every mark to 0.
void DerivedMarkClear(GenContext& ctx);
// Marks every pair reachable from the name.
void DerivedMarkSub(GenContext& ctx, const std::string& name);
// Marks the pairs that start at the item and everything reachable from their
// targets.  A derivation between the body and the extended body while they
// scroll separately (UniScrl "0") is refused: reported (style 16) and left
// unmarked, so no call is written for it.  True when a pair was marked.
vb::Boolean DerivedCheckFun(GenContext& ctx, const std::string& item);

// Empties the target and level lists (capacity 50).
void DerivedInit(GenContext& ctx);
// Fills the target list with the distinct targets of the marked pairs, in the
// order of their first marked pair.  A target must be an item with a Derived
// or DerivedC routine (internal error 920) or the form (921).
void DerivedPickUp(GenContext& ctx);
// Raises the level of target index to the length of the longest marked chain
// from the origin; walks deeper than limit are cut.
void DerivedLevelSub(GenContext& ctx, const std::string& origin, vb::Integer index, vb::Integer limit);
// True when a chain of marked pairs leads from one name to the other.
vb::Boolean DerivedPathFun(GenContext& ctx, const std::string& from, const std::string& to, vb::Integer limit);

// ---- Derivation blocks ----------------------------------------------------------------

// The derivation block that follows a change of the origin: the DerivedOrigin
// line, in mode "C" the saving of the targets' values, and the calls of the
// marked targets in level order, each preceded by DerivedFrom when it changes.
// Modes: "C" check routine, "W" initial-value routines, "T" set-check routine
// (all three indented twelve blanks but "W", three), "B" and "b" (a procedure
// with an Index parameter) the event procedure of a command, menu entry or key.
void GenDerivedSub(GenContext& ctx, const std::string& origin, const std::string& mode);
// The calls of every marked target, each after the targets that derive it (the
// body of a recalculation routine).  No marked target is internal error 900.
void GenDerived(GenContext& ctx);
// The recalculation block of a control that starts derivations (params: the
// parameter list of the procedure being written): the derivation block of its
// head, tail and form targets and the calls of QN_RecalcBd_/QN_RecalcEd_ when
// a detail row depends on it.  True when a derivation pair starts at the item.
vb::Boolean GenRecalcCall(GenContext& ctx, const std::string& item, const std::string& params);

// ---- Relation checks and furigana -------------------------------------------------------

// Mode "C" (check routine, value accepted), "R" (check routine, relation
// checks only), "W" (per-item initial-value routines), "T" (set-check
// routine): the derivation block of the item (not in mode "R") and, in modes
// "C" and "R", the calls of the relation checks it takes part in.  True when
// at least one relation-check call was written.
vb::Boolean GenRelCheckCall(GenContext& ctx, const std::string& item, const std::string& mode);

// The furigana code of the control for every furigana pair whose source it is:
// part "C" in its Change procedure, "G" GotFocus, "L" LostFocus, "P" KeyPress.
// A furigana target in the other detail part while the two scroll separately
// is refused: reported (style 16) and left out.  element is how the lines
// refer to the control that raised the event ("BD_Kana(Index)" for an element
// of a control array, which VB cannot address by its name alone); empty means
// the control's name.
void GenFurigana(GenContext& ctx, const std::string& control, const std::string& part,
                 const std::string& element = "");

}  // namespace korvale::generate::routines
