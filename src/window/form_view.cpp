#include "window/form_view.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QFontMetricsF>
#include <QInputMethod>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <vector>

#include "platform/keys.h"
#include "window/pictures.h"
#include "window/window_frame.h"
#include "vb/strings.h"

namespace korvale::window {

using platform::Control;
using platform::ControlKind;
using platform::Form;
using platform::ViewChange;

// ---- Keys -----------------------------------------------------------------------------

int vb_key_code(int qt_key) {
    using namespace platform;
    if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) return vbKey0 + (qt_key - Qt::Key_0);
    if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) return vbKeyA + (qt_key - Qt::Key_A);
    if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F12) return vbKeyF1 + (qt_key - Qt::Key_F1);
    switch (qt_key) {
        case Qt::Key_Backspace: return vbKeyBack;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return vbKeyTab;
        case Qt::Key_Return:
        case Qt::Key_Enter: return vbKeyReturn;
        case Qt::Key_Escape: return vbKeyEscape;
        case Qt::Key_Space: return vbKeySpace;
        case Qt::Key_PageUp: return vbKeyPageUp;
        case Qt::Key_PageDown: return vbKeyPageDown;
        case Qt::Key_End: return vbKeyEnd;
        case Qt::Key_Home: return vbKeyHome;
        case Qt::Key_Left: return vbKeyLeft;
        case Qt::Key_Up: return vbKeyUp;
        case Qt::Key_Right: return vbKeyRight;
        case Qt::Key_Down: return vbKeyDown;
        case Qt::Key_Insert: return vbKeyInsert;
        case Qt::Key_Delete: return vbKeyDelete;
        case Qt::Key_Execute: return vbKeyExecute;
        default: return 0;
    }
}

std::string shortcut_text(int keycode, int shift) {
    std::string key;
    if ((keycode >= platform::vbKeyA && keycode < platform::vbKeyA + 26) ||
        (keycode >= platform::vbKey0 && keycode < platform::vbKey0 + 10)) {
        key = std::string(1, static_cast<char>(keycode));
    } else if (keycode >= platform::vbKeyF1 && keycode <= platform::vbKeyF12) {
        key = "F" + std::to_string(keycode - platform::vbKeyF1 + 1);
    } else if (keycode == platform::vbKeyDelete) {
        key = "Del";
    } else if (keycode == platform::vbKeyInsert) {
        key = "Ins";
    } else {
        return "";
    }
    std::string text;
    if (shift & platform::vbCtrlMask) text += "Ctrl+";
    if (shift & platform::vbShiftMask) text += "Shift+";
    if (shift & platform::vbAltMask) text += "Alt+";
    return text + key;
}

int vb_shift_state(unsigned qt_modifiers) {
    int shift = 0;
    if (qt_modifiers & Qt::ShiftModifier) shift |= platform::vbShiftMask;
    if (qt_modifiers & Qt::ControlModifier) shift |= platform::vbCtrlMask;
    if (qt_modifiers & Qt::AltModifier) shift |= platform::vbAltMask;
    return shift;
}

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// A Qt key event as the view keeps a key.
TakenKey taken_key(const QKeyEvent& k) {
    TakenKey key;
    key.qt_key = k.key();
    key.modifiers = k.modifiers();
    key.text = k.text();
    key.press = k.type() == QEvent::KeyPress;
    key.auto_repeat = k.isAutoRepeat();
    return key;
}

// The longest a key typed ahead waits for a timer of the program that is
// due, or for the window manager to give the window the keyboard.
constexpr std::chrono::milliseconds kTimerWait{200};
// The longest a key sent again through the X server is waited for.
constexpr std::chrono::milliseconds kSentAgainWait{500};
// How often a key sent again may come back for want of the keyboard.
constexpr int kMostReturns = 3;

// The platform's defaults for colours: the widget's own look stands for them.
constexpr long kDefaultFore = 0x80000008;
constexpr long kDefaultBack = 0x80000005;

// A VB colour (&H00BBGGRR, or a system colour &H800000nn) as the palette has it.
QColor to_color(long vb_color, const QPalette& palette) {
    if (vb_color & 0x80000000L) {
        switch (vb_color & 0xFF) {
            case 0x05: return palette.color(QPalette::Base);
            case 0x08: return palette.color(QPalette::Text);
            case 0x0D: return palette.color(QPalette::Highlight);
            case 0x0E: return palette.color(QPalette::HighlightedText);
            case 0x11: return palette.color(QPalette::Disabled, QPalette::Text);
            case 0x12: return palette.color(QPalette::ButtonText);
            case 0x0F: return palette.color(QPalette::Button);
            default: return palette.color(QPalette::Window);
        }
    }
    return QColor(static_cast<int>(vb_color & 0xFF), static_cast<int>((vb_color >> 8) & 0xFF),
                  static_cast<int>((vb_color >> 16) & 0xFF));
}

// A caption without its access-key marks ("&Name" shows "Name", "&&" shows "&").
QString without_access_keys(const std::string& caption) {
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') out += '&', ++i;
            continue;
        }
        out += caption[i];
    }
    return q(out);
}

// A screen font by name with the Japanese fallback that the machine has.
QFont to_font(const Control& c) {
    QFont font = QApplication::font();
    QStringList families;
    if (!c.FontName().empty()) families << q(c.FontName());
    // The machine's Japanese font in its place: proportional for a
    // proportional font (ＭＳ Ｐゴシック, ＭＳ ＵＩ Ｇｏｔｈｉｃ), else the fixed-pitch one.
    const bool proportional = c.FontName().empty() || c.FontName().find("Ｐ") != std::string::npos ||
                              c.FontName().find("P") != std::string::npos || c.FontName().find("ＵＩ") != std::string::npos;
    if (proportional) families << QStringLiteral("IPAPGothic") << QStringLiteral("IPAGothic");
    else families << QStringLiteral("IPAGothic") << QStringLiteral("IPAPGothic");
    font.setFamilies(families);
    if (c.FontSize() > 0) font.setPointSizeF(c.FontSize());
    font.setBold(c.FontBold());
    return font;
}

// What a caption gives up to the widget that shows it: its frame, and the
// indicator or picture beside the text.
int caption_margin(const QWidget* widget, const Control& c) {
    const QStyle* style = widget->style();
    switch (c.Kind()) {
        case ControlKind::CommandButton: {
            const auto* button = static_cast<const QPushButton*>(widget);
            int margin = 2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, widget) / 2 +
                              style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, widget));
            if (!button->icon().isNull()) margin += button->iconSize().width() + 4;
            return margin;
        }
        case ControlKind::CheckBox:
            return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget) +
                   style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, widget) + 2;
        case ControlKind::OptionButton:
            return style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, widget) +
                   style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, widget) + 2;
        default: return 0;
    }
}

// Whether text in font fits room: each line within its width, or, wrapped
// at room's width, within its height too.
bool text_fits(const QFont& font, const QString& text, QSizeF room, bool wrap) {
    const QFontMetricsF m(font);
    if (!wrap) {
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            if (m.horizontalAdvance(line) > room.width()) return false;
        }
        return true;
    }
    const QRectF r = m.boundingRect(QRectF(0, 0, room.width(), 1e6), Qt::TextWordWrap, text);
    return r.width() <= room.width() && r.height() <= room.height();
}

// The font for text in room: the given one, made smaller by half points (to
// half its size at most) only where the text would be cut.  The screens lay
// their captions out for the desktop's own fonts; the fonts here are wider
// or taller in places.
QFont fitted_font(QFont font, const QString& text, QSizeF room, bool wrap) {
    const double size = font.pointSizeF();
    if (size <= 0 || text.isEmpty()) return font;
    for (double s = size; s >= size / 2; s -= 0.5) {
        font.setPointSizeF(s);
        if (text_fits(font, text, room, wrap)) break;
    }
    return font;
}

// A label's caption as shown: without access-key marks, its CR LF line ends as new lines.
QString label_text(const std::string& caption) {
    return without_access_keys(vb::Replace(caption, "\r\n", "\n"));
}

// A menu entry's text: its caption, and its shortcut key in the column at the right.
QString menu_text(const Control& c) {
    if (c.Caption() == "-") return {};
    QString text = q(c.Caption());
    const std::string keys = shortcut_text(c.ShortcutKey(), c.ShortcutShift());
    if (!keys.empty()) text += QLatin1Char('\t') + q(keys);
    return text;
}

// A pull-down menu as wide as its longest entry with its key, so that no
// entry is cut short.
void fit_menu(QMenu& menu) {
    const QFontMetrics m(menu.font());
    int widest = 0;
    for (QAction* a : menu.actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        const QString text = a->text();
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        const int caption = m.horizontalAdvance(tab < 0 ? text : text.left(tab));
        const int keys = tab < 0 ? 0 : m.horizontalAdvance(text.mid(tab + 1)) + 4 * m.averageCharWidth();
        widest = std::max(widest, caption + keys);
    }
    const QStyle* style = menu.style();
    const int frame = 2 * (style->pixelMetric(QStyle::PM_MenuHMargin, nullptr, &menu) +
                           style->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, &menu));
    // The check mark's column at the left and a little room at the right.
    const int columns = style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &menu) + 4 * m.averageCharWidth();
    menu.setMinimumWidth(widest + frame + columns);
}

// A combo box that tells when its list closes.
class ComboWidget : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> closed;
    void hidePopup() override {
        QComboBox::hidePopup();
        if (closed) closed();
    }
};

}  // namespace

// ---- Windows ---------------------------------------------------------------------------

struct FormView::Window {
    Form* form = nullptr;
    QWidget* top = nullptr;  // the window (owned)
    QMenuBar* menu = nullptr;
    QWidget* client = nullptr;
    std::map<const Control*, QWidget*> widgets;
    std::map<const Control*, QAction*> actions;
    std::map<const Control*, QMenu*> submenus;  // the menus of the bar
    std::map<const QObject*, Control*> controls;
    // The text box that shows its selection: the form's ActiveControl.  A
    // VB text box hides its selection while another control has the focus.
    Control* selecting = nullptr;
};

FormView::FormView(platform::Desktop& desktop, ViewHost host)
    : desktop_(desktop), host_(std::move(host)), keyboard_(desktop), mouse_(desktop) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const double dpi = screen->logicalDotsPerInchY();
        if (dpi > 0) tpp_ = std::max(1, static_cast<int>(std::lround(1440.0 / dpi)));
    }
    qApp->installEventFilter(this);
    desktop_.set_view(this);
    key_timer_ = new QTimer(this);
    key_timer_->setInterval(10);
    QObject::connect(key_timer_, &QTimer::timeout, this, [this] { deliver_waiting_keys(); });
    FunctionKeys::Host keys;
    keys.take = [this](const TakenKey& key) { return take_key(key); };
    keys.sent_again = [this](std::uint8_t keycode, bool press, std::uint32_t time, bool to_qt) {
        return sent_again(keycode, press, time, to_qt);
    };
    keys.keyboard_window = [this]() -> QWindow* {
        QWidget* top = keyboard_window();
        return top ? top->windowHandle() : nullptr;
    };
    function_keys_ = std::make_unique<FunctionKeys>(std::move(keys));
}

FormView::~FormView() {
    function_keys_.reset();
    qApp->removeEventFilter(this);
    // A window that belongs to another goes with it.
    std::vector<QPointer<QWidget>> tops;
    for (auto& [form, w] : windows_) tops.emplace_back(w->top);
    for (QPointer<QWidget>& top : tops) delete top.data();
}

int FormView::to_pixels(int twips) const { return static_cast<int>(std::lround(static_cast<double>(twips) / tpp_)); }

FormView::Window* FormView::find_window(const Form& form) const {
    auto it = windows_.find(&form);
    return it == windows_.end() ? nullptr : it->second.get();
}

QWidget* FormView::window_of(Form& form) { return make_window(form).top; }

QWidget* FormView::widget_of(const Control& c) const {
    const Window* w = c.Parent() ? find_window(*c.Parent()) : nullptr;
    if (!w) return nullptr;
    auto it = w->widgets.find(&c);
    return it == w->widgets.end() ? nullptr : it->second;
}

QAction* FormView::action_of(const Control& c) const {
    const Window* w = c.Parent() ? find_window(*c.Parent()) : nullptr;
    if (!w) return nullptr;
    auto it = w->actions.find(&c);
    return it == w->actions.end() ? nullptr : it->second;
}

FormView::Window& FormView::make_window(Form& form) {
    if (Window* w = find_window(form)) return *w;
    auto owned = std::make_unique<Window>();
    Window& w = *owned;
    windows_[&form] = std::move(owned);
    w.form = &form;
    w.top = new QWidget(nullptr, frame_flags(form));
    w.top->setObjectName(q(form.Name()));
    w.client = new QWidget(w.top);
    w.client->setObjectName(QStringLiteral("client"));
    // The form hears the pointer move over its bare surface (MouseMove).
    w.client->setMouseTracking(true);
    for (Control* c : form.controls()) make_widget(w, *c);
    for (Control* c : form.controls()) sync_all(w, *c);
    restack(w);
    sync_form(w, ViewChange::Caption);
    sync_form(w, ViewChange::Geometry);
    return w;
}

void FormView::make_widget(Window& w, Control& c) {
    if (c.Kind() == ControlKind::Timer) return;
    if (c.Kind() == ControlKind::Menu) {
        if (!w.menu) {
            w.menu = new QMenuBar(w.top);
            w.menu->setNativeMenuBar(false);
        }
        Control* control = &c;
        const auto click = [this, control] {
            finish_composition();
            run([this, control] { mouse_.click(*control); });
        };
        Control* owner = c.Container();
        auto menu_of_owner = owner ? w.submenus.find(owner) : w.submenus.end();
        if (menu_of_owner != w.submenus.end()) {
            // An entry of a pull-down menu.
            QAction* action = menu_of_owner->second->addAction(QString());
            w.actions[&c] = action;
            QObject::connect(action, &QAction::triggered, this, click);
        } else {
            // A menu of the bar: a pull-down whose Click comes as it opens,
            // where the program sets the states of its entries.
            QMenu* menu = w.menu->addMenu(QString());
            w.submenus[&c] = menu;
            w.actions[&c] = menu->menuAction();
            QObject::connect(menu, &QMenu::aboutToShow, this, click);
            QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { fit_menu(*menu); });
        }
        return;
    }
    QWidget* widget = nullptr;
    switch (c.Kind()) {
        case ControlKind::TextBox:
            if (c.MultiLine()) {
                auto* edit = new QPlainTextEdit(w.client);
                edit->setContextMenuPolicy(Qt::NoContextMenu);
                edit->viewport()->setContextMenuPolicy(Qt::NoContextMenu);
                widget = edit;
            } else {
                auto* edit = new QLineEdit(w.client);
                edit->setContextMenuPolicy(Qt::NoContextMenu);
                edit->setDragEnabled(false);
                edit->setAcceptDrops(false);
                widget = edit;
            }
            break;
        case ControlKind::Label: {
            auto* label = new QLabel(w.client);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            widget = label;
            break;
        }
        case ControlKind::CheckBox: widget = new QCheckBox(w.client); break;
        case ControlKind::OptionButton: {
            auto* option = new QRadioButton(w.client);
            option->setAutoExclusive(false);
            widget = option;
            break;
        }
        case ControlKind::CommandButton: widget = new QPushButton(w.client); break;
        case ControlKind::ComboBox: {
            auto* combo = new ComboWidget(w.client);
            Control* control = &c;
            QObject::connect(combo, &QComboBox::activated, this,
                             [this, control](int index) { run([this, control, index] { mouse_.choose(*control, index); }); });
            combo->closed = [this, control] {
                QTimer::singleShot(0, this, [this, control] {
                    run([this, control] {
                        if (control->DroppedDown()) mouse_.drop_down(*control, false);
                    });
                });
            };
            widget = combo;
            break;
        }
        case ControlKind::ListBox: {
            auto* list = new QListWidget(w.client);
            list->setSelectionMode(QAbstractItemView::MultiSelection);  // shows what the control marks
            widget = list;
            break;
        }
        case ControlKind::Image:
        case ControlKind::PictureBox: {
            auto* picture = new QLabel(w.client);
            picture->setAlignment(Qt::AlignCenter);
            if (c.Picture().empty()) picture->setFrameStyle(QFrame::Panel | QFrame::Raised);
            widget = picture;
            break;
        }
        case ControlKind::Line: {
            auto* line = new QFrame(w.client);
            line->setFrameShadow(QFrame::Sunken);
            widget = line;
            break;
        }
        case ControlKind::Frame: widget = new QGroupBox(w.client); break;
        case ControlKind::VScrollBar: {
            auto* bar = new QScrollBar(Qt::Vertical, w.client);
            Control* control = &c;
            QObject::connect(bar, &QAbstractSlider::actionTriggered, this, [this, control, bar](int action) {
                run([this, control, bar, action] {
                    switch (action) {
                        case QAbstractSlider::SliderSingleStepAdd: mouse_.scroll_lines(*control, 1); break;
                        case QAbstractSlider::SliderSingleStepSub: mouse_.scroll_lines(*control, -1); break;
                        case QAbstractSlider::SliderPageStepAdd: mouse_.scroll_pages(*control, 1); break;
                        case QAbstractSlider::SliderPageStepSub: mouse_.scroll_pages(*control, -1); break;
                        case QAbstractSlider::SliderMove: mouse_.drag_thumb(*control, bar->sliderPosition()); break;
                        default: break;
                    }
                });
                // The slider shows what the control took, not what Qt would have done.
                bar->setSliderPosition(control->Value());
            });
            widget = bar;
            break;
        }
        default: return;
    }
    widget->setObjectName(q(c.display_name()));
    widget->setFocusPolicy(Qt::ClickFocus);
    if (!c.ToolTipText().empty()) widget->setToolTip(q(c.ToolTipText()));
    w.widgets[&c] = widget;
    w.controls[widget] = &c;
}

// ---- Mirroring the controls --------------------------------------------------------------

void FormView::place(Window& w, Control& c) {
    QWidget* widget = w.widgets.count(&c) ? w.widgets[&c] : nullptr;
    if (!widget) return;
    QWidget* parent = w.client;
    if (Control* box = c.Container()) {
        if (w.widgets.count(box)) parent = w.widgets[box];
    }
    if (widget->parentWidget() != parent) {
        const bool visible = c.Visible();
        widget->setParent(parent);
        widget->setVisible(visible);
    }
    widget->setGeometry(to_pixels(c.Left()), to_pixels(c.Top()), std::max(1, to_pixels(c.Width())),
                        std::max(1, to_pixels(c.Height())));
    if (auto* line = qobject_cast<QFrame*>(widget); line && c.Kind() == ControlKind::Line) {
        line->setFrameShape(c.Width() >= c.Height() ? QFrame::HLine : QFrame::VLine);
    }
    if (c.Kind() == ControlKind::Image || c.Kind() == ControlKind::PictureBox) sync(w, c, ViewChange::Picture);
}

void FormView::sync_all(Window& w, Control& c) {
    for (ViewChange what : {ViewChange::Geometry, ViewChange::Font, ViewChange::Colors, ViewChange::Caption,
                            ViewChange::List, ViewChange::Text, ViewChange::Value, ViewChange::Enabled,
                            ViewChange::Picture, ViewChange::ImeMode, ViewChange::Visible}) {
        sync(w, c, what);
    }
}

void FormView::sync(Window& w, Control& c, ViewChange what) {
    if (auto it = w.actions.find(&c); it != w.actions.end()) {
        QAction* action = it->second;
        switch (what) {
            case ViewChange::Caption:
                // A separator is a line only: no text beside it.
                action->setSeparator(c.Caption() == "-");
                action->setText(menu_text(c));
                break;
            case ViewChange::Visible: action->setVisible(c.Visible()); break;
            case ViewChange::Enabled: action->setEnabled(c.Enabled()); break;
            case ViewChange::Value:
                action->setCheckable(c.Checked());
                action->setChecked(c.Checked());
                break;
            default: break;
        }
        return;
    }
    auto found = w.widgets.find(&c);
    if (found == w.widgets.end()) return;
    QWidget* widget = found->second;
    switch (what) {
        case ViewChange::Geometry:
            place(w, c);
            fit_caption(w, c);
            break;
        case ViewChange::Visible: widget->setVisible(c.Visible()); break;
        case ViewChange::Enabled: widget->setEnabled(c.Enabled()); break;
        case ViewChange::Font:
            widget->setFont(to_font(c));
            fit_caption(w, c);
            break;
        case ViewChange::ZOrder: restack(w); break;
        case ViewChange::Colors: {
            QPalette palette = widget->palette();
            const bool box = c.Kind() == ControlKind::TextBox || c.Kind() == ControlKind::ComboBox ||
                             c.Kind() == ControlKind::ListBox;
            const QPalette::ColorRole back = box ? QPalette::Base : QPalette::Window;
            const QPalette::ColorRole fore = box ? QPalette::Text : QPalette::WindowText;
            const QPalette standard = QApplication::palette(widget);
            palette.setColor(back, c.BackColor() == kDefaultBack ? standard.color(back) : to_color(c.BackColor(), standard));
            palette.setColor(fore, c.ForeColor() == kDefaultFore ? standard.color(fore) : to_color(c.ForeColor(), standard));
            if (c.Kind() == ControlKind::CommandButton && c.ForeColor() != kDefaultFore) {
                palette.setColor(QPalette::ButtonText, to_color(c.ForeColor(), standard));
            }
            widget->setPalette(palette);
            if (c.Kind() == ControlKind::Label) widget->setAutoFillBackground(c.BackColor() != kDefaultBack);
            break;
        }
        case ViewChange::Caption:
            if (auto* label = qobject_cast<QLabel*>(widget); label && c.Kind() == ControlKind::Label) {
                label->setText(label_text(c.Caption()));
            } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                button->setText(q(c.Caption()));
            } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
                group->setTitle(without_access_keys(c.Caption()));
            }
            fit_caption(w, c);
            break;
        case ViewChange::Picture:
            if (auto* image = qobject_cast<QLabel*>(widget); image && c.Kind() != ControlKind::Label) {
                image->setPixmap(picture(c.Picture(), widget->size()));
            } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
                show_button_picture(*button, c, button->isDown());
                fit_caption(w, c);
            }
            break;
        case ViewChange::Text:
        case ViewChange::Selection:
            if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
                const QString text = q(c.Text());
                if (edit->text() != text) edit->setText(text);
                const bool focused = w.form->ActiveControl() == &c;
                if (focused) w.selecting = &c;
                if (focused && c.SelLength() > 0) edit->setSelection(c.SelStart(), c.SelLength());
                else edit->setCursorPosition(c.SelStart());
            } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
                const QString text = q(vb::Replace(c.Text(), "\r\n", "\n"));
                if (plain->toPlainText() != text) plain->setPlainText(text);
            } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
                if (combo->currentIndex() != c.ListIndex()) combo->setCurrentIndex(c.ListIndex());
                if (combo->isEditable() && combo->lineEdit()->text() != q(c.Text())) {
                    combo->lineEdit()->setText(q(c.Text()));
                }
            }
            break;
        case ViewChange::List:
            if (auto* combo = qobject_cast<QComboBox*>(widget)) {
                const bool editable = c.Style() != platform::vbComboDropdownList;
                if (combo->isEditable() != editable) {
                    combo->setEditable(editable);
                    if (editable) combo->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
                }
                QStringList items;
                for (int i = 0; i < c.ListCount(); ++i) items << q(c.List(i));
                QStringList shown;
                for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
                if (shown != items) {
                    const QSignalBlocker quiet(combo);
                    combo->clear();
                    combo->addItems(items);
                    // The list as wide as its longest entry (a font's name), however narrow the box.
                    combo->view()->setTextElideMode(Qt::ElideNone);
                    combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0) +
                                                   combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8);
                }
                combo->setCurrentIndex(c.ListIndex());
                if (editable && combo->lineEdit()->text() != q(c.Text())) combo->lineEdit()->setText(q(c.Text()));
            } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
                QStringList items;
                for (int i = 0; i < c.ListCount(); ++i) items << q(c.List(i));
                bool same = list->count() == items.size();
                for (int i = 0; same && i < list->count(); ++i) same = list->item(i)->text() == items[i];
                if (!same) {
                    list->clear();
                    list->addItems(items);
                }
                if (c.MultiSelect() == 0) {
                    list->clearSelection();
                    list->setCurrentRow(c.ListIndex(), QItemSelectionModel::ClearAndSelect);
                } else {
                    // The marks are the choice; the current entry only has the cursor.
                    list->setCurrentRow(c.list_caret(), QItemSelectionModel::NoUpdate);
                    for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(c.Selected(i));
                }
            }
            break;
        case ViewChange::Value:
            if (auto* check = qobject_cast<QCheckBox*>(widget)) {
                check->setTristate(c.Value() == platform::vbGrayed);
                check->setCheckState(c.Value() == platform::vbChecked   ? Qt::Checked
                                     : c.Value() == platform::vbGrayed ? Qt::PartiallyChecked
                                                                       : Qt::Unchecked);
            } else if (auto* option = qobject_cast<QRadioButton*>(widget)) {
                option->setChecked(c.Value() != 0);
            } else if (auto* bar = qobject_cast<QScrollBar*>(widget)) {
                const QSignalBlocker quiet(bar);
                bar->setRange(std::min(c.Min(), c.Max()), std::max(c.Min(), c.Max()));
                bar->setInvertedAppearance(c.Min() > c.Max());
                bar->setSingleStep(c.SmallChange());
                bar->setPageStep(c.LargeChange());
                bar->setValue(c.Value());
            }
            break;
        case ViewChange::ImeMode:
            if (w.form->ActiveControl() == &c) apply_input_mode(w);
            break;
        case ViewChange::Locked:
        case ViewChange::Focus:
        case ViewChange::Pointer: break;
    }
}

void FormView::restack(Window& w) {
    const auto& order = w.form->z_order();  // front first
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (auto found = w.widgets.find(*it); found != w.widgets.end()) found->second->raise();
    }
}

void FormView::sync_form(Window& w, ViewChange what) {
    Form& form = *w.form;
    switch (what) {
        case ViewChange::Caption: w.top->setWindowTitle(q(form.Caption())); break;
        case ViewChange::Geometry: {
            const int menu_height = w.menu ? w.menu->sizeHint().height() : 0;
            const int width = std::max(1, to_pixels(form.Width()));
            const int height = std::max(1, to_pixels(form.Height()));
            if (w.menu) w.menu->setGeometry(0, 0, width, menu_height);
            w.client->setGeometry(0, menu_height, width, height);
            if (form.Resize) {
                // A form that looks after its own size (its Resize handler) is
                // a sizable window: made smaller, it shows less of itself;
                // never larger than the form.
                w.top->setMinimumSize(1, 1);
                w.top->setMaximumSize(width, height + menu_height);
                w.top->resize(width, height + menu_height);
            } else {
                w.top->setFixedSize(width, height + menu_height);
            }
            break;
        }
        case ViewChange::Enabled: w.client->setEnabled(form.Enabled()); break;
        case ViewChange::Visible:
            if (form.Visible()) {
                if (!w.top->isVisible()) {
                    // A form shown with an owner stays in front of the owner's
                    // window: a dialog window that belongs to that one (for the
                    // window manager, transient for it).
                    Window* owner = form.owner() ? find_window(*form.owner()) : nullptr;
                    if (owner && w.top->parentWidget() != owner->top) {
                        w.top->setParent(owner->top, (w.top->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
                    }
                    // Modal or not is the window's from its first mapping on.
                    w.top->setWindowModality(form.shown_modally() ? Qt::ApplicationModal : Qt::NonModal);
                    if (form.Left() == 0 && form.Top() == 0) {
                        if (QScreen* screen = QGuiApplication::primaryScreen()) {
                            const QRect area = screen->availableGeometry();
                            w.top->move(area.center() - QPoint(w.top->width() / 2, w.top->height() / 2));
                        }
                    } else {
                        w.top->move(to_pixels(form.Left()), to_pixels(form.Top()));
                    }
                }
                w.top->show();
                show_focus(w);
            } else {
                // The keyboard goes on before the window does: the window
                // manager then has none to hand on (it would hold the keys
                // in a window of its own meanwhile).
                hand_keyboard_on(w.top);
                w.top->hide();
                if (host_.form_hidden) host_.form_hidden(form);
            }
            break;
        case ViewChange::Focus:
            if (Control* left = w.selecting; left && left != form.ActiveControl()) {
                w.selecting = nullptr;
                sync(w, *left, ViewChange::Selection);
            }
            show_focus(w);
            break;
        case ViewChange::ImeMode: apply_input_mode(w); break;
        case ViewChange::Pointer:
            if (form.MousePointer() == platform::vbHourglass) w.top->setCursor(Qt::WaitCursor);
            else w.top->unsetCursor();
            break;
        default: break;
    }
}

void FormView::show_focus(Window& w) {
    if (!w.form->Visible() || !w.top->isVisible()) return;
    if (desktop_.ActiveForm() == w.form) {
        w.top->raise();
        // Keys typed from now on are this window's, also before the window
        // manager has given it the keyboard (keyboard_window).
        // A window asked for before and not yet given can still be given
        // after this one (Qt asks for a window not yet mapped once it is).
        if (activating_ && activating_ != w.top) {
            superseded_ = activating_;
            superseded_mapped_ = superseded_->windowHandle() && superseded_->windowHandle()->isExposed();
        }
        activating_ = QApplication::activeWindow() != w.top ? w.top : nullptr;
        w.top->activateWindow();
    }
    // The cell's input-method state first: the input method looks at it as the focus arrives.
    apply_input_mode(w);
    if (Control* active = w.form->ActiveControl()) {
        if (auto it = w.widgets.find(active); it != w.widgets.end()) {
            it->second->setFocus(Qt::OtherFocusReason);
            sync(w, *active, ViewChange::Selection);
        }
    }
    apply_input_mode(w);
}

void FormView::apply_input_mode(Window& w) {
    Control* active = w.form->ActiveControl();
    auto it = active ? w.widgets.find(active) : w.widgets.end();
    if (it == w.widgets.end()) return;
    QWidget* widget = it->second;
    const int mode = desktop_.IMEMode();
    const bool takes_text = active->Kind() == ControlKind::TextBox ||
                            (active->Kind() == ControlKind::ComboBox && active->Style() != platform::vbComboDropdownList);
    // The off, disabled and alphanumeric modes keep the input method away (no
    // composition: the keys type as they are) and ask for Latin letters.  Qt
    // tells an input method no kana mode: on, hiragana and katakana leave it
    // as the person set it.
    const bool composes = takes_text && mode != platform::vbIMEOff && mode != platform::vbIMEDisable &&
                          mode != platform::vbIMEAlphaSng && mode != platform::vbIMEAlphaDbl;
    widget->setAttribute(Qt::WA_InputMethodEnabled, composes);
    Qt::InputMethodHints hints = Qt::ImhNone;
    if (mode == platform::vbIMEOff || mode == platform::vbIMEAlphaSng || mode == platform::vbIMEAlphaDbl) {
        hints |= Qt::ImhPreferLatin;
    }
    if (mode == platform::vbIMEDisable) hints |= Qt::ImhLatinOnly;
    widget->setInputMethodHints(hints);
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit()) {
        combo->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, composes);
        combo->lineEdit()->setInputMethodHints(hints);
    }
    if (widget->hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImHints);
}

void FormView::fit_caption(Window& w, Control& c) {
    auto it = w.widgets.find(&c);
    if (it == w.widgets.end()) return;
    QWidget* widget = it->second;
    QString text;
    if (c.Kind() == ControlKind::Label) text = label_text(c.Caption());
    else if (auto* button = qobject_cast<QAbstractButton*>(widget)) text = button->text().remove(QLatin1Char('&'));
    else return;
    const QFont font = to_font(c);
    const QSizeF box(std::max(1, to_pixels(c.Width())), std::max(1, to_pixels(c.Height())));
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        // A label two lines high or more wraps its text; a lower one keeps it on its line.
        const bool wrap = box.height() >= 2 * QFontMetricsF(font).lineSpacing();
        label->setWordWrap(wrap);
        const QMargins m = label->contentsMargins();
        const QSizeF room(box.width() - m.left() - m.right(), box.height() - m.top() - m.bottom());
        label->setFont(fitted_font(font, text, room, wrap));
        return;
    }
    const QSizeF room(box.width() - caption_margin(widget, c), box.height());
    widget->setFont(fitted_font(font, text, room, false));
}

void FormView::show_button_picture(QPushButton& button, const Control& c, bool pressed) {
    if (!known_picture(c.Picture())) {
        button.setIcon(QIcon());
        return;
    }
    // A small picture at the left of the caption, as high as the text.
    const int side = std::max(8, std::min(16, button.height() - 8));
    button.setIconSize(QSize(side, side));
    button.setIcon(QIcon(picture(c.Picture(), QSize(side, side) * button.devicePixelRatio(), pressed)));
}

void FormView::update_screen() {
    if (updating_) return;
    updating_ = true;
    // What is drawn and what Qt posted runs now; a person's input waits for the handler's end.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    updating_ = false;
}

// ---- platform::View ---------------------------------------------------------------------------

void FormView::control_added(Control& c) {
    Window* w = c.Parent() ? find_window(*c.Parent()) : nullptr;
    if (!w) return;
    make_widget(*w, c);
    sync_all(*w, c);
    restack(*w);
}

void FormView::control_changed(Control& c, ViewChange what) {
    Window* w = c.Parent() ? find_window(*c.Parent()) : nullptr;
    if (!w) return;
    sync(*w, c, what);
}

void FormView::form_changed(Form& form, ViewChange what) {
    if (what == ViewChange::Visible && form.Visible()) make_window(form);
    if (Window* w = find_window(form)) sync_form(*w, what);
}

void FormView::form_removed(Form& form) {
    if (composing_ && composing_->Parent() == &form) {
        composing_ = nullptr;
        composition_.clear();
    }
    auto it = windows_.find(&form);
    if (it == windows_.end()) return;
    delete it->second->top;
    windows_.erase(it);
}

void FormView::screen_pointer_changed() {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    drag_picture_ = false;  // the screen's pointer from now on
    if (desktop_.MousePointer() == platform::vbHourglass) QApplication::setOverrideCursor(Qt::WaitCursor);
}

// ---- A person's keys and mouse ---------------------------------------------------------------

Control* FormView::control_at(QObject* object, Window** window) const {
    for (QObject* o = object; o; o = o->parent()) {
        for (const auto& [form, w] : windows_) {
            if (auto it = w->controls.find(o); it != w->controls.end()) {
                *window = w.get();
                return it->second;
            }
        }
    }
    return nullptr;
}

bool FormView::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool key = type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride ||
                     type == QEvent::InputMethod;
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                       type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
    if (type == QEvent::InputMethodQuery && !forwarding_) return input_method_query(watched, event);
    if (type == QEvent::Hide && watched->isWidgetType()) window_hidden(static_cast<QWidget*>(watched));
    if (type == QEvent::Hide && watched == superseded_) superseded_ = nullptr;  // given to none now
    if (type == QEvent::WindowActivate && watched == activating_) activating_ = nullptr;
    else if (type == QEvent::WindowActivate && watched == superseded_) window_activated_late();
    else if (type == QEvent::Expose && superseded_ && !superseded_mapped_ && watched == superseded_->windowHandle() &&
             superseded_->windowHandle()->isExposed()) {
        superseded_mapped_ = true;
        window_activated_late();
    }
    if (!key && !mouse && type != QEvent::Close && type != QEvent::Wheel) return false;
    if (forwarding_) return false;
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    Window* w = nullptr;
    for (const auto& [form, candidate] : windows_) {
        if (candidate->top == widget->window()) w = candidate.get();
    }
    if (!w && !forwarding_key_ && (type == QEvent::KeyPress || type == QEvent::KeyRelease) &&
        !widget->window()->isVisible()) {
        // A key for a dialog of Qt's own that has closed (typed after the
        // letter that answered it, read with it): the keyboard's now.
        key_arrived(nullptr, taken_key(*static_cast<QKeyEvent*>(event)));
        return true;
    }
    if (!w && type == QEvent::Close && !event->spontaneous() && widget->isWindow()) {
        // A dialog of Qt's own closing (a message box answered): the keyboard
        // goes on before it hides.
        hand_keyboard_on(widget);
    }
    if (!w) {
        // A dialog of Qt's own (message box, file dialog) or a drop-down list;
        // what the input method sends it answers a key sent again.
        if (type == QEvent::InputMethod) input_method_answered();
        if (type == QEvent::KeyPress) sent_key_arrived(*static_cast<QKeyEvent*>(event));
        return false;
    }
    if (updating_ && type != QEvent::ShortcutOverride) {
        // A person's input waits for the handler that is letting the screen draw.
        QCoreApplication::postEvent(watched, event->clone());
        return true;
    }
    if (type == QEvent::Close) {
        if (widget != w->top) return false;
        event->ignore();
        Form* form = w->form;
        run([this, form] { mouse_.close(*form); });
        return true;
    }
    if (key) return key_event(*w, event);
    Window* owner = nullptr;
    Control* c = control_at(watched, &owner);
    if (!c || owner != w) {
        if (widget == w->client && type == QEvent::MouseMove && !mouse_.dragging()) {
            // The pointer over the form's own surface.
            const QPointF at = static_cast<QMouseEvent*>(event)->position();
            const float x = static_cast<float>(at.x() * tpp_);
            const float y = static_cast<float>(at.y() * tpp_);
            Form* form = w->form;
            run([this, form, x, y] { mouse_.move_over(*form, x, y); });
            return true;
        }
        return false;  // the menu bar
    }
    return mouse_event(*w, *c, widget, event);
}

bool FormView::key_event(Window& w, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::ShortcutOverride) {
        event->accept();  // every key goes to the form, none to a widget's shortcut
        return true;
    }
    if (type == QEvent::InputMethod) return input_method_event(w, static_cast<QInputMethodEvent*>(event));
    auto* k = static_cast<QKeyEvent*>(event);
    const TakenKey key = taken_key(*k);
    // A key sent again for the input method, which let it through: its turn is now.
    if (sent_key_arrived(*k)) {
        act_on_key(w, key);
        return true;
    }
    key_arrived(&w, key);
    return true;
}

void FormView::key_arrived(Window* w, const TakenKey& key) {
    // Once the window the program made active has the keyboard, a person's
    // key ends the wait for an activation asked for before it: a window the
    // person gives the keyboard from now on keeps it.  Not before that window
    // is mapped: as it maps it can still be given the keyboard.
    if (!activating_ && superseded_mapped_) superseded_ = nullptr;
    // A key typed while earlier ones wait, or while the keyboard is between
    // windows, waits too: keys act in the order they were typed, each at the
    // window that has the keyboard when its turn comes.
    const bool wait = !waiting_keys_.empty() || !sent_.empty() || (host_.keys_wait && host_.keys_wait()) ||
                      (host_.timer_due && host_.timer_due()) || (function_keys_ && function_keys_->taking_in());
    if (w && !wait) {
        act_on_key(*w, key);
        return;
    }
    if (waiting_keys_.empty()) first_waiting_since_ = std::chrono::steady_clock::now();
    waiting_keys_.push_back(key);
    deliver_waiting_keys();
}

bool FormView::sent_again(std::uint8_t keycode, bool press, std::uint32_t time, bool to_qt) {
    for (auto it = sent_.begin(); it != sent_.end(); ++it) {
        if (it->back || it->key.keycode != keycode || it->key.press != press || it->key.time != time) continue;
        // Qt may have moved its focus since the key was sent.
        QWidget* to = keyboard_window();
        if (to_qt && input_method_serves(to, composing_cell(to, it->key))) {
            it->back = true;
            // Qt can leave its input method thinking no cell has the focus
            // when a window closes after the cell got it back (it hands a key
            // on to the input method only for a focus that takes it): it
            // looks at the focus again before the key.
            QGuiApplication::inputMethod()->update(Qt::ImEnabled);
        } else {
            // The window lost the keyboard: the key is the next to go again
            // (a few times at most: then it types as it is).
            TakenKey again = it->key;
            ++again.returned;
            waiting_keys_.push_front(again);
            first_waiting_since_ = it->at;
            sent_.erase(it);
            if (!key_timer_->isActive()) key_timer_->start();
        }
        return true;
    }
    return false;
}

bool FormView::sent_key_arrived(const QKeyEvent& k) {
    for (auto it = sent_.begin(); it != sent_.end(); ++it) {
        if (it->back && it->key.keycode == k.nativeScanCode() && it->key.press == (k.type() == QEvent::KeyPress) &&
            it->key.time == static_cast<std::uint32_t>(k.timestamp())) {
            // Those sent before it the input method kept.
            sent_.erase(sent_.begin(), it + 1);
            QTimer::singleShot(0, this, [this] { deliver_waiting_keys(); });
            return true;
        }
    }
    return false;
}

void FormView::input_method_answered() {
    if (sent_.empty() || !sent_.front().back) return;
    sent_.pop_front();
    // The next key goes once what the input method sent with this one is in.
    QTimer::singleShot(0, this, [this] { deliver_waiting_keys(); });
}

QWidget* FormView::composing_cell(QWidget* to, const TakenKey& key) const {
    if (!key.press || key.function || key.keycode == 0 || (key.modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
        return nullptr;
    }
    QWidget* cell = nullptr;
    if (Window* w = window_of_top(to)) {
        if (mouse_.dragging()) return nullptr;
        Control* active = w->form->ActiveControl();
        cell = active ? editor_of(*active) : nullptr;
    } else if (!QApplication::activePopupWidget()) {
        cell = to->focusWidget();  // a dialog of Qt's own
    }
    return cell && cell->testAttribute(Qt::WA_InputMethodEnabled) && cell->isVisible() ? cell : nullptr;
}

bool FormView::input_method_serves(QWidget* to, QWidget* cell) {
    // Qt hands a key to the input method only while its focus object takes
    // it; as windows change hands that can be none for a moment.
    auto* focus = qobject_cast<QWidget*>(QGuiApplication::focusObject());
    return to && cell && QGuiApplication::focusWindow() == to->windowHandle() && focus &&
           focus->testAttribute(Qt::WA_InputMethodEnabled) &&
           (focus == cell || focus->isAncestorOf(cell) || cell->isAncestorOf(focus));
}

void FormView::window_hidden(QWidget* top) {
    // A dialog of Qt's own hidden with no word before.
    if (top->isWindow() && !top->isVisible() && !window_of_top(top)) hand_keyboard_on(top);
}

void FormView::window_activated_late() {
    // The window manager gave a window the program had asked for before the
    // one it asked for last, or is mapping it now (Qt asks for a window that
    // was not yet mapped as it maps, and the window manager may give a new
    // window the keyboard as it maps it, both after any key typed meanwhile):
    // the window the program made active is asked for again, after those.
    Form* form = desktop_.ActiveForm();
    Window* w = form ? find_window(*form) : nullptr;
    if (!w || w->top == superseded_ || !form->Visible() || !w->top->isVisible()) return;
    if (QApplication::activeWindow() != w->top) activating_ = w->top;
    w->top->activateWindow();
}

void FormView::hand_keyboard_on(QWidget* top) {
    if (!function_keys_ || !top->isWindow()) return;
    const Qt::WindowType kind = top->windowType();
    if (kind != Qt::Window && kind != Qt::Dialog) return;
    // Qt may not have heard yet that the window manager gave it the keyboard.
    if (QGuiApplication::focusWindow() != top->windowHandle() && QApplication::activeWindow() != top &&
        function_keys_->input_focus() != static_cast<std::uint32_t>(top->internalWinId())) {
        return;
    }
    // The window that had the keyboard is going: the X server reverts its
    // focus, and the keys typed until the window manager has chosen the next
    // window would go to none (or the one under the pointer).  They go to a
    // window of the program's, as the window a box belongs to gets the
    // keyboard back at once on any desktop: its owner, else the one with the
    // keyboard, else any (each key waits in the queue for its window).
    auto shown = [top](QWidget* w) { return w && w != top && w->isVisible() && w->internalWinId() != 0; };
    QWidget* next = top->parentWidget() ? top->parentWidget()->window() : nullptr;
    if (!shown(next)) next = keyboard_window();
    for (auto it = windows_.begin(); !shown(next) && it != windows_.end(); ++it) next = it->second->top;
    if (shown(next)) {
        function_keys_->hand_focus_to(static_cast<std::uint32_t>(next->internalWinId()));
    }
}

FormView::Window* FormView::window_of_top(const QWidget* top) const {
    for (const auto& [form, w] : windows_) {
        if (top && w->top == top) return w.get();
    }
    return nullptr;
}

QWidget* FormView::keyboard_window() const {
    if (QWidget* popup = QApplication::activePopupWidget(); popup && popup->isVisible()) return popup;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) return modal;
    // A window the program has made the active one has the keyboard before
    // the window manager gives it (as the desktop's activation does at once).
    if (Window* asked = window_of_top(activating_); asked && asked->top->isVisible() &&
                                                    asked->form == desktop_.ActiveForm() && asked->form->Visible()) {
        return asked->top;
    }
    if (Window* active = window_of_top(QApplication::activeWindow()); active && active->form->Visible()) return active->top;
    Form* form = desktop_.ActiveForm();
    Window* w = form ? find_window(*form) : nullptr;
    return w && form->Visible() ? w->top : nullptr;
}

void FormView::deliver_waiting_keys() {
    // A window that closed as the window manager gave it the keyboard can
    // stay Qt's active window once hidden, or leave none, with the keyboard
    // already on the window it goes to (no news of it comes again): that
    // window is Qt's active one then.
    if (QWidget* active = QApplication::activeWindow(); !active || !active->isVisible()) {
        QWidget* to = keyboard_window();
        if (to && to != active && to->isVisible() && function_keys_ &&
            function_keys_->input_focus() == static_cast<std::uint32_t>(to->winId())) {
            QApplication::setActiveWindow(to);
        }
    }
    // A key sent again that never came back (its window went first) is lost,
    // as a key typed into a window that goes is; one the input method kept
    // without a word is done.
    const auto now = std::chrono::steady_clock::now();
    while (!sent_.empty() && now - sent_.front().at > kSentAgainWait) sent_.pop_front();
    // Not from inside the key filter's taking in of window changes: the key
    // it filters was typed before any it has not yet taken.
    const bool filtering = function_keys_ && function_keys_->taking_in();
    while (!waiting_keys_.empty() && !updating_ && !filtering && sent_.empty()) {
        // A dialog of Qt's own takes its keys whatever step is under way (it
        // runs its own loop inside one); the program's windows wait for it.
        QWidget* to = keyboard_window();
        const bool long_enough = std::chrono::steady_clock::now() - first_waiting_since_ > kTimerWait;
        if (!(to && !window_of_top(to))) {
            if (host_.keys_wait && host_.keys_wait()) break;
            // A timer due does not hold the keys for long: one that keeps
            // falling due would hold them for ever.
            if (!long_enough && host_.timer_due && host_.timer_due()) break;
        }
        const TakenKey key = waiting_keys_.front();
        QWidget* cell = to && function_keys_ && key.returned < kMostReturns ? composing_cell(to, key) : nullptr;
        if (cell) {
            // The input method composes for Qt's focus window and object: the
            // key waits until the window manager has given the window the
            // keyboard and Qt its cell the focus (a little while at most;
            // then it types as it is).  Qt can call its window focused while
            // the X server's keyboard is still elsewhere; a key sent then
            // would only come back, and its few returns be spent at once.
            const bool served = input_method_serves(to, cell) &&
                                function_keys_->input_focus() == static_cast<std::uint32_t>(to->winId());
            if (!served && !long_enough) break;
            if (served && function_keys_->resend(key, static_cast<std::uint32_t>(to->winId()))) {
                waiting_keys_.pop_front();
                first_waiting_since_ = std::chrono::steady_clock::now();
                sent_.push_back({key, first_waiting_since_, false});
                break;
            }
        }
        waiting_keys_.pop_front();
        first_waiting_since_ = std::chrono::steady_clock::now();
        deliver_key(key);
    }
    // The rest are looked at again shortly, from whichever loop runs then.
    if (waiting_keys_.empty() && sent_.empty()) key_timer_->stop();
    else if (!key_timer_->isActive()) key_timer_->start();
}

void FormView::deliver_key(const TakenKey& key) {
    QWidget* to = keyboard_window();
    if (!to) return;  // no window takes keys: the key goes as on a desktop with none
    if (Window* w = window_of_top(to)) {
        act_on_key(*w, key);
        return;
    }
    // An open menu or list, or a dialog of Qt's own (a message box): its
    // widget with the focus, as Qt sends it.
    QWidget* focus = to->focusWidget() ? to->focusWidget() : to;
    QKeyEvent event(key.press ? QEvent::KeyPress : QEvent::KeyRelease, key.qt_key, key.modifiers, key.text,
                    key.auto_repeat);
    forwarding_key_ = true;
    QCoreApplication::sendEvent(focus, &event);
    forwarding_key_ = false;
}

void FormView::act_on_key(Window& w, const TakenKey& k) {
    Form* form = w.form;
    if (!k.press) {
        // A key held until it repeats is let go once, at its end.
        if (k.auto_repeat) return;
        auto held = held_keys_.find(k.qt_key);
        if (held == held_keys_.end()) return;
        const int code = held->second.first;
        const int shift = held->second.second;
        held_keys_.erase(held);
        run([this, code, shift] { keyboard_.up(code, shift); });
        return;
    }
    const int shift = vb_shift_state(k.modifiers);
    const int code = vb_key_code(k.qt_key);
    if (mouse_.dragging()) {
        // Esc ends a drag with no drop; other keys wait for its end.
        if (code == platform::vbKeyEscape) {
            run([this] { mouse_.cancel_drag(); });
            end_drag_picture();
        }
        return;
    }
    const QString text = k.text;
    const bool typed = !text.isEmpty() && text.at(0).isPrint() && (shift & (platform::vbCtrlMask | platform::vbAltMask)) == 0;
    // Alt with a menu's letter opens that menu; the arrow keys, Enter and Esc are the menu's then.
    if ((shift & platform::vbAltMask) && w.menu && !k.auto_repeat) {
        if (Control* menu = form->menu_of_access_key(code)) {
            if (auto it = w.actions.find(menu); it != w.actions.end()) {
                w.menu->setActiveAction(it->second);
                // Opened by its letter, the menu highlights its first entry
                // that can be chosen, so that Enter chooses it.
                if (QMenu* pulled = it->second->menu(); pulled && pulled->isVisible()) {
                    for (QAction* entry : pulled->actions()) {
                        if (entry->isSeparator() || !entry->isVisible() || !entry->isEnabled()) continue;
                        pulled->setActiveAction(entry);
                        break;
                    }
                }
                return;
            }
        }
    }
    // A key that is none of the program's (Shift, Ctrl or a kana key alone)
    // does nothing, nor moves the activation to the window Qt sent it to.
    if (!typed && code == 0) return;
    // A key the input method let through acts on the cell's text as it stands:
    // a composition under way is finished into the cell first.
    if (typed || code != 0) finish_composition();
    // The KeyUp to come: the key that typed the character, or the key pressed.
    int up_code = code;
    int up_shift = shift;
    if (typed) {
        const char32_t first = text.toUcs4().value(0);
        if (!platform::Keyboard::key_for(first, up_code, up_shift)) up_code = 0;
    }
    if (up_code != 0) held_keys_[k.qt_key] = {up_code, up_shift};
    const std::string chars = text.toStdString();
    run([this, form, typed, chars, code, shift] {
        // What the program queued before the key runs first, as the desktop's
        // posted messages come before its input (a form's arrival may be
        // under way).
        if (desktop_.pump().queued() > 0) desktop_.DoEvents();
        if (desktop_.ActiveForm() != form && form->Visible()) desktop_.activate(*form);
        if (typed) keyboard_.type_down(chars);
        else if (code != 0) keyboard_.down(code, shift);
    });
}

bool FormView::input_method_query(QObject* watched, QEvent* event) {
    auto* query = static_cast<QInputMethodQueryEvent*>(event);
    if (!(query->queries() & Qt::ImEnabled) || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->testAttribute(Qt::WA_InputMethodEnabled)) return false;
    Window* owner = nullptr;
    if (!control_at(widget, &owner)) return false;
    // A line edit says it takes the input method whenever it is editable; a
    // cell whose mode keeps the input method away says no, so that none
    // composes there (IBus asks this before it takes each key).
    forwarding_ = true;
    QCoreApplication::sendEvent(widget, query);
    forwarding_ = false;
    query->setValue(Qt::ImEnabled, false);
    return true;
}

namespace {

// A key taken before the input method, on its way to the view.
class TakenKeyEvent : public QEvent {
public:
    static QEvent::Type kind() {
        static const int type = QEvent::registerEventType();
        return static_cast<QEvent::Type>(type);
    }
    explicit TakenKeyEvent(const TakenKey& key) : QEvent(kind()), key(key) {}
    TakenKey key;
};

}  // namespace

bool FormView::take_key(const TakenKey& key) {
    ++taken_on_the_way_;
    QCoreApplication::postEvent(this, new TakenKeyEvent(key));
    return true;
}

bool FormView::event(QEvent* event) {
    if (event->type() != TakenKeyEvent::kind()) return QObject::event(event);
    --taken_on_the_way_;
    // It waits while a handler lets the screen draw (deliver_waiting_keys).
    key_arrived(nullptr, static_cast<TakenKeyEvent*>(event)->key);
    return true;
}

QWidget* FormView::editor_of(const Control& cell) const {
    QWidget* editor = widget_of(cell);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) editor = combo->lineEdit();
    return editor && (qobject_cast<QLineEdit*>(editor) || qobject_cast<QPlainTextEdit*>(editor)) ? editor : nullptr;
}

void FormView::show_composition(const Control& cell, const QInputMethodEvent& im) {
    QWidget* editor = editor_of(cell);
    if (!editor) return;
    QInputMethodEvent shown(im.preeditString(), im.attributes());
    forwarding_ = true;
    QCoreApplication::sendEvent(editor, &shown);
    forwarding_ = false;
}

void FormView::finish_composition() {
    Control* cell = composing_;
    if (!cell) return;
    const std::string text = composition_.toStdString();
    composing_ = nullptr;
    composition_.clear();
    // The input method forgets it (its own commit would come late, when the
    // cursor may be in another cell), and the cell takes what it showed.
    QGuiApplication::inputMethod()->reset();
    show_composition(*cell, QInputMethodEvent());
    Form* form = cell->Parent();
    if (!form || form->ActiveControl() != cell) return;
    run([this, form, text] {
        if (desktop_.ActiveForm() != form && form->Visible()) desktop_.activate(*form);
        keyboard_.ime_commit(text);
    });
    if (Window* owner = find_window(*form)) sync(*owner, *cell, ViewChange::Text);
}

bool FormView::input_method_event(Window& w, QInputMethodEvent* im) {
    input_method_answered();
    Form* form = w.form;
    Control* cell = form->ActiveControl();
    // A composition belongs to the cell it was made in.  Text that the input
    // method commits after the cursor left that cell (IBus commits on losing
    // the focus when so set) is not typed into the cell that has it now.
    const bool left = composing_ && composing_ != cell;
    if (left) {
        show_composition(*composing_, QInputMethodEvent());
        if (Window* owner = composing_->Parent() ? find_window(*composing_->Parent()) : nullptr) {
            sync(*owner, *composing_, ViewChange::Text);
        }
    }
    // The composition is the input method's own: the cell's editor shows it at
    // the caret, in the input method's underlines, until it is committed or
    // cancelled.  The control hears of the committed text only.
    if (cell) show_composition(*cell, *im);
    composing_ = cell && !im->preeditString().isEmpty() ? cell : nullptr;
    composition_ = composing_ ? im->preeditString() : QString();
    const std::string text = left ? std::string() : im->commitString().toStdString();
    if (!text.empty()) {
        run([this, form, text] {
            if (desktop_.ActiveForm() != form && form->Visible()) desktop_.activate(*form);
            keyboard_.ime_commit(text);
        });
    }
    // The composition over, the cell shows its control's text again (a
    // composition takes the selected text away while it lasts).
    if (im->preeditString().isEmpty() && cell) {
        if (Window* owner = cell->Parent() ? find_window(*cell->Parent()) : nullptr) sync(*owner, *cell, ViewChange::Text);
    }
    return true;
}

bool FormView::mouse_event(Window& w, Control& c, QWidget* target, QEvent* event) {
    const QEvent::Type type = event->type();
    // A press finishes a composition under way into its cell, before the cursor may move.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) finish_composition();
    Control* control = &c;
    switch (c.Kind()) {
        case ControlKind::VScrollBar:
            return false;  // the bar's own actions come back through actionTriggered
        case ControlKind::ComboBox:
            if (type == QEvent::MouseButtonPress) {
                run([this, control] { mouse_.drop_down(*control, true); });
                return false;  // the list opens as Qt opens it; a choice comes back through activated
            }
            return type == QEvent::MouseButtonDblClick;
        default: break;
    }
    if (type == QEvent::Wheel) return true;
    auto* m = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseMove) {
        // Qt sends the moves of a held button to the control that took the press.
        if (mouse_.dragging()) drag_to(w, m->globalPosition());
        return true;
    }
    const int button = m->button() == Qt::RightButton ? platform::vbRightButton
                       : m->button() == Qt::MiddleButton ? platform::vbMiddleButton
                                                          : platform::vbLeftButton;
    const int shift = vb_shift_state(m->modifiers());
    const QPoint at = m->position().toPoint();
    const float x = static_cast<float>(at.x() * tpp_);
    const float y = static_cast<float>(at.y() * tpp_);
    if (type == QEvent::MouseButtonRelease) {
        // A drag drops where the pointer is now.
        if (mouse_.dragging()) {
            drag_to(w, m->globalPosition());
            run([this, button, shift, x, y] { mouse_.release(button, shift, x, y); });
            end_drag_picture();
            return true;
        }
        // The release goes where the press went (Qt holds the mouse for it).
        if (QPushButton* down = pressed_button_) {
            pressed_button_ = nullptr;
            down->setDown(false);
            Window* owner = nullptr;
            if (Control* pressed = control_at(down, &owner)) show_button_picture(*down, *pressed, false);
        }
        run([this, button, shift, x, y] { mouse_.release(button, shift, x, y); });
        return true;
    }
    if (type == QEvent::MouseButtonDblClick) {
        // The press before it was the first click; this is the rest of a double click.
        run([control, button, shift, x, y] {
            if (!control->Visible() || !control->Enabled()) return;
            control->raise_dbl_click();
            control->raise_mouse_up(button, shift, x, y);
        });
        return true;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(target)) {
        const int caret = edit->cursorPositionAt(at);
        run([this, control, caret, button, shift] { mouse_.press_at(*control, caret, button, shift); });
        if (mouse_.dragging()) show_drag_picture(edit, at);
        keep_focus(w);
        return true;
    }
    if (auto* list = qobject_cast<QListWidget*>(target->parentWidget())) {
        const int row = list->indexAt(at).row();
        if (row >= 0) {
            run([this, control, row, shift] { mouse_.choose(*control, row, shift); });
            return true;
        }
    }
    if (auto* push = qobject_cast<QPushButton*>(target); push && button == platform::vbLeftButton && c.Enabled()) {
        // Held down: the button shows it, with its pressed picture.
        push->setDown(true);
        pressed_button_ = push;
        show_button_picture(*push, c, true);
    }
    run([this, control, button, shift, x, y] { mouse_.press(*control, button, shift, x, y); });
    if (mouse_.dragging()) show_drag_picture(target, at);
    keep_focus(w);
    return true;
}

void FormView::keep_focus(Window& w) {
    // Qt gives its focus to the widget clicked before the press comes here;
    // where the control did not take the focus (a drag's source), the caret
    // goes back to the control that has it.
    Control* active = w.form->ActiveControl();
    auto it = active ? w.widgets.find(active) : w.widgets.end();
    if (it == w.widgets.end() || !w.top->isActiveWindow()) return;
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == w.top && focus != it->second && !it->second->isAncestorOf(focus)) {
        it->second->setFocus(Qt::OtherFocusReason);
    }
}

void FormView::drag_to(Window& w, QPointF global) {
    const QPoint point = global.toPoint();
    QWidget* under = QApplication::widgetAt(point);
    Window* owner = nullptr;
    Control* target = under ? control_at(under, &owner) : nullptr;
    if (target && owner == &w) {
        const QPointF at = widget_of(*target)->mapFromGlobal(global);
        const float x = static_cast<float>(at.x() * tpp_);
        const float y = static_cast<float>(at.y() * tpp_);
        run([this, target, x, y] { mouse_.drag_over(target, x, y); });
    } else if (under == w.client) {
        const QPointF at = w.client->mapFromGlobal(global);
        const float x = static_cast<float>(at.x() * tpp_);
        const float y = static_cast<float>(at.y() * tpp_);
        run([this, x, y] { mouse_.drag_over(nullptr, x, y); });
    } else {
        run([this] { mouse_.drag_outside(); });  // another window, the menu bar, the desktop
    }
    if (!mouse_.dragging()) end_drag_picture();
}

void FormView::show_drag_picture(QWidget* source, QPoint hot_spot) {
    // As the desktop draws a dragged control: its outline, following the pointer.
    const QSize size = source->size().boundedTo(QSize(256, 64));
    QPixmap outline(size);
    outline.fill(Qt::transparent);
    QPainter painter(&outline);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
    painter.drawRect(1, 1, size.width() - 3, size.height() - 3);
    painter.end();
    end_drag_picture();
    QApplication::setOverrideCursor(QCursor(outline, std::min(hot_spot.x(), size.width() - 1),
                                            std::min(hot_spot.y(), size.height() - 1)));
    drag_picture_ = true;
}

void FormView::end_drag_picture() {
    if (!drag_picture_) return;
    drag_picture_ = false;
    QApplication::restoreOverrideCursor();
}

}  // namespace korvale::window
