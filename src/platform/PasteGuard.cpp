#include "PasteGuard.h"

#include "Clock.h"
#include "KeyPresses.h"
#include "XConnection.h"
#include "XSelections.h"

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
#include <functional>
#include <memory>
#include <optional>

namespace platform {
namespace {

#if !QT_CONFIG(xcb)
// How long Qt's clipboard waits for an owner's answer before it gives up.
constexpr qint64 OwnerWaitMs = 5000;
#endif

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

class PasteGuard : public QObject {
public:
#if QT_CONFIG(xcb)
    const XSelections* Reader() const { return m_x.get(); }
#endif

    explicit PasteGuard(QObject* parent) : QObject(parent)
    {
#if QT_CONFIG(xcb)
        if (xcb_connection_t* c = XConnection()) {
            // On X the program reads the selections itself; it sees them
            // change hands as the server tells it.
            m_x = std::make_unique<XSelections>(c);
            if (m_x->Connected()) {
                m_x->ChangedHands = [this](bool clipboard) {
                    ChangedHands(clipboard ? QClipboard::Clipboard : QClipboard::Selection);
                };
                return;
            }
            m_x.reset();
        }
#endif
        connect(QGuiApplication::clipboard(), &QClipboard::changed, this, [this](QClipboard::Mode mode) {
            if (mode <= QClipboard::Selection)
                ChangedHands(mode);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(e);
            QWidget* box = KeysBox(watched);
            if (!box || !key->matches(QKeySequence::Paste))
                return false;
            // As Qt's text boxes: Ctrl+Shift+Insert pastes the selection.
            const bool selection = QGuiApplication::clipboard()->supportsSelection() && key->key() == Qt::Key_Insert
                                && key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
            key->accept();
            Paste(box, selection ? QClipboard::Selection : QClipboard::Clipboard, nullptr, key);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(e);
            QWidget* box = PastingBox(watched);
            if (!box || mouse->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection())
                return false;
            const QPoint at = mouse->position().toPoint();
            Paste(box, QClipboard::Selection, &at, mouse);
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
    void ChangedHands(QClipboard::Mode mode)
    {
        m_wait[mode] = {};
        ++m_hands[mode];
    }

    // The last wait for the owner of a mode that ran out.
    struct Wait {
        bool RanOut = false;
        // Which wait it was, and whether the program has taken in all that
        // came during it.
        quint64 Number = 0;
        bool Over = false;
    };

    // Whether the gesture asks the owner: not when the owner let a wait run
    // out and the gesture is a paste key's repeat, or came during that wait.
    static bool Asks(const Wait& w, const QKeyEvent* key)
    {
        if (!w.RanOut)
            return true;
        // A repeat's press waited, came during the wait, or pasted nothing.
        if (key) {
            const std::optional<KeyPlace> place = PlaceOf(*key);
            if (place ? !place->First : key->isAutoRepeat())
                return false;
        }
        return w.Over;
    }

    void RanOut(QClipboard::Mode mode)
    {
        Wait& w = m_wait[mode];
        w = {};
        w.RanOut = true;
        w.Number = ++m_waits;
        // On X the program takes in nothing during the wait: what came
        // meanwhile comes after it, when the owner owes its answer. Elsewhere
        // a call queued now runs after what came during the wait.
        if (m_x) {
            w.Over = true;
            return;
        }
        QMetaObject::invokeMethod(this, [this, number = w.Number] {
            for (Wait& each : m_wait) {
                if (each.RanOut && each.Number == number)
                    each.Over = true;
            }
        }, Qt::QueuedConnection);
    }

    // One read: the owner is asked for its formats, then for the text (and,
    // for a box that takes it, the HTML), unless the gesture asks it
    // nothing. On X the program reads the selections itself, and pastes its
    // own copy from its own data; a gesture made during a read of the same
    // selection gets what that read gave.
    Clip Read(QClipboard::Mode mode, bool html, const QInputEvent* gesture)
    {
        const QKeyEvent* key = gesture && gesture->type() == QEvent::KeyPress ? static_cast<const QKeyEvent*>(gesture) : nullptr;
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (mode == QClipboard::Selection && !clipboard->supportsSelection())
            return {};
#if QT_CONFIG(xcb)
        if (m_x) {
            if (mode == QClipboard::Clipboard ? clipboard->ownsClipboard() : clipboard->ownsSelection()) {
                const QMimeData* data = clipboard->mimeData(mode);
                const QStringList formats = data ? data->formats() : QStringList();
                if (formats.isEmpty())
                    return {};
                return {TextOf(*data, formats), html && formats.contains(QLatin1String("text/html")) ? data->html() : QString()};
            }
            m_x->Sync();
            if (!Asks(m_wait[mode], key))
                return {};
            const XSelections::Read read = m_x->ReadText(mode == QClipboard::Clipboard, html,
                                                         gesture ? xcb_timestamp_t(gesture->timestamp()) : 0);
            m_wait[mode] = {};
            if (read.RanOut)
                RanOut(mode);
            return {read.Text, read.Html};
        }
#endif
        if (!Asks(m_wait[mode], key))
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

    // The text, asked for once.
    static QString TextOf(const QMimeData& data, const QStringList& formats)
    {
        const QString utf8 = QStringLiteral("text/plain;charset=utf-8");
        return formats.contains(utf8) ? QString::fromUtf8(data.data(utf8)) : data.text();
    }

    void Paste(QWidget* box, QClipboard::Mode mode, const QPoint* at, const QInputEvent* gesture)
    {
        const QPointer<QWidget> alive(box);
        const Clip clip = Read(mode, TakesRichText(box), gesture);
        if (alive)
            Insert(box, clip, at);
    }

    // The menu's Paste inserts what the menu's own read gave; it reads again
    // only where the clipboard changed hands after the menu opened.
    void ShowMenu(QWidget* owner, QWidget* box, const QContextMenuEvent* e)
    {
        const QPointer<QWidget> alive(box);
        const Clip clip = Read(QClipboard::Clipboard, TakesRichText(box), e);
        const quint64 hands = m_hands[QClipboard::Clipboard];
        const bool canPaste = !clip.Empty();
        if (!alive)
            return;
        const std::function<void()> paste = [this, alive, clip, hands] {
            if (!alive)
                return;
#if QT_CONFIG(xcb)
            if (m_x)
                m_x->Sync();
#endif
            if (m_hands[QClipboard::Clipboard] != hands)
                Paste(alive, QClipboard::Clipboard, nullptr, nullptr);
            else
                Insert(alive, clip, nullptr);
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

    // Per mode: the last wait, and how often it has changed hands.
    Wait m_wait[2];
    quint64 m_hands[2] = {};
    quint64 m_waits = 0;
#if QT_CONFIG(xcb)
    std::unique_ptr<XSelections> m_x;
#else
    static constexpr std::nullptr_t m_x = nullptr;
#endif
};

QPointer<PasteGuard>& Guard()
{
    static QPointer<PasteGuard> guard;
    return guard;
}

}  // namespace

#if QT_CONFIG(xcb)
const XSelections* SelectionReader() { return Guard() ? Guard()->Reader() : nullptr; }
#endif

void GuardPastes()
{
    if (Guard() || !qApp)
        return;
    Guard() = new PasteGuard(qApp);
    qApp->installEventFilter(Guard());
}

}  // namespace platform
