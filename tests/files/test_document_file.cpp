/*
 * Tests that documents survive being saved to XML and loaded again through TestWindow's Save and
 * Load. FillWindow builds a window holding every kind of object, and a save–load–save cycle must
 * give the same file. A hand-written fixture must load to the values ExpectFixtureValues lists,
 * whatever its child order, layout, root name, decimal sign or process locale. Further tests cover
 * output mode words, the rebuilding of joints, item order, characters XML cannot hold, failed
 * saves and modXML's number and boolean text helpers. NoPermissionOverride drops the root
 * permission override for the failed-save test, so that a read-only folder really refuses the
 * write.
 */
#include "SampleDocument.h"
#include "ScriptedDialogs.h"
#include "TestSupport.h"
#include "TestWindow.h"
#include "model/modXML.h"

#include <QImage>
#include <QLocale>
#include <clocale>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <pugixml.hpp>
#include <sys/syscall.h>
#include <unistd.h>

using namespace testsupport;

namespace {

// A document with every kind of object, awkward texts and a window with
// guides, an origin and a background picture.
void FillWindow(TestWindow& w, const QString& dir)
{
    // The edits go into copies (s, texts, els) that are written back with the Edit and Copy calls,
    // and the finished document is cloned into the window at 398, so the window only ever holds
    // the final state.
    auto d = MakeFullDocument();
    Segment s = d->GetSegment(1);
    // The name has a leading space, non-ASCII letters and all five XML-special characters, so the
    // save has to escape them and the load has to give them back exactly (440).
    d->EditSegment(1, QStringLiteral(" Zürich <&> \"quoted\" 'single'"), s.Color);
    d->EditMesh(1, QStringLiteral("日本"));
    auto texts = d->InfoTextList();
    texts[1].Text = QStringLiteral("Line <one> & \"two\"$vbcrlf$Zürich 日本");
    texts[1].Points[2].Selected = true;
    d->CopyInfoTexts(texts);
    auto els = d->ElementList();
    // The loop starts at 1 because element lists are 1-based, with a placeholder at index 0, as at
    // 624.
    for (qsizetype i = 1; i < els.size(); ++i) {
        els[i].JointsLeftRightCreated = true;
        els[i].JointSize = 4.5;
    }
    Tile t = els[1].Tiles.At(2, 3);
    t.Points[3].Selected = true;
    // One third has more digits than the file keeps, so the round-trip test changes its expected
    // tile to the 15-digit value (450) before comparing.
    t.Points[1].X = 1.0 / 3.0;
    els[1].Tiles.Set(2, 3, t);
    d->CopyElements(els);
    d->CopySymmetry(Vertex{200.5, 600, 255, 1, true});
    w.Mesh = *d->Clone();

    QImage pic(8, 4, QImage::Format_RGB32);
    pic.fill(Qt::blue);
    const QString picPath = dir + QStringLiteral("/back ground.bmp");
    ASSERT_TRUE(pic.save(picPath));
    // The width and height are fractional. The record must keep 1234.5 (455), while the canvas
    // widget gets whole pixels (456).
    w.Sampler.Initialize(&w, 1234.5f, 567.25f, picPath, false, false, 300);
    w.Ruler.OriginX = 12.5f;
    w.Ruler.OriginY = -3.25f;
    w.Ruler.AddHGuide(100.5f);
    w.Ruler.AddHGuide(150);
    w.Ruler.AddHGuide(200.125f);
    // Guides are numbered from 1. Three were added and the second is then made inactive, so only
    // two are saved. After loading, HGuideCount is 2 and the former third guide, 200.125, sits at
    // index 2 (458).
    w.Ruler.HGuides[2].Active = false;  // a deleted guide is not stored
    w.Ruler.AddVGuide(33.3f);
}

}  // namespace

TEST(DocumentFile, SaveLoadSaveGivesTheSameFile)
{
    QTemporaryDir dir;
    TestWindow a;
    FillWindow(a, dir.path());
    const QString first = dir.filePath("first.xml");
    const QString second = dir.filePath("second.xml");
    ASSERT_TRUE(a.Save(first));
    // Saving is expected to refresh the window exactly once, and loading likewise (428).
    EXPECT_EQ(a.Refreshes, 1);

    TestWindow b;
    ASSERT_TRUE(b.Load(first));
    EXPECT_EQ(b.Refreshes, 1);
    EXPECT_EQ(b.SymmetryHidden, 1);
    ASSERT_TRUE(b.Save(second));
    const QByteArray one = ReadAll(first);
    EXPECT_TRUE(one.startsWith("<?xml"));
    EXPECT_TRUE(QString::fromUtf8(one).contains(QRegularExpression(
        QStringLiteral("<File><Header><ApplicationName>Quarnel</ApplicationName>"
                       "<Version>\\d+\\.\\d+\\.\\d+</Version><DateCreated>"))));
    // The two saves happen at different moments, so their creation dates are removed before the
    // bytes are compared.
    EXPECT_EQ(WithoutDate(one), WithoutDate(ReadAll(second)));

    // What went in came back, selection included.
    const clsMesh& m = b.Mesh;
    EXPECT_EQ(m.GetSegment(1).Name, QStringLiteral(" Zürich <&> \"quoted\" 'single'"));
    EXPECT_EQ(m.GetSegment(1), a.Mesh.GetSegment(1));
    EXPECT_EQ(m.GetMesh(1), a.Mesh.GetMesh(1));
    EXPECT_EQ(m.InfoTextList().at(1), a.Mesh.InfoTextList().at(1));
    EXPECT_EQ(m.UserPointList(), a.Mesh.UserPointList());
    EXPECT_EQ(m.SymmetryPoint(), a.Mesh.SymmetryPoint());
    EXPECT_EQ(m.MaterialList(), a.Mesh.MaterialList());
    EXPECT_EQ(m.ElementMatrixData(), a.Mesh.ElementMatrixData());
    ASSERT_EQ(m.ElementCount, 2);
    Grid2D<Tile> tiles = a.Mesh.GetElement(1).Tiles;
    // The file keeps 15 significant digits, so 1/3 comes back as 0.333333333333333 and not as the
    // double it was.
    tiles.Ptr(2, 3)->Points[1].X = 0.333333333333333;  // 15 digits
    EXPECT_EQ(m.GetElement(1).Tiles, tiles);
    EXPECT_TRUE(m.GetElement(1).Tiles.At(2, 3).Points[3].Selected);
    EXPECT_EQ(b.Sampler.GetBackGroundPictureFileName(), a.Sampler.GetBackGroundPictureFileName());
    EXPECT_FALSE(b.Sampler.getBackGroundPicture().isNull());
    EXPECT_EQ(b.Sampler.GetCanvasWidth(), 1234.5);
    // 1234.5 lies exactly halfway between two pixels and goes to the even one, 1234.
    EXPECT_EQ(b.Canvas->width(), 1234);  // 1234.5 to the even pixel
    EXPECT_EQ(b.Ruler.HGuideCount, 2);
    EXPECT_EQ(b.Ruler.HGuides[2].Y, 200.125f);
    EXPECT_EQ(b.Ruler.VGuides[1].X, 33.3f);
    EXPECT_EQ(b.Ruler.OriginY, -3.25f);
}

// Fields as the hand-written fixture gives them.
void ExpectFixtureValues(const TestWindow& w)
{
    const clsMesh& m = w.Mesh;
    EXPECT_EQ(w.Mode.Text(), QStringLiteral("PatternOutput"));
    const CanvasRecord c = w.Sampler.GetCanvas();
    EXPECT_EQ(c.Width, 800.5);
    EXPECT_EQ(c.Height, 600);
    // The fixture's Top is not kept. The canvas is laid out afresh on load, so Top reads 0.
    EXPECT_EQ(c.Top, 0);  // set up afresh
    // 0.75 is the ratio of 72 to the screen's 96.
    EXPECT_EQ(c.Resolution, 0.75);
    EXPECT_TRUE(c.CenterBackGroundImage);
    EXPECT_EQ(w.Ruler.OriginX, 10.5f);
    EXPECT_EQ(w.Ruler.OriginY, 20.25f);
    ASSERT_EQ(w.Ruler.HGuideCount, 2);
    EXPECT_EQ(w.Ruler.HGuides[1].Y, 100.5f);
    EXPECT_TRUE(w.Ruler.HGuides[2].Active);
    ASSERT_EQ(w.Ruler.VGuideCount, 1);
    EXPECT_EQ(w.Ruler.VGuides[1].X, 50.75f);
    EXPECT_EQ(m.SymmetryPoint(), (Vertex{400.25, 600, 255, 1, false}));
    ASSERT_EQ(m.UserPointCount, 2);
    EXPECT_EQ(m.GetUserPoint(1), (Vertex{1.5, 2.5, 255, 3, true}));
    EXPECT_EQ(m.GetUserPoint(2).X, -3.125);

    ASSERT_EQ(m.SegmentCount, 1);
    const Segment s = m.GetSegment(1);
    EXPECT_EQ(s.Name, QStringLiteral("Outline"));
    EXPECT_EQ(s.Color, 16711680);
    ASSERT_EQ(s.PointCount, 3);
    EXPECT_EQ(s.Points[2], (Vertex{20, 10.25, 65280, 5, true}));
    ASSERT_EQ(s.CrossSectionCount, 1);
    EXPECT_EQ(s.CrossSectionTopCount, 0);
    EXPECT_EQ(s.CrossSections[1].Name, QStringLiteral("XS1"));
    EXPECT_EQ(s.CrossSections[1].NumberOfSlices, 4);
    EXPECT_EQ(s.CrossSections[1].SubDivisions, 2);
    ASSERT_EQ(s.CrossSections[1].PointCount, 2);
    EXPECT_EQ(s.CrossSections[1].Points[2].Y, -5.5);

    ASSERT_EQ(m.MeshCount, 1);
    const Mesh mesh = m.GetMesh(1);
    EXPECT_EQ(mesh.Name, QStringLiteral("Body"));
    ASSERT_EQ(mesh.SegmentCount, 2);
    EXPECT_EQ(mesh.Segments[2].Points[1], (Vertex{0, 1.75, 128, 5, false}));

    ASSERT_EQ(m.InfoTextCount, 1);
    const InfoText t = m.InfoTextList().at(1);
    EXPECT_EQ(t.Text, QStringLiteral("First line$vbcrlf$Second <line> & more"));
    EXPECT_EQ(t.FontSize, 12.5);
    EXPECT_TRUE(t.FontBold);
    EXPECT_EQ(t.Width, 80.5);
    EXPECT_EQ(t.Points[3].X, 180.5);

    ASSERT_EQ(m.ElementCount, 1);
    const Element e = m.GetElement(1);
    EXPECT_EQ(e.Name, QStringLiteral("Piece"));
    EXPECT_EQ(e.MaterialIndex, 1);
    ASSERT_EQ(e.TileXCount, 1);
    ASSERT_EQ(e.TileYCount, 1);
    EXPECT_EQ(e.Tiles.At(1, 1).Width, 2.5);
    EXPECT_EQ(e.Tiles.At(1, 1).Points[3], (Vertex{10, 20.5, 0, 0, true}));
    EXPECT_TRUE(e.JointsLeftRightCreated);
    EXPECT_FALSE(e.JointsTopBottomCreated);
    EXPECT_EQ(e.JointSize, 5.5);
    EXPECT_EQ(e.JointsLeft.size(), 2);
    // The rebuilt joints, 5.5 wide on each side, widen the grid.
    EXPECT_EQ(e.Grid.Width, 21);
    EXPECT_EQ(e.Grid.MinX, -5.5);
    EXPECT_EQ(e.Grid.Height, 20.5);
    EXPECT_EQ(e.Grid.TileHeight, 20.5);
    EXPECT_EQ(m.ElementMatrixNX, 2);
    EXPECT_EQ(m.ElementMatrixNY, 1);
    EXPECT_EQ(m.ElementMatrixData().At(1, 1), 1);

    ASSERT_EQ(m.MaterialCount, 1);
    const Material mat = m.MaterialList().at(1);
    EXPECT_EQ(mat.Name, QStringLiteral("Wood"));
    EXPECT_EQ(mat.Color, 43520);
    EXPECT_EQ(mat.TextureFileName, QStringLiteral("wood.bmp"));
    EXPECT_EQ(mat.TileU, 1.0);  // 0 reads as 1
    EXPECT_EQ(mat.TileV, 2.5);
}

TEST(DocumentFile, HandWrittenFixtureLoads)
{
    TestWindow w;
    ASSERT_TRUE(w.Load(FixturePath("document.xml")));
    ExpectFixtureValues(w);
}

// Children in reverse order, on one line, under another root name.
TEST(DocumentFile, OrderLayoutAndRootNameDoNotMatter)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(FixturePath("document.xml").toLocal8Bit().constData()));
    // The children are first copied into a vector because moving a node while its siblings are
    // being walked would break the walk. Moving each element child to the front, in the original
    // order, leaves them reversed. Text nodes are not moved.
    std::function<void(pugi::xml_node)> reverse = [&](pugi::xml_node n) {
        std::vector<pugi::xml_node> kids;
        for (pugi::xml_node c : n.children())
            kids.push_back(c);
        for (pugi::xml_node c : kids) {
            reverse(c);
            if (c.type() == pugi::node_element)
                n.prepend_move(c);
        }
    };
    reverse(doc.document_element());
    // Renaming the root shows that the loader does not check the root element's name.
    doc.document_element().set_name("Document");
    QTemporaryDir dir;
    const QString path = dir.filePath("reordered.xml");
    // format_raw writes no indentation and no newlines, which 571 confirms, so the whole document
    // sits on one line.
    ASSERT_TRUE(doc.save_file(path.toLocal8Bit().constData(), "", pugi::format_raw));
    ASSERT_FALSE(ReadAll(path).contains('\n'));
    // In file order Selected is the last field of a point, so finding it right after <Point2>
    // shows that the fields were reversed as well.
    EXPECT_TRUE(ReadAll(path).contains("<Point2><Selected>"));  // reversed fields
    TestWindow w;
    ASSERT_TRUE(w.Load(path));
    ExpectFixtureValues(w);
}

TEST(DocumentFile, CommaDecimalsReadTheSameInAnyLocale)
{
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        const bool german = locale.language() == QLocale::German;
        // setlocale may return a buffer that the next call overwrites, so the name is copied into
        // a std::string before the locale changes.
        const char* old = std::setlocale(LC_ALL, nullptr);
        const std::string saved = old ? old : "C";
        if (german)
            std::setlocale(LC_ALL, "de_DE.UTF-8");  // where the system has it
        // document_comma.xml gives the same fixture with commas as the decimal sign, so both files
        // must load to the same values.
        for (const char* name : {"document.xml", "document_comma.xml"}) {
            SCOPED_TRACE(name);
            TestWindow w;
            ASSERT_TRUE(w.Load(FixturePath(QString::fromLatin1(name))));
            ExpectFixtureValues(w);
            // Written back with "." whatever the locale.
            QTemporaryDir dir;
            ASSERT_TRUE(w.Save(dir.filePath("out.xml")));
            EXPECT_TRUE(ReadAll(dir.filePath("out.xml")).contains("<Width>800.5</Width>"));
        }
        // Both the C locale and Qt's default locale are put back, so later tests are not affected.
        std::setlocale(LC_ALL, saved.c_str());
        QLocale::setDefault(QLocale::c());
    }
}

TEST(DocumentFile, JointsAreRebuiltWithTheSizeOfTheLastJointedElement)
{
    struct Case {
        const char* name;
        bool leftRight[3];
        bool topBottom[3];
        double sizes[3];
        bool wantLR, wantTB;
        double wantSize;
    };
    // Loading gives every element the joint flags and the joint size of the last jointed element.
    // In the first case only element 2 has left-right joints, so all three get left-right joints
    // of size 10. In the second case elements 1 and 3 have top-bottom joints, so all get size 7. A
    // wantSize of -1 means each element keeps its own size (641).
    const Case cases[] = {
        {"second of three, last size 0", {false, true, false}, {false, false, false}, {0, 10, 0},
         true, false, 10},
        {"top and bottom only", {false, false, false}, {true, false, true}, {3, 0, 7}, false, true,
         7},
        {"none", {false, false, false}, {false, false, false}, {1, 2, 3}, false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        TestWindow a;
        // Index 0 is the unused placeholder of the 1-based element list, so ElementCount 3 matches
        // the three elements appended after it.
        QList<Element> els{Element{}};
        for (int i = 0; i < 3; ++i) {
            Element e = MakeElement(2, 1, 10.0 * i, 0);
            e.JointsLeftRightCreated = c.leftRight[i];
            e.JointsTopBottomCreated = c.topBottom[i];
            e.JointSize = c.sizes[i];
            els.append(e);
        }
        a.Mesh.ElementCount = 3;
        a.Mesh.CopyElements(els);
        ASSERT_TRUE(a.Save(dir.filePath("j.xml")));
        TestWindow b;
        ASSERT_TRUE(b.Load(dir.filePath("j.xml")));
        for (int i = 1; i <= 3; ++i) {
            const Element e = b.Mesh.GetElement(i);
            EXPECT_EQ(e.JointsLeftRightCreated, c.wantLR);
            EXPECT_EQ(e.JointsTopBottomCreated, c.wantTB);
            EXPECT_EQ(e.JointSize, c.wantSize < 0 ? c.sizes[i - 1] : c.wantSize);
            EXPECT_EQ(e.JointsLeft.size(), c.wantLR ? 2 : 0);
            EXPECT_EQ(e.JointsTop.size(), c.wantTB ? 3 : 0);
        }
    }
}

TEST(DocumentFile, ElementWindowReopensAsElementWindowWithTheGridOff)
{
    QTemporaryDir dir;
    TestWindow a(OutputMode::Element);
    // The grid is on in both windows. Loading an element-mode file must switch it off, whatever
    // the window had before.
    a.Grid = true;
    ASSERT_TRUE(a.Save(dir.filePath("e.xml")));
    TestWindow b;
    b.Grid = true;
    ASSERT_TRUE(b.Load(dir.filePath("e.xml")));
    EXPECT_EQ(b.Mode.Text(), QStringLiteral("ElementOutput"));
    EXPECT_FALSE(b.Grid);
}

// A mode word is known only when it matches exactly; any other word is kept
// as read and saved again unchanged.
TEST(DocumentFile, OutputModeWordsRoundTrip)
{
    struct Case {
        const char* word;
        OutputMode::Kind kind;
    };
    const Case cases[] = {
        {"PatternOutput", OutputMode::Pattern}, {"ElementOutput", OutputMode::Element},
        {"RenderOutput", OutputMode::Render},   {"Other", OutputMode::Unknown},
        {"renderOutput", OutputMode::Unknown},  {"PatternOutput2", OutputMode::Unknown},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const QString word = QString::fromLatin1(c.word);
        EXPECT_EQ(OutputMode::FromText(word).Value(), c.kind);
        // Text gives back the word as it was read, even for Unknown, which lets an unknown mode be
        // saved unchanged (687).
        EXPECT_EQ(OutputMode::FromText(word).Text(), word);

        WriteAll(dir.filePath("in.xml"),
                 QByteArray("<File><Canvas><OutputMode>") + c.word + "</OutputMode></Canvas></File>");
        TestWindow w;
        ASSERT_TRUE(w.Load(dir.filePath("in.xml")));
        EXPECT_EQ(w.Mode.Value(), c.kind);
        ASSERT_TRUE(w.Save(dir.filePath("out.xml")));
        EXPECT_TRUE(ReadAll(dir.filePath("out.xml")).contains(QByteArray("<OutputMode>") + c.word + "</OutputMode>"));
    }
    // An empty word gives the default mode, whose Text is empty.
    EXPECT_EQ(OutputMode::FromText(QString()), OutputMode());
    EXPECT_EQ(OutputMode().Text(), QString());
    // Both words are Unknown, yet they compare unequal. Equality therefore includes the word, and
    // the word is case-sensitive.
    EXPECT_FALSE(OutputMode::FromText(QStringLiteral("Other")) == OutputMode::FromText(QStringLiteral("other")));
}

TEST(DocumentFile, EmptyDocumentWritesOnlyCounts)
{
    QTemporaryDir dir;
    TestWindow w;
    ASSERT_TRUE(w.Save(dir.filePath("empty.xml")));
    const QByteArray f = ReadAll(dir.filePath("empty.xml"));
    // An empty document still writes every section with its count. The symmetry section always
    // holds one point, and the canvas has the default 800 x 600 at 0.75 with the picture centred.
    for (const char* part :
         {"<UserPoints><PointCount>0</PointCount></UserPoints>",
          "<Segments><SegmentCount>0</SegmentCount></Segments>",
          "<Mesh><MeshCount>0</MeshCount></Mesh>",
          "<InfoText><InfoTextCount>0</InfoTextCount></InfoText>",
          "<Materials><MaterialCount>0</MaterialCount></Materials>",
          "<Symmetry><PointCount>1</PointCount><Point1><X>0</X><Y>0</Y><Size>0</Size><Color>0</"
          "Color><Selected>False</Selected></Point1></Symmetry>",
          "<Elements><ElementCount>0</ElementCount><ElementMatrix><ElementMatrixNX>0</"
          "ElementMatrixNX><ElementMatrixNY>0</ElementMatrixNY></ElementMatrix></Elements>",
          "<Ruler><OriginX>0</OriginX><OriginY>0</OriginY><HGuides><HGuideCount>0</HGuideCount></"
          "HGuides><VGuides><VGuideCount>0</VGuideCount></VGuides></Ruler>",
          "<Canvas><OutputMode>PatternOutput</OutputMode><Top>0</Top><Left>0</Left><Height>600</"
          "Height><Width>800</Width><PictureFileName/><Resolution>0.75</Resolution>"
          "<CenterBackGroundImage>True</CenterBackGroundImage></Canvas>"})
        EXPECT_TRUE(f.contains(part)) << part << "\nin " << f.toStdString();
}

TEST(DocumentFile, TileAndMatrixItemOrder)
{
    QTemporaryDir dir;
    TestWindow w;
    w.Mesh.ElementCount = 1;
    w.Mesh.CopyElements({Element{}, MakeElement(3, 2, 0, 0)});
    w.Mesh.ElementMatrixNX = 2;
    w.Mesh.ElementMatrixNY = 3;
    // A 2 x 3 matrix of zeros, matching ElementMatrixNX 2 and ElementMatrixNY 3 set just above.
    w.Mesh.CopyElementMatrix(Grid2D<std::int32_t>(2, 3));
    ASSERT_TRUE(w.Save(dir.filePath("t.xml")));
    const QString f = QString::fromUtf8(ReadAll(dir.filePath("t.xml")));
    const QRegularExpression tiles(QStringLiteral("<(Tile\\d+_\\d+|ElementMatrix\\d+_\\d+)>"));
    QStringList order;
    for (auto it = tiles.globalMatch(f); it.hasNext();)
        order << it.next().captured(1);
    // For both the tiles and the matrix the first index is the outer loop and the second the inner
    // one. For the matrix the first index runs up to NX = 2 and the second up to NY = 3.
    EXPECT_EQ(order.join(' '),
              QStringLiteral("Tile1_1 Tile1_2 Tile2_1 Tile2_2 Tile3_1 Tile3_2 ElementMatrix1_1 "
                             "ElementMatrix1_2 ElementMatrix1_3 ElementMatrix2_1 "
                             "ElementMatrix2_2 ElementMatrix2_3"));
}

TEST(DocumentFile, CharactersXmlCannotHoldAreLeftOut)
{
    QTemporaryDir dir;
    TestWindow a;
    // \x01 and \x1f are control characters that XML 1.0 does not allow, and 0xD800 is a lone
    // surrogate. The save drops all three and keeps the rest of the name (748).
    a.Mesh.AddSegment(MakeSegment(QStringLiteral("Bad\x01name\x1f") + QChar(0xD800) + "end",
                                  {V(1, 2)}));
    ASSERT_TRUE(a.Save(dir.filePath("c.xml")));
    TestWindow b;
    ASSERT_TRUE(b.Load(dir.filePath("c.xml")));
    EXPECT_EQ(b.Mesh.GetSegment(1).Name, QStringLiteral("Badnameend"));
    EXPECT_EQ(b.Mesh.GetSegment(1).PointCount, 1);
}

TEST(DocumentFile, NumbersRoundTripAt15And7Digits)
{
    // DoubleText writes at most 15 significant digits and drops trailing zeros; SingleText writes
    // 7.
    EXPECT_EQ(modXML::DoubleText(1.0 / 3.0), QByteArray("0.333333333333333"));
    EXPECT_EQ(modXML::DoubleText(255), QByteArray("255"));
    EXPECT_EQ(modXML::DoubleText(-0.5), QByteArray("-0.5"));
    EXPECT_EQ(modXML::SingleText(1.0f / 3.0f), QByteArray("0.3333333"));
    double d = 0;
    EXPECT_TRUE(modXML::ParseDouble(modXML::DoubleText(1e300).constData(), d));
    EXPECT_EQ(d, 1e300);
    EXPECT_TRUE(modXML::ParseDouble(modXML::DoubleText(1.5e-7).constData(), d));
    EXPECT_EQ(d, 1.5e-7);
    struct P {
        const char* text;
        bool ok;
        double value;
    };
    // ParseDouble accepts one "." or "," as the decimal sign, surrounding spaces, a leading sign
    // and an exponent. It refuses digit grouping, NaN, infinity, out-of-range values such as
    // 1e400, hex and empty text. When it refuses, it leaves the target as it was, which the value
    // 99 checks.
    for (const P& p : {P{"1.5", true, 1.5}, P{"1,5", true, 1.5}, P{" -2,25 ", true, -2.25},
                       P{"+3", true, 3}, P{"1,5E-07", true, 1.5e-7}, P{"1.234,5", false, 0},
                       P{"1,234,5", false, 0}, P{"1 000", false, 0}, P{"nan", false, 0},
                       P{"inf", false, 0}, P{"-Infinity", false, 0}, P{"1e400", false, 0},
                       P{"", false, 0}, P{"abc", false, 0}, P{"0x10", false, 0},
                       P{"+-1", false, 0}}) {
        double v = 99;
        EXPECT_EQ(modXML::ParseDouble(p.text, v), p.ok) << p.text;
        EXPECT_EQ(v, p.ok ? p.value : 99) << p.text;
    }
    std::int32_t l = 7;
    // ParseLong rounds halves to even, so 2.5 gives 2 and 3,5 gives 4. A value beyond the 32-bit
    // range is refused and l keeps its 4.
    EXPECT_TRUE(modXML::ParseLong("2.5", l));
    EXPECT_EQ(l, 2);
    EXPECT_TRUE(modXML::ParseLong("3,5", l));
    EXPECT_EQ(l, 4);
    EXPECT_FALSE(modXML::ParseLong("2147483648", l));
    EXPECT_EQ(l, 4);
    bool b = false;
    // Boolean words are matched without regard to case, and "-1" counts as true. Other words such
    // as "yes" are refused.
    EXPECT_TRUE(modXML::ParseBoolean("True", b) && b);
    EXPECT_TRUE(modXML::ParseBoolean("false", b) && !b);
    EXPECT_TRUE(modXML::ParseBoolean("-1", b) && b);
    EXPECT_FALSE(modXML::ParseBoolean("yes", b));
}

namespace {
// Takes CAP_DAC_OVERRIDE out of effect while alive, so that a root test run
// meets folder permissions like everyone else.
class NoPermissionOverride {
public:
    // SYS_capget fills both data words. Version 3 uses two words because there are 64 capability
    // bits. If capget fails, nothing is changed and m_active stays false, so the destructor does
    // nothing.
    NoPermissionOverride()
    {
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2];
        std::memcpy(reduced, m_saved, sizeof reduced);
        // Both capabilities are numbered below 32, so they live in word 0. Only the effective set
        // is reduced while the permitted set stays as it was, which lets the destructor raise them
        // again.
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_active = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~NoPermissionOverride()
    {
        if (m_active)
            syscall(SYS_capset, &m_header, m_saved);
    }

private:
    // _LINUX_CAPABILITY_VERSION_3 selects the two-word layout, and pid 0 means the calling thread.
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_active = false;
};
}  // namespace

TEST(DocumentFile, FailedSaveReportsAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("locked");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/doc.xml");
    WriteAll(path, "old content");
    // With only read and execute permission on the folder, no file can be created in it, so the
    // save must fail.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    TestWindow w;
    w.Mesh.AddSegment(MakeSegment(QStringLiteral("S"), {V(1, 1)}));
    {
        NoPermissionOverride restricted;
        // The message is matched by its start, the quoted path. Its icon and caption are checked
        // next.
        ScriptedMessages msgs{{QStringLiteral("Could not save \"") + path}};
        EXPECT_FALSE(w.Save(path));
        ASSERT_EQ(msgs.Shown().size(), 1);
        EXPECT_EQ(msgs.Shown()[0].Icon, platform::MsgIcon::Critical);
        EXPECT_EQ(msgs.Shown()[0].Caption, QStringLiteral("Corvane"));
    }
    // Write permission is given back so that QTemporaryDir can delete the folder's contents
    // afterwards.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                      | QFileDevice::ExeOwner);
    EXPECT_EQ(ReadAll(path), QByteArray("old content"));
    // A single file in the folder shows that the failed save left no partial or temporary file
    // behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
    // No override cursor may be left set after the failure.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(DocumentFile, SaveReplacesAnExistingFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.xml");
    // A file that is not XML already stands at the path, and the save must replace it.
    WriteAll(path, "old content");
    TestWindow w;
    ASSERT_TRUE(w.Save(path));
    EXPECT_TRUE(ReadAll(path).contains("<File>"));
}

// Every kind of item with its fields in file order, against a small
// hand-checked fixture (written with one element a line; the layout and the
// header's version and date are not compared).
TEST(DocumentFile, EveryKindOfItemKeepsItsFieldOrder)
{
    TestWindow w;
    clsMesh& m = w.Mesh;
    m.UserPointCount = 1;
    m.CopyUserPoints(Points({Vertex{1, 2, 255, 3, true}}));
    Segment s = MakeSegment(QStringLiteral("Outline"), {V(10, 20)});
    CrossSection x;
    x.Name = QStringLiteral("Side");
    x.Color = 65280;
    x.NumberOfSlices = 4;
    x.SubDivisions = 2;
    x.Points = Points({V(3, 4)});
    x.PointCount = 1;
    s.CrossSections = {CrossSection{}, x};
    s.CrossSectionCount = 1;
    x.Name = QStringLiteral("Top");
    s.CrossSectionsTop = {CrossSection{}, x};
    s.CrossSectionTopCount = 1;
    m.AddSegment(s);
    m.EditSegment(1, s.Name, 16711680);  // not the colour chosen at random
    Mesh mesh;
    mesh.Name = QStringLiteral("Body");
    mesh.Segments = {Segment{}, MakeSegment(QStringLiteral("Row"), {V(5, 6)})};
    mesh.SegmentCount = 1;
    m.AddMesh(mesh);
    InfoText t;
    t.Text = QStringLiteral("Note");
    t.FontName = QStringLiteral("Arial");
    t.FontSize = 10;
    t.FontBold = true;
    t.Width = 30;
    t.Height = 12;
    t.Color = 128;
    t.LockSize = true;
    // An info text has four corner points, numbered 1 to 4, each given a distinct X so that the
    // order of the points shows in the file.
    for (std::size_t k = 1; k <= 4; ++k)
        t.Points[k] = Vertex{double(k), 0, 0, 0, false};
    m.InfoTextCount = 1;
    m.CopyInfoTexts({InfoText{}, t});
    Element e = MakeElement(1, 1, 0, 0);
    e.Name = QStringLiteral("Piece");
    e.TileDrawColor = 1;
    e.TileDrawSize = 2;
    e.PointDrawColor = 3;
    e.PointDrawSize = 4;
    e.JointSize = 5.5;
    e.MaterialIndex = 1;
    Tile tile = e.Tiles.At(1, 1);
    tile.Width = 1;
    tile.Height = 1;
    e.Tiles.Set(1, 1, tile);
    m.ElementCount = 1;
    m.CopyElements({Element{}, e});
    m.ElementMatrixNX = 1;
    m.ElementMatrixNY = 1;
    Grid2D<std::int32_t> matrix(1, 1);
    matrix.Set(1, 1, 1);
    m.CopyElementMatrix(matrix);
    m.MaterialCount = 1;
    m.CopyMaterials({Material{}, Material{QStringLiteral("Wood"), 43520, QStringLiteral("wood.bmp"), 1, 2.5}});
    m.CopySymmetry(Vertex{400, 0, 255, 1, false});
    w.Ruler.OriginX = 1.5f;
    w.Ruler.OriginY = 2.5f;
    w.Ruler.AddHGuide(100);
    w.Ruler.AddVGuide(50.25f);

    QTemporaryDir dir;
    ASSERT_TRUE(w.Save(dir.filePath("every.xml")));
    // Whitespace between tags, the version and the date are all removed from both files, so only
    // the order and values of the fields are compared.
    const auto normal = [](const QByteArray& file) {
        static const QRegularExpression between(QStringLiteral(">\\s+<"));
        static const QRegularExpression version(QStringLiteral("<Version>[^<]*</Version>"));
        return WithoutDate(QString::fromUtf8(file)
                               .replace(between, QStringLiteral("><"))
                               .replace(version, QStringLiteral("<Version/>"))
                               .trimmed()
                               .toUtf8());
    };
    EXPECT_EQ(normal(ReadAll(dir.filePath("every.xml"))).toStdString(),
              normal(ReadAll(FixturePath("every_item.xml"))).toStdString());
}
