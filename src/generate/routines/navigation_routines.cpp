// The record navigation commands QN_First_, QN_Last_, QN_NextCm_ and QN_Prev_:
// each lets the developer's routine of its event read another record into the
// cells, keeps the number of detail rows it returns in LastDe, redraws the
// screen and answers a cursor directive.  Pm_Check asks the user first.
//
// Last and Next are written for every form (Delete, Indicate, UpdateC and
// Execute move to the next record); First when First or Prev has a control
// or key (Prev falls back on it); Prev when it has one, or when the
// developer wrote a PageUp routine.
#include "analysis/message_log.h"
#include "generate/routines/mode_commands.h"
#include "generate/routines/routine_emitters.h"
#include "generate/routines/routine_frame.h"

namespace korvale::generate::routines {

namespace {

struct Navigation {
    std::string word;          // the routine word: First, Last, NextCm, Prev
    std::string event;         // the developer's event: First, Last, Next, Prev
    std::string nothing_read;  // what follows when no row was read and the user says so (at nine blanks)
};

// Writes the routine: in full when the developer's routine exists, otherwise
// its head and answer only, and the advice of the missing routine.
void Write(GenContext& ctx, const Navigation& nav, void (*warn_missing)(GenContext&)) {
    const Names n(ctx);
    const std::string self = RoutineName(ctx, nav.word);
    const std::string key = nav.word == "NextCm" ? "Next" : nav.word;
    std::string routine;
    const std::string params = FormRoutine(ctx, nav.event, routine);
    Line(ctx, RoutineHead("Function", self, "ByVal Pm_Check As Integer", "Integer"));
    if (params != kNoRoutine) {
        Line(ctx, "   If Pm_Check Then");
        Line(ctx, "      " + ConfirmLine(ctx, key + "C", nav.word));
        Line(ctx, "   End If");
        Line(ctx, "   Call " + InitValAllCall(ctx));
        RoutineCallLine(ctx, "   " + n.PP + ".LastDe = ", routine, params, "", 0);
        ReadResultBlock(ctx, "      If Not QN_MsgLibrary(" + n.PP + ", \"" + key + "Cm\") Then",
                        Ind(9) + nav.nothing_read);
    } else {
        warn_missing(ctx);
    }
    Line(ctx, "   " + self + " = Cn_CuInit");
    EndRoutine(ctx, "Function");
}

// Falling back on another record: when the fallback answers Cn_CuInit the
// routine has nothing more to do.
std::string FallBack(const GenContext& ctx, const std::string& target, const std::string& word) {
    return "If " + RoutineName(ctx, target) + "(False) = Cn_CuInit Then " + RoutineName(ctx, word) +
           " = Cn_CuCurrent: Exit Function";
}

bool FirstWritten(const GenContext& ctx) { return CommandWanted(ctx, "First") || CommandWanted(ctx, "Prev"); }

}  // namespace

void XGenQnFirst(GenContext& ctx) {
    std::string routine;
    const std::string params = FormRoutine(ctx, "First", routine);
    if (!FirstWritten(ctx)) {
        if (params != kNoRoutine) WarnRoutineNotCalled(ctx, "First");
        return;
    }
    Write(ctx, {"First", "First", "Call " + InitValAllCall(ctx)},
          [](GenContext& c) { WarnRoutineNeeded(c, "First"); });
}

void XGenQnLast(GenContext& ctx) {
    Write(ctx, {"Last", "Last", "Call " + InitValAllCall(ctx)}, [](GenContext& c) { WarnRoutineAdvised(c, "Last"); });
}

void XGenQnNextCm(GenContext& ctx) {
    Write(ctx, {"NextCm", "Next", FallBack(ctx, "Last", "NextCm")}, [](GenContext& c) {
        analysis::MsgBoxLog(c.messages, "NextCm の処理を行う高級イベントルーチン Next が必要だと思われます。", 64);
    });
}

void XGenQnPrev(GenContext& ctx) {
    if (!CommandWanted(ctx, "Prev")) {
        std::string routine;
        if (FormRoutine(ctx, "Prev", routine) != kNoRoutine) WarnRoutineNotCalled(ctx, "Prev");
        if (FormRoutine(ctx, "PageUp", routine) == kNoRoutine) return;
    }
    // Prev falls back on the first record only where QN_First_ is written (a
    // PageUp routine alone brings Prev without it); otherwise it initialises
    // the items as First would.
    const std::string nothing_read =
        FirstWritten(ctx) ? FallBack(ctx, "First", "Prev") : "Call " + InitValAllCall(ctx);
    Write(ctx, {"Prev", "Prev", nothing_read}, [](GenContext& c) { WarnRoutineNeeded(c, "Prev"); });
}

}  // namespace korvale::generate::routines
