#include "RulerInput.h"

#include "GuideHelpers.h"

#include "CanvasArea.h"
#include "CanvasWindow.h"
#include "clsRuler.h"
#include "frmGuides.h"
#include "model/SettingsValues.h"
#include "platform/PictureBox.h"
#include "shell/MessageLog.h"
#include "shell/modSettings.h"
#include "shell/modView.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QRubberBand>
#include <cmath>

using guidehelpers::GuideName;
using guidehelpers::OuterSize;

namespace {

bool LeftAlone(const QMouseEvent* e) { return e->buttons() == Qt::LeftButton; }

// The pixel of the canvas picture under a mouse event on `watched`, the
// canvas or a control on it.
QPoint CanvasPixel(ICanvasWindow* w, const QObject* watched, const QMouseEvent* e)
{
    const QPointF p = e->position();
    const QPoint at(int(std::floor(p.x())), int(std::floor(p.y())));
    const auto* widget = static_cast<const QWidget*>(watched);
    return widget == w->Area()->picPattern() ? at : widget->mapTo(w->Area()->picPattern(), at);
}

// ---- The drag ---------------------------------------------------------------------

class Drag;
// The one drag of the program: there is one mouse.
Drag* g_drag = nullptr;

// Where a drag can end: a control of the window, or a guide on its canvas.
struct DropTarget {
    QWidget* Control = nullptr;
    DragSource Guide;
};

class Drag : public QObject {
public:
    Drag(ICanvasWindow* window, const DragSource& source, bool fresh)
        : m_window(window), m_source(source), m_fresh(fresh)
    {
        m_outline = new QRubberBand(QRubberBand::Rectangle, window->Area());
        m_outline->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_outline->setGeometry(Outline());
        m_outline->show();
        m_outline->raise();
        m_start = m_outline->pos();
        // The outline keeps its distance from the pointer as it was when the
        // drag began.
        m_anchor = QCursor::pos();
        connect(window->Area(), &QObject::destroyed, this, [this] { End(); });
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
            if (m_outline)
                m_outline->move(m_start + (g - m_anchor).toPoint());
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
    // The outline of what is dragged, in the window: a guide as long as the
    // window is wide (high), from the visible canvas's left (top) edge; a
    // guide just dragged out along that edge.
    QRect Outline() const
    {
        ICanvasWindow* w = m_window;
        const platform::PictureBox* canvas = w->Area()->picPattern();
        if (m_source.What == DragSource::SymmetryLine) {
            const QWidget* axis = w->Area()->SymmetryLine();
            return QRect(axis->mapTo(w->Area(), QPoint(0, 0)), axis->size());
        }
        const bool horizontal = m_source.What == DragSource::HGuide;
        const auto ruler = w->getRuler();
        const QPoint edge(std::abs(canvas->x()), std::abs(canvas->y()));
        const int at = m_fresh || !ruler ? (horizontal ? edge.y() : edge.x())
                                         : ruler->GuidePixel(w, horizontal, m_source.Index);
        const QSize outer = OuterSize(w);
        const QRect r = horizontal ? QRect(edge.x(), at, outer.width(), 1) : QRect(at, edge.y(), 1, outer.height());
        return r.translated(canvas->mapTo(w->Area(), QPoint(0, 0)));
    }
    void Finish(const QPointF& global);
    // Over the canvas picture the window snaps the pointer as it passes.
    void DragOverCanvas(const QPointF& global)
    {
        if (!m_window)
            return;
        platform::PictureBox* pic = m_window->Area()->picPattern();
        if (!pic || ControlAt(global) != pic)
            return;
        const QPointF local = pic->mapFromGlobal(global);
        m_window->DragOver(m_source, float(local.x()), float(local.y()));
    }
    bool Drop(const DropTarget& target, const QPointF& global);
    QWidget* ControlAt(const QPointF& global) const;
    DropTarget TargetAt(const QPointF& global) const;
    // The dragged guide still exists (or it is the symmetry line).
    bool SourceExists() const
    {
        const auto ruler = m_window ? m_window->getRuler() : nullptr;
        if (!ruler)
            return false;
        return !m_source.IsGuide() || ruler->IsGuide(m_source.What == DragSource::HGuide, m_source.Index);
    }

    CanvasWindowPointer m_window;
    DragSource m_source;
    bool m_fresh;
    QPointer<QRubberBand> m_outline;
    QPoint m_start;
    QPointF m_anchor;
};

QWidget* Drag::ControlAt(const QPointF& global) const
{
    const QPoint g = global.toPoint();
    // Another window in front takes no drop.
    const QWidget* area = m_window->Area();
    if (const QWidget* top = QApplication::topLevelAt(g); top && top != area->window())
        return nullptr;
    const QPoint p = area->mapFromGlobal(g);
    return area->rect().contains(p) ? area->childAt(p) : nullptr;
}

DropTarget Drag::TargetAt(const QPointF& global) const
{
    DropTarget t{ControlAt(global), {}};
    ICanvasWindow* w = m_window;
    platform::PictureBox* canvas = w->Area()->picPattern();
    // Guides lie over the canvas and the symmetry line.
    if (t.Control && (t.Control == canvas || t.Control == w->Area()->SymmetryLine())) {
        const QPointF p = canvas->mapFromGlobal(global);
        if (const auto ruler = w->getRuler())
            t.Guide = ruler->GuideAt(w, QPoint(int(std::floor(p.x())), int(std::floor(p.y()))));
    }
    return t;
}

// Hands the source to the target; false when the target takes no drop.
bool Drag::Drop(const DropTarget& target, const QPointF& global)
{
    ICanvasWindow* w = m_window;
    const auto ruler = w->getRuler();
    if (!target.Control || !ruler)
        return false;
    platform::PictureBox* canvas = w->Area()->picPattern();
    const QPointF at = canvas->mapFromGlobal(global);
    const auto x = float(at.x());
    const auto y = float(at.y());
    // A guide or the axis lands exactly on the line it is dropped on.
    if (target.Guide.What == DragSource::HGuide) {
        w->DragDrop(m_source, x, float(ruler->GuidePixel(w, true, target.Guide.Index)));
        return true;
    }
    if (target.Guide.What == DragSource::VGuide) {
        w->DragDrop(m_source, float(ruler->GuidePixel(w, false, target.Guide.Index)), y);
        return true;
    }
    if (target.Control == w->Area()->SymmetryLine()) {
        w->DragDrop(m_source, float(target.Control->x()), y);
        return true;
    }
    if (target.Control == canvas) {
        w->DragDrop(m_source, x, y);
        return true;
    }
    // A guide dropped on the ruler of its own direction goes.
    for (const bool horizontal : {true, false}) {
        if (target.Control != (horizontal ? w->Area()->HRuler() : w->Area()->VRuler()))
            continue;
        if (m_source.What != (horizontal ? DragSource::HGuide : DragSource::VGuide))
            return false;
        if (horizontal)
            ruler->UnloadHGuide(w, m_source.Index);
        else
            ruler->UnloadVGuide(w, m_source.Index);
        return true;
    }
    return false;
}

void Drag::Finish(const QPointF& global)
{
    End();
    if (!m_window || !SourceExists())
        return;
    const bool taken = Drop(TargetAt(global), global);
    // A guide just dragged out that nothing takes goes again.
    if (m_fresh && !taken && m_window && SourceExists()) {
        const auto ruler = m_window->getRuler();
        if (m_source.What == DragSource::HGuide)
            ruler->UnloadHGuide(m_window, m_source.Index);
        else if (m_source.What == DragSource::VGuide)
            ruler->UnloadVGuide(m_window, m_source.Index);
    }
}

// ---- Rulers, guides and the symmetry line -------------------------------------------

class RulerEvents : public QObject {
public:
    explicit RulerEvents(ICanvasWindow* window) : QObject(window->Area()), m_window(window)
    {
        setObjectName(QStringLiteral("RulerInput"));
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            break;
        default: return false;
        }
        ICanvasWindow* w = m_window;
        const auto* me = static_cast<QMouseEvent*>(e);
        const auto ruler = w->getRuler();
        if (!ruler || modRulerInput::Dragging())
            return false;
        if (watched == w->Area()->HRuler() || watched == w->Area()->VRuler())
            return RulerEvent(*ruler, watched == w->Area()->HRuler(), me);
        if (watched == w->Area()->picPattern() || watched == w->Area()->SymmetryLine())
            return CanvasEvent(*ruler, watched, me);
        return false;
    }

private:
    bool RulerEvent(clsRuler& ruler, bool horizontal, const QMouseEvent* e)
    {
        ICanvasWindow* w = m_window;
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

    // The mouse on the canvas or on the symmetry line: a guide under it
    // takes what a guide handles, the rest goes on to its receiver.
    bool CanvasEvent(clsRuler& ruler, QObject* watched, const QMouseEvent* e)
    {
        ICanvasWindow* w = m_window;
        if (e->type() == QEvent::MouseButtonRelease) {
            m_pressed = {};
            return false;
        }
        // The guide pressed holds the mouse until the release.
        if (e->type() == QEvent::MouseMove && m_pressed.IsGuide()) {
            if (!LeftAlone(e) || !ruler.IsGuide(m_pressed.What == DragSource::HGuide, m_pressed.Index))
                return false;
            const DragSource guide = m_pressed;
            m_pressed = {};
            modRulerInput::BeginDrag(w, guide, false);
            return true;
        }
        if (e->type() == QEvent::MouseMove && e->buttons() != Qt::NoButton) {
            if (watched != w->Area()->SymmetryLine() || !LeftAlone(e))
                return false;
            StretchAcross(w->Area()->SymmetryLine());
            modRulerInput::BeginDrag(w, DragSource{DragSource::SymmetryLine, 0}, false);
            return true;
        }
        const DragSource guide = ruler.GuideAt(w, CanvasPixel(w, watched, e));
        if (!guide.IsGuide())
            return false;
        return GuideEvent(ruler, guide, e);
    }

    bool GuideEvent(clsRuler& ruler, const DragSource& guide, const QMouseEvent* e)
    {
        ICanvasWindow* w = m_window;
        const bool horizontal = guide.What == DragSource::HGuide;
        const std::int32_t i = guide.Index;
        const QString name = GuideName(horizontal, i);
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            if (e->button() != Qt::LeftButton)
                return false;
            m_pressed = guide;
            if (frmGuides* list = frmGuides::Instance()) {
                list->SetCurrentGuideName(name);
                list->SelectGuide();
            }
            return true;
        case QEvent::MouseMove: {
            // No button held: the sizing pointer and the position readout.
            w->Area()->picPattern()->setCursor(horizontal ? Qt::SizeVerCursor : Qt::SizeHorCursor);
            const double distance = horizontal ? ruler.getHGuideTop(i) - ruler.getOriginY()
                                               : ruler.getVGuideLeft(i) - ruler.getOriginX();
            modUI::AddMessage(name + QStringLiteral(" ::: ")
                              + ruler.PixelToUnitString(w, distance, modSettings::RulerMode));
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

    // Before a drag the axis spans the visible canvas, as high as the window.
    void StretchAcross(QWidget* control)
    {
        const QWidget* canvas = m_window->Area()->picPattern();
        control->setGeometry(control->x(), std::abs(canvas->y()), control->width(), OuterSize(m_window).height());
    }

    ICanvasWindow* m_window;
    // The guide the left button went down on, until the drag begins or the
    // button comes up.
    DragSource m_pressed;
};

RulerEvents* EventsOf(ICanvasWindow* w)
{
    for (QObject* child : w->Area()->children()) {
        if (auto* events = dynamic_cast<RulerEvents*>(child))
            return events;
    }
    return new RulerEvents(w);
}

}  // namespace

namespace modRulerInput {

void Attach(ICanvasWindow* Window)
{
    if (!Window)
        return;
    RulerEvents* events = EventsOf(Window);
    // On the canvas it comes before the window's own handling.
    for (QWidget* w : {static_cast<QWidget*>(Window->Area()->HRuler()), static_cast<QWidget*>(Window->Area()->VRuler()),
                       Window->Area()->SymmetryLine(), static_cast<QWidget*>(Window->Area()->picPattern())}) {
        if (w)
            w->installEventFilter(events);
    }
}

void BeginDrag(ICanvasWindow* Window, const DragSource& Source, bool Fresh)
{
    if (!Window || Source.What == DragSource::None || g_drag)
        return;
    g_drag = new Drag(Window, Source, Fresh);
    qApp->installEventFilter(g_drag);
}

bool Dragging() { return g_drag != nullptr; }

}  // namespace modRulerInput
