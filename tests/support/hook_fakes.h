// Stand-ins for the tables of hooks that the session wires (the shell's hooks
// and the environments of its routines).  with_fakes() gives every function of
// a table that the test left empty a recording fake: it writes its name in a
// HookLog and answers the empty value of its result type (nothing, Empty, 0,
// False, "").  A test sets only the functions it watches, or gives one a value
// of its own with fake(); a call of any other function still shows in the
// log, and a strict log refuses it.
#pragma once

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/shell_hooks.h"

namespace korvale::test_support {

// The calls of the fakes of a test, by hook name in call order.
struct HookLog {
    std::vector<std::string> calls;
    // A call of a fake throws: the test expects none of the functions it did
    // not set itself to be called.
    bool strict = false;

    void record(const char* name) {
        if (strict) throw std::logic_error(std::string("unexpected call of the hook ") + name);
        calls.emplace_back(name);
    }
    int count(std::string_view name) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), name));
    }
    bool called(std::string_view name) const { return count(name) > 0; }
};

namespace detail {

template <class Signature>
struct EmptyFake;

template <class R, class... Args>
struct EmptyFake<R(Args...)> {
    static std::function<R(Args...)> make(HookLog& log, const char* name) {
        return [&log, name](Args...) -> R {
            log.record(name);
            if constexpr (!std::is_void_v<R>) return R{};
        };
    }
};

template <class Signature>
void make_empty_fake(std::function<Signature>& hook, HookLog& log, const char* name) {
    hook = EmptyFake<Signature>::make(log, name);
}

}  // namespace detail

// Every function of table left empty a recording fake that answers the empty
// value.
template <class Table>
void fill_with_fakes(Table& table, HookLog& log) {
    ForEachHook(table, [&log](const char* name, auto& hook) {
        if (!hook) detail::make_empty_fake(hook, log, name);
    });
}

// table with every function it left empty a recording fake.
template <class Table>
Table with_fakes(Table table, HookLog& log) {
    fill_with_fakes(table, log);
    return table;
}

// hook a recording fake that answers what answer(args...) answers.
template <class Signature, class Answer>
void fake(HookLog& log, const char* name, std::function<Signature>& hook, Answer answer) {
    hook = [&log, name, answer](auto&&... args) {
        log.record(name);
        return answer(std::forward<decltype(args)>(args)...);
    };
}

// The shell's hooks, each a recording fake.  Besides the empty values they
// answer as a shell that lets everything pass: MsgBoxLog 6 (no box shown),
// IniGet the default value, ScrAfterLoad, ProcAbort and ScrHookTrue True,
// SmrRowsRebuildA/B 0 rows, every derived routine the item's own value,
// TL_RecordL_Derived Null and TV_MaxBlock_Derived "0".
inline runtime::ShellHooks fake_shell_hooks(HookLog& log) {
    using vb::Integer;
    using vb::Variant;
    runtime::ShellHooks h;
    fill_with_fakes(h, log);
    fake(log, "MsgBoxLog", h.MsgBoxLog, [](const std::string&, Integer) { return Integer{6}; });
    fake(log, "IniGet", h.IniGet,
         [](const std::string&, const std::string& default_value, const std::string&) { return default_value; });
    fake(log, "ScrAfterLoad", h.ScrAfterLoad, [] { return vb::Boolean{true}; });
    fake(log, "ProcAbort", h.ProcAbort, [] { return vb::Boolean{true}; });
    fake(log, "ScrHookTrue", h.ScrHookTrue, [] { return vb::Boolean{true}; });
    fake(log, "SmrRowsRebuildA", h.SmrRowsRebuildA, [] { return Variant(Integer{0}); });
    fake(log, "SmrRowsRebuildB", h.SmrRowsRebuildB, [] { return Variant(Integer{0}); });
    auto own2 = [](const Variant&, const Variant& own) { return own; };
    auto own3 = [](const Variant&, const Variant&, const Variant& own) { return own; };
    fake(log, "BD_Prefix_Derived", h.BD_Prefix_Derived,
         [](runtime::QN_PP&, const Variant& own, const Variant&, runtime::QN_CP&) { return own; });
    fake(log, "BD_InOutM_Derived", h.BD_InOutM_Derived, own2);
    fake(log, "BD_TypeNm_Derived", h.BD_TypeNm_Derived, own2);
    fake(log, "BD_Length1_Derived", h.BD_Length1_Derived, own2);
    fake(log, "BD_Length2_Derived", h.BD_Length2_Derived, own3);
    fake(log, "BD_AutoEnt_Derived", h.BD_AutoEnt_Derived, own3);
    fake(log, "BD_Align_Derived", h.BD_Align_Derived, own3);
    fake(log, "BD_Fixed_Derived", h.BD_Fixed_Derived, own3);
    fake(log, "BD_Class_Derived", h.BD_Class_Derived, own3);
    fake(log, "BD_PreCheck_Derived", h.BD_PreCheck_Derived,
         [](const Variant& own, const Variant&, const Variant&) { return own; });
    fake(log, "BlockNoDefault", h.BlockNoDefault, own3);
    fake(log, "BD_SlistPrm_Derived", h.BD_SlistPrm_Derived, own2);
    fake(log, "HD_DenbunC_Derived", h.HD_DenbunC_Derived, own2);
    fake(log, "TL_RecordL_Derived", h.TL_RecordL_Derived,
         [](runtime::QN_PP&, const Variant&, const Variant&, const Variant&, const Variant&) {
             return Variant::null();
         });
    fake(log, "TV_MaxBlock_Derived", h.TV_MaxBlock_Derived,
         [](const Variant&) { return Variant(std::string("0")); });
    return h;
}

}  // namespace korvale::test_support
