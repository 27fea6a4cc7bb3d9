// The texts that stand in the templates of the screen library's cursor, scroll
// and line routines for the form being generated: the names of its screen
// record and item cells, the call-style texts, the counts and first indexes
// as decimal text, and the texts of one detail part (body or extended body),
// so that one template serves both parts.  Also the few blocks of lines that
// several of those routines print alike.
#pragma once

#include <string>
#include <string_view>

#include "generate/library/gen_context.h"
#include "generate/library/output_sink.h"

namespace korvale::generate {

// The project switch: the project holds a NextCtrl item routine or a Scroll /
// EScroll form routine, so that the library carries its own cursor routines
// also in flavour "kef".
bool ProjOpt1(const GenContext& ctx);
// Flavour "kef" without the project switch: the framework's own cursor
// routines serve and the library writes only the few it must.
bool KefWithoutSwitch(const GenContext& ctx);

struct LibNames {
    explicit LibNames(const GenContext& ctx);

    std::string FormBase;  // form name less "FR_"
    std::string FormRef;   // how generated code names the form
    std::string PP;        // "PP_<FormBase>"
    std::string CP;        // "CP_<FormBase>"

    // How framework routines are called (after the routine name), and the
    // expression that reaches a control ("... + index)").
    std::string CallArgs, CallArgs2, CallNoArgs2, CallEmpty2, CtlExpr;
    // The screen's cursor-rest box.
    std::string RestBox;

    std::string BdTx, EdTx, TlTx, TxC;
    std::string BdPx, EdPx, TlPx, PxC;
    std::string BdN, EdN, BdC, EdC;

    // "QN_<word>_<FormBase>".
    std::string Routine(std::string_view word) const;
};

// One detail part as the templates name it.
struct DetailPart {
    std::string Tx;      // first control of the part
    std::string TxM1;    // the control before it
    std::string NextTx;  // first control after the part
    std::string Px;      // first item cell of the part
    std::string NextPx;  // first item cell after the part
    std::string C;       // controls per row
    std::string N;       // items per row
    std::string Rows;    // data rows less one
    // Members of the screen record and the work variable of the part.
    std::string NrTx;     // "NrBodyTx": control just past the shown rows
    std::string TopDe;    // "TopDe": first row shown
    std::string MaxDspC;  // "MaxDspC": rows shown less one
    std::string LastDe;   // "LastDe": rows in use
    std::string DeC;      // "Wk_DeC": 1 when the first empty row may not be entered
    std::string Scrl;     // "QN_Scrl_<FormBase>": the part's scroll routine
};
DetailPart BodyPart(const GenContext& ctx);
DetailPart EBodyPart(const GenContext& ctx);

// The line at the given indentation (blanks before the text).
void PrintAt(OutputSink& out, int indent, std::string_view text);

// "If PP_<FormBase>.Mode = Cn_Mode3 Then": the cursor is parked at home and
// function fn reports True.
void DisplayModeHome(OutputSink& out, const LibNames& n, const std::string& fn);

// The Dim and the value of Wk_DeC (Wk_EDeC) of each detail part the form has.
void RowsInUseMargins(const GenContext& ctx, OutputSink& out, const LibNames& n);

// The test that control Wk_Tx lies in a row past the rows in use of part p.
std::string PastRowsInUse(const LibNames& n, const DetailPart& p);

// "If QN_CursorCheck...(Wk_Tx) Then": the cursor moves to control Wk_Tx and
// function fn reports True.
void AcceptBlock(OutputSink& out, const LibNames& n, int indent, const std::string& fn);

// The end of a cursor walk: the control found within in_range takes the
// cursor ("If <in_range> Then" and the accept block); past the loop function
// fn reports False.
void WalkEnd(OutputSink& out, const LibNames& n, const std::string& fn, const std::string& in_range);

// Searches part p row by row upward from Wk_Tx, each row from its first
// control on, scrolling the part up a row when the search leaves the shown
// rows while rows are hidden above: "Do" ... "Loop Until Wk_Tx < <Tx>".
void RowSearchUpward(OutputSink& out, const LibNames& n, const DetailPart& p, int indent, const std::string& fn);

// On the last shown row of part p: unless the next row lies past the rows in
// use, the part scrolls down one row and the walk steps back one row (onto
// the newly shown last row); otherwise, or when the scroll did nothing, it
// goes on to the first control after the part.
void ScrollRowDown(const GenContext& ctx, OutputSink& out, const LibNames& n, const DetailPart& p);

// The first control of the last shown row of part p, lowered to the last row
// in use (not for VARNOK with Aux10 "1").
void LastShownRowStart(const GenContext& ctx, OutputSink& out, const LibNames& n, const DetailPart& p);

// VARNOK with Aux10 "1": the rows-in-use limit is not written.
bool RowsUnlimited(const GenContext& ctx);

}  // namespace korvale::generate
