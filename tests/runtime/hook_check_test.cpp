// The install check of a table of hooks, and the tests' stand-ins for the
// shell's hooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/hook_check.h"
#include "runtime/shell_hooks.h"
#include "support/hook_fakes.h"
#include "vb/errors.h"

namespace korvale::runtime {
namespace {

using test_support::HookLog;

// Every member of the table is a hook and is visited once, so that a hook
// added to the table without its line in ForEachHook fails here.
TEST(HookCheck, EveryHookOfTheShellsTableIsVisited) {
    ShellHooks hooks;
    std::vector<std::string> names;
    ForEachHook(hooks, [&names](const char* name, auto&) { names.emplace_back(name); });
    EXPECT_EQ(names.size() * sizeof(std::function<void()>), sizeof(ShellHooks));
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

TEST(HookCheck, TheFirstEmptyHookIsNamed) {
    HookLog log;
    ShellHooks hooks = test_support::fake_shell_hooks(log);
    EXPECT_NO_THROW(RequireWired("ShellHooks", hooks));
    hooks.ItemErrMsg = nullptr;
    hooks.GenExecute = nullptr;
    try {
        RequireWired("ShellHooks", hooks);
        FAIL() << "an empty hook was not refused";
    } catch (const vb::SystemError& e) {
        EXPECT_EQ(e.where(), "ShellHooks の GenExecute に");
        EXPECT_EQ(e.number(), 990);
    }
    EXPECT_THROW(RequireWired("ShellHooks", ShellHooks{}), vb::SystemError);
}

// The stand-ins answer as a shell that lets everything pass, and each call
// is in the log; a strict log refuses a call.
TEST(HookFakes, TheShellsStandInsAnswerAndRecord) {
    HookLog log;
    ShellHooks hooks = test_support::fake_shell_hooks(log);
    QN_PP pp;
    Variant value("X");
    EXPECT_EQ(hooks.MsgBoxLog("text", 0), 6);
    EXPECT_EQ(hooks.IniGet("Key", "given", ""), "given");
    EXPECT_TRUE(hooks.ScrAfterLoad());
    EXPECT_TRUE(hooks.ProcAbort());
    EXPECT_EQ(vb::CLng(hooks.SmrRowsRebuildA()), 0);
    EXPECT_EQ(vb::CStr(hooks.BD_Align_Derived(Variant(), Variant(), Variant("R"))), "R");
    EXPECT_TRUE(hooks.TL_RecordL_Derived(pp, Variant(), Variant(), Variant(), Variant()).is_null());
    EXPECT_EQ(vb::CStr(hooks.TV_MaxBlock_Derived(Variant())), "0");
    EXPECT_TRUE(hooks.BD_Class_Check(value).is_empty());
    EXPECT_EQ(hooks.PrjOpenNext(), 0);
    hooks.SetLamp(1);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"MsgBoxLog", "IniGet", "ScrAfterLoad", "ProcAbort",
                                                   "SmrRowsRebuildA", "BD_Align_Derived", "TL_RecordL_Derived",
                                                   "TV_MaxBlock_Derived", "BD_Class_Check", "PrjOpenNext", "SetLamp"}));
    EXPECT_EQ(log.count("SetLamp"), 1);

    log.strict = true;
    EXPECT_THROW(hooks.SessionFinish(false), std::logic_error);
    hooks.SessionFinish = [](vb::Boolean) {};  // a hook the test sets itself is no fake
    EXPECT_NO_THROW(hooks.SessionFinish(false));
}

}  // namespace
}  // namespace korvale::runtime
