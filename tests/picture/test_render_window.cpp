// A render window's picture: Save (the toolbar's) and File > Save As write
// it through the save dialog, and the navigator shows it as the window's
// thumbnail.
#include "BmpReader.h"
#include "docwin/DocWinFixture.h"
#include "platform/PictureBox.h"
#include "render/clsDirectX.h"
#include "shell/modView.h"
#include "view/frmNavigator.h"
#include "view/modNavigator.h"

#include <QImageReader>

using namespace testsupport;
using platform::MsgResult;

namespace {

// A picture whose four quarters have their own colours.
QImage Quarters(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, x < width / 2 ? (y < height / 2 ? 0xFF102030 : 0xFF405060)
                                               : (y < height / 2 ? 0xFF708090 : 0xFFA0B0C0));
    return image;
}

class RenderWindow : public DocWinTest {
protected:
    void TearDown() override
    {
        if (modView::NavigatorWindowVisible)
            modView::ToggleNavigatorWindow();
        DocWinTest::TearDown();
    }
    // A changed render window holding an engine with `picture`.
    frmPattern* NewRenderWindow(const QImage& picture)
    {
        frmPattern* w = dynamic_cast<frmPattern*>(modGlobal::CreatePatternWindow(OutputMode::Render, false));
        if (!w)
            return nullptr;
        auto engine = std::make_shared<clsDirectX>();
        engine->CurrentOutputPicture = picture;
        w->setRenderEngine(engine);
        w->SetChanged(true);
        Flush();
        return w;
    }
};

}  // namespace

TEST_F(RenderWindow, SaveAndSaveAsWriteThePictureChosenInTheDialog)
{
    const QImage picture = Quarters(64, 48);
    frmPattern* w = NewRenderWindow(picture);
    ASSERT_TRUE(w);
    const QString first = Path("first.bmp"), second = Path("second.bmp");
    {
        ScriptedFiles files{first};
        // The menu item Save is off in a render window; the toolbar's is on.
        EXPECT_FALSE(modGlobal::FindMenuItem(w, QStringLiteral("mnuFileSave"))->isEnabled());
        ASSERT_TRUE(Frame->ToolbarButton("Save")->isEnabled());
        Frame->ToolbarButton("Save")->trigger();
        ASSERT_EQ(files.Calls().size(), 1);
        EXPECT_TRUE(files.Calls()[0].Save);
        EXPECT_EQ(files.Calls()[0].Filter, QStringLiteral("Bitmap | *.bmp"));
    }
    EXPECT_FALSE(w->getChanged());
    EXPECT_TRUE(w->getFileName().isEmpty());
    w->SetChanged(true);
    {
        ScriptedFiles files{second};
        modGlobal::FindMenuItem(w, QStringLiteral("mnuFileSaveAs"))->trigger();
        ASSERT_EQ(files.Calls().size(), 1);
    }
    EXPECT_FALSE(w->getChanged());
    for (const QString& path : {first, second}) {
        SCOPED_TRACE(path.toStdString());
        BmpReader bmp(path);
        ASSERT_TRUE(bmp.Valid());
        EXPECT_EQ(bmp.biWidth, 64);
        EXPECT_EQ(bmp.biHeight, 48);  // bottom-up
        EXPECT_EQ(bmp.Pixel(0, 0), 0x102030);
        EXPECT_EQ(bmp.Pixel(63, 47), 0xA0B0C0);
        const QImage back = QImageReader(path).read();
        ASSERT_EQ(back.size(), picture.size());
        for (const QPoint p : {QPoint(0, 0), QPoint(63, 0), QPoint(0, 47), QPoint(63, 47), QPoint(31, 23)})
            EXPECT_EQ(back.pixel(p), picture.pixel(p));
    }
}

TEST_F(RenderWindow, ASaveThatFailsShowsOneMessageAndKeepsTheWindowChanged)
{
    frmPattern* w = NewRenderWindow(Quarters(8, 8));
    ASSERT_TRUE(w);
    const QString path = Path("missing/shot.bmp");
    {
        ScriptedFiles files{path};
        ScriptedMessages m{{path + QStringLiteral(": ")}};
        EXPECT_FALSE(w->Save(false));
        ASSERT_EQ(m.Shown().size(), 1);
        EXPECT_EQ(m.Shown()[0].Icon, platform::MsgIcon::Critical);
        EXPECT_GT(m.Shown()[0].Text.size(), path.size() + 2);  // the system's reason follows
    }
    EXPECT_TRUE(w->getChanged());
    EXPECT_TRUE(FilesIn(Dir.path()).isEmpty());

    // Without a picture nothing is written, and nothing said.
    w->setRenderEngine(std::make_shared<clsDirectX>());
    {
        ScriptedFiles files{Path("none.bmp")};
        EXPECT_FALSE(w->Save(true));
    }
    EXPECT_TRUE(w->getChanged());
    EXPECT_FALSE(QFileInfo::exists(Path("none.bmp")));
}

// The output picture is the whole canvas picture of the window it was
// rendered into, whatever part of it the window shows.
TEST_F(RenderWindow, TheOutputPictureHasTheCanvasSize)
{
    frmPattern* w = NewRenderWindow(QImage());
    ASSERT_TRUE(w);
    w->GetPatternSampler()->Initialize(w, 3000, 1700, QString(), true, false, 72);
    Flush();
    ASSERT_EQ(w->CanvasPicture()->size(), QSize(3000, 1700));
    ASSERT_LT(w->GetContainer()->width(), 3000);
    const std::shared_ptr<clsDirectX> engine = w->GetRenderEngine();
    ASSERT_TRUE(engine->Initialise(QStringLiteral("Hardware"), &w->CanvasSurface()));
    // A frame of one red square on blue.
    std::int32_t element = 0, joint = -1;
    engine->BuildRenderElement(element, joint, 100, 50, 300, 50, 300, 250, 100, 250, 0, 0, 1, 1, 0, false, 0x0000FF,
                               0, QString(), QStringLiteral("Point"), 0);
    engine->Render(false, false, 0xFF0000, true, false, false, false);
    engine->BuildCurrentOutputPicture(w->CanvasSurface());
    const QImage& picture = engine->CurrentOutputPicture;
    EXPECT_EQ(picture.size(), QSize(3000, 1700));
    EXPECT_EQ(picture.pixel(100, 50), 0xFFFF0000u);
    EXPECT_EQ(picture.pixel(299, 249), 0xFFFF0000u);
    EXPECT_EQ(picture.pixel(300, 250), 0xFF0000FFu);
    EXPECT_EQ(picture.pixel(2999, 1699), 0xFF0000FFu);
    EXPECT_EQ(engine->GetTileBufferCount(), 0);
}

TEST_F(RenderWindow, TheNavigatorShowsThePictureStretchedOverItsThumbnail)
{
    frmPattern* w = NewRenderWindow(Quarters(200, 100));
    ASSERT_TRUE(w);
    w->GetPatternSampler()->Initialize(w, 2000, 1000, QString(), true, false, 72);
    modView::ToggleNavigatorWindow();
    auto* nav = qobject_cast<frmNavigator*>(modView::GetToolWindow(modView::ToolWindow::Navigator));
    ASSERT_TRUE(nav);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(nav));
    modNavigator::DrawNavigator(w);
    const platform::PictureBox* pic = nav->picNavigator;
    ASSERT_EQ(pic->size(), QSize(244, 122));
    // The corners' colours (0x00BBGGRR) at the thumbnail's corners, clear of
    // the origin cross and the view rectangle.
    EXPECT_EQ(pic->Surface().Point(8, 8), 0x302010);
    EXPECT_EQ(pic->Surface().Point(235, 8), 0x908070);
    EXPECT_EQ(pic->Surface().Point(8, 113), 0x605040);
    EXPECT_EQ(pic->Surface().Point(235, 113), 0xC0B0A0);
}
