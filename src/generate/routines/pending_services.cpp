// Services of the screen library's derivation order not written yet.  Until
// one is, the routines that call it are written without its lines, and the
// module stays whole and loadable.  Each moves to a file of its own when
// written.
#include "generate/routines/relation_check_calls.h"

namespace korvale::generate::routines {

vb::Boolean GenRelCheckCall(GenContext&, const std::string&, const std::string&) { return false; }

}  // namespace korvale::generate::routines
