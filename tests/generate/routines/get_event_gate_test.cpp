// The gate a developer's GetEvent routine puts around a standard command, the
// advice on where such processing belongs, and the warning of a detail-row
// command on a form without body items.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "generate/routines/get_event_gate.h"
#include "routine_fixture.h"

namespace korvale::generate::routines {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class GetEventGate : public testing::RoutineTest {};

TEST_F(GetEventGate, WithoutTheRoutineNothingIsWritten) {
    EXPECT_FALSE(GenGetEvent(ctx, "MN_Execute", 3));
    EXPECT_THAT(lines(), IsEmpty());
    EXPECT_THAT(boxes(), IsEmpty());
}

TEST_F(GetEventGate, TheGateCallsTheRoutineWithItsArguments) {
    // A command parameter is Index for the calling entry's own word, -1 for another.
    add_routine("Print", "GETEVENT", "Print,Save,", "Print_GetEvent");
    EXPECT_TRUE(GenGetEvent(ctx, "MN_Print", 9));
    EXPECT_THAT(lines(), ElementsAre("         If Print_GetEvent(Index, -1) Then"));
    // A word of the developer's own: no advice.
    EXPECT_THAT(boxes(), IsEmpty());
}

TEST_F(GetEventGate, TheAdviceNamesTheUsualRoutine) {
    struct Case {
        const char* control;
        const char* message;
    } cases[] = {
        {"MN_execute", "execute 高級イベントの処理は、普通 Append または Update 高級イベントルーチンで行うものです。"},
        {"CM_EndCm", "EndCm 高級イベントの処理は、普通 Close 高級イベントルーチンで行うものです。"},
        {"CM_DeleteCm", "DeleteCm 高級イベントの処理は、普通 Delete 高級イベントルーチンで行うものです。"},
        {"MN_NextCm", "NextCm 高級イベントの処理は、普通 Next 高級イベントルーチンで行うものです。"},
        {"MN_SelectCm", "SelectCm 高級イベントの処理は、普通 Select 高級イベントルーチンで行うものです。"},
        {"XX_Slist", "Slist 高級イベントの処理は、普通 Slist 高級イベントルーチンで行うものです。"},
        {"MN_Cancel", "Cancel 高級イベントの処理は、特殊な場合を除いて GetEvent を書かなくても自動的に行われます。"},
        {"CM_UnDoItem", "UnDoItem 高級イベントの処理は、特殊な場合を除いて GetEvent を書かなくても自動的に行われます。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        msg.box.clear_shown();
        clear_output();
        add_routine(vb::Mid(c.control, 4), "GETEVENT", "", "Gate");
        EXPECT_TRUE(GenGetEvent(ctx, c.control, 3));
        EXPECT_THAT(lines(), ElementsAre("   If Gate() Then"));
        EXPECT_THAT(boxes(), ElementsAre(c.message));
    }
}

TEST_F(GetEventGate, AShortNameLooksUpTheEmptyWord) {
    add_routine("", "GETEVENT", "", "Nameless");
    EXPECT_TRUE(GenGetEvent(ctx, "MN", 3));
    EXPECT_THAT(lines(), ElementsAre("   If Nameless() Then"));
}

TEST_F(GetEventGate, NoBodyWarning) {
    NoBodyWarn(ctx, "MN_CopyDe");
    EXPECT_THAT(boxes(), ElementsAre("ボディ項目がないにもかかわらず、MN_CopyDe が指定されています。\r\n"
                                     "★このために、文法エラーが含まれたプログラムを生成する場合があります。"));
    EXPECT_THAT(lines(), IsEmpty());
}

}  // namespace
}  // namespace korvale::generate::routines
