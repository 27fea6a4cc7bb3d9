// The Qt view of the platform's forms: each form a top-level window (modal
// while the form is shown modally), each control a widget at the form's twip
// geometry, kept up to date from the platform's change notifications.  A
// person's keys and mouse go back into the platform through its Keyboard and
// Mouse, never straight into a widget: the widgets only show what the
// controls hold, so every rule stays below.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/desktop.h"
#include "platform/form.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/view.h"
#include "window/function_keys.h"

class QWidget;
class QMenuBar;
class QAction;
class QInputMethodEvent;
class QKeyEvent;
class QPushButton;
class QTimer;
class QPointF;
class QPoint;

namespace korvale::window {

// The platform's key code for a Qt key (Qt::Key), 0 for a key it has none for.
int vb_key_code(int qt_key);
// The platform's shift state (vbShiftMask, vbCtrlMask, vbAltMask) for Qt's modifiers.
int vb_shift_state(unsigned qt_modifiers);
// A menu entry's shortcut as the menu shows it at the right ("Ctrl+I", "F2");
// "" for none.
std::string shortcut_text(int keycode, int shift);

// What the view needs from the front end: calls into the platform made safe
// (an exception ends the event loops and is rethrown where the run started),
// the news that a form was hidden (which ends its modal loop), and whether a
// key must wait now: a modal form has closed and the step that showed it is
// not over, or the program is inside a step of its own with no window taking
// keys (keys typed ahead wait, as in the desktop's input queue).
struct ViewHost {
    std::function<void(const std::function<void()>&)> guarded;
    std::function<void(platform::Form&)> form_hidden;
    std::function<bool()> keys_wait;
    // A timer of the program is due now or in a moment (a form's start-up
    // timer finishing what its showing began): keys wait for it a little.
    std::function<bool()> timer_due;
};

class FormView : public QObject, public platform::View {
public:
    FormView(platform::Desktop& desktop, ViewHost host);
    ~FormView() override;

    // Twips per pixel of the screen (Screen.TwipsPerPixelX), from its dots per inch.
    int twips_per_pixel() const { return tpp_; }
    int to_pixels(int twips) const;

    // The window of a form (made on demand) and the widget of a control (null
    // for a control without one: a timer, a menu entry, or a form never shown).
    QWidget* window_of(platform::Form& form);
    QWidget* widget_of(const platform::Control& control) const;
    QAction* action_of(const platform::Control& control) const;

    // platform::View
    void control_added(platform::Control& control) override;
    void control_changed(platform::Control& control, platform::ViewChange what) override;
    void form_changed(platform::Form& form, platform::ViewChange what) override;
    void form_removed(platform::Form& form) override;
    void screen_pointer_changed() override;
    void update_screen() override;
    // Whether update_screen is drawing (for a handler's DoEvents).
    bool updating_screen() const { return updating_; }
    // The keys that waited, in order, to the window that has the keyboard,
    // as far as they need not wait any more.
    void deliver_waiting_keys();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A key taken before the input method arrives (posted to the view itself).
    bool event(QEvent* event) override;

private:
    struct Window;
    Window* find_window(const platform::Form& form) const;
    Window& make_window(platform::Form& form);
    void make_widget(Window& w, platform::Control& c);
    void place(Window& w, platform::Control& c);
    void sync(Window& w, platform::Control& c, platform::ViewChange what);
    void sync_all(Window& w, platform::Control& c);
    void sync_form(Window& w, platform::ViewChange what);
    void restack(Window& w);
    void show_focus(Window& w);
    // The input method's mode (the desktop's) at the widget with the focus.
    void apply_input_mode(Window& w);
    // A caption's font made to fit its box (labels, buttons, check and option boxes).
    void fit_caption(Window& w, platform::Control& c);
    void show_button_picture(QPushButton& button, const platform::Control& c, bool pressed);
    bool input_method_event(Window& w, QInputMethodEvent* event);
    // The editor of a cell that takes text (a text box, an editable combo box's line), else null.
    QWidget* editor_of(const platform::Control& cell) const;
    // The input method's composition (or none) shown at the caret of a cell.
    void show_composition(const platform::Control& cell, const QInputMethodEvent& im);
    // The composition under way, if any, committed into the cell it was made
    // in, while that cell still has the cursor; the input method drops it.
    void finish_composition();
    // What the input method asks a cell: it says no composition where its mode keeps the input method away.
    bool input_method_query(QObject* watched, QEvent* event);
    // The control under a widget of one of the windows (the widget itself or its parents).
    platform::Control* control_at(QObject* object, Window** window) const;
    bool key_event(Window& w, QEvent* event);
    // A key from Qt for w, or (w null) one taken before the input method, for
    // the window with the keyboard: acted on now, or after the keys waiting.
    void key_arrived(Window* w, const TakenKey& key);
    // What a key does at w's form.
    void act_on_key(Window& w, const TakenKey& key);
    // A key that waited, or was taken, for the window with the keyboard.
    void deliver_key(const TakenKey& key);
    // A key taken before the input method: posted to the view, in order.
    bool take_key(const TakenKey& key);
    // The cell whose input method a key whose turn has come at the window to
    // goes through: a character or editing key for a cell that composes
    // (null for none).
    QWidget* composing_cell(QWidget* to, const TakenKey& key) const;
    // Qt gives the keys at the window to to the input method for cell now.
    static bool input_method_serves(QWidget* to, QWidget* cell);
    // The input method answered the key sent again first: the next may go.
    void input_method_answered();
    // k is a key sent again, which the input method let through: the next may go.
    bool sent_key_arrived(const QKeyEvent& k);
    // A key sent again through the X server is back (FunctionKeys::Host::sent_again).
    bool sent_again(std::uint8_t keycode, bool press, std::uint32_t time, bool to_qt);
    // The window that has the keyboard: an open menu or list, a modal
    // window, Qt's active window of ours, else the active form's (null when
    // there is none).
    QWidget* keyboard_window() const;
    Window* window_of_top(const QWidget* top) const;
    // The window superseded_ was given the keyboard after the program asked
    // for another, or is being mapped.
    void window_activated_late();
    // A window of Qt's own was hidden.
    void window_hidden(QWidget* top);
    // The window top, which may have the keyboard, goes: the X server's
    // focus goes to the window that has it next.
    void hand_keyboard_on(QWidget* top);
    bool mouse_event(Window& w, platform::Control& c, QWidget* target, QEvent* event);
    // Qt's focus back on the widget of the form's active control, where a
    // press put it on another widget of the window.
    void keep_focus(Window& w);
    // A drag under way: the pointer at global (screen pixels) is over a
    // control of w, its bare surface, or outside it.
    void drag_to(Window& w, QPointF global);
    // The drag picture, an outline of the dragged control, while a drag lasts.
    void show_drag_picture(QWidget* source, QPoint hot_spot);
    void end_drag_picture();
    void run(const std::function<void()>& f) { host_.guarded(f); }

    platform::Desktop& desktop_;
    ViewHost host_;
    platform::Keyboard keyboard_;
    platform::Mouse mouse_;
    int tpp_ = 15;
    std::map<const platform::Form*, std::unique_ptr<Window>> windows_;
    // Keys held down: the key code and shift state their KeyUp gets.
    std::map<int, std::pair<int, int>> held_keys_;
    QPushButton* pressed_button_ = nullptr;  // shown down while the mouse holds it
    bool drag_picture_ = false;              // the drag picture is the pointer
    bool updating_ = false;    // in update_screen
    bool forwarding_ = false;  // an input-method event on its way to a cell's editor
    platform::Control* composing_ = nullptr;  // the cell with a composition under way
    QString composition_;                      // its text as shown
    std::unique_ptr<FunctionKeys> function_keys_;  // F1-F12 before the input method
    int taken_on_the_way_ = 0;                      // keys it took, posted and not yet arrived
    std::deque<TakenKey> waiting_keys_;             // keys typed ahead, waiting for the keyboard's window
    std::chrono::steady_clock::time_point first_waiting_since_;  // the first of them waits since
    bool forwarding_key_ = false;                   // a key on its way to a dialog of Qt's own
    // Keys sent again through the X server for the input method, until the
    // input method has answered each (Qt hands it to the window, or a
    // composition changes); the next key waits for them.
    struct SentKey {
        TakenKey key;
        std::chrono::steady_clock::time_point at;
        bool back = false;  // through the X connection again, gone Qt's way
    };
    std::deque<SentKey> sent_;
    QTimer* key_timer_ = nullptr;                   // looks at the waiting keys while there are any
    // The window the program made active, until Qt has it as its active
    // window; and one asked for before it, which the window manager may
    // still give the keyboard to afterwards.
    QPointer<QWidget> activating_;
    QPointer<QWidget> superseded_;
    bool superseded_mapped_ = false;  // mapped already when superseded_ was
};

}  // namespace korvale::window
