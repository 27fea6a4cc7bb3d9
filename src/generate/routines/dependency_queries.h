// Which detail rows depend on an item: the answers that decide whether the
// check and initial-value routines of an item recalculate the body or the
// extended body.  They read the relation-check list (item, routine) and the
// derivation pairs (origin, target) of the analysis; names are compared
// without regard to case.
#pragma once

#include <string>

#include "generate/library/gen_context.h"
#include "vb/variant.h"

namespace korvale::generate::routines {

// The answers of the queries.  A flag once set stays set; the caller sets
// the starting values.
struct DervFlags {
    // A body item depends on the item, or the form has no body controls.
    vb::Boolean G_DervFlag1 = false;
    // An extended-body item depends on the item, or the form has no
    // extended-body controls.
    vb::Boolean G_DervFlag2 = false;
    // Working flags of TraceRelBdEd: the relation check reads a body item
    // (an extended-body item), or the form has no such controls.
    vb::Boolean G_DervFlag3 = false;
    vb::Boolean G_DervFlag4 = false;
};

// Sets G_DervFlag1 and G_DervFlag2 for the item: through the relation checks
// in which it takes part, and through its derivations, following derived head
// and tail items on (their relation checks included).  The caller starts with
// G_DervFlag1 = (G_BdC = 0) and G_DervFlag2 = (G_EdC = 0); the walk stops once
// both are set.
void TraceDerivBdEd(const GenContext& ctx, const std::string& item, DervFlags& f);

// Sets G_DervFlag3 when the relation check reads a body item, G_DervFlag4 when
// it reads an extended-body item.
void TraceRelBdEd(const GenContext& ctx, const std::string& routine, DervFlags& f);

// True when a derivation from the item reaches beyond the detail rows: the
// item is itself a body or extended-body item with a derivation, or one of its
// targets is a head or tail item (or the form).
vb::Boolean HasOuterDeriv(const GenContext& ctx, const std::string& item);

}  // namespace korvale::generate::routines
