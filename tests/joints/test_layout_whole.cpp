// A layout that reaches above and left of the drawing, with joints wider
// than the render border: the element window, the preview and the
// production pictures hold every element and strip whole, and the layout
// that the joint commands leave is the one a file read gives.
#include "TypeText.h"
#include "elements/ElementRecords.h"
#include "mesh/MeshFixture.h"
#include "platform/PictureBox.h"
#include "render/clsDirectX.h"
#include "render/frmRender.h"
#include "shell/clsHistory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

using namespace testsupport;
using platform::MsgResult;

namespace {

// The extreme points (leftmost, rightmost, topmost, bottommost) of a set
// of corners.
struct Extremes {
    QPointF P[4];
    bool Any = false;
    void Add(const Vertex& v)
    {
        const QPointF p(v.X, v.Y);
        if (!Any) {
            for (QPointF& q : P)
                q = p;
            Any = true;
            return;
        }
        if (p.x() < P[0].x())
            P[0] = p;
        if (p.x() > P[1].x())
            P[1] = p;
        if (p.y() < P[2].y())
            P[2] = p;
        if (p.y() > P[3].y())
            P[3] = p;
    }
    void Add(const Quad& q)
    {
        for (int k = 1; k <= 4; ++k)
            Add(q[k]);
    }
};

// One thing to find whole in a picture: an element's tiles or one strip.
struct Part {
    QString Name;
    std::int32_t Slice = 0;
    Extremes Points;
};

QList<Part> Parts(const clsMesh& doc)
{
    QList<Part> out;
    const auto& list = doc.ElementList();
    for (std::int32_t i = 1; i <= doc.ElementCount; ++i) {
        const Element& e = list.at(i);
        Part tiles{QStringLiteral("E%1").arg(i), e.SliceIndex, {}};
        for (std::int32_t c = 1; c <= e.TileXCount; ++c)
            for (std::int32_t r = 1; r <= e.TileYCount; ++r)
                tiles.Points.Add(e.Tiles.Ref(c, r).Points);
        out << tiles;
        const std::pair<const char*, const QList<JointTile>*> strips[] = {
            {"left", &e.JointsLeft}, {"right", &e.JointsRight}, {"top", &e.JointsTop}, {"bottom", &e.JointsBottom}};
        for (const auto& [name, strip] : strips) {
            Part p{QStringLiteral("E%1 %2").arg(i).arg(QLatin1String(name)), e.SliceIndex, {}};
            for (qsizetype k = 1; k < strip->size(); ++k)
                p.Points.Add(strip->at(k).Points);
            if (p.Points.Any)
                out << p;
        }
    }
    return out;
}

// The box of the corners of the parts of one slice (0: all).
QRectF Box(const QList<Part>& parts, std::int32_t slice)
{
    double l = std::numeric_limits<double>::max(), t = l, r = -l, b = -l;
    for (const Part& p : parts) {
        if (slice != 0 && p.Slice != slice)
            continue;
        l = std::min(l, p.Points.P[0].x());
        r = std::max(r, p.Points.P[1].x());
        t = std::min(t, p.Points.P[2].y());
        b = std::max(b, p.Points.P[3].y());
    }
    return QRectF(QPointF(l, t), QPointF(r, b));
}

// Whether a pixel within one of (x, y) satisfies `shown`; false when (x, y)
// lies outside the picture.
bool Whole(const QImage& picture, double x, double y, const std::function<bool(QRgb)>& shown)
{
    const int px = int(std::nearbyint(x)), py = int(std::nearbyint(y));
    if (px < 0 || py < 0 || px >= picture.width() || py >= picture.height())
        return false;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (picture.valid(px + dx, py + dy) && shown(picture.pixel(px + dx, py + dy)))
                return true;
    return false;
}

class LayoutWhole : public MeshWindowTest {
protected:
    void TearDown() override
    {
        for (frmPattern* w : Windows())
            if (w)
                w->SetChanged(false);
        for (bool* flag : {&modView::RenderingOptionsWindowVisible, &modView::MaterialsWindowVisible})
            *flag = false;
        MeshWindowTest::TearDown();
    }
    // A closed outline left of the axis x = 400 whose radial rows rise above
    // the drawing, two slices, elements, and joints of 3 cm on every side.
    frmPattern* BuildLayout()
    {
        Vertex axis;
        axis.X = 400;
        Doc()->CopySymmetry(axis);
        Doc()->AddSegment(MakeSegment({{100, 50}, {200, 60}, {200, 150}, {100, 150}, {100, 50}}));
        Win->txtSubdivisionX->setText(QStringLiteral("3"));
        QTest::mouseClick(Win->cmdCreateMesh, Qt::LeftButton);
        EXPECT_EQ(Doc()->MeshCount, 1);
        Win->txtElementSliceCount->setText(QStringLiteral("2"));
        Win->txtElementSliceSpacing->setText(QStringLiteral("0"));
        QTest::mouseClick(Win->cmdCreateElements, Qt::LeftButton);
        Flush();
        frmPattern* e = nullptr;
        for (frmPattern* w : Windows())
            if (w != W && w->getOutputMode() == OutputMode::Element)
                e = w;
        if (!e)
            return nullptr;
        // The drawing's own elements lie where the mesh lies: above its top.
        float x0 = 0, y0 = 0, width = 0, height = 0;
        Doc()->ElementOutputSize(x0, y0, width, height, false);
        EXPECT_LT(y0, 0);
        Win->cboJointDimension->setCurrentText(QStringLiteral("cm"));
        Win->txtJointSize->setText(QStringLiteral("3"));
        Win->chkJointLeftRight->setChecked(true);
        Win->chkJointTopBottom->setChecked(true);
        QTest::mouseClick(Win->cmdCreateJoints, Qt::LeftButton);
        Flush();
        return e;
    }
    // The window's canvas picture drawn whole at zoom 1, by scrolling over it.
    static QImage Canvas(frmPattern* w)
    {
        w->SubWindow()->mdiArea()->setActiveSubWindow(w->SubWindow());
        SetZoom(w, 1);
        const QSize size = w->CanvasPicture()->size();
        QImage out(size, QImage::Format_RGB32);
        out.fill(Qt::white);
        const QSize view = w->GetContainer()->size();
        EXPECT_FALSE(view.isEmpty());
        if (view.isEmpty())
            return out;
        for (int y = 0; y < size.height(); y += view.height()) {
            for (int x = 0; x < size.width(); x += view.width()) {
                w->GetHScroll()->setValue(x);
                w->GetVScroll()->setValue(y);
                Flush();
                w->RefreshWindow(true);
                const QRect shown = w->CanvasSurface().VisibleRect();
                for (int py = shown.top(); py <= shown.bottom(); ++py)
                    for (int px = shown.left(); px <= shown.right(); ++px)
                        out.setPixel(px, py, 0xFF000000u | QRgb(platform::ToQColor(w->CanvasSurface().Point(px, py)).rgb()));
            }
        }
        return out;
    }
    frmRender* Options(frmPattern* w)
    {
        w->SubWindow()->mdiArea()->setActiveSubWindow(w->SubWindow());
        Flush();
        if (!modView::RenderingOptionsWindowVisible)
            modView::ToggleRenderingOptionsWindow();
        Flush();
        frmRender* form = frmRender::Instance();
        EXPECT_TRUE(form && form->isVisible());
        return form;
    }
    static void Check(QCheckBox* box, bool on)
    {
        if (box->isChecked() != on)
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    // Outlines on, slice captions off, border 1 cm, joints rendered.
    void RenderSettings(frmRender* form, const QString& mode)
    {
        TypeComboText(form->cboRenderMode, mode);
        TypeComboText(form->cboRenderViewPortSize, QStringLiteral("320x240"));
        TypeText(form->txtScaleMin, QStringLiteral("1"));
        TypeText(form->txtScaleMax, QStringLiteral("1"));
        TypeText(form->txtBorder, QStringLiteral("1"));
        TypeComboText(form->cboBorderDimension, QStringLiteral("cm"));
        Check(form->chkShowMesh, true);
        Check(form->chkRenderJoints, true);
        Check(form->chkRenderSliceInfo, false);
        Check(form->chkRendeAllSlices, true);
    }
    // Every part's extreme points lie in the picture and show a line,
    // placing the box of `slice` (0: all) at (left, top).
    static void ExpectWhole(const QImage& picture, const QList<Part>& parts, std::int32_t slice, double left,
                            double top, const std::function<bool(QRgb)>& shown)
    {
        const QRectF box = Box(parts, slice);
        for (const Part& p : parts) {
            if (slice != 0 && p.Slice != slice)
                continue;
            for (const QPointF& q : p.Points.P) {
                const double x = q.x() - box.left() + left, y = q.y() - box.top() + top;
                EXPECT_TRUE(Whole(picture, x, y, shown))
                    << p.Name.toStdString() << " at " << x << ", " << y << " of " << picture.width() << " x "
                    << picture.height();
            }
        }
    }
};

bool NotBlack(QRgb c) { return (c & 0xFFFFFF) != 0; }

}  // namespace

TEST_F(LayoutWhole, TheElementWindowShowsEveryElementAndStripWhole)
{
    frmPattern* e = BuildLayout();
    ASSERT_TRUE(e);
    const std::shared_ptr<clsMesh> doc = e->GetMeshEngine();
    ASSERT_TRUE(doc->GetElement(1).JointsTopBottomCreated);
    modGlobal::FindMenuItem(e, QStringLiteral("mnuViewPoints"))->trigger();
    modGlobal::FindMenuItem(e, QStringLiteral("mnuViewObjectGizmo"))->trigger();
    const QList<Part> parts = Parts(*doc);
    ASSERT_EQ(parts.size(), 10);
    const QImage canvas = Canvas(e);
    const std::int32_t joint = modSettings::ColorJoint, tile = modSettings::ColorElement;
    const QRgb jointColour = platform::ToQColor(joint).rgb(), tileColour = platform::ToQColor(tile).rgb();
    for (const Part& p : parts) {
        const bool strip = p.Name.contains(QLatin1Char(' '));
        for (const QPointF& q : p.Points.P) {
            EXPECT_TRUE(Whole(canvas, q.x(), q.y(), [&](QRgb c) {
                return c == jointColour || (!strip && c == tileColour);
            })) << p.Name.toStdString() << " at " << q.x() << ", " << q.y() << " of " << canvas.width() << " x "
                << canvas.height();
        }
    }
    // The layout starts inside the canvas by the margin, and the canvas
    // repeats that margin beyond the far side.
    const QRectF box = Box(parts, 0);
    EXPECT_GE(box.left(), clsMesh::ElementLayoutMargin);
    EXPECT_LT(box.top(), clsMesh::ElementLayoutMargin + 1);
    EXPECT_EQ(e->CanvasPicture()->size(),
              QSize(int(std::nearbyint(box.right() + box.left())), int(std::nearbyint(box.bottom() + box.top()))));
}

TEST_F(LayoutWhole, PreviewAndProductionShowEveryElementAndStripWhole)
{
    frmPattern* e = BuildLayout();
    ASSERT_TRUE(e);
    const QList<Part> parts = Parts(*e->GetMeshEngine());
    ASSERT_EQ(parts.size(), 10);

    frmRender* form = Options(e);
    RenderSettings(form, QStringLiteral("Preview"));
    {
        ScriptedMessages messages{{"Rendering Task has been completed."}};
        QTest::mouseClick(form->cmdRender, Qt::LeftButton);
    }
    Flush();
    frmPattern* preview = Active();
    ASSERT_TRUE(preview && preview != e && preview->GetRenderEngine());
    const double border = preview->GetRenderEngine()->OffsetX + Box(parts, 0).left();
    EXPECT_GT(border, 20);
    ExpectWhole(preview->GetRenderEngine()->CurrentOutputPicture, parts, 0, border, border, NotBlack);

    form = Options(e);
    RenderSettings(form, QStringLiteral("Production"));
    const QString out = Path(QStringLiteral("out.bmp"));
    form->txtOutputFileName->setText(out);
    {
        ScriptedMessages messages{{"Rendering Task has been completed."}};
        QTest::mouseClick(form->cmdRender, Qt::LeftButton);
    }
    Flush();
    for (std::int32_t s = 1; s <= 2; ++s) {
        SCOPED_TRACE(s);
        const QImage picture(Path(QStringLiteral("out000%1.bmp").arg(s)), "BMP");
        ASSERT_FALSE(picture.isNull());
        ExpectWhole(picture, parts, s, border, border, NotBlack);
    }
}

TEST_F(LayoutWhole, TheJointCommandsLeaveTheLayoutAFileReadGives)
{
    frmPattern* e = BuildLayout();
    ASSERT_TRUE(e);
    const auto compare = [&](const char* state, bool joints) {
        SCOPED_TRACE(state);
        const QString file = Path(QString::fromLatin1(state) + QStringLiteral(".xml"));
        frmPattern* const source = e;
        const std::shared_ptr<clsMesh> live = source->GetMeshEngine();
        EXPECT_EQ(live->GetElement(1).JointsLeftRightCreated, joints);
        source->SubWindow()->mdiArea()->setActiveSubWindow(source->SubWindow());
        Flush();
        {
            ScriptedFiles files{file};
            ASSERT_TRUE(source->Save(true));
        }
        {
            ScriptedFiles files{file};
            QTest::keyClick(Frame.get(), Qt::Key_O, Qt::ControlModifier);
            Flush();
        }
        frmPattern* opened = Active();
        ASSERT_TRUE(opened && opened != source && opened != W);
        const std::shared_ptr<clsMesh> read = opened->GetMeshEngine();
        ASSERT_EQ(read->ElementCount, live->ElementCount);
        for (std::int32_t i = 1; i <= live->ElementCount; ++i) {
            const ElementGrid a = live->GetElement(i).Grid, b = read->GetElement(i).Grid;
            for (const auto field : {&ElementGrid::MinX, &ElementGrid::MinY, &ElementGrid::MaxX, &ElementGrid::MaxY,
                                     &ElementGrid::Width, &ElementGrid::Height, &ElementGrid::TileWidth,
                                     &ElementGrid::TileHeight})
                EXPECT_NEAR(a.*field, b.*field, 1e-3) << "element " << i;
        }
        for (const bool border : {false, true}) {
            float ax = 0, ay = 0, aw = 0, ah = 0, bx = 0, by = 0, bw = 0, bh = 0;
            live->ElementOutputSize(ax, ay, aw, ah, border);
            read->ElementOutputSize(bx, by, bw, bh, border);
            EXPECT_NEAR(aw, bw, 1e-3);
            EXPECT_NEAR(ah, bh, 1e-3);
            EXPECT_NEAR(ax, bx, 1e-3);
            EXPECT_NEAR(ay, by, 1e-3);
        }
        EXPECT_NEAR(source->GetPatternSampler()->GetCanvasWidth(), opened->GetPatternSampler()->GetCanvasWidth(),
                    1e-2);
        EXPECT_NEAR(source->GetPatternSampler()->GetCanvasHeight(), opened->GetPatternSampler()->GetCanvasHeight(),
                    1e-2);
        const QImage shown = Canvas(opened);
        EXPECT_EQ(Canvas(source), shown);
        EXPECT_EQ(source->CanvasPicture()->size(), opened->CanvasPicture()->size());
        opened->SetChanged(false);
        opened->CloseWindow();
        Flush();
    };
    compare("joints", true);
    {
        ScriptedMessages ask{{"Do you really want to delete Joints?", MsgResult::Yes}};
        QTest::mouseClick(Win->cmdDeleteJoints, Qt::LeftButton);
    }
    compare("deleted", false);
    e->HistoryStateBack();
    compare("undone", true);
    e->HistoryStateForward();
    compare("redone", false);
}
