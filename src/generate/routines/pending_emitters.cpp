// Routine emitters not written yet.  Until one is, its call in the library
// module's call list prints nothing, and the module stays whole and loadable.
// Each emitter moves to a file of its own when written.
#include "generate/routines/routine_emitters.h"

namespace korvale::generate::routines {

void XGenQnDeleteDe(GenContext&) {}
void XGenQnDeleteDR(GenContext&) {}
void XGenQnUnDoDe(GenContext&) {}

}  // namespace korvale::generate::routines
