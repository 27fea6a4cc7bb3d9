// The rewrite of the project file (.VBP) after a form has been generated: the
// form's per-screen library and item-table module lines placed just before
// the first key that follows the module list (left where they stand when they
// stand there together already), then the framework library modules the
// project lacks, added from the program folder when they are there (a missing
// one is told once per run), their extensions switched to the library flavour,
// the in-process server reference of the class flavour, the title; and, when
// asked, the documentation sub-project of the same name in the documentation
// folder.  Running it again for the same form changes nothing.
//
// The rewrite is the form's edit of the project file as a record
// (analysis::ProjectEdit, left in g.project_edit) applied to the file as the
// run sees it now.  The new text is an output of the generation (OpenOutput):
// it replaces the project file through a work file, together with the form's
// other outputs; a run that holds its replacements to its end applies the
// record there instead.  A project file without the end of its module list is
// left as it was; one of any length is rewritten.
#pragma once

#include <string>

#include "generate/library/gen_context.h"

namespace korvale::generate::form {

// title: the form's title setting (G_TitleStr).  A title that holds a double
// quote or a line break is refused with a message: the title stays as it is.
void GenVbp(GenContext& ctx, const std::string& title);

// path made relative to the folder of base (a project file's path) when both
// lie on the same drive, share or host root; path unchanged otherwise.  The
// result separates folders with "\", as project files do.
std::string RelPathFun(const std::string& base, const std::string& path);

}  // namespace korvale::generate::form
