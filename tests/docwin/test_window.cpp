/*
 * Tests the document window: a new untitled drawing window, its menus and toolbar, view and tool
 * switches, the window list and tiling, the caption, accessible names, the render viewport and F1
 * help. Each test gets its window from the fixture's NewByKey and reads state from three places:
 * the window (frmPattern), its history, view and sampler objects, and the shared Frame with its
 * menu bar and toolbar. The tool flags in modUI and the active window in modGlobal are global
 * state that menu items and toolbar buttons change. After anything that creates or activates a
 * window, Flush runs pending events before the result is checked.
 */
#include "DocWinFixture.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"
#include "platform/FileViewers.h"
#include "platform/PictureBox.h"
#include "shell/RenderViewport.h"
#include "shell/Toolbar.h"
#include "shell/clsHistory.h"
#include "view/clsRuler.h"
#include "view/clsView.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>

using namespace testsupport;

namespace {

// Keeps the menu bar's top-level texts in bar order, so comparing with a list checks the order as
// well as the names.
QStringList MenuBarTitles(const frmmain& f)
{
    QStringList t;
    for (QAction* a : f.menuBar()->actions())
        t.append(a->text());
    return t;
}

// Looks an action up by object name; the tests assert the result before they rely on it, so a
// renamed item fails there rather than crashing.
QAction* ItemOf(frmPattern* w, const char* name) { return modGlobal::FindMenuItem(w, QString::fromLatin1(name)); }

}  // namespace

// An empty subclass, so these tests are grouped under the DocumentWindow name while DocWinTest
// supplies setup and helpers.
class DocumentWindow : public DocWinTest {};

TEST_F(DocumentWindow, NewByKeyOrToolbarOpensAnUntitledDrawingWindow)
{
    frmPattern* w = NewByKey();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Untitled - Mesh & Segments @ 100%"));
    EXPECT_EQ(w->SubWindow()->windowTitle(), w->windowTitle());
    EXPECT_TRUE(w->SubWindow()->isMaximized());
    EXPECT_EQ(w->getOutputMode(), OutputMode::Pattern);
    EXPECT_FALSE(w->getChanged());
    EXPECT_TRUE(w->getFileName().isEmpty());
    EXPECT_EQ(modGlobal::ActiveDocumentWindow(), w);

    // One step, "New File" with the picture "New", holding copies.
    const auto history = w->getHistoryEngine();
    // Asserted rather than expected, because GetStep(1) below must exist; steps are numbered from
    // 1.
    ASSERT_EQ(history->StepCount, 1);
    EXPECT_EQ(history->Position, 1);
    EXPECT_EQ(history->GetStep(1).Action, QStringLiteral("New File"));
    EXPECT_EQ(history->GetStep(1).IconKey, QStringLiteral("New"));
    ASSERT_TRUE(history->GetStep(1).Mesh && history->GetStep(1).Sampler);
    // The step's mesh is a different object from the live one but holds the same data, so later
    // edits to the window cannot change the recorded step.
    EXPECT_NE(history->GetStep(1).Mesh.get(), w->GetMeshEngine().get());
    EXPECT_TRUE(history->GetStep(1).Mesh->SameData(*w->GetMeshEngine()));

    // Six view switches on and ticked, the others off.
    const auto view = w->GetView();
    // Each entry is the menu item's name, the state the view reports and the expected state;
    // checking both the view and the tick catches the model and the menu drifting apart.
    const std::vector<std::tuple<const char*, bool, bool>> switches = {
        {"mnuViewRulers", view->ViewRulers(), true},     {"mnuViewGuides", view->ViewGuides(), true},
        {"mnuSnapToGuides", view->SnapToGuides(), true}, {"mnuViewPoints", view->ViewPoints(), true},
        {"mnuViewBackGround", view->ViewBackGround(), true}, {"mnuViewObjectGizmo", view->ViewObjectGizmo(), true},
        {"mnuViewGrid", view->ViewGrid(), false},         {"mnuViewPointNumbers", view->ViewPointNumbers(), false},
        {"mnuSnapToGrid", view->SnapToGrid(), false},
    };
    // SCOPED_TRACE puts the item's name on any failure inside the loop.
    for (const auto& [item, on, expected] : switches) {
        SCOPED_TRACE(item);
        EXPECT_EQ(on, expected);
        ASSERT_TRUE(ItemOf(w, item));
        EXPECT_EQ(ItemOf(w, item)->isChecked(), expected);
    }
    // These flags are globals shared by all windows; a freshly opened window must leave every tool
    // unarmed.
    for (const bool* flag : {&modUI::MouseSelectToolActive, &modUI::PointMoveToolActive, &modUI::PointRotateToolActive,
                             &modUI::SegmentPaintToolActive, &modUI::ZoomSelectToolActive})
        EXPECT_FALSE(*flag);

    // The canvas is the screen's size; rulers, corner box and scroll bars.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // The canvas is sized to the primary screen, not to the window, and the sampler's canvas size
    // must agree with it.
    EXPECT_EQ(w->CanvasPicture()->size(), screen);
    EXPECT_EQ(w->GetPatternSampler()->GetCanvasWidth(), screen.width());
    EXPECT_EQ(w->GetPatternSampler()->GetCanvasHeight(), screen.height());
    EXPECT_TRUE(w->GetHRuler()->isVisible());
    EXPECT_TRUE(w->GetVRuler()->isVisible());
    EXPECT_TRUE(w->GetRulerOptions()->isVisible());
    EXPECT_EQ(w->GetHScroll()->height(), 17);
    EXPECT_EQ(w->GetVScroll()->width(), 17);
    EXPECT_EQ(w->GetHScroll()->singleStep(), 50);
    EXPECT_EQ(w->GetVScroll()->pageStep(), 200);
    // QRect::bottom() is top + height - 1, so + 1 puts each scroll bar directly against the
    // container, with no gap or overlap.
    EXPECT_EQ(w->GetHScroll()->geometry().top(), w->GetContainer()->geometry().bottom() + 1);
    EXPECT_EQ(w->GetVScroll()->geometry().left(), w->GetContainer()->geometry().right() + 1);
    // The scroll range is how far the canvas is wider than the visible container, clamped at 0;
    // for example, a 1920-wide screen and a 1500-wide container give 420.
    EXPECT_EQ(w->GetHScroll()->maximum(), std::max(0, screen.width() - w->GetContainer()->width()));
    EXPECT_FALSE(w->GetSymmetryLine()->isVisible());
    EXPECT_EQ(w->getRuler()->HGuideCount + w->getRuler()->VGuideCount, 0);
    // The canvas was cleared to the viewport colour.
    EXPECT_EQ(w->CanvasPicture()->Surface().Point(5, 5), modSettings::ColorViewportBG);

    // The window's menus in the frame, and a drawing window's toolbar: every button.
    EXPECT_EQ(MenuBarTitles(*Frame), (QStringList{"File", "Edit", "Transform", "Tools", "Select", "Zoom", "View",
                                                  "Window", "Help"}));
    // Iterators are used so that a disabled button's key can be printed on failure.
    for (auto it = Frame->ToolbarButtons().cbegin(); it != Frame->ToolbarButtons().cend(); ++it)
        EXPECT_TRUE(it.value()->isEnabled()) << it.key().toStdString();
    EXPECT_EQ(Frame->ToolbarButtons().size(), 35);

    // The toolbar's New makes a second window, which becomes the active one.
    Frame->ToolbarButton("New")->trigger();
    // The new window is only created and activated once the event queue runs, so Flush comes
    // before the windows are counted.
    Flush();
    ASSERT_EQ(Windows().size(), 2);
    EXPECT_NE(Active(), w);
    EXPECT_EQ(Active()->windowTitle(), QStringLiteral("Untitled - Mesh & Segments @ 100%"));
}

TEST_F(DocumentWindow, MenuItemsHaveTheirCaptionsAndShortcuts)
{
    frmPattern* w = NewByKey();
    ASSERT_TRUE(w);
    // Each entry is an object name, a caption and a shortcut; an empty sequence means the item has
    // none. Bracketed letters such as [F] are plain caption text, not Qt shortcuts.
    const std::vector<std::tuple<const char*, QString, QKeySequence>> items = {
        {"mnuFileNew", "New", QKeySequence("Ctrl+N")},
        {"mnuFileOpen", "Open", QKeySequence("Ctrl+O")},
        {"mnuFileSave", "Save", QKeySequence("Ctrl+S")},
        {"mnuFileSaveAs", "Save As...", {}},
        {"mnuWindowPrint", "Print...", {}},
        {"mnuCanvasProperties", "Canvas Properties", {}},
        {"mnuFileProperties", "Properties", {}},
        {"mnuFileProgramSettings", "Program Settings", {}},
        {"mnuFileClose", "Close", QKeySequence("Ctrl+Q")},
        {"mnuEditUndo", "Undo", QKeySequence("Ctrl+Z")},
        {"mnuEditRedo", "Redo", QKeySequence("Ctrl+Y")},
        {"mnuEditCreateSegment", "Create Segment", {}},
        {"mnuEditPaint", "Freehand Paint [F]", {}},
        {"mnuEditPolygon", "Polygon [P]", {}},
        {"mnuEditLine", "Line [L]", {}},
        {"mnuEditCircle", "Circle [C]", {}},
        {"mnuEditInfoText", "Text [T]", {}},
        {"mnuDelete", "Delete", QKeySequence(Qt::Key_Delete)},
        {"mnuTransformMove", "Move [M]", {}},
        {"mnuTransformRotate", "Rotate [R]", {}},
        {"mnuTransformScale", "Scale [S]", {}},
        {"mnuTransformFlipHorizontal", "Flip Horizontal [H]", {}},
        {"mnuTransformFlipVertical", "Flip Vertical [V]", {}},
        {"mnuTransformRotate90", QStringLiteral("Rotate 90\u00B0"), {}},
        {"mnuViewMRS", "Numeric...", QKeySequence("Ctrl+T")},
        {"mnuToolsSmooth", "Smooth", {}},
        {"mnuToolsRelax", "Relax", {}},
        {"mnuToolsClone", "Clone", QKeySequence("Ctrl+C")},
        {"mnuToolsDivide", "Divide [D]", {}},
        {"mnuToolsWeld", "Weld [W]", {}},
        {"mnuToolsReorderSegmentPoints", "Reorder Vertices [O]", {}},
        {"mnuToolsSelectSegmentOrder", "Select Segment Order [G]", {}},
        {"mnuToolsFlipMeshNormals", "Flip Mesh Normals", {}},
        {"mnuToolsCondensePoints", "Condense Vertices", {}},
        {"mnuToolsRenderElementPreview", "Render Element Preview", QKeySequence(Qt::Key_F12)},
        {"mnuSelectAll", "All", QKeySequence("Ctrl+A")},
        {"mnuSelectWholeObject", "Whole Object", QKeySequence("Ctrl+W")},
        {"mnuSelectNone", "None", QKeySequence("Ctrl+D")},
        {"mnuSelectInvert", "Invert Selection", QKeySequence("Ctrl+I")},
        {"mnuViewZoomIn", "Zoom In", {}},
        {"mnuViewZoomOut", "Zoom Out", {}},
        {"mnuViewFitOnScreen", "Fit on Screen", {}},
        {"mnuViewOriginalSize", "Original Size", {}},
        {"mnuViewPoints", "Vertices", QKeySequence("Ctrl+V")},
        {"mnuViewPointNumbers", "Vertex Numbers", {}},
        {"mnuViewObjectGizmo", "Object Gizmo", {}},
        {"mnuViewBackGround", "Background", {}},
        {"mnuViewRulers", "Rulers", {}},
        {"mnuViewGuides", "Guides", {}},
        {"mnuViewGrid", "Grid", {}},
        {"mnuSnapToGrid", "Snap To Grid", {}},
        {"mnuSnapToGuides", "Snap To Guides", {}},
        {"mnuViewRefresh", "Refresh", QKeySequence(Qt::Key_F5)},
        {"mnuWindowDocuments", "Documents", {}},
        {"mnuWindowTileHorizontally", "Tile Horizontally", {}},
        {"mnuWindowTileVertically", "Tile Vertically", {}},
        {"mnuWindowCascade", "Cascade", {}},
        {"mnuWindowArrangeIcons", "Arrange Icons", {}},
        {"mnuWindowList", "List", {}},
        {"mnuViewNavigator", "Navigator [N]", {}},
        {"mnuViewGuideDialog", "Guide Dialog", {}},
        {"mnuViewSampler", "Segment Sampler", QKeySequence("Ctrl+P")},
        {"mnuViewMeshOptions", "Mesh Options", QKeySequence("Ctrl+M")},
        {"mnuWindowMaterial", "Materials", {}},
        {"mnuViewRenderingOptions", "Rendering Options", QKeySequence("Ctrl+R")},
        {"mnuViewHistory", "History", {}},
        {"mnuObjectProperties", "Properties", QKeySequence(Qt::Key_F4)},
        {"mnuHelpUserManual", "User Manual", QKeySequence(Qt::Key_F1)},
        {"mnuHelpAbout", "About", {}},
    };
    int count = 0;
    for (QMenu* m : w->WindowMenus()) {
        for (QAction* a : m->findChildren<QAction*>()) {
            if (!a->objectName().isEmpty() && !a->isSeparator())
                ++count;
        }
        // m->actions() holds only a menu's direct entries, whereas findChildren above also reaches
        // submenus; every menu must have entries, and none of its direct entries may be a
        // separator.
        EXPECT_FALSE(m->actions().isEmpty());
        for (QAction* a : m->actions())
            EXPECT_FALSE(a->isSeparator());
    }
    for (const auto& [name, caption, shortcut] : items) {
        SCOPED_TRACE(name);
        QAction* a = ItemOf(w, name);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->text(), caption);
        EXPECT_EQ(a->shortcut(), shortcut);
        // Render Element Preview is the only listed item allowed to be disabled, and the next
        // check requires that it is.
        EXPECT_TRUE(a->isEnabled() || QString(name) == "mnuToolsRenderElementPreview");
    }
    EXPECT_FALSE(ItemOf(w, "mnuToolsRenderElementPreview")->isEnabled());
    // Nothing is ticked in a new window but the six view switches.
    QStringList ticked;
    // findChildren searches recursively, so ticks inside submenus are collected too; sorting makes
    // the result independent of menu order.
    for (QMenu* m : w->WindowMenus()) {
        for (QAction* a : m->findChildren<QAction*>()) {
            if (a->isChecked())
                ticked.append(a->objectName());
        }
    }
    ticked.sort();
    EXPECT_EQ(ticked, (QStringList{"mnuSnapToGuides", "mnuViewBackGround", "mnuViewGuides", "mnuViewObjectGizmo",
                                   "mnuViewPoints", "mnuViewRulers"}));
}

TEST_F(DocumentWindow, ViewItemsAndToolItemsSwitchAndTick)
{
    frmPattern* w = NewByKey();
    ASSERT_TRUE(w);
    // Ctrl+V is Vertices: the switch goes off and the tick with it.
    QTest::keyClick(Frame.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_FALSE(w->GetView()->ViewPoints());
    EXPECT_FALSE(ItemOf(w, "mnuViewPoints")->isChecked());
    // Rulers off: the rulers and the corner box go and the viewport takes their place.
    ItemOf(w, "mnuViewRulers")->trigger();
    EXPECT_FALSE(w->GetHRuler()->isVisible());
    EXPECT_FALSE(w->GetRulerOptions()->isVisible());
    // With the rulers hidden, the container moves to the origin; with them shown, it is offset by
    // the vertical ruler's width and the horizontal ruler's height.
    EXPECT_EQ(w->GetContainer()->pos(), QPoint(0, 0));
    ItemOf(w, "mnuViewRulers")->trigger();
    EXPECT_TRUE(w->GetHRuler()->isVisible());
    EXPECT_EQ(w->GetContainer()->pos(), QPoint(w->GetVRuler()->width(), w->GetHRuler()->height()));

    // A tool item arms its mode, ticks itself and presses the toolbar button.
    ItemOf(w, "mnuTransformRotate")->trigger();
    EXPECT_TRUE(modUI::PointRotateToolActive);
    EXPECT_TRUE(ItemOf(w, "mnuTransformRotate")->isChecked());
    EXPECT_TRUE(Frame->ToolbarButton("PointRotate")->isChecked());
    ItemOf(w, "mnuEditLine")->trigger();
    EXPECT_FALSE(modUI::PointRotateToolActive);
    EXPECT_TRUE(modUI::SegmentLineToolActive);
    EXPECT_FALSE(ItemOf(w, "mnuTransformRotate")->isChecked());
    EXPECT_FALSE(Frame->ToolbarButton("PointRotate")->isChecked());
    // Triggering the toolbar button of the tool that is already armed switches it off, and the
    // menu tick follows.
    Frame->ToolbarButton("SegmentLine")->trigger();
    EXPECT_FALSE(modUI::SegmentLineToolActive);
    EXPECT_FALSE(ItemOf(w, "mnuEditLine")->isChecked());

    // Commands whose operations have no body yet run without harm; the
    // editing and selection commands among them record their steps.
    for (const char* name : {"mnuDelete", "mnuTransformFlipHorizontal", "mnuTransformRotate90", "mnuToolsSmooth",
                             "mnuToolsClone", "mnuSelectAll", "mnuSelectNone", "mnuViewZoomIn", "mnuEditUndo",
                             "mnuEditRedo", "mnuCanvasProperties", "mnuViewRefresh", "mnuViewOriginalSize"})
        ItemOf(w, name)->trigger();
    // Steps run from 1 to StepCount. Only eight of the commands add a step; zoom, undo, redo,
    // canvas properties, refresh and original size add none.
    QStringList actions;
    for (int i = 1; i <= w->getHistoryEngine()->StepCount; ++i)
        actions << w->getHistoryEngine()->GetStep(i).Action;
    EXPECT_EQ(actions, (QStringList{"New File", "Delete Objects", "Flip Objects Horizontally",
                                    QStringLiteral("Rotate Objects 90\u00B0"), "Smooth Objects", "Clone Objects",
                                    "Select Objects", "Deselect Objects"}));
}

TEST_F(DocumentWindow, WindowListShowsEveryWindowWithItsAmpersandAndActivatesIt)
{
    frmPattern* first = NewByKey();
    frmPattern* second = NewByKey();
    ASSERT_TRUE(first && second);
    // NewByKey activates each new window, so the second one is active.
    ASSERT_EQ(Active(), second);
    QAction* listItem = ItemOf(second, "mnuWindowList");
    ASSERT_TRUE(listItem && listItem->menu());
    QMenu* list = listItem->menu();
    // Emitting aboutToShow makes the list menu rebuild its entries without the menu being shown on
    // screen.
    emit list->aboutToShow();
    ASSERT_EQ(list->actions().size(), 2);
    // The entry doubles the ampersand so Qt shows a literal & instead of treating it as a
    // mnemonic; the window title itself has a single &.
    EXPECT_EQ(list->actions()[0]->text(), QStringLiteral("Untitled - Mesh && Segments @ 100%"));
    EXPECT_FALSE(list->actions()[0]->isChecked());
    // Only the active (second) window's entry is ticked.
    EXPECT_TRUE(list->actions()[1]->isChecked());
    list->actions()[0]->trigger();
    Flush();
    EXPECT_EQ(Active(), first);
    // The frame shows the active window's own menus.
    EXPECT_EQ(Frame->menuBar()->actions().first(), first->WindowMenus().first()->menuAction());

    // Tiling un-maximizes the windows; vertical tiling puts them side by side, with equal heights
    // and different x positions.
    ItemOf(first, "mnuWindowTileVertically")->trigger();
    EXPECT_FALSE(first->SubWindow()->isMaximized());
    EXPECT_EQ(first->SubWindow()->height(), second->SubWindow()->height());
    EXPECT_NE(first->SubWindow()->x(), second->SubWindow()->x());
    // Horizontal tiling stacks them instead, with equal widths and different y positions.
    ItemOf(first, "mnuWindowTileHorizontally")->trigger();
    EXPECT_EQ(first->SubWindow()->width(), second->SubWindow()->width());
    EXPECT_NE(first->SubWindow()->y(), second->SubWindow()->y());
}

TEST_F(DocumentWindow, CaptionShowsTheTitleChangeModeAndZoom)
{
    frmPattern* w = NewByKey();
    ASSERT_TRUE(w);
    const auto mesh = w->GetMeshEngine();
    struct Case {
        QString Mode;
        double Zoom;
        bool Changed;
        QString Expected;
    };
    // The caption is "name[*] - mode @ zoom%": an asterisk when changed, and N/A for an empty or
    // unknown mode. Zoom is shown with at most two decimals and no trailing zeros: 1/3 gives
    // 33.33, 0.125 gives 12.5, 0.00125 gives 0.12.
    const std::vector<Case> cases = {
        {"PatternOutput", 0.5, true, "Untitled* - Mesh & Segments @ 50%"},
        {"ElementOutput", 1.0 / 3, false, "Untitled - Elements @ 33.33%"},
        {"RenderOutput", 0.125, false, "Untitled - Render Preview @ 12.5%"},
        {"", 2, false, "Untitled - N/A @ 200%"},
        {"Other", 0.00125, false, "Untitled - N/A @ 0.12%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected.toStdString());
        // FromText turns the mode text into an OutputMode; the empty and "Other" cases test the
        // fallback.
        w->SetOutputMode(OutputMode::FromText(c.Mode));
        mesh->ZoomFactor = c.Zoom;
        w->SetChanged(c.Changed);
        // The caption is rebuilt explicitly after mode, zoom and the changed flag are set, so the
        // check does not rely on the setters refreshing it.
        w->BuildWindowName();
        EXPECT_EQ(w->windowTitle(), c.Expected);
    }
}

TEST_F(DocumentWindow, NamedControlsHaveAccessibleNames)
{
    frmPattern* w = NewByKey();
    ASSERT_TRUE(w);
    // Every named child widget, skipping Qt's internal qt_ widgets and menus, must have a
    // non-empty accessible name and take no keyboard focus.
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (c->objectName().isEmpty() || c->objectName().startsWith("qt_") || c->inherits("QMenu"))
            continue;
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(c);
        EXPECT_TRUE(i && !i->text(QAccessible::Name).isEmpty()) << c->objectName().toStdString();
        EXPECT_EQ(c->focusPolicy(), Qt::NoFocus) << c->objectName().toStdString();
    }
}

TEST_F(DocumentWindow, RenderViewportIsAFixedChildWindowWithABluePicture)
{
    platform::PictureBox* target = nullptr;
    // The picture box is returned through the reference argument, and the sub-window through the
    // return value.
    QMdiSubWindow* viewport = modGlobal::ShowRenderViewport(target);
    ASSERT_TRUE(viewport && target);
    EXPECT_EQ(viewport->windowTitle(), QStringLiteral("Render Viewport"));
    EXPECT_TRUE(viewport->isVisible());
    EXPECT_EQ(viewport->widget(), target);
    EXPECT_EQ(target->objectName(), QStringLiteral("PicRenderTarget"));
    // Neither a maximize nor a close button is requested in the window flags.
    EXPECT_FALSE(viewport->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(viewport->windowFlags() & Qt::WindowCloseButtonHint);
    viewport->resize(120, 90);
    // Cls fills the surface with its back colour, so the pixel shows the colour the viewport gave
    // its picture.
    target->Surface().Cls();
    EXPECT_EQ(target->Surface().Point(5, 5), 0xFF0000);
    // It is no document window.
    EXPECT_TRUE(Frame->DocumentWindows().isEmpty());
    // Closing takes effect once events run, after which the MDI area holds no sub-windows.
    viewport->close();
    Flush();
    EXPECT_TRUE(Frame->MdiArea()->subWindowList().isEmpty());
}

// F1 in a document window shows the user manual in the help window.
TEST_F(DocumentWindow, F1ShowsTheUserManual)
{
    frmPattern* w = NewByKey();
    ASSERT_TRUE(w);
    // The window gets focus, and the key goes to the frame, where the User Manual item's F1
    // shortcut handles it.
    w->setFocus();
    QTest::keyClick(Frame.get(), Qt::Key_F1);
    platform::HelpWindow* help = platform::CurrentHelpWindow();
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Corvane User Manual"));
    // The help window is a child of the frame, not of the document window.
    EXPECT_EQ(help->parentWidget(), Frame.get());
    // Closed here so the help window does not stay open after the test ends.
    help->close();
}
