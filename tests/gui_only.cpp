// The model, the drawers and the platform layer under them, linked with Qt
// Core and Gui alone: this program is built from their objects and no Qt
// Widgets. What they call in the folders above them (the message box, the
// tool modes' drawing latch, document members that later subsystems define)
// is stood in for here; a new call of that kind needs a stand-in below.
#include "SampleDocument.h"
#include "model/PatternWindow.h"
#include "model/SettingsValues.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/Surface.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// ---- Stand-ins for the folders above the model ------------------------------

namespace platform {
MsgResult MsgBox(const QString& text, MsgButtons, MsgIcon, const QString&)
{
    ADD_FAILURE() << "unexpected message: " << text.toStdString();
    return MsgResult::Cancel;
}
}  // namespace platform

namespace modUI {
bool DrawingToolLatch = false;
}

bool clsMesh::SegmentSelected(std::int32_t) const { return false; }
bool clsMesh::SegmentSelectedWhole(std::int32_t) const { return false; }
bool clsMesh::CrossSectionSelected(std::int32_t, std::int32_t) const { return false; }
bool clsMesh::SliceSelected(std::int32_t, std::int32_t) const { return false; }
bool clsMesh::MeshSelected(std::int32_t) const { return false; }
bool clsMesh::ElementSelected(std::int32_t) const { return false; }
bool clsMesh::InfoTextSelected(std::int32_t) const { return false; }
void clsMesh::ElementGridInitialize(std::int32_t) {}
void clsMesh::ElementGridInitializeAll() {}
bool clsMesh::ElementLayoutCover(IPatternWindow*, bool) { return false; }
void clsMesh::ElementOutputSize(float&, float&, float&, float&, bool) const {}
void clsMesh::CreateJointsLeftRight(IPatternWindow*, double, double) {}
void clsMesh::CreateJointsTopBottom(IPatternWindow*, double, double) {}

namespace {

constexpr std::int32_t kBlue = platform::RGB(0, 0, 255);
constexpr std::int32_t kWhite = platform::RGB(255, 255, 255);

// A window without widgets: a canvas of the given size, the symmetry axis
// it is asked to set.
class PlainWindow : public IPatternWindow {
public:
    void HideSymmetryLine() override {}
    clsSampler* GetPatternSampler() override { return &Sampler; }
    OutputMode getOutputMode() const override { return OutputMode::Pattern; }
    void ResizeCanvasPicture(int Width, int Height) override { Size = QSize(Width, Height); }
    clsSampler Sampler;
    QSize Size;
};

clsMesh OneSegment()
{
    clsMesh doc;
    doc.Initialize();
    doc.ZoomFactor = 1;
    doc.AddSegment(testsupport::MakeSegment(QString(), {testsupport::V(10, 20), testsupport::V(90, 20)}));
    doc.EditSegment(1, QStringLiteral("S"), kBlue);
    doc.DrawSetArea(0, 0, 1000, 1000);
    return doc;
}

}  // namespace

TEST(GuiOnly, TheDrawersDrawOnAnImage)
{
    const clsMesh doc = OneSegment();
    platform::ImageSurface image(QSize(120, 60));
    doc.DrawSegments(image, false);
    EXPECT_EQ(image.Point(50, 20), kBlue);
    EXPECT_EQ(image.Point(50, 21), kWhite);
}

TEST(GuiOnly, ADocumentSavesAndLoadsThroughItsWindow)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.xml"));
    PlainWindow w;
    w.Sampler.Initialize(&w, 300, 200, QString(), false, false, 96);
    EXPECT_EQ(w.Size, QSize(300, 200));
    const clsMesh doc = OneSegment();
    ASSERT_TRUE(doc.Save(w, path));

    PlainWindow other;
    clsMesh read;
    read.Initialize();
    ASSERT_TRUE(read.Load(other, path));
    EXPECT_EQ(other.Size, QSize(300, 200));
    EXPECT_EQ(read.SegmentCount, 1);
    EXPECT_EQ(read.GetSegment(1), doc.GetSegment(1));
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    modSettings::SetDefaults();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
