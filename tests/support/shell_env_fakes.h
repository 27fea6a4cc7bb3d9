// Stand-ins for the environments of the shell's routines whose fakes answer
// more than the empty value; every other environment takes with_fakes().
#pragma once

#include "shell/screen_hooks.h"
#include "shell/startup_init.h"
#include "support/hook_fakes.h"

namespace korvale::test_support {

// claim_instance answers true: this run is the only one.
inline shell::StartUpEnv fake_start_up_env(shell::StartUpEnv env, HookLog& log) {
    if (!env.claim_instance) fake(log, "claim_instance", env.claim_instance, [] { return true; });
    return with_fakes(std::move(env), log);
}

// QNVB_Current answers 0 rows.
inline shell::ScreenHooksEnv fake_screen_hooks_env(shell::ScreenHooksEnv env, HookLog& log) {
    if (!env.QNVB_Current) fake(log, "QNVB_Current", env.QNVB_Current, [] { return vb::Variant(vb::Integer{0}); });
    return with_fakes(std::move(env), log);
}

}  // namespace korvale::test_support
