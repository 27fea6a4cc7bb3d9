#include "generate/form/developer_routine_call.h"

#include "analysis/routine_catalogue.h"
#include "generate/library/gen_line_writer.h"
#include "generate/routines/call_builder.h"

namespace korvale::generate::form {

namespace {
constexpr const char* kNoRoutine = "\\NO";
}

bool PrintRoutineCall(GenContext& ctx, const std::string& head, const std::string& key) {
    std::string name;
    const std::string params = analysis::RtnParamGet(ctx.a.catalogue, name, key);
    if (params == kNoRoutine) return false;
    PrintGenLine(ctx.out(), head + name + "(" + routines::ConvArgParmL(ctx, params, "") + ")");
    return true;
}

bool RoutineExists(const GenContext& ctx, const std::string& key) {
    std::string name;
    return analysis::RtnParamGet(ctx.a.catalogue, name, key) != kNoRoutine;
}

}  // namespace korvale::generate::form
