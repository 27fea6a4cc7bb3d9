// Library routine emitters not written yet.  Until one is, its call in the
// library module's call list prints nothing, and the module stays whole and
// loadable.  Each emitter moves to a file of its own when written.
#include "generate/library/library_emitters.h"

namespace korvale::generate {

void XGenQnBlockNoChanged(GenContext&) {}
void XGenQnCompleteCheck(GenContext&) {}
void XGenQnCompleteCheckSub(GenContext&) {}
void XGenQnCpInit(GenContext&) {}
void XGenQnScrl(GenContext&) {}
void XGenQnEScrl(GenContext&) {}
void XGenQnNextLine(GenContext&) {}
void XGenQnPrevLine(GenContext&) {}
void XGenQnEndCm(GenContext&) {}
void XGenQnModeChange(GenContext&) {}
void XGenQnTabStop(GenContext&) {}
void XGenQnInOutModeM(GenContext&) {}
void XGenQnInOutModeN(GenContext&) {}
void XGenQnIsNull(GenContext&) {}
void XGenQnNullCnv1(GenContext&) {}
void XGenQnNullCnv2(GenContext&) {}
void XGenQnIsError(GenContext&) {}
void XGenQnShowModeless(GenContext&) {}
void XGenDD(GenContext&) {}
void XGenDP(GenContext&) {}
void XGenRD(GenContext&) {}
void XGenSD(GenContext&) {}
void XGenVL(GenContext&) {}

}  // namespace korvale::generate
