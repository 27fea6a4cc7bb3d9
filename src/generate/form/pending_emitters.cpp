// Emitters of the code section and of the library not written yet.  Until one
// is, the driver's call of it prints nothing and the form module stays whole
// and loadable: the old generated procedures of that kind are dropped by the
// merge, the hand-made ones kept; likewise the library module lacks that
// routine.  Each emitter moves to a file of its own when written.
#include "generate/form/code_emitters.h"

namespace korvale::generate::form {

void GenBody(GenContext&, const std::string&, const std::string&) {}
void GenCM(GenContext&, const std::string&, const std::string&, vb::Integer) {}
void GenCS(GenContext&, const std::string&, const std::string&, vb::Integer) {}
void GenFM(GenContext&, const std::string&, const std::string&, vb::Integer) {}
void GenHeadTail(GenContext&, const std::string&, const std::string&, vb::Integer) {}

}  // namespace korvale::generate::form
