// A render window and an element window holding an engine that the test
// builds: the redraw shows its picture, File Properties lists it, closing
// releases it.
#include "docwin/DocWinFixture.h"
#include "model/OutputMode.h"
#include "platform/Surface.h"
#include "render/RenderDevice.h"
#include "render/clsDirectX.h"
#include "shell/frmProperties.h"
#include "shell/modView.h"
#include "view/clsView.h"

#include <QAction>

using namespace testsupport;

namespace {

// Colours with red in the low byte and blue in the high, the form At returns.
constexpr std::int32_t Red = 0x0000FF, Blue = 0xFF0000, Yellow = 0x00FFFF;

}  // namespace

class EngineWindow : public DocWinTest {
protected:
    // A window of `mode` with a 64 x 48 canvas at zoom 1 and an engine that
    // rendered red on the left half, blue on the right, a yellow line at
    // row 10.
    frmPattern* Open(const OutputMode& mode)
    {
        // A window that is not a frmPattern casts to null, and the caller's ASSERT stops the test.
        auto* w = dynamic_cast<frmPattern*>(modGlobal::CreatePatternWindow(mode, false));
        EXPECT_TRUE(w);
        if (!w)
            return nullptr;
        w->GetPatternSampler()->Initialize(w, 64, 48, QString(), false, false, 96);
        SetZoom(w, 1);
        // Held by the fixture so the close test can see the window drop its share.
        Engine = std::make_shared<clsDirectX>();
        Engine->Initialise(QStringLiteral("Hardware"), &w->CanvasSurface());
        EXPECT_TRUE(Engine->GetDevice());
        // A quad from x0 to x1 over the canvas's full 48 rows.
        const auto square = [&](double x0, double x1, std::int32_t colour) {
            std::int32_t element = 0, joint = -1;
            Engine->BuildRenderElement(element, joint, x0, 0, x1, 0, x1, 48, x0, 48, 0, 0, 1, 1, 0, false, colour, 0,
                                       QString(), QString(), 0);
        };
        square(0, 32, Red);
        square(32, 64, Blue);
        Engine->BuildJointDelimitersLR(0, 10, 64, 10, 0, 0, 0, 0, Yellow);
        // Rendered once before the window gets it, so each redraw shows the stored frame.
        Engine->Render(false, false, 0, true, true, false, false);
        w->setRenderEngine(Engine);
        return w;
    }
    // The colour at picture pixel (x, y) of the window's canvas.
    static std::int32_t At(frmPattern* w, int x, int y) { return w->CanvasSurface().Point(x, y); }
    static void Trigger(frmPattern* w, const char* item)
    {
        // Found by object name; the ASSERT ends only this helper, so callers continue.
        QAction* a = w->findChild<QAction*>(QString::fromLatin1(item));
        ASSERT_TRUE(a) << item;
        a->trigger();
        Flush();
    }

    std::shared_ptr<clsDirectX> Engine;
};

TEST_F(EngineWindow, ARenderWindowShowsTheEnginesPictureAtAnyZoom)
{
    frmPattern* w = Open(OutputMode::Render);
    ASSERT_TRUE(w);
    // Cleared first, so the red afterwards can only come from the redraw.
    w->ClearScreen();
    EXPECT_NE(At(w, 5, 20), Red);
    w->RefreshWindow(true);
    EXPECT_EQ(At(w, 5, 20), Red);
    EXPECT_EQ(At(w, 40, 20), Blue);
    EXPECT_EQ(At(w, 40, 10), Yellow);
    EXPECT_EQ(At(w, 40, 11), Blue);

    // Zoomed: the same frame stretched over the larger picture.
    SetZoom(w, 2);
    w->ClearScreen();
    w->RefreshWindow(true);
    EXPECT_EQ(w->CanvasSurface().ScaleWidth(), 128);
    EXPECT_EQ(At(w, 60, 40), Red);
    EXPECT_EQ(At(w, 66, 40), Blue);
    EXPECT_EQ(At(w, 100, 21), Yellow);
    EXPECT_EQ(At(w, 100, 23), Blue);
}

TEST_F(EngineWindow, AnElementWindowShowsThePictureWhileItsBackgroundIsOn)
{
    frmPattern* w = Open(OutputMode::Element);
    ASSERT_TRUE(w);
    // The picture shows only while the background is on, so that must hold first.
    ASSERT_TRUE(w->GetView()->ViewBackGround());
    w->ClearScreen();
    w->RefreshWindow(true);
    EXPECT_EQ(At(w, 5, 20), Red);
    EXPECT_EQ(At(w, 40, 10), Yellow);

    Trigger(w, "mnuViewBackGround");
    EXPECT_FALSE(w->GetView()->ViewBackGround());
    w->RefreshWindow(true);
    // With the background off, neither half's colour appears.
    EXPECT_NE(At(w, 5, 20), Red);
    EXPECT_NE(At(w, 40, 20), Blue);
}

TEST_F(EngineWindow, FilePropertiesListTheEngineAndClosingReleasesIt)
{
    frmPattern* w = Open(OutputMode::Render);
    ASSERT_TRUE(w);
    // Changed after the window opened, so the properties must read the engine's current value.
    Engine->RenderZoom = 2;
    Trigger(w, "mnuFileProperties");
    auto* properties = qobject_cast<frmProperties*>(modView::GetToolWindow(modView::ToolWindow::FileProperties));
    ASSERT_TRUE(properties);
    const QList<PropertyRow> rows = properties->Rows();
    const auto find = [&](const char* name) {
        for (const PropertyRow& r : rows)
            if (r.Name == QLatin1String(name))
                return r;
        return PropertyRow{QStringLiteral("<missing>"), QString()};
    };
    EXPECT_EQ(find("Render Engine"), (PropertyRow{QStringLiteral("Render Engine"), QString(), true}));
    EXPECT_EQ(find("RenderZoom").Value, QStringLiteral("2"));
    EXPECT_EQ(find("Backbuffer Width").Value, QStringLiteral("64"));
    EXPECT_EQ(find("Backbuffer Height").Value, QStringLiteral("48"));
    EXPECT_EQ(find("Element VertexCount").Value, QStringLiteral("24"));
    EXPECT_EQ(find("Max TextureCount").Value, QStringLiteral("1"));

    w->SetChanged(false);
    Trigger(w, "mnuFileClose");
    EXPECT_EQ(Engine->GetDevice(), nullptr);
    EXPECT_TRUE(Engine->RenderElementList().empty());
    // Only the fixture's pointer is left once the window closes.
    EXPECT_EQ(Engine.use_count(), 1);
    EXPECT_TRUE(Windows().isEmpty());
}
