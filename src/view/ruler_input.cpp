#include "RulerInput.h"

#include "GuideHelpers.h"

#include "clsRuler.h"
#include "frmGuides.h"
#include "model/SettingsValues.h"
#include "platform/PictureBox.h"
#include "shell/MessageLog.h"
#include "shell/frmPattern.h"
#include "shell/modSettings.h"
#include "shell/modView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QRubberBand>
#include <cmath>

using guidehelpers::GuideName;
using guidehelpers::OuterSize;

namespace {

// Index of a guide control in the window's list of the direction, 0 when it
// is none of them (the template included).
int IndexOf(frmPattern* w, bool horizontal, const QObject* control)
{
    const QList<QWidget*>& controls = w->GuideControls(horizontal);
    for (qsizetype i = 1; i < controls.size(); ++i) {
        if (controls.at(i) && controls.at(i) == control)
            return int(i);
    }
    return 0;
}

bool LeftAlone(const QMouseEvent* e) { return e->buttons() == Qt::LeftButton; }

// ---- The drag ---------------------------------------------------------------------

class Drag;
// The one drag of the program: there is one mouse.
Drag* g_drag = nullptr;

class Drag : public QObject {
public:
    Drag(frmPattern* window, QWidget* source, bool fresh) : m_window(window), m_source(source), m_fresh(fresh)
    {
        m_outline = new QRubberBand(QRubberBand::Rectangle, window);
        m_outline->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_outline->setGeometry(QRect(source->mapTo(window, QPoint(0, 0)), source->size()));
        m_outline->show();
        m_outline->raise();
        m_start = m_outline->pos();
        connect(window, &QObject::destroyed, this, [this] { End(); });
    }
    ~Drag() override { delete m_outline; }

    // Lets go of the mouse; the drag goes later.
    void End()
    {
        qApp->removeEventFilter(this);
        if (g_drag == this)
            g_drag = nullptr;
        delete m_outline;
        deleteLater();
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Widgets only: the window system's own handling stays untouched.
        if (!watched->isWidgetType())
            return false;
        switch (e->type()) {
        case QEvent::MouseMove: {
            const QPointF g = static_cast<QMouseEvent*>(e)->globalPosition();
            if (!m_anchor)
                m_anchor = g;
            if (m_outline)
                m_outline->move(m_start + (g - *m_anchor).toPoint());
            DragOverCanvas(g);
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return true;
        case QEvent::MouseButtonRelease:
            Finish(static_cast<QMouseEvent*>(e)->globalPosition());
            return true;
        default: return false;
        }
    }

private:
    void Finish(const QPointF& global);
    // Over the canvas picture the window snaps the pointer as it passes.
    void DragOverCanvas(const QPointF& global)
    {
        if (!m_window || !m_source)
            return;
        platform::PictureBox* pic = m_window->CanvasPicture();
        if (!pic || TargetAt(global) != pic)
            return;
        const QPointF local = pic->mapFromGlobal(global);
        m_window->DragOver(m_source, float(local.x()), float(local.y()));
    }
    bool Drop(QWidget* target, const QPointF& global);
    QWidget* TargetAt(const QPointF& global) const;

    QPointer<frmPattern> m_window;
    QPointer<QWidget> m_source;
    bool m_fresh;
    QPointer<QRubberBand> m_outline;
    QPoint m_start;
    std::optional<QPointF> m_anchor;
};

QWidget* Drag::TargetAt(const QPointF& global) const
{
    const QPoint g = global.toPoint();
    // Another window in front takes no drop.
    if (const QWidget* top = QApplication::topLevelAt(g); top && top != m_window->window())
        return nullptr;
    const QPoint p = m_window->mapFromGlobal(g);
    return m_window->rect().contains(p) ? m_window->childAt(p) : nullptr;
}

// Hands the source to the target; false when the target takes no drop.
bool Drag::Drop(QWidget* target, const QPointF& global)
{
    frmPattern* w = m_window;
    const auto ruler = w->getRuler();
    if (!target || !ruler)
        return false;
    platform::PictureBox* canvas = w->CanvasPicture();
    const QPointF at = canvas->mapFromGlobal(global);
    const auto x = float(at.x());
    const auto y = float(at.y());
    if (target == canvas) {
        w->DragDrop(m_source, x, y);
        return true;
    }
    if (IndexOf(w, true, target)) {
        w->DragDrop(m_source, x, float(target->y()));
        return true;
    }
    if (IndexOf(w, false, target) || target == w->GetSymmetryLine()) {
        w->DragDrop(m_source, float(target->x()), y);
        return true;
    }
    for (const bool horizontal : {true, false}) {
        if (target != (horizontal ? w->GetHRuler() : w->GetVRuler()))
            continue;
        const int i = IndexOf(w, horizontal, m_source);
        if (!i)
            return false;
        if (horizontal)
            ruler->UnloadHGuide(w, i);
        else
            ruler->UnloadVGuide(w, i);
        return true;
    }
    return false;
}

void Drag::Finish(const QPointF& global)
{
    End();
    if (m_window && m_source) {
        const bool taken = Drop(TargetAt(global), global);
        // A guide just dragged out that nothing takes goes again.
        if (m_fresh && !taken && m_window && m_source) {
            if (const auto ruler = m_window->getRuler()) {
                if (const int h = IndexOf(m_window, true, m_source))
                    ruler->UnloadHGuide(m_window, h);
                else if (const int v = IndexOf(m_window, false, m_source))
                    ruler->UnloadVGuide(m_window, v);
            }
        }
    }
}

// ---- Rulers, guides and the symmetry line -------------------------------------------

class RulerEvents : public QObject {
public:
    explicit RulerEvents(frmPattern* window) : QObject(window), m_window(window)
    {
        setObjectName(QStringLiteral("RulerInput"));
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            break;
        default: return false;
        }
        frmPattern* w = m_window;
        const auto* me = static_cast<QMouseEvent*>(e);
        const auto ruler = w->getRuler();
        if (!ruler || modRulerInput::Dragging())
            return false;
        if (watched == w->GetHRuler() || watched == w->GetVRuler())
            return RulerEvent(*ruler, watched == w->GetHRuler(), me);
        if (watched == w->GetSymmetryLine()) {
            if (e->type() != QEvent::MouseMove || !LeftAlone(me))
                return false;
            StretchAcross(w->GetSymmetryLine(), false);
            modRulerInput::BeginDrag(w, w->GetSymmetryLine(), false);
            return true;
        }
        for (const bool horizontal : {true, false}) {
            if (const int i = IndexOf(w, horizontal, watched))
                return GuideEvent(*ruler, horizontal, i, me);
        }
        return false;
    }

private:
    bool RulerEvent(clsRuler& ruler, bool horizontal, const QMouseEvent* e)
    {
        frmPattern* w = m_window;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            if (e->button() != Qt::RightButton)
                return false;
            modView::ToggleGuidesWindow();
            return true;
        case QEvent::MouseMove:
            if (!LeftAlone(e))
                return false;
            // Drags a new guide out of the ruler.
            if (horizontal)
                ruler.NewHGuide(w, 0, false);
            else
                ruler.NewVGuide(w, 0, false);
            return true;
        case QEvent::MouseButtonDblClick:
            modSettings::ShowSettingsDialog(QStringLiteral("ActionSetRulerOptions"));
            return true;
        default: return false;
        }
    }

    bool GuideEvent(clsRuler& ruler, bool horizontal, int i, const QMouseEvent* e)
    {
        frmPattern* w = m_window;
        const QString name = GuideName(horizontal, i);
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            if (e->button() != Qt::LeftButton)
                return false;
            if (frmGuides* list = frmGuides::Instance()) {
                list->SetCurrentGuideName(name);
                list->SelectGuide();
            }
            return true;
        case QEvent::MouseMove: {
            if (e->buttons() == Qt::NoButton) {
                const double distance = horizontal ? ruler.getHGuideTop(i) - ruler.getOriginY()
                                                   : ruler.getVGuideLeft(i) - ruler.getOriginX();
                modUI::AddMessage(name + QStringLiteral(" ::: ")
                                  + ruler.PixelToUnitString(w, distance, modSettings::RulerMode));
                return true;
            }
            if (!LeftAlone(e))
                return false;
            QWidget* control = w->GuideControls(horizontal).at(i);
            StretchAcross(control, horizontal);
            modRulerInput::BeginDrag(w, control, false);
            return true;
        }
        case QEvent::MouseButtonDblClick:
            if (horizontal)
                ruler.EditHGuide(w, i);
            else
                ruler.EditVGuide(w, i);
            return true;
        default: return false;
        }
    }

    // Before a drag the control spans the visible canvas, as long as the
    // window is wide (high).
    void StretchAcross(QWidget* control, bool horizontal)
    {
        const QWidget* canvas = m_window->CanvasPicture();
        const QSize outer = OuterSize(m_window);
        if (horizontal)
            control->setGeometry(std::abs(canvas->x()), control->y(), outer.width(), control->height());
        else
            control->setGeometry(control->x(), std::abs(canvas->y()), control->width(), outer.height());
    }

    frmPattern* m_window;
};

RulerEvents* EventsOf(frmPattern* w)
{
    for (QObject* child : w->children()) {
        if (auto* events = dynamic_cast<RulerEvents*>(child))
            return events;
    }
    return new RulerEvents(w);
}

}  // namespace

namespace modRulerInput {

void Attach(frmPattern* Window)
{
    if (!Window)
        return;
    RulerEvents* events = EventsOf(Window);
    for (QWidget* w : {static_cast<QWidget*>(Window->GetHRuler()), static_cast<QWidget*>(Window->GetVRuler()),
                       Window->GetSymmetryLine()}) {
        if (w)
            w->installEventFilter(events);
    }
}

void AttachGuide(frmPattern* Window, QWidget* Control)
{
    if (Window && Control)
        Control->installEventFilter(EventsOf(Window));
}

void BeginDrag(frmPattern* Window, QWidget* Source, bool Fresh)
{
    if (!Window || !Source || g_drag)
        return;
    g_drag = new Drag(Window, Source, Fresh);
    qApp->installEventFilter(g_drag);
}

bool Dragging() { return g_drag != nullptr; }

}  // namespace modRulerInput
