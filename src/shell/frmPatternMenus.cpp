// The menu bar of a document window, which the frame shows while the window
// is active, and the arrangement of the frame's document windows.
#include "ToolModes.h"
#include "frmPattern.h"
#include "frmSplash.h"
#include "modGlobal.h"
#include "modSettings.h"
#include "modView.h"
#include "platform/MenuNames.h"
#include "select/clsSelection.h"
#include "tools/frmMRS.h"
#include "view/CanvasProperties.h"
#include "view/clsRuler.h"
#include "view/clsView.h"
#include "view/modNavigator.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <functional>

namespace {

// Creates a menu owned by owner, so Qt deletes it with its owner, and sets its object name so the
// menu can later be found by that name.
QMenu* Menu(QWidget* owner, const char* name, const QString& caption)
{
    auto* m = new QMenu(caption, owner);
    m->setObjectName(QString::fromLatin1(name));
    return m;
}

// Adds one named action to menu and connects it to run. The empty default shortcut means no
// shortcut. For a checkable item, Qt flips the check mark on each trigger before run is called,
// and run does not read it.
QAction* Item(QMenu* menu, const char* name, const QString& caption, std::function<void()> run,
              const QKeySequence& shortcut = {}, bool checkable = false)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(shortcut);
    a->setCheckable(checkable);
    // The connection's context is menu, so it ends when the menu is destroyed. The lambda ignores
    // the checked flag that triggered sends and holds its own copy of run.
    QObject::connect(a, &QAction::triggered, menu, [run] { run(); });
    return a;
}

// Null when the window is not inside a subwindow or the subwindow is not inside an area; every
// arrangement helper accepts that null and does nothing.
QMdiArea* AreaOf(const frmPattern* w)
{
    const QMdiSubWindow* sub = w->SubWindow();
    return sub ? sub->mdiArea() : nullptr;
}

// Tiled one above the other (horizontally) or side by side.
void Tile(QMdiArea* mdi, bool horizontally)
{
    if (!mdi)
        return;
    // Only visible, non-minimised windows are tiled; minimised ones keep their icon place.
    QList<QMdiSubWindow*> subs;
    for (QMdiSubWindow* s : mdi->subWindowList()) {
        if (s->isVisible() && !s->isMinimized())
            subs.append(s);
    }
    const QRect area = mdi->viewport()->rect();
    // With no windows the loop does not run, so n is never zero in a division.
    const int n = int(subs.size());
    for (int i = 0; i < n; ++i) {
        // Each slice runs from the integer bound at i to the bound at i + 1, so slices meet
        // exactly: for a height of 100 and three windows the tops are 0, 33 and 66 and the heights
        // 33, 33 and 34.
        const QRect r = horizontally
                            ? QRect(0, area.height() * i / n, area.width(), area.height() * (i + 1) / n - area.height() * i / n)
                            : QRect(area.width() * i / n, 0, area.width() * (i + 1) / n - area.width() * i / n, area.height());
        // A maximised window is restored first, so it takes its tile's rectangle.
        subs[i]->showNormal();
        subs[i]->setGeometry(r);
    }
}

// The icons of minimised windows in a row along the bottom.
void ArrangeIcons(QMdiArea* mdi)
{
    if (!mdi)
        return;
    // The icons are placed from the left edge, each one its own width to the right of the last:
    // two icons 160 wide land at x 0 and x 160, bottom-aligned with the viewport.
    int x = 0;
    const int bottom = mdi->viewport()->height();
    for (QMdiSubWindow* s : mdi->subWindowList()) {
        if (!s->isMinimized())
            continue;
        s->move(x, bottom - s->height());
        x += s->width();
    }
}

}  // namespace

void frmPattern::FillWindowList(QMenu* list)
{
    // The menu is rebuilt each time it opens, so entries from an earlier opening are removed
    // first; with no area it stays empty.
    list->clear();
    QMdiArea* mdi = AreaOf(this);
    if (!mdi)
        return;
    for (QMdiSubWindow* s : mdi->subWindowList()) {
        // "&" in a caption is shown, not taken as a mnemonic.
        QString caption = s->windowTitle();
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* a = list->addAction(caption);
        a->setCheckable(true);
        // Only the active window's entry shows a check mark.
        a->setChecked(s == mdi->activeSubWindow());
        // Guarded so that a window closed while the menu is open is skipped rather than activated.
        QPointer<QMdiSubWindow> target(s);
        // The connection's context is this window, so it ends when the window is destroyed.
        connect(a, &QAction::triggered, this, [mdi, target] {
            if (target)
                mdi->setActiveSubWindow(target);
        });
    }
}

// Builds the window's nine top-level menus, with their items and shortcuts, and keeps them in
// Menus. The view and selection helpers turn member pointers into closures that look up View or
// SelectionEngine only when the item is triggered, so an item whose engine is null does nothing.
void frmPattern::BuildMenus()
{
    using namespace MenuNames;
    using K = QKeySequence;
    const auto ctrl = [](Qt::Key k) { return K(Qt::CTRL | k); };
    // Wraps a clsView toggle that takes only the window.
    const auto view = [this](void (clsView::*toggle)(ICanvasWindow*)) {
        return [this, toggle] {
            if (View)
                ((*View).*toggle)(this);
        };
    };
    // Wraps a clsSelection action that takes only the window.
    const auto selection = [this](void (clsSelection::*run)(frmPattern*)) {
        return [this, run] {
            if (SelectionEngine)
                ((*SelectionEngine).*run)(this);
        };
    };

    QMenu* file = Menu(this, mnuFile, QStringLiteral("File"));
    // Opens a new empty pattern window, apart from this one.
    Item(file, mnuFileNew, QStringLiteral("New"),
         [] { modGlobal::CreatePatternWindow(OutputMode::Pattern, true); }, ctrl(Qt::Key_N));
    Item(file, mnuFileOpen, QStringLiteral("Open"), [] { modGlobal::OpenPatternFile(); }, ctrl(Qt::Key_O));
    // Save reuses the current file name and asks only when it is empty; Save As always asks.
    Item(file, mnuFileSave, QStringLiteral("Save"), [this] { Save(false); }, ctrl(Qt::Key_S));
    Item(file, mnuFileSaveAs, QStringLiteral("Save As..."), [this] { Save(true); });
    // Checkable items like this one toggle a tool window; Qt flips their check mark on each
    // trigger.
    Item(file, mnuWindowPrint, QStringLiteral("Print..."), &modView::TogglePrintWindow, {}, true);
    Item(file, mnuCanvasProperties, QStringLiteral("Canvas Properties"),
         [this] { modView::ShowCanvasProperties(this); });
    Item(file, mnuFileProperties, QStringLiteral("Properties"), &modView::ToggleFilePropertiesWindow, {}, true);
    Item(file, mnuFileProgramSettings, QStringLiteral("Program Settings"),
         [] { modSettings::ShowSettingsDialog(QStringLiteral("ActionSetColorOptions")); });
    Item(file, mnuFileClose, QStringLiteral("Close"), [this] { CloseWindow(); }, ctrl(Qt::Key_Q));

    QMenu* edit = Menu(this, mnuEdit, QStringLiteral("Edit"));
    Item(edit, mnuEditUndo, QStringLiteral("Undo"), [this] { HistoryStateBack(); }, ctrl(Qt::Key_Z));
    Item(edit, mnuEditRedo, QStringLiteral("Redo"), [this] { HistoryStateForward(); }, ctrl(Qt::Key_Y));
    Item(edit, mnuEditCreateSegment, QStringLiteral("Create Segment"), &modView::ToggleSegmentPrimitivesWindow, {},
         true);
    // The letters in brackets are the single keys that KeyWindow maps to the same toggles: F, P,
    // L, C and T.
    Item(edit, mnuEditPaint, QStringLiteral("Freehand Paint [F]"), &modUI::ToggleSegmentPaint, {}, true);
    Item(edit, mnuEditPolygon, QStringLiteral("Polygon [P]"), &modUI::ToggleSegmentPolygon, {}, true);
    Item(edit, mnuEditLine, QStringLiteral("Line [L]"), &modUI::ToggleSegmentLine, {}, true);
    Item(edit, mnuEditCircle, QStringLiteral("Circle [C]"), &modUI::ToggleSegmentCircle, {}, true);
    Item(edit, mnuEditInfoText, QStringLiteral("Text [T]"), &modUI::ToggleInfoText, {}, true);
    // Delete also appears as a key row in KeyWindow when Ctrl is not held alone.
    Item(edit, mnuDelete, QStringLiteral("Delete"), [this] { DeleteObjects(); }, K(Qt::Key_Delete));

    QMenu* transform = Menu(this, mnuEditTransform, QStringLiteral("Transform"));
    frmMRS::Register();
    Item(transform, mnuTransformMove, QStringLiteral("Move [M]"), &modUI::TogglePointMove, {}, true);
    Item(transform, mnuTransformRotate, QStringLiteral("Rotate [R]"), &modUI::TogglePointRotate, {}, true);
    Item(transform, mnuTransformScale, QStringLiteral("Scale [S]"), &modUI::TogglePointScale, {}, true);
    Item(transform, mnuTransformFlipHorizontal, QStringLiteral("Flip Horizontal [H]"),
         [this] { FlipHorizontal(); });
    Item(transform, mnuTransformFlipVertical, QStringLiteral("Flip Vertical [V]"), [this] { FlipVertical(); });
    // Rotate 90° calls the same RotateObject(90) as the Down key in KeyWindow.
    Item(transform, mnuTransformRotate90, QStringLiteral("Rotate 90\u00B0"), [this] { RotateObject(90); });
    Item(transform, mnuViewMRS, QStringLiteral("Numeric..."), &modView::ToggleNumericWindow, ctrl(Qt::Key_T), true);

    QMenu* tools = Menu(this, mnuTools, QStringLiteral("Tools"));
    Item(tools, mnuToolsSmooth, QStringLiteral("Smooth"), [this] { SmoothObjects(); });
    Item(tools, mnuToolsRelax, QStringLiteral("Relax"), [this] { RelaxObjects(); });
    // Clone takes Ctrl+C, so no copy shortcut is bound here.
    Item(tools, mnuToolsClone, QStringLiteral("Clone"), [this] { CloneObject(); }, ctrl(Qt::Key_C));
    Item(tools, mnuToolsDivide, QStringLiteral("Divide [D]"), [this] { DivideObject(); });
    Item(tools, mnuToolsWeld, QStringLiteral("Weld [W]"), &modUI::ToggleSegmentWeld, {}, true);
    Item(tools, mnuToolsReorderSegmentPoints, QStringLiteral("Reorder Vertices [O]"),
         [this] { ReorderObjectPoints(); });
    Item(tools, mnuToolsSelectSegmentOrder, QStringLiteral("Select Segment Order [G]"),
         &modUI::ToggleSegmentReorder, {}, true);
    Item(tools, mnuToolsFlipMeshNormals, QStringLiteral("Flip Mesh Normals"), [this] { FlipMeshNormals(); });
    Item(tools, mnuToolsCondensePoints, QStringLiteral("Condense Vertices"), [this] { CondensePoints(); });
    Item(tools, mnuToolsRenderElementPreview, QStringLiteral("Render Element Preview"),
         [this] { RenderElementPreview(); }, K(Qt::Key_F12));

    QMenu* sel = Menu(this, mnuSelect, QStringLiteral("Select"));
    Item(sel, mnuSelectAll, QStringLiteral("All"), selection(&clsSelection::SelectAll), ctrl(Qt::Key_A));
    Item(sel, mnuSelectWholeObject, QStringLiteral("Whole Object"), selection(&clsSelection::SelectWholeObject),
         ctrl(Qt::Key_W));
    // Unlike the other Select items, None also redraws the canvas after clearing the selection.
    Item(sel, mnuSelectNone, QStringLiteral("None"), [this] {
        if (SelectionEngine)
            SelectionEngine->DeselectAll(this);
        RefreshWindow(true);
    }, ctrl(Qt::Key_D));
    Item(sel, mnuSelectInvert, QStringLiteral("Invert Selection"), selection(&clsSelection::SelectInvert),
         ctrl(Qt::Key_I));

    QMenu* zoom = Menu(this, mnuZoom, QStringLiteral("Zoom"));
    // Zoom In and Zoom Out pass the coordinates 0, 0 to the navigator.
    Item(zoom, mnuViewZoomIn, QStringLiteral("Zoom In"), [this] { modNavigator::ZoomIn(this, 0, 0); });
    Item(zoom, mnuViewZoomOut, QStringLiteral("Zoom Out"), [this] { modNavigator::ZoomOut(this, 0, 0); });
    Item(zoom, mnuViewFitOnScreen, QStringLiteral("Fit on Screen"), [this] { modNavigator::ZoomFitOnScreen(this); });
    Item(zoom, mnuViewOriginalSize, QStringLiteral("Original Size"),
         [this] { modNavigator::ZoomOriginalSize(this); });

    QMenu* viewMenu = Menu(this, mnuView, QStringLiteral("View"));
    Item(viewMenu, mnuViewPoints, QStringLiteral("Vertices"), view(&clsView::TogglePoints), ctrl(Qt::Key_V), true);
    Item(viewMenu, mnuViewPointNumbers, QStringLiteral("Vertex Numbers"), view(&clsView::TogglePointNumbers), {},
         true);
    Item(viewMenu, mnuViewObjectGizmo, QStringLiteral("Object Gizmo"), view(&clsView::ToggleObjectGizmo), {}, true);
    Item(viewMenu, mnuViewBackGround, QStringLiteral("Background"), view(&clsView::ToggleBackGround), {}, true);
    Item(viewMenu, mnuViewRulers, QStringLiteral("Rulers"), view(&clsView::ToggleRulers), {}, true);
    // Guides also needs the ruler, so it cannot use the view helper, whose toggles take only the
    // window; Ruler.get() may be null.
    Item(viewMenu, mnuViewGuides, QStringLiteral("Guides"), [this] {
        if (View)
            View->ToggleGuides(this, Ruler.get());
    }, {}, true);
    Item(viewMenu, mnuViewGrid, QStringLiteral("Grid"), view(&clsView::ToggleGrid), {}, true);
    Item(viewMenu, mnuSnapToGrid, QStringLiteral("Snap To Grid"), view(&clsView::ToggleSnapToGrid), {}, true);
    Item(viewMenu, mnuSnapToGuides, QStringLiteral("Snap To Guides"), view(&clsView::ToggleSnapToGuides), {}, true);
    // Refresh redraws the canvas first and then the navigator.
    Item(viewMenu, mnuViewRefresh, QStringLiteral("Refresh"), [this] {
        RefreshWindow(true);
        modNavigator::DrawNavigator(this);
    }, K(Qt::Key_F5));

    QMenu* window = Menu(this, mnuWindow, QStringLiteral("Window"));
    // Documents is owned by the Window menu, so it is not one of the stored top-level menus.
    QMenu* documents = Menu(window, mnuWindowDocuments, QStringLiteral("Documents"));
    window->addMenu(documents);
    // Each arrangement item looks up the area when triggered, so the current set of windows is the
    // one arranged.
    Item(documents, mnuWindowTileHorizontally, QStringLiteral("Tile Horizontally"), [this] { Tile(AreaOf(this), true); });
    Item(documents, mnuWindowTileVertically, QStringLiteral("Tile Vertically"), [this] { Tile(AreaOf(this), false); });
    Item(documents, mnuWindowCascade, QStringLiteral("Cascade"), [this] {
        if (QMdiArea* mdi = AreaOf(this))
            mdi->cascadeSubWindows();
    });
    Item(documents, mnuWindowArrangeIcons, QStringLiteral("Arrange Icons"), [this] { ArrangeIcons(AreaOf(this)); });
    // The List submenu is filled in aboutToShow, so it shows the windows and the active one as
    // they are when it opens.
    QMenu* list = Menu(documents, mnuWindowList, QStringLiteral("List"));
    documents->addMenu(list);
    connect(list, &QMenu::aboutToShow, this, [this, list] { FillWindowList(list); });
    Item(window, mnuViewNavigator, QStringLiteral("Navigator [N]"), &modView::ToggleNavigatorWindow, {}, true);
    Item(window, mnuViewGuideDialog, QStringLiteral("Guide Dialog"), &modView::ToggleGuidesWindow, {}, true);
    Item(window, mnuViewSampler, QStringLiteral("Segment Sampler"), &modView::ToggleSamplerWindow, ctrl(Qt::Key_P),
         true);
    Item(window, mnuViewMeshOptions, QStringLiteral("Mesh Options"), &modView::ToggleMeshOptionsWindow,
         ctrl(Qt::Key_M), true);
    Item(window, mnuWindowMaterial, QStringLiteral("Materials"), &modView::ToggleMaterialsWindow, {}, true);
    Item(window, mnuViewRenderingOptions, QStringLiteral("Rendering Options"),
         &modView::ToggleRenderingOptionsWindow, ctrl(Qt::Key_R), true);
    Item(window, mnuViewHistory, QStringLiteral("History"), &modView::ToggleHistoryWindow, {}, true);
    Item(window, mnuObjectProperties, QStringLiteral("Properties"), &modView::ToggleObjectPropertiesWindow,
         K(Qt::Key_F4), true);

    QMenu* help = Menu(this, mnuHelp, QStringLiteral("Help"));
    Item(help, mnuHelpUserManual, QStringLiteral("User Manual"), &modGlobal::OpenUserManual, K(Qt::Key_F1));
    Item(help, mnuHelpAbout, QStringLiteral("About"), &frmSplash::ShowAbout);

    // Only top-level menus are stored; Documents and List hang inside Window and reach the frame
    // through it.
    Menus = {file, edit, transform, tools, sel, zoom, viewMenu, window, help};
}
