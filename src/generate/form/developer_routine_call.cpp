/*
 * Resolves a developer routine's key to its name and arguments in the catalogue, and writes the
 * call when there is one. Both functions test the same lookup against kNoRoutine, so RoutineExists
 * tells beforehand whether PrintRoutineCall would write its line.
 */
#include "generate/form/developer_routine_call.h"

#include "analysis/routine_catalogue.h"
#include "generate/routines/routine_frame.h"

namespace korvale::generate::form {

bool PrintRoutineCall(GenContext& ctx, const std::string& head, const std::string& key, std::string_view tail,
                      vb::Integer flags) {
    std::string routine;
    const std::string params = analysis::RtnParamGet(ctx.a.catalogue, routine, key);
    if (params == routines::kNoRoutine) return false;
    routines::RoutineCallLine(ctx, head, routine, params, "", flags, tail);
    return true;
}

bool RoutineExists(const GenContext& ctx, const std::string& key) {
    std::string routine;
    return analysis::RtnParamGet(ctx.a.catalogue, routine, key) != routines::kNoRoutine;
}

}  // namespace korvale::generate::form
