#include "DocWinFixture.h"
#include "model/clsMesh.h"
#include "platform/Colour.h"
#include "platform/PictureBox.h"
#include "shell/ImageLists.h"
#include "shell/Toolbar.h"
#include "shell/modView.h"

#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

using namespace testsupport;

namespace {

struct ModeRow {
    const char* Name;
    void (*Toggle)();
    bool* Flag;
    const char* Button;  // toolbar key or ""
    const char* Item;    // menu item or ""
    const char* Box;     // tool-window box or "", "RulerOptions" for the corner box
    bool Redraw;
    const char* Cursor;  // at click step 0
};

const std::vector<ModeRow>& ModeRows()
{
    using namespace modUI;
    static const std::vector<ModeRow> rows = {
        {"UserPoint", ToggleUserPoint, &UserPointToolActive, "", "", "cmdPoints", false, "UserPoint"},
        {"Symmetry", ToggleSymmetry, &SymmetryToolActive, "Symmetry", "", "", false, "Symmetry"},
        {"ColorPick", ToggleColorPick, &ColorPickToolActive, "", "", "cmdGetColor", false, "ColorPick"},
        {"RulerOptions", ToggleRulerOptions, &RulerOptionsToolActive, "", "", "RulerOptions", false, "Ruler"},
        {"PointMove", TogglePointMove, &PointMoveToolActive, "PointMove", "mnuTransformMove", "", true, "PointMove"},
        {"MouseSelect", ToggleMouseSelect, &MouseSelectToolActive, "MouseSelect", "", "", true, "MouseSelect"},
        {"SegmentPolygon", ToggleSegmentPolygon, &SegmentPolygonToolActive, "SegmentPolygon", "mnuEditPolygon", "",
         false, "SegmentPolygon"},
        {"ZoomSelect", ToggleZoomSelect, &ZoomSelectToolActive, "ZoomSelect", "", "", true, "ZoomSelect"},
        {"PointRotate", TogglePointRotate, &PointRotateToolActive, "PointRotate", "mnuTransformRotate", "", true,
         "PointRotate"},
        {"PointScale", TogglePointScale, &PointScaleToolActive, "PointScale", "mnuTransformScale", "", true,
         "PointScale"},
        {"SegmentLine", ToggleSegmentLine, &SegmentLineToolActive, "SegmentLine", "mnuEditLine", "", false,
         "SegmentLine"},
        {"SegmentCircle", ToggleSegmentCircle, &SegmentCircleToolActive, "SegmentCircle", "mnuEditCircle", "", false,
         "SegmentCircle"},
        {"SegmentWeld", ToggleSegmentWeld, &SegmentWeldToolActive, "SegmentWeld", "mnuToolsWeld", "", false,
         "SegmentWeld"},
        {"SegmentReorder", ToggleSegmentReorder, &SegmentReorderToolActive, "SegmentReorder",
         "mnuToolsSelectSegmentOrder", "", false, "SegmentReorder"},
        {"SegmentPaint", ToggleSegmentPaint, &SegmentPaintToolActive, "SegmentPaint", "mnuEditPaint",
         "cmdSegmentPaint", false, "SegmentPaint"},
        {"InfoText", ToggleInfoText, &InfoTextToolActive, "", "mnuEditInfoText", "", false, "InfoText"},
        {"CrossSectionAssign", ToggleCrossSectionAssign, &CrossSectionAssignToolActive, "", "", "cmdAssignCrossSection",
         false, "CrossSectionSegment"},
    };
    return rows;
}

// A tool window holding the mode boxes named, each switching its mode from
// its click as the real windows do: nothing while a control is set from code.
QWidget* BoxWindow(const QList<std::pair<const char*, void (*)()>>& boxes, int* clicks)
{
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    for (const auto& [name, toggle] : boxes) {
        auto* b = new QPushButton(w);  // a picture button: no text over its face
        b->setObjectName(QString::fromLatin1(name));
        b->setAccessibleName(QString::fromLatin1(name));
        b->setFixedSize(40, 24);
        b->setCheckable(true);
        // toggled also fires for changes from code: the guard must hold them off.
        QObject::connect(b, &QPushButton::toggled, b, [toggle, clicks] {
            if (modUI::UpdatingToolControls)
                return;
            ++*clicks;
            toggle();
        });
        v->addWidget(b);
    }
    return w;
}

QImage CursorImage(const QCursor& c) { return c.pixmap().toImage().convertToFormat(QImage::Format_ARGB32); }

QImage CursorPicture(const QString& key)
{
    const int s = ImageLists::CursorImageSize;
    return ImageLists::Cursors().Icon(key).pixmap(s, s).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The colour in the middle of a widget's face, 0x00BBGGRR.
std::int32_t FaceColour(QWidget* w)
{
    const QImage img = w->grab().toImage();
    return platform::FromQColor(img.pixelColor(img.width() / 2, img.height() / 2));
}

}  // namespace

class ToolModes : public DocWinTest {
protected:
    void SetUp() override
    {
        DocWinTest::SetUp();
        using modView::ToolWindow;
        modView::RegisterToolWindow(ToolWindow::Sampler, [this] {
            return BoxWindow({{"cmdPoints", modUI::ToggleUserPoint}, {"cmdGetColor", modUI::ToggleColorPick}},
                             &BoxClicks);
        });
        modView::RegisterToolWindow(ToolWindow::SegmentPrimitives, [this] {
            return BoxWindow({{"cmdSegmentPaint", modUI::ToggleSegmentPaint}}, &BoxClicks);
        });
        modView::RegisterToolWindow(ToolWindow::MeshOptions, [this] {
            return BoxWindow({{"cmdAssignCrossSection", modUI::ToggleCrossSectionAssign}}, &BoxClicks);
        });
        W = NewByKey();
        ASSERT_TRUE(W);
        W->SetRedrawSteps(Redraws);
    }
    void TearDown() override
    {
        DocWinTest::TearDown();
        for (auto which : {modView::ToolWindow::Sampler, modView::ToolWindow::SegmentPrimitives,
                           modView::ToolWindow::MeshOptions})
            modView::RegisterToolWindow(which, {});
        modUI::SetSegmentPaintRadiusSource({});
        modUI::DrawingToolLatch = false;
    }
    QAbstractButton* Box(const char* name) const
    {
        if (QString::fromLatin1(name) == "RulerOptions")
            return W->GetRulerOptions();
        using modView::ToolWindow;
        for (auto which : {ToolWindow::Sampler, ToolWindow::SegmentPrimitives, ToolWindow::MeshOptions}) {
            if (QWidget* t = modView::GetToolWindow(which))
                if (auto* b = t->findChild<QAbstractButton*>(QString::fromLatin1(name)))
                    return b;
        }
        return nullptr;
    }
    // Every mode control that is on: flags, buttons, items and boxes.
    QStringList On() const
    {
        QStringList on;
        for (const ModeRow& r : ModeRows()) {
            if (*r.Flag)
                on << QStringLiteral("flag %1").arg(r.Name);
            if (*r.Button && Frame->ToolbarButton(r.Button)->isChecked())
                on << QStringLiteral("button %1").arg(r.Button);
            if (*r.Item && modGlobal::FindMenuItem(W, r.Item)->isChecked())
                on << QStringLiteral("item %1").arg(r.Item);
            if (*r.Box && Box(r.Box)->isChecked())
                on << QStringLiteral("box %1").arg(r.Box);
        }
        return on;
    }
    static QStringList Controls(const ModeRow& r)
    {
        QStringList on{QStringLiteral("flag %1").arg(r.Name)};
        if (*r.Button)
            on << QStringLiteral("button %1").arg(r.Button);
        if (*r.Item)
            on << QStringLiteral("item %1").arg(r.Item);
        if (*r.Box)
            on << QStringLiteral("box %1").arg(r.Box);
        return on;
    }
    QWidget* Canvas() const { return W->CanvasPicture(); }
    bool DefaultCursor() const { return !Canvas()->testAttribute(Qt::WA_SetCursor); }
    bool CursorIs(const QString& key) const
    {
        modUI::SetToolCursor(Canvas());
        return Canvas()->cursor().shape() == Qt::BitmapCursor &&
               CursorImage(Canvas()->cursor()) == CursorPicture(key) &&
               Canvas()->cursor().hotSpot() == ImageLists::CursorHotSpot;
    }

    frmPattern* W = nullptr;
    int BoxClicks = 0;
    std::shared_ptr<RedrawCounter> Redraws = std::make_shared<RedrawCounter>();
};

// Each toggle arms its mode alone with all its controls, redraws when its
// mode asks for it, and the same toggle disarms it.
TEST_F(ToolModes, EachToggleSwitchesItsModeAndItsControls)
{
    modUI::ToggleSegmentLine();  // another mode on: it goes off first
    for (const ModeRow& r : ModeRows()) {
        SCOPED_TRACE(r.Name);
        const int redraws = Redraws->Count;
        r.Toggle();
        EXPECT_EQ(On(), Controls(r));
        EXPECT_EQ(Redraws->Count > redraws, r.Redraw);
        EXPECT_TRUE(CursorIs(r.Cursor));
        if (*r.Box) {
            EXPECT_EQ(FaceColour(Box(r.Box)), modUI::ToolCheckBoxDownColor);
        }

        const int before = Redraws->Count;
        r.Toggle();
        EXPECT_TRUE(On().isEmpty()) << On().join(", ").toStdString();
        EXPECT_EQ(Redraws->Count > before, r.Redraw);
        if (*r.Box) {
            EXPECT_EQ(FaceColour(Box(r.Box)), platform::FromQColor(Box(r.Box)->palette().color(QPalette::Button)));
        }
        r.Toggle();  // on again, for the next row to turn off
    }
    // Setting the boxes from code never raised their click.
    EXPECT_EQ(BoxClicks, 0);
    // The boxes' windows were made for it, hidden.
    EXPECT_FALSE(modView::GetToolWindow(modView::ToolWindow::Sampler)->isVisible());
}

TEST_F(ToolModes, MoveRotateAndEsc)
{
    // Move [M]: by its menu item, which ticks it.
    QAction* move = modGlobal::FindMenuItem(W, "mnuTransformMove");
    ASSERT_EQ(move->text(), "Move [M]");
    move->trigger();
    EXPECT_TRUE(modUI::PointMoveToolActive);
    EXPECT_TRUE(move->isChecked());
    EXPECT_TRUE(Frame->ToolbarButton("PointMove")->isChecked());

    // R switches to rotate, R again arms nothing.
    modUI::TogglePointRotate();
    EXPECT_EQ(On(), Controls(ModeRows()[8]));
    EXPECT_FALSE(move->isChecked());
    modUI::TogglePointRotate();
    EXPECT_TRUE(On().isEmpty());

    // Esc resets every mode, the click step and the cursor.
    modUI::ToggleSegmentWeld();
    modUI::ToolClickStep = 1;
    EXPECT_TRUE(CursorIs("SegmentWeldOn"));
    modUI::ResetTools();
    EXPECT_TRUE(On().isEmpty());
    EXPECT_EQ(modUI::ToolClickStep, 0);
    EXPECT_TRUE(DefaultCursor());

    // The cross-section cursor after the first pick.
    modUI::ToggleCrossSectionAssign();
    EXPECT_TRUE(CursorIs("CrossSectionSegment"));
    modUI::ToolClickStep = 1;
    EXPECT_TRUE(CursorIs("CrossSectionAssign"));
}

// A click on a mode control flips it by itself; the toggle then sets it to
// match the flag, and setting it from code does not switch the mode again.
TEST_F(ToolModes, ClickedControlsAgreeWithTheirModes)
{
    QWidget* button = Frame->Toolbar()->widgetForAction(Frame->ToolbarButton("PointScale"));
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(On(), Controls(ModeRows()[9]));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(On().isEmpty());

    // The ruler-corner box.
    QAbstractButton* corner = W->GetRulerOptions();
    ASSERT_TRUE(corner->isVisible());
    QTest::mouseClick(corner, Qt::LeftButton);
    EXPECT_TRUE(modUI::RulerOptionsToolActive);
    EXPECT_TRUE(corner->isChecked());
    EXPECT_EQ(FaceColour(corner), 0xC0FFC0);
    modUI::TogglePointMove();
    EXPECT_FALSE(corner->isChecked());
    EXPECT_FALSE(modUI::RulerOptionsToolActive);

    // A Sampler box: its click arms the mode once; a mode armed elsewhere raises it.
    QAbstractButton* points = Box("cmdPoints");
    ASSERT_TRUE(points);
    points->click();
    EXPECT_EQ(BoxClicks, 1);
    EXPECT_EQ(On(), Controls(ModeRows()[0]));
    modUI::ToggleColorPick();
    EXPECT_EQ(On(), Controls(ModeRows()[2]));
    EXPECT_EQ(BoxClicks, 1);
    points->click();
    EXPECT_EQ(BoxClicks, 2);
    EXPECT_EQ(On(), Controls(ModeRows()[0]));
}

TEST_F(ToolModes, FreehandPaintTakesTheSegmentWindowsRadius)
{
    double radius = 12.5;
    modUI::SetSegmentPaintRadiusSource([&radius] { return radius; });
    modUI::ToggleSegmentPaint();
    EXPECT_EQ(W->GetMeshEngine()->SegmentPaintRadius, 12.5);
    radius = 40;
    modUI::ToggleSegmentPaint();  // off: not copied
    EXPECT_EQ(W->GetMeshEngine()->SegmentPaintRadius, 12.5);
    radius = std::nan("");
    modUI::ToggleSegmentPaint();  // a radius that is no number is not stored
    EXPECT_TRUE(modUI::SegmentPaintToolActive);
    EXPECT_EQ(W->GetMeshEngine()->SegmentPaintRadius, 12.5);
}

TEST_F(ToolModes, ADrawingModeHidesTheSymmetryLineAtTheFirstMouseMove)
{
    W->SetRedrawSteps(nullptr);
    W->SetSymmetryAxis(100);
    W->RefreshWindow(true);
    ASSERT_TRUE(W->GetSymmetryLine()->isVisible());

    modUI::ToggleSegmentLine();
    EXPECT_TRUE(W->GetSymmetryLine()->isVisible());  // not when switched on
    EXPECT_TRUE(modUI::IsDrawingToolActive(W));
    EXPECT_TRUE(modUI::DrawingToolLatch);
    EXPECT_FALSE(W->GetSymmetryLine()->isVisible());

    // Select mode is no drawing mode: the latch goes; the line shows at the next redraw.
    modUI::ToggleMouseSelect();
    EXPECT_FALSE(modUI::IsDrawingToolActive(W));
    EXPECT_FALSE(modUI::DrawingToolLatch);
    W->RefreshWindow(true);
    EXPECT_TRUE(W->GetSymmetryLine()->isVisible());

    const std::vector<std::pair<void (*)(), bool>> drawing = {
        {modUI::ToggleUserPoint, true},      {modUI::ToggleSymmetry, true},       {modUI::ToggleColorPick, true},
        {modUI::ToggleRulerOptions, true},   {modUI::TogglePointMove, true},      {modUI::TogglePointRotate, true},
        {modUI::TogglePointScale, true},     {modUI::ToggleSegmentPolygon, true}, {modUI::ToggleSegmentCircle, true},
        {modUI::ToggleSegmentWeld, true},    {modUI::ToggleSegmentReorder, true}, {modUI::ToggleSegmentPaint, true},
        {modUI::ToggleZoomSelect, false},    {modUI::ToggleInfoText, false},
        {modUI::ToggleCrossSectionAssign, false}, {modUI::ResetTools, false},
    };
    for (const auto& [toggle, expected] : drawing) {
        toggle();
        EXPECT_EQ(modUI::IsDrawingToolActive(W), expected);
    }
}

// With no document window the toggles still switch their flags and buttons.
TEST_F(ToolModes, TogglesWorkWithoutADocumentWindow)
{
    W->SetChanged(false);
    W->CloseWindow();
    Flush();
    ASSERT_FALSE(Active());
    modUI::TogglePointMove();
    EXPECT_TRUE(modUI::PointMoveToolActive);
    EXPECT_TRUE(Frame->ToolbarButton("PointMove")->isChecked());
    modUI::ToggleSegmentPaint();
    EXPECT_FALSE(modUI::PointMoveToolActive);
    EXPECT_FALSE(Frame->ToolbarButton("PointMove")->isChecked());
    EXPECT_TRUE(Box("cmdSegmentPaint")->isChecked());
    modUI::ResetTools();
    EXPECT_FALSE(modUI::SegmentPaintToolActive);
    EXPECT_FALSE(Box("cmdSegmentPaint")->isChecked());
}
