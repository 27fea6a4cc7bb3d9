// Library routine emitters not written yet.  Until one is, its call in the
// library module's call list prints nothing, and the module stays whole and
// loadable.  Each emitter moves to a file of its own when written.
#include "generate/library/library_emitters.h"

namespace korvale::generate {

void XGenQnBlockNoChanged(GenContext&) {}
void XGenQnCompleteCheck(GenContext&) {}
void XGenQnCompleteCheckSub(GenContext&) {}
void XGenQnCpInit(GenContext&) {}
void XGenDD(GenContext&) {}
void XGenDP(GenContext&) {}
void XGenRD(GenContext&) {}
void XGenSD(GenContext&) {}
void XGenVL(GenContext&) {}

}  // namespace korvale::generate
