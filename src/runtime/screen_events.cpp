/*
 * Binds the event keys, item routines and function-key buttons of the two tool screens to
 * callables stored in their contexts. The main screen forwards its events to the shell's hook
 * table, while the function-key screen combines the services it is given with small fixed
 * routines. Both installers replace the button list and set the F10 switch and window name, so
 * each must get the context of its own screen.
 */
#include "runtime/screen_events.h"

#include "platform/keys.h"
#include "runtime/message_library.h"

namespace korvale::runtime {

namespace {

// Item lines of the function-key screen.
constexpr std::size_t kFuncNumLine = 0;
constexpr std::size_t kEventNameLine = 1;

}  // namespace

void install_qnvb_event_routines(ScreenContext& sc, std::function<Variant()> current,
                                 platform::Control* detail_button) {
    // The lambdas keep a reference to this table, so hooks changed later take effect at the next
    // event. The table must outlive the events, and the context must stay at its address because
    // Derived also captures sc.
    ShellHooks& hooks = sc.messages.hooks;
    ScreenEventRoutines& e = sc.events;
    e.Select = [&hooks] { return Variant(hooks.PrjOpenNext()); };
    e.UpdateC = [&hooks] { return Variant(hooks.ScrAfterLoad()); };
    e.UpdateE = [&hooks] {
        hooks.ScrReadyInput();
        return Variant();
    };
    e.Current = std::move(current);
    e.Last = [&hooks] { return hooks.SmrRowsRebuildA(); };
    e.Next = [&hooks] { return hooks.SmrRowsRebuildB(); };
    e.Update = [&hooks] { return Variant(hooks.GenExecute()); };
    e.Close = [&hooks] { return Variant(hooks.ProcAbort()); };
    e.Init = [&hooks] { return Variant(hooks.ScrHookTrue()); };
    e.Derived = [&hooks, &sc](const Variant& value) {
        hooks.EditMenu_Event(sc.pp(), value);
        return Variant();
    };
    // Clearing first keeps a repeated install from binding the key twice.
    sc.function_key_buttons.clear();
    if (detail_button != nullptr) sc.function_key_buttons.push_back({platform::vbKeyF(5), detail_button});
    sc.end_on_f10 = true;
    sc.form_window = "FR_QNVB";
}

Variant FuncDefNullRtn1() { return Variant(); }
Variant FuncDefNullRtn2() { return Variant(); }
Integer FuncDefConstOne() { return 1; }

Boolean FuncDefErrMsg(ScreenContext& sc, Integer code) {
    sc.sound.Beep();
    // Only code 1 has a text of its own; another code, say 7, is shown as an unregistered message
    // followed by its number.
    const std::string text = code == 1 ? std::string("イベント名に誤りがあります。")
                                       : "システムエラー。登録されていないメッセージ " + std::to_string(code);
    QN_MsgBox(sc.messages.box, text, 48, std::string("ﾌｧﾝｸｼｮﾝｷｰの設定"));
    return true;
}

std::string FuncKeyLabelGet(Integer row) {
    // Row 11 gives "F12" and row 12 gives "SF1" (12 - 11). The row is not range-checked here, so
    // callers keep it within 0-23.
    return row < 12 ? "F" + std::to_string(row + 1) : "SF" + std::to_string(row - 11);
}

std::string FuncDefEmptyGet() { return std::string(); }

void install_funcdef_routines(ScreenContext& sc, const FuncDefServices& services, platform::Control* ok_button) {
    ScreenEventRoutines& e = sc.events;
    // Starting from an empty set drops earlier bindings. Slots not filled below, such as Select
    // and Update, stay empty, which tells the commands that the screen has no routine for them.
    e = ScreenEventRoutines{};
    if (services.FuncDefGridLoad) {
        // The function is copied into the lambda, so `services` need not outlive this call.
        e.Current = [load = services.FuncDefGridLoad] { return Variant(load()); };
    }
    e.Last = [] { return FuncDefNullRtn1(); };
    e.Next = [] { return FuncDefNullRtn2(); };
    e.Close = [] { return Variant(FuncDefConstOne()); };

    if (sc.items.size() <= kEventNameLine) sc.items.resize(kEventNameLine + 1);
    sc.items[kFuncNumLine].init_value = [](ScreenContext& s) { return Variant(FuncKeyLabelGet(s.pp().De)); };
    sc.items[kEventNameLine].init_value = [](ScreenContext&) { return Variant(FuncDefEmptyGet()); };
    if (services.FuncDefEventChk) {
        // The value goes on to the rule by reference, so a replacement made by the rule reaches
        // the caller of the check.
        sc.items[kEventNameLine].check = [rule = services.FuncDefEventChk](ScreenContext&, Variant& value) {
            return Variant(rule(value));
        };
    }
    sc.error_message = [](ScreenContext& s, Integer code) { return Variant(FuncDefErrMsg(s, code)); };

    sc.function_key_buttons.clear();
    if (ok_button != nullptr) sc.function_key_buttons.push_back({platform::vbKeyF(12), ok_button});
    sc.end_on_f10 = false;
    sc.form_window = "FR_FUNCDEF";
}

}  // namespace korvale::runtime
