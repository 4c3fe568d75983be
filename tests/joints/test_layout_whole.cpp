// A layout that reaches above and left of the drawing, with joints wider
// than the render border: the element window, the preview and the
// production pictures hold every element and strip whole, and the layout
// that the joint commands leave is the one a file read gives. Files saved
// with a piece cut by its box open whole; elements whose counts are huge
// beside a count of 0 cost nothing in any command.
#include "TestSupport.h"
#include "TypeText.h"
#include "elements/ElementRecords.h"
#include "files/TestWindow.h"
#include "mesh/MeshFixture.h"
#include "model/XmlValues.h"
#include "model/modXML.h"
#include "print/PrintFixture.h"
#include "print/frmPrint.h"
#include "tools/frmMRS.h"
#include "platform/PictureBox.h"
#include "render/clsDirectX.h"
#include "model/PropertyRows.h"
#include "render/frmRender.h"
#include "shell/DocumentWindowHost.h"
#include "shell/clsHistory.h"
#include "shell/frmProperties.h"
#include "view/CanvasProperties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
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
        for (std::int32_t c = 1; c <= std::min(e.TileXCount, e.Tiles.UpperX()); ++c)
            for (std::int32_t r = 1; r <= std::min(e.TileYCount, e.Tiles.UpperY()); ++r)
                tiles.Points.Add(e.Tiles.Ref(c, r).Points);
        if (tiles.Points.Any)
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

bool NotBlack(QRgb c) { return (c & 0xFFFFFF) != 0; }

// The first pixel on the picture's outermost rows and columns that `ink`
// takes, as "x, y"; empty when there is none.
QString InkOnEdge(const QImage& picture, const std::function<bool(QRgb)>& ink)
{
    const int w = picture.width(), h = picture.height();
    for (int x = 0; x < w; ++x)
        for (const int y : {0, h - 1})
            if (ink(picture.pixel(x, y)))
                return QStringLiteral("%1, %2").arg(x).arg(y);
    for (int y = 0; y < h; ++y)
        for (const int x : {0, w - 1})
            if (ink(picture.pixel(x, y)))
                return QStringLiteral("%1, %2").arg(x).arg(y);
    return QString();
}

// The File Properties row "Flat Size [Pixel]" of the layout and of each
// element, in order.
QStringList FlatSizes(const QList<PropertyRow>& rows)
{
    QStringList out;
    for (const PropertyRow& row : rows)
        if (row.Name == QLatin1String("Flat Size [Pixel]"))
            out << row.Value;
    return out;
}

// A width and height as File Properties writes them: whole pixels.
QString SizeText(const QRectF& box)
{
    const auto whole = [](double v) { return QLocale().toString(qint64(std::nearbyint(v))); };
    return whole(box.width()) + QLatin1Char('x') + whole(box.height());
}

class LayoutWhole : public MeshWindowTest {
protected:
    void TearDown() override
    {
        for (frmPattern* w : Windows())
            if (w)
                w->SetChanged(false);
        for (bool* flag : {&modView::RenderingOptionsWindowVisible, &modView::MaterialsWindowVisible,
                           &modView::FilePropertiesWindowVisible, &modView::PrintWindowVisible,
                           &modView::NumericWindowVisible})
            *flag = false;
        print::SetPrinterSource({});
        MeshWindowTest::TearDown();
    }
    // A closed outline left of the axis x = 400 whose radial rows rise above
    // the drawing, two slices, elements, and joints of 4 cm on every side
    // (113 pixels at 72 dpi: past the canvas's left edge, so the layout is
    // moved in).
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
        CreateJoints(QStringLiteral("4"));
        return e;
    }
    // Create Elements with the slice count typed: the element window it opens.
    frmPattern* CreateElements(const QString& slices)
    {
        Win->txtElementSliceCount->setText(slices);
        QTest::mouseClick(Win->cmdCreateElements, Qt::LeftButton);
        Flush();
        frmPattern* e = Active();
        return e && e != W && e->getOutputMode() == OutputMode::Element ? e : nullptr;
    }
    // Joints on every side, of 3 cm or as typed, through the mesh window.
    void CreateJoints(const QString& size = QStringLiteral("3"), const QString& unit = QStringLiteral("cm"))
    {
        Win->cboJointDimension->setCurrentText(unit);
        Win->txtJointSize->setText(size);
        Win->chkJointLeftRight->setChecked(true);
        Win->chkJointTopBottom->setChecked(true);
        QTest::mouseClick(Win->cmdCreateJoints, Qt::LeftButton);
        Flush();
    }
    // A square left of the axis x = 400 on a canvas of 1000 x 800 at 72 dpi,
    // as a radial and a linear mesh of three slices: its radial rows, laid
    // flat, bow past their end tiles. Joints of 3 cm on every side, or none.
    frmPattern* BuildSquareLayout(bool joints)
    {
        W->GetPatternSampler()->Initialize(W, 1000, 800, QString(), false, false, 72);
        Vertex axis;
        axis.X = 400;
        Doc()->CopySymmetry(axis);
        Doc()->AddSegment(MakeSegment({{100, 40}, {300, 40}, {300, 240}, {100, 240}, {100, 40}}));
        QTest::mouseClick(Win->cmdCreateMesh, Qt::LeftButton);
        QTest::mouseClick(Win->cmdLinearMesh, Qt::LeftButton);
        EXPECT_EQ(Doc()->MeshCount, 2);
        frmPattern* e = CreateElements(QStringLiteral("3"));
        if (!e)
            return nullptr;
        EXPECT_EQ(e->GetMeshEngine()->ElementCount, 6);
        if (joints) {
            CreateJoints();
            EXPECT_TRUE(e->GetMeshEngine()->GetElement(1).JointsTopBottomCreated);
        }
        return e;
    }
    // Every part's extreme points show its ink in the element window, and no
    // tile or joint ink lies on the canvas's outermost rows and columns.
    void ExpectCanvasWhole(frmPattern* e)
    {
        const QList<Part> parts = Parts(*e->GetMeshEngine());
        const QImage canvas = Canvas(e);
        const QRgb joint = platform::ToQColor(modSettings::ColorJoint).rgb(),
                   tile = platform::ToQColor(modSettings::ColorElement).rgb();
        for (const Part& p : parts) {
            const bool strip = p.Name.contains(QLatin1Char(' '));
            for (const QPointF& q : p.Points.P) {
                EXPECT_TRUE(Whole(canvas, q.x(), q.y(), [&](QRgb c) { return c == joint || (!strip && c == tile); }))
                    << p.Name.toStdString() << " at " << q.x() << ", " << q.y() << " of " << canvas.width() << " x "
                    << canvas.height();
            }
        }
        EXPECT_EQ(InkOnEdge(canvas, [&](QRgb c) { return (c & 0xFFFFFF) == (joint & 0xFFFFFF) || (c & 0xFFFFFF) == (tile & 0xFFFFFF); }),
                  QString());
    }
    // Save As of the window into the file; what it wrote, without its date.
    static QByteArray SaveAs(frmPattern* w, const QString& file)
    {
        ScriptedFiles files{file};
        modGlobal::FindMenuItem(w, QStringLiteral("mnuFileSaveAs"))->trigger();
        Flush();
        return WithoutDate(ReadAll(file));
    }
    // The file opened with Ctrl+O: the window it opened in.
    frmPattern* Open(const QString& file)
    {
        frmPattern* before = Active();
        {
            ScriptedFiles files{file};
            QTest::keyClick(Frame.get(), Qt::Key_O, Qt::ControlModifier);
            Flush();
        }
        frmPattern* opened = Active();
        return opened && opened != before ? opened : nullptr;
    }
    // Save As of the window, then the file opened in a new window.
    frmPattern* SaveAndReopen(frmPattern* w, const QString& name)
    {
        const QString file = Path(name);
        SaveAs(w, file);
        frmPattern* opened = Open(file);
        return opened && opened != w ? opened : nullptr;
    }
    // The square's pieces whole: in the element window, after a save and
    // an open, in File Properties, the preview and every production slice.
    void ExpectSquareWhole(bool joints)
    {
        frmPattern* e = BuildSquareLayout(joints);
        ASSERT_TRUE(e);
        const QList<Part> parts = Parts(*e->GetMeshEngine());
        ASSERT_EQ(parts.size(), joints ? 30 : 6);
        {
            SCOPED_TRACE("element window");
            ExpectCanvasWhole(e);
        }
        {
            SCOPED_TRACE("opened");
            frmPattern* opened = SaveAndReopen(e, QStringLiteral("square.xml"));
            ASSERT_TRUE(opened);
            EXPECT_EQ(Parts(*opened->GetMeshEngine()).size(), parts.size());
            ExpectCanvasWhole(opened);
            opened->SetChanged(false);
            opened->CloseWindow();
            Flush();
        }

        // File Properties: the layout's flat size, then each element's, over
        // every corner of its tiles and joints.
        e->SubWindow()->mdiArea()->setActiveSubWindow(e->SubWindow());
        Flush();
        modGlobal::FindMenuItem(e, QStringLiteral("mnuFileProperties"))->trigger();
        Flush();
        auto* properties = qobject_cast<frmProperties*>(modView::GetToolWindow(modView::ToolWindow::FileProperties));
        ASSERT_TRUE(properties && properties->isVisible());
        QStringList expected{SizeText(Box(parts, 0))};
        for (std::int32_t i = 1; i <= e->GetMeshEngine()->ElementCount; ++i) {
            QList<Part> own;
            for (const Part& p : parts)
                if (p.Name == QStringLiteral("E%1").arg(i) || p.Name.startsWith(QStringLiteral("E%1 ").arg(i)))
                    own << p;
            expected << SizeText(Box(own, 0));
        }
        EXPECT_EQ(FlatSizes(properties->Rows()), expected);

        frmPattern* preview = RenderLayout(e, QStringLiteral("Preview"), joints);
        ASSERT_TRUE(preview && preview != e && preview->GetRenderEngine());
        const double border = preview->GetRenderEngine()->OffsetX + Box(parts, 0).left();
        EXPECT_GT(border, 20);
        {
            SCOPED_TRACE("preview");
            const QImage& picture = preview->GetRenderEngine()->CurrentOutputPicture;
            ExpectWhole(picture, parts, 0, border, border, NotBlack, true);
            EXPECT_EQ(InkOnEdge(picture, NotBlack), QString());
        }

        RenderLayout(e, QStringLiteral("Production"), joints, Path(QStringLiteral("square.bmp")));
        for (std::int32_t s = 1; s <= 3; ++s) {
            SCOPED_TRACE(s);
            const QImage picture(Path(QStringLiteral("square000%1.bmp").arg(s)), "BMP");
            ASSERT_FALSE(picture.isNull());
            ExpectWhole(picture, parts, s, border, border, NotBlack);
            EXPECT_EQ(InkOnEdge(picture, NotBlack), QString());
        }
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
    // Outlines on, slice captions off, border 1 cm, joints rendered (as the
    // mesh window's joint boxes say) or not.
    void RenderSettings(frmRender* form, const QString& mode, bool joints = true)
    {
        TypeComboText(form->cboRenderMode, mode);
        TypeComboText(form->cboRenderViewPortSize, QStringLiteral("320x240"));
        TypeText(form->txtScaleMin, QStringLiteral("1"));
        TypeText(form->txtScaleMax, QStringLiteral("1"));
        TypeText(form->txtBorder, QStringLiteral("1"));
        TypeComboText(form->cboBorderDimension, QStringLiteral("cm"));
        Check(form->chkShowMesh, true);
        Check(form->chkRenderJoints, joints);
        Check(form->chkRenderSliceInfo, false);
        Check(form->chkRendeAllSlices, true);
    }
    // Renders the window's layout so (a production into `output`), and
    // gives the window active afterwards.
    frmPattern* RenderLayout(frmPattern* e, const QString& mode, bool joints, const QString& output = QString())
    {
        frmRender* form = Options(e);
        RenderSettings(form, mode, joints);
        if (!output.isEmpty())
            form->txtOutputFileName->setText(output);
        {
            ScriptedMessages messages{{"Rendering Task has been completed."}};
            QTest::mouseClick(form->cmdRender, Qt::LeftButton);
        }
        Flush();
        return Active();
    }
    // Every part's extreme points lie in the picture and show a line,
    // placing the box of `slice` (0: all) at (left, top).
    // With tilesOnly, only the tiles' points are looked for: where joints
    // are wider than the slice spacing, a neighbour's strip covers a strip.
    static void ExpectWhole(const QImage& picture, const QList<Part>& parts, std::int32_t slice, double left,
                            double top, const std::function<bool(QRgb)>& shown, bool tilesOnly = false)
    {
        const QRectF box = Box(parts, slice);
        for (const Part& p : parts) {
            if ((slice != 0 && p.Slice != slice) || (tilesOnly && p.Name.contains(QLatin1Char(' '))))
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
    ExpectCanvasWhole(e);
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

    frmPattern* preview = RenderLayout(e, QStringLiteral("Preview"), true);
    ASSERT_TRUE(preview && preview != e && preview->GetRenderEngine());
    const double border = preview->GetRenderEngine()->OffsetX + Box(parts, 0).left();
    EXPECT_GT(border, 20);
    ExpectWhole(preview->GetRenderEngine()->CurrentOutputPicture, parts, 0, border, border, NotBlack);

    RenderLayout(e, QStringLiteral("Production"), true, Path(QStringLiteral("out.bmp")));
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

// A square's radial rows bow past their end tiles once laid flat: each
// piece lies whole wherever the layout is shown, with or without joints.
TEST_F(LayoutWhole, ASquaresRadialAndLinearPiecesLieWholeWithoutJoints)
{
    ExpectSquareWhole(false);
}

TEST_F(LayoutWhole, ASquaresRadialAndLinearPiecesLieWholeWithJointsOf3Cm)
{
    ExpectSquareWhole(true);
}

// A file saved while a grid box was taken over the end tiles of each row
// only: its bowed piece reaches above the canvas and past its bottom. It
// opens whole, in a canvas grown to hold it, and stays so: save, open and
// save again give the same file.
TEST_F(LayoutWhole, AFileWhosePieceItsBoxCutOpensWhole)
{
    const QString fixture = FixturePath(QStringLiteral("element_window_bowed_rows.xml"));
    CanvasRecord canvas;
    {
        // As the file holds it.
        const auto tree = modXML::OpenXmlDocument(fixture);
        ASSERT_TRUE(tree);
        QString mode;
        modXML::ReadCanvasSection(*tree, canvas, mode);
        clsMesh file;
        CowList<Element> elements;
        Grid2D<std::int32_t> matrix;
        modXML::ReadElementsSection(*tree, elements, file.ElementCount, matrix, file.ElementMatrixNX,
                                    file.ElementMatrixNY);
        file.CopyElements(elements);
        const QRectF box = Box(Parts(file), 0);
        ASSERT_LT(box.top(), 0);
        ASSERT_GT(box.bottom(), canvas.Height);
    }
    frmPattern* e = Open(fixture);
    ASSERT_TRUE(e);
    ASSERT_EQ(e->getOutputMode(), OutputMode::Element);
    ExpectCanvasWhole(e);
    const QRectF box = Box(Parts(*e->GetMeshEngine()), 0);
    EXPECT_NEAR(box.top(), clsMesh::ElementLayoutMargin, 1);
    EXPECT_GT(e->GetPatternSampler()->GetCanvasHeight(), canvas.Height);
    EXPECT_NEAR(e->GetPatternSampler()->GetCanvasHeight(), box.bottom() + box.top(), 1e-3);

    const QString first = Path(QStringLiteral("first.xml")), second = Path(QStringLiteral("second.xml"));
    const QByteArray saved = SaveAs(e, first);
    ASSERT_FALSE(saved.isEmpty());
    frmPattern* again = Open(first);
    ASSERT_TRUE(again);
    EXPECT_EQ(Box(Parts(*again->GetMeshEngine()), 0), box);
    EXPECT_TRUE(SaveAs(again, second) == saved) << "the file changed";
}

// Canvas Properties sets the size of an element window whose one tile lies
// from 64 to its far corner (with 65, the layout with its border is 129 x
// 129), and Save As writes it. Opening keeps a side that holds the layout,
// up to its very edge, a fractional one too, so the next save writes the
// same file; a side that cuts the layout grows to the layout with its
// border.
TEST_F(LayoutWhole, OpeningKeepsACanvasThatHoldsItsLayoutAndGrowsASideThatCutsIt)
{
    const struct {
        double Far;                  // the tile's far corner on both axes
        const char *Width, *Height;  // typed in Canvas Properties
        const char *OpenedWidth, *OpenedHeight;
    } cases[] = {
        {65, "100", "100", "100", "100"},
        {65, "90", "110", "90", "110"},
        {65, "60", "100", "129", "100"},
        {65, "100", "60", "100", "129"},
        {65, "60", "60", "129", "129"},
        {65, "65", "65", "65", "65"},
        {65, "64", "65", "129", "65"},
        {65, "65", "64", "65", "129"},
        // Where the bordered size crosses a power of two its float step
        // doubles: rebuilt from it, the far edge came out beyond the canvas.
        {65.1, "65.1", "65.1", "65.1", "65.1"},
        {65.6, "65.6", "65.6", "65.6", "65.6"},
        {1000.3, "1000.3", "1000.3", "1000.3", "1000.3"},
        {65.2, "65.2", "65.2", "65.2", "65.2"},
        {65.1, "65", "65.1", "129.1", "65.1"},
    };
    // A canvas side as it holds a typed length.
    const auto side = [](const char* text) { return double(float(QString::fromLatin1(text).toDouble())); };
    frmPattern* e = nullptr;
    double far = 0;
    for (const auto& c : cases) {
        const QString name = QStringLiteral("%1-%2x%3").arg(c.Far).arg(QLatin1String(c.Width), QLatin1String(c.Height));
        SCOPED_TRACE(name.toStdString());
        if (c.Far != far) {
            far = c.Far;
            W->SubWindow()->mdiArea()->setActiveSubWindow(W->SubWindow());
            Flush();
            auto doc = std::make_shared<clsMesh>();
            doc->Initialize();
            doc->AddMesh(elementtest::GridMesh(2, 2, 64, 64, far - 64, far - 64));
            W->SetMeshEngine(doc);
            e = CreateElements(QStringLiteral("1"));
            ASSERT_TRUE(e);
            ASSERT_EQ(e->GetMeshEngine()->ElementCount, 1);
            float right = 0, bottom = 0;
            e->GetMeshEngine()->ElementOutputFarEdges(right, bottom);
            ASSERT_EQ(right, float(far));
            ASSERT_EQ(bottom, float(far));
            EXPECT_EQ(e->GetPatternSampler()->GetCanvasWidth(), float(far + 64));
            EXPECT_EQ(e->GetPatternSampler()->GetCanvasHeight(), float(far + 64));
        }
        e->SubWindow()->mdiArea()->setActiveSubWindow(e->SubWindow());
        Flush();
        int openings = 0;
        modView::SetCanvasPropertiesHandler([&](frmCanvasProperties& d) {
            ++openings;
            d.txtWidth->setText(QString::fromLatin1(c.Width));
            d.txtHeight->setText(QString::fromLatin1(c.Height));
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        });
        modGlobal::FindMenuItem(e, QStringLiteral("mnuCanvasProperties"))->trigger();
        modView::SetCanvasPropertiesHandler([](frmCanvasProperties&) {});
        ASSERT_EQ(openings, 1);
        ASSERT_EQ(e->GetPatternSampler()->GetCanvasWidth(), side(c.Width));
        ASSERT_EQ(e->GetPatternSampler()->GetCanvasHeight(), side(c.Height));

        const QByteArray saved = SaveAs(e, Path(name + QStringLiteral(".xml")));
        ASSERT_TRUE(saved.contains("<Width>" + QByteArray(modXML::FormatDouble(side(c.Width)).s) + "</Width>"));
        frmPattern* opened = Open(Path(name + QStringLiteral(".xml")));
        ASSERT_TRUE(opened && opened != e);
        ASSERT_EQ(opened->getOutputMode(), OutputMode::Element);
        EXPECT_EQ(opened->GetPatternSampler()->GetCanvasWidth(), side(c.OpenedWidth));
        EXPECT_EQ(opened->GetPatternSampler()->GetCanvasHeight(), side(c.OpenedHeight));
        // A side at the layout's far edge holds it, but may have no pixel
        // column or row for the edge's own line.
        if (side(c.OpenedWidth) >= far + 1 && side(c.OpenedHeight) >= far + 1)
            ExpectCanvasWhole(opened);
        const QByteArray again = SaveAs(opened, Path(name + QStringLiteral("-again.xml")));
        if (side(c.OpenedWidth) == side(c.Width) && side(c.OpenedHeight) == side(c.Height)) {
            EXPECT_TRUE(again == saved) << "the file changed";
        }
        opened->SetChanged(false);
        opened->CloseWindow();
        Flush();
    }
}

// A piece of 1 x 1 tiles beside the elements of 3 x 0 tiles (a one-row
// mesh) and 0 x 2 tiles (one-point rows), with joints of 12 px on every
// side, all through the commands. The elements without tiles hold no cells
// and no joint entries, as a file read gives them, and add nothing: the
// layout, the canvas, the pictures and the print are those of the piece
// alone. Save, open and save again give the same canvas and the same file.
TEST_F(LayoutWhole, ElementsWithoutTilesAddNothingAndOpenAsTheyWereSaved)
{
    const Mesh piece = elementtest::GridMesh(2, 2, 40, 40, 30, 30);
    const Mesh row = elementtest::GridMesh(1, 4, 30, 110, 25, 0);
    const Mesh column = elementtest::GridMesh(3, 1, 150, 20, 0, 25);
    auto job = std::make_shared<ImageJob>();
    print::SetPrinterSource([&] { return QList<print::Printer>{ImagePrinterEntry(QStringLiteral("Image"), job)}; });
    struct Shown {
        float X0 = 0, Y0 = 0, Width = 0, Height = 0;
        double CanvasWidth = 0, CanvasHeight = 0;
        QImage Preview, Production, Printed;
    };
    // Elements of the meshes, joints, and what the layout shows.
    const auto build = [&](const QList<Mesh>& meshes, const QString& name, Shown& shown) -> frmPattern* {
        W->SubWindow()->mdiArea()->setActiveSubWindow(W->SubWindow());
        Flush();
        auto doc = std::make_shared<clsMesh>();
        doc->Initialize();
        for (const Mesh& m : meshes)
            doc->AddMesh(m);
        W->SetMeshEngine(doc);
        frmPattern* e = CreateElements(QStringLiteral("1"));
        if (!e)
            return nullptr;
        CreateJoints(QStringLiteral("12"), QStringLiteral("Pixels"));
        e->GetMeshEngine()->ElementOutputSize(shown.X0, shown.Y0, shown.Width, shown.Height, false);
        shown.CanvasWidth = e->GetPatternSampler()->GetCanvasWidth();
        shown.CanvasHeight = e->GetPatternSampler()->GetCanvasHeight();
        frmPattern* preview = RenderLayout(e, QStringLiteral("Preview"), true);
        if (preview && preview != e && preview->GetRenderEngine())
            shown.Preview = preview->GetRenderEngine()->CurrentOutputPicture;
        RenderLayout(e, QStringLiteral("Production"), true, Path(name + QStringLiteral(".bmp")));
        shown.Production = QImage(Path(name + QStringLiteral("0001.bmp")), "BMP");
        e->SubWindow()->mdiArea()->setActiveSubWindow(e->SubWindow());
        Flush();
        modGlobal::FindMenuItem(e, QStringLiteral("mnuWindowPrint"))->trigger();
        if (frmPrint* form = frmPrint::Instance()) {
            form->cboPrinter->setCurrentText(QStringLiteral("Image"));
            // The window's copy holds the meshes too: only the layout is printed.
            for (QCheckBox* box : {form->chkSegments, form->chkSegmentPoints, form->chkMesh, form->chkMeshPoints})
                Check(box, false);
            for (QCheckBox* box : {form->chkElements, form->chkElementPoints, form->chkJoints, form->chkJointPoints})
                Check(box, true);
            QTest::mouseClick(form->cmdPrint, Qt::LeftButton);
            if (!job->Pages.isEmpty())
                shown.Printed = job->Pages.last();
        }
        e->SubWindow()->mdiArea()->setActiveSubWindow(e->SubWindow());
        Flush();
        return e;
    };
    Shown alone, all;
    ASSERT_TRUE(build({piece}, QStringLiteral("alone"), alone));
    frmPattern* e = build({piece, row, column}, QStringLiteral("all"), all);
    ASSERT_TRUE(e);
    const std::shared_ptr<clsMesh> live = e->GetMeshEngine();
    ASSERT_EQ(live->ElementCount, 3);
    QList<std::pair<std::int32_t, std::int32_t>> counts;
    for (std::int32_t i = 1; i <= 3; ++i) {
        const Element el = live->GetElement(i);
        counts << std::pair{el.TileXCount, el.TileYCount};
        if (el.TileXCount > 0 && el.TileYCount > 0)
            continue;
        SCOPED_TRACE(i);
        EXPECT_TRUE(el.Tiles == Grid2D<Tile>()) << "no cells";
        for (const QList<JointTile>* strip : {&el.JointsLeft, &el.JointsRight, &el.JointsTop, &el.JointsBottom})
            EXPECT_EQ(strip->size(), 1) << "entry 0 alone";
        EXPECT_TRUE(el.JointsLeftRightCreated && el.JointsTopBottomCreated);
        EXPECT_EQ(el.JointSize, 12);
        EXPECT_TRUE(el.Grid.NoBox);
    }
    std::sort(counts.begin(), counts.end());
    ASSERT_EQ(counts, (QList<std::pair<std::int32_t, std::int32_t>>{{0, 2}, {1, 1}, {3, 0}}));

    EXPECT_EQ(all.X0, alone.X0);
    EXPECT_EQ(all.Y0, alone.Y0);
    EXPECT_EQ(all.Width, alone.Width);
    EXPECT_EQ(all.Height, alone.Height);
    EXPECT_EQ(all.CanvasWidth, alone.CanvasWidth);
    EXPECT_EQ(all.CanvasHeight, alone.CanvasHeight);
    for (const auto& [name, picture, without] : {std::tuple{"preview", all.Preview, alone.Preview},
                                                 std::tuple{"production", all.Production, alone.Production},
                                                 std::tuple{"print", all.Printed, alone.Printed}}) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(picture.isNull());
        EXPECT_TRUE(picture == without);
    }

    const QByteArray saved = SaveAs(e, Path(QStringLiteral("first.xml")));
    ASSERT_FALSE(saved.isEmpty());
    frmPattern* opened = Open(Path(QStringLiteral("first.xml")));
    ASSERT_TRUE(opened && opened != e);
    const std::shared_ptr<clsMesh> read = opened->GetMeshEngine();
    ASSERT_EQ(read->ElementCount, 3);
    // The build and Create Joints left in memory what Load gives.
    for (std::int32_t i = 1; i <= 3; ++i)
        EXPECT_TRUE(read->GetElement(i) == live->GetElement(i)) << "element " << i;
    EXPECT_EQ(opened->GetPatternSampler()->GetCanvasWidth(), all.CanvasWidth);
    EXPECT_EQ(opened->GetPatternSampler()->GetCanvasHeight(), all.CanvasHeight);
    EXPECT_EQ(opened->CanvasPicture()->size(), e->CanvasPicture()->size());
    EXPECT_TRUE(SaveAs(opened, Path(QStringLiteral("second.xml"))) == saved) << "the file changed";
}

// Elements of 2147483647 x 0 and 0 x 2147483647 tiles and an element
// matrix of 2147483647 x 0 beside a piece of 2 x 2 tiles, all with joints:
// the file opens and saves back the same, and every command a user runs on
// its window finishes, acting on the piece.
TEST_F(LayoutWhole, ElementsWithAHugeCountBesideACountOf0CostNothing)
{
    const std::int32_t most = std::numeric_limits<std::int32_t>::max();
    Element row;
    row.TileXCount = most;
    Element column;
    column.TileYCount = most;
    Element piece = elementtest::RegularElement(2, 2, 60, 60, 40, 40);
    piece.SliceIndex = 1;
    const QString file = Path(QStringLiteral("huge.xml"));
    {
        TestWindow source(OutputMode::Element);
        CowList<Element> elements{Element{}};
        for (Element e : {row, piece, column}) {
            e.JointSize = 5;
            e.JointsLeftRightCreated = e.JointsTopBottomCreated = true;
            elements.append(e);
        }
        source.Mesh.CopyElements(elements);
        source.Mesh.ElementCount = 3;
        source.Mesh.ElementMatrixNX = most;
        source.Mesh.ElementMatrixNY = 0;
        ASSERT_TRUE(source.Save(file));
    }
    frmPattern* e = Open(file);
    ASSERT_TRUE(e);
    ASSERT_EQ(e->getOutputMode(), OutputMode::Element);
    const std::shared_ptr<clsMesh> doc = e->GetMeshEngine();
    ASSERT_EQ(doc->ElementCount, 3);
    EXPECT_EQ(doc->GetElement(1).TileXCount, most);
    EXPECT_EQ(doc->GetElement(3).TileYCount, most);
    EXPECT_EQ(doc->ElementMatrixNX, most);
    const auto corner = [&] { return e->GetMeshEngine()->GetElement(2).Tiles.Ref(1, 1).Points[1]; };

    auto job = std::make_shared<ImageJob>();
    print::SetPrinterSource([&] { return QList<print::Printer>{ImagePrinterEntry(QStringLiteral("Image"), job)}; });
    const struct {
        const char* Name;
        std::function<void()> Run;
    } commands[] = {
        {"save", [&] { EXPECT_TRUE(SaveAs(e, Path(QStringLiteral("again.xml"))) == WithoutDate(ReadAll(file))); }},
        {"redraw",
         [&] {
             // The middle of each side of the piece shows its tiles or joints.
             const QImage canvas = Canvas(e);
             const QRgb joint = platform::ToQColor(modSettings::ColorJoint).rgb(),
                        tile = platform::ToQColor(modSettings::ColorElement).rgb();
             for (const QPointF& p : {QPointF(120, 60), QPointF(140, 120), QPointF(80, 140), QPointF(60, 120)})
                 EXPECT_TRUE(Whole(canvas, p.x(), p.y(), [&](QRgb c) { return c == joint || c == tile; }))
                     << p.x() << ", " << p.y();
         }},
        {"File Properties",
         [&] {
             modGlobal::FindMenuItem(e, QStringLiteral("mnuFileProperties"))->trigger();
             Flush();
             auto* properties =
                 qobject_cast<frmProperties*>(modView::GetToolWindow(modView::ToolWindow::FileProperties));
             ASSERT_TRUE(properties);
             EXPECT_TRUE(properties->Rows().contains(
                 PropertyRow{QStringLiteral("NX x NY"), QLocale().toString(most) + QStringLiteral("x0")}));
         }},
        {"print elements and joints",
         [&] {
             modGlobal::FindMenuItem(e, QStringLiteral("mnuWindowPrint"))->trigger();
             frmPrint* form = frmPrint::Instance();
             ASSERT_TRUE(form && form->isVisible());
             form->cboPrinter->setCurrentText(QStringLiteral("Image"));
             EXPECT_TRUE(form->chkElements->isChecked() && form->chkJoints->isChecked());
             QTest::mouseClick(form->cmdPrint, Qt::LeftButton);
             EXPECT_EQ(job->Ends, 1);
         }},
        {"Create Joints",
         [&] {
             e->SubWindow()->mdiArea()->setActiveSubWindow(e->SubWindow());
             Flush();
             CreateJoints();
             EXPECT_GT(e->GetMeshEngine()->GetElement(2).JointSize, 5);
         }},
        {"render preview",
         [&] {
             frmPattern* preview = RenderLayout(e, QStringLiteral("Preview"), true);
             EXPECT_TRUE(preview && preview != e && preview->GetRenderEngine());
         }},
        {"select all and move",
         [&] {
             e->SubWindow()->mdiArea()->setActiveSubWindow(e->SubWindow());
             Flush();
             modGlobal::FindMenuItem(e, QStringLiteral("mnuSelectAll"))->trigger();
             modGlobal::FindMenuItem(e, QStringLiteral("mnuViewMRS"))->trigger();
             auto* mrs = qobject_cast<frmMRS*>(modView::GetToolWindow(modView::ToolWindow::Numeric));
             ASSERT_TRUE(mrs && mrs->isVisible());
             const double x = corner().X;
             mrs->chkMoveAbsolute->setChecked(false);
             TypeText(mrs->txtMoveX, QStringLiteral("1"));
             TypeText(mrs->txtMoveY, QStringLiteral("0"));
             QTest::mouseClick(mrs->cmdMove, Qt::LeftButton);
             EXPECT_GT(corner().X, x);
         }},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.Name);
        c.Run();
        const std::shared_ptr<clsMesh> now = e->GetMeshEngine();
        EXPECT_EQ(now->GetElement(1).TileXCount, most);
        EXPECT_EQ(now->GetElement(3).TileYCount, most);
    }
}
