// The module lines of the project file's documentation copy: the copy lies in
// another folder, so each line that names a module file gets that file's path
// made absolute against the folder of the project file.
#pragma once

#include <string>

#include "analysis/message_log.h"
#include "generate/library/gen_context.h"

namespace korvale::generate::form {

// For the keys Form, UserControl, PropertyPage, UserDocument and RelatedDoc
// ("key=path") and Module and Class ("key=name; path"), any case, the line with
// its path made absolute; every other line unchanged.  A drive or network path
// stays as it is; a path from the root ("\lib\A.bas") is taken from the root
// of the project's drive; each leading "..\" climbs one folder, and a step past
// the root is reported (style 48) and resolved from the root.  The result uses
// "\" as VB files do.
std::string VbpAbsPathFun(analysis::MessageLog& m, const std::string& G_ProjPath, const std::string& line);
std::string VbpAbsPathFun(GenContext& ctx, const std::string& line);

}  // namespace korvale::generate::form
