// "Create Elements" on the real drawing window: the element window it opens,
// its history step, undo, refusals while the build runs, and files.
#include "ElementRecords.h"
#include "PropertiesSupport.h"
#include "TestSupport.h"
#include "commands/CommandsFixture.h"
#include "files/TestWindow.h"
#include "mesh/MeshFixture.h"
#include "model/PropertyRows.h"
#include "shell/DocumentWindowHost.h"
#include "shell/MessageLog.h"
#include "shell/ToolWindowControls.h"
#include "shell/frmProperties.h"
#include "shell/modView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

using namespace elementtest;
using namespace testsupport;
using platform::MsgResult;

namespace {

class ElementWindow : public CommandTest {
protected:
    // A box of the mesh window, found by name (made when the window lacks it).
    static QLineEdit* MeshBox(const char* name)
    {
        QWidget* tool = modView::GetToolWindow(modView::ToolWindow::MeshOptions);
        if (!tool)
            return nullptr;
        auto* box = tool->findChild<QLineEdit*>(QString::fromLatin1(name));
        if (!box) {
            box = new QLineEdit(tool);
            box->setObjectName(QString::fromLatin1(name));
        }
        return box;
    }
    void SetSlices(const QString& text)
    {
        QLineEdit* box = MeshBox("txtElementSliceCount");
        ASSERT_TRUE(box);
        box->setText(text);
    }
    // A drawing whose one mesh spans x 40..1000 and y 25..600.
    void GiveMesh()
    {
        auto doc = std::make_shared<clsMesh>();
        doc->Initialize();
        doc->AddMesh(GridMesh(3, 5, 40, 25, 240, 287.5));
        W->SetMeshEngine(doc);
    }
    frmPattern* ElementWindowOpened() const
    {
        for (frmPattern* w : Windows())
            if (w != W && w->getOutputMode() == OutputMode::Element)
                return w;
        return nullptr;
    }
};

}  // namespace

TEST_F(ElementWindow, CreateElementsBuildsRecordsAndOpensTheSizedElementWindow)
{
    GiveMesh();
    SetSlices(QStringLiteral("1"));
    SetZoom(W, 2);
    W->GetPatternSampler()->SetCanvasResolution(150);
    W->CreateElements();

    const auto doc = W->GetMeshEngine();
    EXPECT_EQ(doc->ZoomFactor, 1);  // built at 100 %
    EXPECT_EQ(doc->ElementCount, 1);
    EXPECT_EQ(Steps(), QStringList{"Create Elements/Mesh"});
    ASSERT_EQ(Windows().size(), 2);
    frmPattern* e = ElementWindowOpened();
    ASSERT_TRUE(e);
    EXPECT_EQ(Active(), e);
    EXPECT_TRUE(e->getChanged());
    EXPECT_TRUE(e->windowTitle().startsWith(QStringLiteral("Untitled*")));
    // The canvas: largest plus smallest x and y of the layout, at the
    // drawing's resolution.
    EXPECT_EQ(e->GetPatternSampler()->GetCanvasWidth(), 1040);
    EXPECT_EQ(e->GetPatternSampler()->GetCanvasHeight(), 625);
    EXPECT_EQ(e->CanvasPicture()->size(), QSize(1040, 625));
    EXPECT_DOUBLE_EQ(e->GetPatternSampler()->getCanvasResolution(), W->GetPatternSampler()->getCanvasResolution());
    EXPECT_EQ(doc->DrawAreaRect(), (DrawRect{0, 0, 1040, 625}));
    // The window holds a copy at zoom 1.
    const auto copy = e->GetMeshEngine();
    EXPECT_NE(copy, doc);
    EXPECT_EQ(copy->ZoomFactor, 1);
    EXPECT_EQ(copy->ElementList(), doc->ElementList());
    // The element window's first step holds the layout.
    e->getHistoryEngine()->SetPosition(e, 1);
    EXPECT_EQ(e->GetMeshEngine()->ElementList(), doc->ElementList());
    // The properties report's layout size.
    QList<PropertyRow> rows;
    doc->LoadProperties(rows);
    EXPECT_TRUE(rows.contains(PropertyRow{QStringLiteral("Flat Size [Pixel]"), QStringLiteral("960x575")}));

    // Undo in the drawing window brings the document without elements back.
    QApplication::setActiveWindow(W->window());
    W->HistoryStateBack();
    EXPECT_EQ(W->GetMeshEngine()->ElementCount, 0);
    EXPECT_EQ(copy->ElementCount, 1);

    // Closing the element window asks to save.
    ScriptedMessages messages{{"The File has been changed. Do you want to save changes?", MsgResult::No}};
    e->CloseWindow();
    Flush();
    EXPECT_EQ(Windows().size(), 1);
}

// File Properties follows the element window Create Elements opens, once
// the layout is in place.
TEST_F(ElementWindow, FilePropertiesFollowTheNewElementWindow)
{
    GiveMesh();
    SetSlices(QStringLiteral("4"));
    W->CreateElements();
    frmPattern* e = ElementWindowOpened();
    ASSERT_TRUE(e);
    ASSERT_EQ(Active(), e);
    const std::int32_t count = e->GetMeshEngine()->ElementCount;
    ASSERT_GT(count, 1);
    auto* properties = qobject_cast<frmProperties*>(modView::GetToolWindow(modView::ToolWindow::FileProperties));
    ASSERT_TRUE(properties);
    const auto value = [](const char* name) { return FilePropertyValue(QString::fromLatin1(name)); };
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return value("ElementCount") == QString::number(count) && value("Window") == e->windowTitle();
    })) << value("Window").toStdString() << ", ElementCount " << value("ElementCount").toStdString();
}

TEST_F(ElementWindow, RefusedAndEmptyBuilds)
{
    // No mesh: the message, no step.
    {
        ScriptedMessages messages{{"Unable to create Elements: You must create Mesh First"}};
        W->CreateElements();
    }
    EXPECT_TRUE(Steps().isEmpty());
    GiveMesh();
    SetSlices(QStringLiteral("2"));
    W->CreateElements();
    ASSERT_EQ(W->GetMeshEngine()->ElementCount, 2);
    const CowList<Element> built = W->GetMeshEngine()->ElementList();
    const int windows = Windows().size();
    QApplication::setActiveWindow(W->window());

    // A count that does not convert: the step, no build.
    SetSlices(QStringLiteral("abc"));
    W->CreateElements();
    EXPECT_EQ(Steps(), (QStringList{"Create Elements/Mesh", "Create Elements/Mesh"}));
    EXPECT_EQ(W->GetMeshEngine()->ElementList(), built);
    EXPECT_EQ(Windows().size(), windows);

    // Past the document limit: the warning first, then nothing changes.
    SetZoom(W, 2);
    SetSlices(QStringLiteral("2000000000"));
    {
        ScriptedMessages messages{{"Unable to create Elements: the document would hold more than 10,000,000 points or tiles"}};
        W->CreateElements();
    }
    EXPECT_EQ(Steps().size(), 2);
    EXPECT_EQ(W->GetMeshEngine()->ElementList(), built);
    EXPECT_EQ(W->GetMeshEngine()->ZoomFactor, 2);
    EXPECT_EQ(Windows().size(), windows);
}

// A mesh of 1,200,000 points and 8 slices of 1,197,801 tiles each: the build
// alone stays under 10,000,000 tiles, the document would not, and a file of
// it could not be read back. Refused before anything changes.
TEST_F(ElementWindow, ABuildThatWouldTakeTheDocumentPastTheFileLimitIsRefused)
{
    W->GetMeshEngine()->AddMesh(GridMesh(1200, 1000, 0, 0, 1, 1));
    SetSlices(QStringLiteral("8"));
    const int windows = Windows().size();
    {
        ScriptedMessages messages{
            {"Unable to create Elements: the document would hold more than 10,000,000 points or tiles"}};
        W->CreateElements();
    }
    EXPECT_TRUE(Steps().isEmpty());
    EXPECT_EQ(W->GetMeshEngine()->ElementCount, 0);
    EXPECT_EQ(Windows().size(), windows);
}

TEST_F(ElementWindow, SavedAndReopenedElementsKeepTheirGrids)
{
    GiveMesh();
    SetSlices(QStringLiteral("3"));
    W->CreateElements();
    const auto doc = W->GetMeshEngine();
    const QString path = Path(QStringLiteral("elements.xml"));
    ASSERT_TRUE(doc->Save(*W, path));
    frmPattern* other = NewByKey();
    ASSERT_TRUE(other);
    auto read = std::make_shared<clsMesh>();
    read->Initialize();
    other->SetMeshEngine(read);
    ASSERT_TRUE(read->Load(*other, path));
    ASSERT_EQ(read->ElementCount, 3);
    for (std::int32_t i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read->GetElement(i).Grid, doc->GetElement(i).Grid);
        EXPECT_GT(read->GetElement(i).Grid.Width, 0);
    }
}

namespace {

class ElementButton : public MeshWindowTest {};

}  // namespace

TEST_F(ElementButton, CreateElementsButtonBuildsWithTheWindowsValuesAndFitsTheElementWindow)
{
    auto doc = std::make_shared<clsMesh>();
    doc->Initialize();
    doc->AddMesh(GridMesh(3, 5, 40, 25, 240, 287.5));
    W->SetMeshEngine(doc);
    Win->txtElementSliceCount->setText(QStringLiteral("3"));
    Win->cboElementSliceSpacingDimension->setCurrentText(QStringLiteral("Pixels"));
    Win->txtElementSliceSpacing->setText(QStringLiteral("10"));

    // "Selected Mesh" with nothing selected: every element goes, no window.
    Win->chkElementSelectedMeshOnly->setChecked(true);
    QTest::mouseClick(Win->cmdCreateElements, Qt::LeftButton);
    EXPECT_EQ(doc->ElementCount, 0);
    EXPECT_EQ(Windows().size(), 1);
    Win->chkElementSelectedMeshOnly->setChecked(false);

    QTest::mouseClick(Win->cmdCreateElements, Qt::LeftButton);
    EXPECT_EQ(Steps(), (QStringList{"Create Elements/Mesh", "Create Elements/Mesh"}));
    EXPECT_EQ(doc->ElementCount, 3);
    // Slices 970 apart: the layout reaches x = 1000 + 2 * 970.
    EXPECT_EQ(doc->GetElement(3).Grid.MaxX, 2940);
    frmPattern* e = Active();
    ASSERT_TRUE(e && e != W);
    EXPECT_EQ(e->getOutputMode(), OutputMode::Element);
    EXPECT_EQ(e->GetPatternSampler()->GetCanvasWidth(), 2980);
    EXPECT_EQ(e->GetPatternSampler()->GetCanvasHeight(), 625);
    // Fitted: the wide canvas fills the visible width.
    EXPECT_NE(e->GetMeshEngine()->ZoomFactor, 1);
    EXPECT_NEAR(e->CanvasPicture()->width(), e->GetContainer()->width(), 2);
    e->SetChanged(false);
}

TEST_F(ElementButton, RadialMeshUndoAndASecondBuildDuringTheBuildAreRefused)
{
    auto doc = std::make_shared<clsMesh>();
    doc->Initialize();
    doc->AddMesh(GridMesh(3, 5, 40, 25, 240, 287.5));
    doc->AddSegment(MakeSegment({{20, 30}, {40, 60}}));
    W->SetMeshEngine(doc);
    Win->txtElementSliceCount->setText(QStringLiteral("3"));
    bool ran = false;
    // Runs at the first events the build lets through.
    QTimer::singleShot(0, W, [this, &ran] {
        ran = true;
        QTest::mouseClick(Win->cmdCreateMesh, Qt::LeftButton);
        W->HistoryStateBack();
        W->CreateElements();
    });
    const qsizetype log = Frame->MessagesText().size();
    QTest::mouseClick(Win->cmdCreateElements, Qt::LeftButton);
    EXPECT_TRUE(ran);
    EXPECT_EQ(Frame->MessagesText().mid(log).count(QStringLiteral("Busy: command ignored")), 3);
    EXPECT_EQ(Steps(), QStringList{"Create Elements/Mesh"});
    EXPECT_EQ(W->GetMeshEngine()->MeshCount, 1);
    EXPECT_EQ(W->GetMeshEngine()->ElementCount, 3);
}

namespace {

// Every element's tile counts and tile corners, and every info text's
// corners, in order.
QList<double> Placed(const clsMesh& doc)
{
    QList<double> out;
    for (std::int32_t i = 1; i <= doc.ElementCount; ++i) {
        const Element& e = doc.ElementList().at(i);
        out << e.TileXCount << e.TileYCount;
        for (std::int32_t r = 1; r <= std::min(e.TileYCount, e.Tiles.UpperY()); ++r)
            for (std::int32_t c = 1; c <= std::min(e.TileXCount, e.Tiles.UpperX()); ++c)
                for (std::size_t k = 1; k <= 4; ++k)
                    out << e.Tiles.Ref(c, r).Points[k].X << e.Tiles.Ref(c, r).Points[k].Y;
    }
    for (std::int32_t i = 1; i <= doc.InfoTextCount; ++i)
        for (std::size_t k = 1; k <= 4; ++k)
            out << doc.InfoTextList().at(i).Points[k].X << doc.InfoTextList().at(i).Points[k].Y;
    return out;
}

}  // namespace

// Element windows holding elements without tiles (one of 0 x 0 tiles read
// from a file, and those Create Elements makes of a one-row mesh) open
// where they were saved: each save after an open gives the same file, and
// no tile or text moves.
TEST_F(ElementButton, LayoutsWithElementsWithoutTilesOpenAsTheyWereSaved)
{
    const auto open = [this](const QString& path) -> frmPattern* {
        ScriptedFiles files{path};
        QTest::keyClick(Frame.get(), Qt::Key_O, Qt::ControlModifier);
        Flush();
        return Active();
    };
    const auto saveAs = [](frmPattern* w, const QString& path) {
        ScriptedFiles files{path};
        modGlobal::FindMenuItem(w, QStringLiteral("mnuFileSaveAs"))->trigger();
        Flush();
        return WithoutDate(ReadAll(path));
    };

    // A mesh of one row of four points beside one of 2 x 3 points.
    auto doc = std::make_shared<clsMesh>();
    doc->Initialize();
    doc->AddMesh(GridMesh(1, 4, 40, 25, 30, 30));
    doc->AddMesh(GridMesh(2, 3, 40, 80, 30, 30));
    W->SetMeshEngine(doc);
    Win->txtElementSliceCount->setText(QStringLiteral("2"));
    QTest::mouseClick(Win->cmdCreateElements, Qt::LeftButton);
    frmPattern* built = Active();
    ASSERT_TRUE(built && built != W);
    ASSERT_EQ(built->getOutputMode(), OutputMode::Element);
    ASSERT_EQ(built->GetMeshEngine()->ElementCount, 4);
    EXPECT_EQ(built->GetMeshEngine()->GetElement(1).TileXCount, 3);
    EXPECT_EQ(built->GetMeshEngine()->GetElement(1).TileYCount, 0);

    frmPattern* read = open(FixturePath(QStringLiteral("element_window_tileless.xml")));
    ASSERT_TRUE(read && read != built);
    ASSERT_EQ(read->GetMeshEngine()->ElementCount, 2);
    const struct {
        const char* Name;
        frmPattern* First;
    } cases[] = {{"one-row", built}, {"tileless", read}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QList<double> where = Placed(*c.First->GetMeshEngine());
        frmPattern* w = c.First;
        QByteArray first;
        for (int round = 1; round <= 4; ++round) {
            SCOPED_TRACE(round);
            const QString path = Path(QStringLiteral("%1-%2.xml").arg(c.Name).arg(round));
            const QByteArray saved = saveAs(w, path);
            ASSERT_FALSE(saved.isEmpty());
            if (round == 1)
                first = saved;
            EXPECT_TRUE(saved == first) << "the file changed";
            w = open(path);
            ASSERT_TRUE(w);
            EXPECT_EQ(w->getOutputMode(), OutputMode::Element);
            // Coordinates are saved to 15 digits: none moves further.
            const QList<double> now = Placed(*w->GetMeshEngine());
            ASSERT_EQ(now.size(), where.size());
            for (qsizetype k = 0; k < now.size(); ++k)
                EXPECT_NEAR(now[k], where[k], 1e-9) << "entry " << k;
        }
    }
    // The fixture's piece stays where the file put it.
    EXPECT_EQ(read->GetMeshEngine()->GetElement(2).Tiles.Ref(1, 1).Points[1].X, 65);
    EXPECT_EQ(read->GetMeshEngine()->GetElement(2).Tiles.Ref(1, 1).Points[1].Y, 64);
    for (frmPattern* w : Windows())
        w->SetChanged(false);
}
