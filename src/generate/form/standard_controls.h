// The standard controls a generated screen relies on: the work timer
// TM_StartUp, the off-screen cursor-rest box TX_CursorRest, the message line
// TX_Message, the mode box TX_Mode, the scroll bars VS_Scrl and VS_EScrl and,
// for the VARNOK variant, the pop-up menu SM_ShortCut.  The description
// rewrite calls GenStdCtrls at three points of the copy; each call writes the
// description block of every standard control of its stage that the form
// lacks, and enters it in the generation's control table so that the code
// section gives it its procedures.
#pragma once

#include <optional>
#include <string>

#include "generate/library/gen_context.h"
#include "vb/variant.h"

namespace korvale::generate::form {

// stage 1: the timer and the three text boxes (before the first child block,
//          or before the form's End when it has none);
// stage 2: the scroll bars, as siblings of the first BD_ or ED_ control inside
//          its container (container name, its first Width value, and whether
//          the tab page holding the items is the page shown);
// stage 3: the VARNOK pop-up menu, before the form's End.
void GenStdCtrls(GenContext& ctx, vb::Integer stage, const std::string& container, vb::Single container_width,
                 bool shown_page);

// The largest position or size, in twips, that the generation takes from a
// form's description: a billion twips, far beyond any screen.  A control
// beyond it is refused; within it every computation stays within a Long.
inline constexpr double kTwipsLimit = 1e9;

// VB's whole number of x (halves to the even neighbour), as CLng gives it;
// held within kTwipsLimit.
vb::Long WholeTwips(double x);

// A position or size of the description (or the summary's item height) as a
// number: its value as Val reads it, one beyond the range of a double counting
// as the largest of its sign, held within kTwipsLimit.  out_of_range, when
// given, tells whether it had to be held.
double DescriptionTwips(const std::string& value, bool* out_of_range = nullptr);

// A text written between double quotes in the description: its quotes
// doubled.  A line break cannot stand in a description line: then the
// property of item is reported (style 48) and nothing is given.
std::optional<std::string> DescQuoted(GenContext& ctx, const std::string& item, const std::string& property,
                                      const std::string& value);

}  // namespace korvale::generate::form
