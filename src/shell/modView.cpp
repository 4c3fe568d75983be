#include "modView.h"

#include "DocumentWindowHost.h"
#include "frmmain.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <array>

namespace modView {

bool RenderingOptionsWindowVisible = false;
bool SamplerWindowVisible = false;
bool MeshOptionsWindowVisible = false;
bool NavigatorWindowVisible = false;
bool NumericWindowVisible = false;
bool SegmentPrimitivesWindowVisible = false;
bool PrintWindowVisible = false;
bool FilePropertiesWindowVisible = false;
bool MaterialsWindowVisible = false;
bool HistoryWindowVisible = false;
bool GuidesWindowVisible = false;
bool ObjectPropertiesWindowVisible = false;

namespace {

struct Entry {
    bool* Flag;
    const char* MenuItem;  // of the active document window
    bool RefreshOnShow;    // redraw the active document when shown
    std::function<QWidget*()> Factory;
    QPointer<QWidget> Window;
};

std::array<Entry, 12>& Entries()
{
    static std::array<Entry, 12> e = {{
        {&RenderingOptionsWindowVisible, "mnuViewRenderingOptions", false, {}, {}},
        {&SamplerWindowVisible, "mnuViewSampler", false, {}, {}},
        {&MeshOptionsWindowVisible, "mnuViewMeshOptions", false, {}, {}},
        {&NavigatorWindowVisible, "mnuViewNavigator", true, {}, {}},
        {&NumericWindowVisible, "mnuViewMRS", false, {}, {}},
        {&SegmentPrimitivesWindowVisible, "mnuEditCreateSegment", true, {}, {}},
        {&PrintWindowVisible, "mnuWindowPrint", false, {}, {}},
        {&FilePropertiesWindowVisible, "mnuFileProperties", false, {}, {}},
        {&MaterialsWindowVisible, "mnuWindowMaterial", false, {}, {}},
        {&HistoryWindowVisible, "mnuViewHistory", false, {}, {}},
        {&GuidesWindowVisible, "mnuViewGuideDialog", false, {}, {}},
        {&ObjectPropertiesWindowVisible, "mnuObjectProperties", false, {}, {}},
    }};
    return e;
}

Entry& EntryOf(ToolWindow which) { return Entries()[std::size_t(which)]; }

// Close box and Esc hide through the toggle; activation keeps it on top.
class ToolWindowFilter : public QObject {
public:
    ToolWindowFilter(ToolWindow which, QObject* parent) : QObject(parent), m_which(which) {}
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::Close:
            e->ignore();
            Toggle(m_which);
            return true;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
                Toggle(m_which);
                return true;
            }
            break;
        case QEvent::WindowActivate:
            modWindowState::SetTopMostWindow(static_cast<QWidget*>(watched), true);
            break;
        default: break;
        }
        return false;
    }

private:
    ToolWindow m_which;
};

}  // namespace

void RegisterToolWindow(ToolWindow which, std::function<QWidget*()> factory)
{
    EntryOf(which).Factory = std::move(factory);
}

QWidget* GetToolWindow(ToolWindow which)
{
    Entry& e = EntryOf(which);
    frmmain* frame = frmmain::Instance();
    if (e.Window || !e.Factory || !frame)
        return e.Window;
    QWidget* w = e.Factory();
    if (!w)
        return nullptr;
    w->setParent(frame, (w->windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool);
    w->hide();
    w->installEventFilter(new ToolWindowFilter(which, w));
    e.Window = w;
    return w;
}

void Toggle(ToolWindow which)
{
    Entry& e = EntryOf(which);
    QWidget* w = GetToolWindow(which);
    if (w && w->isMinimized()) {
        w->showNormal();
        return;
    }
    *e.Flag = !*e.Flag;
    IDocumentWindow* doc = modGlobal::ActiveDocumentWindow();
    if (*e.Flag) {
        if (w) {
            PlaceFormAtCursor(w);
            w->show();
            w->raise();
        }
        if (e.RefreshOnShow && doc)
            doc->RefreshWindow(true);
    } else if (w) {
        w->hide();
    }
    if (QAction* item = modGlobal::FindMenuItem(doc, QString::fromLatin1(e.MenuItem))) {
        item->setCheckable(true);
        item->setChecked(*e.Flag);
    }
}

void ToggleRenderingOptionsWindow() { Toggle(ToolWindow::RenderingOptions); }
void ToggleSamplerWindow() { Toggle(ToolWindow::Sampler); }
void ToggleMeshOptionsWindow() { Toggle(ToolWindow::MeshOptions); }
void ToggleNavigatorWindow() { Toggle(ToolWindow::Navigator); }
void ToggleNumericWindow() { Toggle(ToolWindow::Numeric); }
void ToggleSegmentPrimitivesWindow() { Toggle(ToolWindow::SegmentPrimitives); }
void TogglePrintWindow() { Toggle(ToolWindow::Print); }
void ToggleFilePropertiesWindow() { Toggle(ToolWindow::FileProperties); }
void ToggleMaterialsWindow() { Toggle(ToolWindow::Materials); }
void ToggleHistoryWindow() { Toggle(ToolWindow::History); }
void ToggleGuidesWindow() { Toggle(ToolWindow::Guides); }
void ToggleObjectPropertiesWindow() { Toggle(ToolWindow::ObjectProperties); }

void PlaceFormAtCursor(QWidget* form)
{
    if (!form)
        return;
    const QPoint pos = QCursor::pos();
    QScreen* screen = QGuiApplication::screenAt(pos);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect s = screen->geometry();
    const QSize size = form->frameGeometry().size();
    int left = pos.x();
    int top = pos.y();
    if (top + size.height() > s.bottom() + 1)
        top = s.bottom() + 1 - size.height();
    if (left + size.width() > s.right() + 1)
        left = s.right() + 1 - size.width();
    form->move(left, top);
}

void MinimizeToolWindows()
{
    for (Entry& e : Entries()) {
        if (*e.Flag && e.Window)
            e.Window->showMinimized();
    }
}

}  // namespace modView

namespace modWindowState {

int SetTopMostWindow(QWidget* window, bool OnTop)
{
    if (!window || !window->isWindow())
        return 0;
    const Qt::WindowFlags now = window->windowFlags();
    const Qt::WindowFlags want = OnTop ? now | Qt::WindowStaysOnTopHint : now & ~Qt::WindowStaysOnTopHint;
    if (want != now) {
        // Changes the band in place: setWindowFlags would hide the window.
        window->overrideWindowFlags(want);
        if (QWindow* handle = window->windowHandle())
            handle->setFlags(want);
    }
    return OnTop ? 1 : 0;
}

}  // namespace modWindowState
