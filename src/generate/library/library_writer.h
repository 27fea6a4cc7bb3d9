// The per-screen library module <FormBase>0001 (file .FPR) of a form: its
// header, the module-level declarations of the screen record and the item
// arrays, then every library routine in alphabetical order of the generated
// names, each written by its own emitter; beside it, when asked, the
// documentation copy (header, declarations and what the per-item database and
// data-mode emitters print to it) for the documentation sub-project.
#pragma once

#include <string>

#include "generate/library/gen_context.h"

namespace korvale::generate {

// The generator's one-line notice comment, written after "Option Explicit" in
// every module it generates.
inline constexpr const char* kNoticeComment = "'KORVALE 生成モジュール Copyright (C) KORVALE";

// The library's routines in their order.  The call list calls emitters of
// the form and routine generators, which sit above this library; so the
// caller passes it in.
using LibCallList = void (&)(GenContext&);

// Writes the library to the current output (the driver has opened lib_path
// there), with the call list for its routines.  Sets G_ScrLibFlag; opens the
// documentation copy when G_DocCopy is set (clearing G_DocCopy when it cannot
// be opened).  Returns G_DocCopy: true when the copy was written.
bool GenLib0001(GenContext& ctx, const std::string& lib_path, LibCallList call_list);

}  // namespace korvale::generate
