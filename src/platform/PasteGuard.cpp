#include "PasteGuard.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace platform {
namespace {

// Whether the clipboard or the selection holds data in any format. Asking
// for the formats is safe where nothing owns it: the list is empty.
bool HasSomethingToPaste(QClipboard::Mode mode)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
    return data && !data->formats().isEmpty();
}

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

// The Paste item of a text box's own context menu.
bool IsPasteItem(const QAction* a, const QWidget* box)
{
    if (a->objectName() == QLatin1String("edit-paste"))
        return true;
    return qobject_cast<const QLineEdit*>(box) && a->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste");
}

class PasteGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(e);
            if (!key->matches(QKeySequence::Paste))
                return false;
            // As Qt's text boxes: Ctrl+Shift+Insert pastes the selection.
            const bool selection =
                key->key() == Qt::Key_Insert && key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
            return PastingBox(watched)
                && !HasSomethingToPaste(selection ? QClipboard::Selection : QClipboard::Clipboard);
        }
        case QEvent::MouseButtonRelease:
            return static_cast<QMouseEvent*>(e)->button() == Qt::MiddleButton && PastingBox(watched)
                && !HasSomethingToPaste(QClipboard::Selection);
        case QEvent::Show:
            if (auto* menu = qobject_cast<QMenu*>(watched))
                GuardMenu(menu);
            return false;
        default:
            return false;
        }
    }

private:
    // The Paste item was enabled from the clipboard as the menu opened; it
    // may hold nothing when the item is chosen.
    static void GuardMenu(QMenu* menu)
    {
        QWidget* box = PastingBox(menu->parentWidget());
        if (!box)
            return;
        for (QAction* a : menu->actions()) {
            if (!IsPasteItem(a, box))
                continue;
            QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
            QObject::connect(a, &QAction::triggered, box, [box] {
                if (HasSomethingToPaste(QClipboard::Clipboard))
                    QMetaObject::invokeMethod(box, "paste", Qt::DirectConnection);
            });
        }
    }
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
