#include "PasteGuard.h"

#include "Clock.h"
#include "KeyPresses.h"
#include "XConnection.h"

#if QT_CONFIG(xcb)
#include <xcb/xinput.h>
#endif

#include <QAbstractNativeEventFilter>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTextEdit>
#include <deque>
#include <functional>
#include <optional>

namespace platform {
namespace {

// How long Qt's X11 clipboard waits for an owner's answer before it gives up.
constexpr qint64 OwnerWaitMs = 5000;

// What one read of the clipboard or the selection gave.
struct Clip {
    QString Text;
    QString Html;
    bool Empty() const { return Text.isEmpty() && Html.isEmpty(); }
};

// The protected members that the boxes' own pastes and menus use.
struct PlainTextAccess : QPlainTextEdit {
    using QPlainTextEdit::insertFromMimeData;
};
struct TextAccess : QTextEdit {
    using QTextEdit::insertFromMimeData;
};
struct SpinAccess : QAbstractSpinBox {
    using QAbstractSpinBox::stepEnabled;
};

// The editable text box that a paste sent to `o` would go into: a line edit,
// a multi-line box (its viewport takes the mouse), or a spin box or combo
// box, which hand their keys to their line edit.
QWidget* PastingBox(QObject* o)
{
    if (!o || !o->isWidgetType())
        return nullptr;
    auto* w = static_cast<QWidget*>(o);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->isReadOnly() ? nullptr : e;
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return t->isReadOnly() ? nullptr : t;
    if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        return t->isReadOnly() ? nullptr : t;
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
        return PastingBox(s->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly));
    if (auto* c = qobject_cast<QComboBox*>(w))
        return PastingBox(c->lineEdit());
    auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget());
    return area && area->viewport() == w ? PastingBox(area) : nullptr;
}

// The box that a key sent to `o` is typed in: a popup that hands its keys
// to a box (a completion list) hands it a paste key too.
QWidget* KeysBox(QObject* o)
{
    if (QWidget* box = PastingBox(o))
        return box;
    const QWidget* top = o && o->isWidgetType() ? static_cast<QWidget*>(o)->window() : nullptr;
    return top && top->windowType() == Qt::Popup && top->focusProxy() && !top->isAncestorOf(top->focusProxy())
        ? PastingBox(top->focusProxy())
        : nullptr;
}

// The widget whose own context menu a menu event to `o` opens.
QWidget* MenuOwner(QObject* o)
{
    if (!o || !o->isWidgetType())
        return nullptr;
    auto* w = static_cast<QWidget*>(o);
    auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget());
    return area && area->viewport() == w ? area : w;
}

bool TakesRichText(const QWidget* box)
{
    const auto* t = qobject_cast<const QTextEdit*>(box);
    return t && t->acceptRichText();
}

// A paste is an undo step of its own, as the box's own paste makes it: a
// cursor move ends the step being typed. Removing a selection ends it anyway.
void EndUndoStep(QLineEdit* e)
{
    if (e->hasSelectedText() || e->text().isEmpty())
        return;
    const int at = e->cursorPosition();
    const QSignalBlocker quiet(e);
    e->setCursorPosition(at > 0 ? at - 1 : at + 1);
    e->setCursorPosition(at);
}

// Inserts what a read gave, as the box's own paste inserts the clipboard's
// data; `at`, for a middle click, is where in the box's viewport it was.
void Insert(QWidget* box, const Clip& clip, const QPoint* at)
{
    if (clip.Empty())
        return;
    if (auto* e = qobject_cast<QLineEdit*>(box)) {
        if (at)
            e->deselect();
        EndUndoStep(e);
        e->insert(clip.Text);
        EndUndoStep(e);
        return;
    }
    QMimeData data;
    if (!clip.Html.isEmpty())
        data.setHtml(clip.Html);
    data.setText(clip.Text);
    const auto insert = [&](auto* t, auto own) {
        if (at)
            t->setTextCursor(t->cursorForPosition(*at));
        (t->*own)(&data);
    };
    if (auto* t = qobject_cast<QPlainTextEdit*>(box))
        insert(t, &PlainTextAccess::insertFromMimeData);
    else if (auto* t = qobject_cast<QTextEdit*>(box))
        insert(t, &TextAccess::insertFromMimeData);
}

// ---- The context menus, built without reading the clipboard behind the
// pastes' back: their items are the boxes' own.

struct Item {
    const char* Text = nullptr;  // none: a separator
    QKeySequence::StandardKey Key = QKeySequence::UnknownKey;
    const char* Icon = "";
    bool Enabled = false;
    std::function<void()> Act;
    const char* Context = nullptr;  // none: the menu's
};

void AddItems(QMenu* menu, const char* context, const QList<Item>& items)
{
    for (const Item& item : items) {
        if (!item.Text) {
            menu->addSeparator();
            continue;
        }
        QString text = QCoreApplication::translate(item.Context ? item.Context : context, item.Text);
        if (item.Key != QKeySequence::UnknownKey && !QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus))
            text += QLatin1Char('\t') + QKeySequence(item.Key).toString(QKeySequence::NativeText);
        QAction* a = menu->addAction(text);
        a->setObjectName(QLatin1String(item.Icon));
        const QIcon icon = *item.Icon ? QIcon::fromTheme(QLatin1String(item.Icon)) : QIcon();
        if (!icon.isNull())
            a->setIcon(icon);
        a->setEnabled(item.Enabled);
        QObject::connect(a, &QAction::triggered, menu, item.Act);
    }
}

// Calls the box's member while the box is there.
template <class Box, class Member>
std::function<void()> Call(Box* box, Member member)
{
    return [p = QPointer<Box>(box), member] {
        if (p)
            (p.data()->*member)();
    };
}

QList<Item> LineEditItems(QLineEdit* e, bool canPaste, const std::function<void()>& paste)
{
    const auto on = [e](auto member) { return Call(e, member); };
    const bool shown = e->echoMode() == QLineEdit::Normal;
    const bool selected = e->hasSelectedText();
    const bool all = selected && e->selectionStart() == 0 && e->selectedText().size() == e->text().size();
    return {
        {"&Undo", QKeySequence::Undo, "edit-undo", e->isUndoAvailable(), on(&QLineEdit::undo)},
        {"&Redo", QKeySequence::Redo, "edit-redo", e->isRedoAvailable(), on(&QLineEdit::redo)},
        {},
        {"Cu&t", QKeySequence::Cut, "edit-cut", selected && shown, on(&QLineEdit::cut)},
        {"&Copy", QKeySequence::Copy, "edit-copy", selected && shown, on(&QLineEdit::copy)},
        {"&Paste", QKeySequence::Paste, "edit-paste", canPaste, paste},
        {"Delete", QKeySequence::UnknownKey, "edit-delete", selected, on(&QLineEdit::del)},
        {},
        {"Select All", QKeySequence::SelectAll, "edit-select-all", !e->text().isEmpty() && !all,
         on(&QLineEdit::selectAll)},
    };
}

template <class Edit>
QList<Item> TextEditItems(Edit* t, bool canPaste, const std::function<void()>& paste)
{
    const auto on = [t](auto member) { return Call(t, member); };
    const bool selected = t->textCursor().hasSelection();
    QTextDocument* doc = t->document();
    return {
        {"&Undo", QKeySequence::Undo, "edit-undo", doc->isUndoAvailable(), on(&Edit::undo)},
        {"&Redo", QKeySequence::Redo, "edit-redo", doc->isRedoAvailable(), on(&Edit::redo)},
        {},
        {"Cu&t", QKeySequence::Cut, "edit-cut", selected, on(&Edit::cut)},
        {"&Copy", QKeySequence::Copy, "edit-copy", selected, on(&Edit::copy)},
        {"&Paste", QKeySequence::Paste, "edit-paste", canPaste, paste},
        {"Delete", QKeySequence::UnknownKey, "edit-delete", selected,
         [p = QPointer<Edit>(t)] {
             if (p)
                 p->textCursor().removeSelectedText();
         }},
        {},
        {"Select All", QKeySequence::SelectAll, "edit-select-all", !doc->isEmpty(), on(&Edit::selectAll)},
    };
}

// A spin box's menu: its line edit's, with the spin box's own Select All and
// its steps.
QList<Item> SpinBoxItems(QAbstractSpinBox* s, QLineEdit* e, bool canPaste, const std::function<void()>& paste)
{
    QList<Item> items = LineEditItems(e, canPaste, paste);
    items.removeLast();
    const QPointer<QAbstractSpinBox> p(s);
    const auto step = [p](int by) {
        return [p, by] {
            if (p)
                p->stepBy(by);
        };
    };
    const QAbstractSpinBox::StepEnabled steps = (s->*(&SpinAccess::stepEnabled))();
    const char* spin = "QAbstractSpinBox";
    items << Item{"&Select All", QKeySequence::SelectAll, "edit-select-all", true, Call(s, &QAbstractSpinBox::selectAll), spin}
          << Item{}
          << Item{"&Step up", QKeySequence::UnknownKey, "", bool(steps & QAbstractSpinBox::StepUpEnabled), step(1), spin}
          << Item{"Step &down", QKeySequence::UnknownKey, "", bool(steps & QAbstractSpinBox::StepDownEnabled), step(-1), spin}
          << Item{};
    return items;
}

// A paste gesture: the press of a paste key (none for a click or a menu),
// and the window system's time of the event that made it.
struct Gesture {
    const QKeyEvent* Key = nullptr;
    quint64 Time = 0;
};

class PasteGuard : public QObject, public QAbstractNativeEventFilter {
public:
    explicit PasteGuard(QObject* parent) : QObject(parent)
    {
        connect(QGuiApplication::clipboard(), &QClipboard::changed, this, [this](QClipboard::Mode mode) {
            if (mode <= QClipboard::Selection)
                m_wait[mode] = {};
        });
#if QT_CONFIG(xcb)
        if (xcb_connection_t* c = XConnection()) {
            m_onX = true;
            const xcb_query_extension_reply_t* xinput = xcb_get_extension_data(c, &xcb_input_id);
            m_xinput = xinput && xinput->present ? xinput->major_opcode : -1;
            m_clipboardAtom = XAtom(c, "CLIPBOARD");
            qApp->installNativeEventFilter(this);
        }
#endif
    }

    // Notes the time of each press on the keyboard and the mouse, as the X
    // server sends it (Qt takes the mouse through XInput): Qt may hand on a
    // context menu before the press that opened it. Sees the notice of the
    // change that ends a wait, and takes it. Sees an owner's late answer: Qt
    // takes in during a read only the answers it waits for, so an answer
    // that reaches the event loop is one a wait gave up on.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
#if QT_CONFIG(xcb)
        if (type != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        const int kind = e->response_type & ~0x80;
        if ((kind == XCB_KEY_PRESS || kind == XCB_BUTTON_PRESS) && !(e->response_type & 0x80))
            m_pressed = reinterpret_cast<const xcb_key_press_event_t*>(e)->time;
        if (kind == XCB_GE_GENERIC) {
            const auto* ge = reinterpret_cast<const xcb_ge_generic_event_t*>(e);
            if (ge->extension == m_xinput && ge->event_type == XCB_INPUT_BUTTON_PRESS)
                m_pressed = reinterpret_cast<const xcb_input_button_press_event_t*>(e)->time;
            return false;
        }
        if (kind == XCB_SELECTION_NOTIFY) {
            const xcb_atom_t selection = reinterpret_cast<const xcb_selection_notify_event_t*>(e)->selection;
            if (selection == XCB_ATOM_PRIMARY)
                m_wait[QClipboard::Selection].Owed = false;
            else if (selection == m_clipboardAtom)
                m_wait[QClipboard::Clipboard].Owed = false;
            return false;
        }
        if (kind != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
        if (p->window != m_window)
            return false;
        if (!m_ending.empty()) {
            Ended(m_ending.front(), p->time);
            m_ending.pop_front();
        }
        return true;
#else
        Q_UNUSED(type);
        Q_UNUSED(message);
        return false;
#endif
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(e);
            if (e->spontaneous() && !m_onX)
                m_pressed = key->timestamp();
            QWidget* box = KeysBox(watched);
            if (!box || !key->matches(QKeySequence::Paste))
                return false;
            // As Qt's text boxes: Ctrl+Shift+Insert pastes the selection.
            const bool selection = QGuiApplication::clipboard()->supportsSelection() && key->key() == Qt::Key_Insert
                                && key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
            key->accept();
            Paste(box, selection ? QClipboard::Selection : QClipboard::Clipboard, nullptr, {key, key->timestamp()});
            return true;
        }
        case QEvent::MouseButtonPress:
            if (e->spontaneous() && !m_onX)
                m_pressed = static_cast<QMouseEvent*>(e)->timestamp();
            return false;
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(e);
            QWidget* box = PastingBox(watched);
            if (!box || mouse->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection())
                return false;
            const QPoint at = mouse->position().toPoint();
            Paste(box, QClipboard::Selection, &at, {nullptr, mouse->timestamp()});
            return true;
        }
        case QEvent::ContextMenu: {
            QWidget* owner = MenuOwner(watched);
            QWidget* box = PastingBox(owner);
            if (!box || owner->contextMenuPolicy() != Qt::DefaultContextMenu)
                return false;
            ShowMenu(owner, box, static_cast<QContextMenuEvent*>(e));
            e->accept();
            return true;
        }
        default:
            return false;
        }
    }

private:
    // The last wait for the owner of a mode that ran out.
    struct Wait {
        bool RanOut = false;
        // The owner still owes the answer that the wait gave up on (on X):
        // Qt would take it for the answer to a later request, of either mode.
        bool Owed = false;
        // Which wait it was; whether the program has taken in all that came
        // during it, and then the X server's time at its end (none off X).
        quint64 Number = 0;
        bool Over = false;
        std::optional<quint32> End;
    };

    // Whether the gesture asks the owner: not when the owner let a wait run
    // out and the gesture is a paste key's repeat, or came during that wait.
    static bool Asks(const Wait& w, const Gesture& g)
    {
        if (!w.RanOut)
            return true;
        // A repeat's press waited, came during the wait, or pasted nothing.
        if (g.Key) {
            const std::optional<KeyPlace> place = PlaceOf(*g.Key);
            if (place ? !place->First : g.Key->isAutoRepeat())
                return false;
        }
        if (!w.Over)
            return false;
        // After the end, what the server stamped no later than the end came
        // during the wait (its time wraps); a key that another program sent
        // without a time is new.
        return !w.End || g.Time == 0 || qint32(quint32(g.Time) - *w.End) > 0;
    }

    void RanOut(QClipboard::Mode mode)
    {
        Wait& w = m_wait[mode];
        w = {};
        w.RanOut = true;
        w.Owed = m_onX;
        w.Number = ++m_waits;
        EndWait(w.Number);
    }

    // Tells when the program has taken in all that came during the wait
    // that ends now. On X the server's notice of a change to the guard's
    // own window comes after every event of the wait, with the server's
    // time, asked without waiting for an answer; elsewhere a call queued
    // now runs after them.
    void EndWait(quint64 number)
    {
#if QT_CONFIG(xcb)
        if (xcb_connection_t* c = XConnection()) {
            if (!m_window) {
                m_window = xcb_generate_id(c);
                const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
                xcb_create_window(c, XCB_COPY_FROM_PARENT, m_window,
                                  xcb_setup_roots_iterator(xcb_get_setup(c)).data->root, -1, -1, 1, 1, 0,
                                  XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
            }
            // Appends nothing: a change all the same.
            xcb_change_property(c, XCB_PROP_MODE_APPEND, m_window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
            xcb_flush(c);
            m_ending.push_back(number);
            return;
        }
#endif
        QMetaObject::invokeMethod(this, [this, number] { Ended(number, std::nullopt); }, Qt::QueuedConnection);
    }

    void Ended(quint64 number, std::optional<quint32> end)
    {
        for (Wait& w : m_wait) {
            if (w.RanOut && w.Number == number) {
                w.Over = true;
                w.End = end;
            }
        }
    }

    // One read: the owner is asked for its formats, then for the text (and,
    // for a box that takes it, the HTML), unless the gesture asks it
    // nothing. An owner that lets Qt's wait for an answer run out is asked
    // nothing more for this read, and nothing at all, of either mode, while
    // it owes that answer.
    Clip Read(QClipboard::Mode mode, bool html, const Gesture& g)
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if ((mode == QClipboard::Selection && !clipboard->supportsSelection()) || m_wait[0].Owed || m_wait[1].Owed
            || !Asks(m_wait[mode], g))
            return {};
        // What came back, however slowly, is the owner's answer; nothing
        // after the whole wait is a wait that ran out.
        std::int64_t asked = 0;
        const auto ranOut = [&] {
            if (MonotonicMs() - asked < OwnerWaitMs - 1)
                return false;
            RanOut(mode);
            return true;
        };
        asked = MonotonicMs();
        const QMimeData* data = clipboard->mimeData(mode);
        if (!data)
            return {};
        const QStringList formats = data->formats();
        if (formats.isEmpty()) {
            if (!ranOut())
                m_wait[mode] = {};
            return {};
        }
        m_wait[mode] = {};
        Clip clip;
        asked = MonotonicMs();
        clip.Text = TextOf(*data, formats);
        if (clip.Text.isEmpty() && ranOut())
            return {};
        if (html && formats.contains(QLatin1String("text/html"))) {
            asked = MonotonicMs();
            clip.Html = data->html();
            if (clip.Html.isEmpty() && ranOut())
                return {};
        }
        return clip;
    }

    // The text, asked for once: Qt asks for a UTF-8 text again as plain
    // text where the first answer does not come.
    static QString TextOf(const QMimeData& data, const QStringList& formats)
    {
        const QString utf8 = QStringLiteral("text/plain;charset=utf-8");
        return formats.contains(utf8) ? QString::fromUtf8(data.data(utf8)) : data.text();
    }

    void Paste(QWidget* box, QClipboard::Mode mode, const QPoint* at, const Gesture& g)
    {
        const QPointer<QWidget> alive(box);
        const Clip clip = Read(mode, TakesRichText(box), g);
        if (alive)
            Insert(box, clip, at);
    }

    void ShowMenu(QWidget* owner, QWidget* box, const QContextMenuEvent* e)
    {
        const QPointer<QWidget> alive(box);
        // The menu is new with the press that opened it.
        const bool canPaste = !Read(QClipboard::Clipboard, TakesRichText(box), {nullptr, m_pressed}).Empty();
        if (!alive)
            return;
        const std::function<void()> paste = [this, alive] {
            if (alive)
                Paste(alive, QClipboard::Clipboard, nullptr, {nullptr, m_pressed});
        };
        auto* menu = new QMenu(owner);
        menu->setObjectName(QStringLiteral("qt_edit_menu"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        QPoint at = e->globalPos();
        // A multi-line box's menu, from the keyboard, opens at its cursor.
        const auto textMenu = [&](auto* t) {
            AddItems(menu, "QWidgetTextControl", TextEditItems(t, canPaste, paste));
            if (e->reason() == QContextMenuEvent::Keyboard)
                at = t->viewport()->mapToGlobal(t->cursorRect().center());
        };
        if (auto* s = qobject_cast<QAbstractSpinBox*>(owner)) {
            AddItems(menu, "QLineEdit", SpinBoxItems(s, static_cast<QLineEdit*>(box), canPaste, paste));
            if (e->reason() == QContextMenuEvent::Keyboard)
                at = s->mapToGlobal(QPoint(e->pos().x(), 0)) + QPoint(s->width() / 2, s->height() / 2);
        } else if (auto* l = qobject_cast<QLineEdit*>(box)) {
            AddItems(menu, "QLineEdit", LineEditItems(l, canPaste, paste));
        } else if (auto* t = qobject_cast<QPlainTextEdit*>(box)) {
            textMenu(t);
        } else if (auto* t = qobject_cast<QTextEdit*>(box)) {
            textMenu(t);
        }
        menu->popup(at);
    }

    // Per mode.
    Wait m_wait[2];
    quint64 m_waits = 0;
    // The time of the last press of a key or a mouse button, and whether the
    // X server tells it.
    quint64 m_pressed = 0;
    bool m_onX = false;
#if QT_CONFIG(xcb)
    // XInput's events, and the clipboard's atom.
    int m_xinput = -1;
    xcb_atom_t m_clipboardAtom = XCB_NONE;
    // The guard's own window, and the waits whose end the server is to
    // tell, in turn.
    xcb_window_t m_window = 0;
    std::deque<quint64> m_ending;
#endif
};

QPointer<PasteGuard>& Guard()
{
    static QPointer<PasteGuard> guard;
    return guard;
}

}  // namespace

void GuardPastes()
{
    if (Guard() || !qApp)
        return;
    Guard() = new PasteGuard(qApp);
    qApp->installEventFilter(Guard());
}

}  // namespace platform
