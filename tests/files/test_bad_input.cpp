// Files that are not what they should be: no crash, no hang, and either a
// critical message naming the file or a bounded, sane document.
#include "SampleDocument.h"
#include "ScriptedDialogs.h"
#include "TestWindow.h"

#include <QElapsedTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

QByteArray Doc(const char* body) { return QByteArray("<File>") + body + "</File>"; }

QByteArray Segments(const char* inner)
{
    return Doc((QByteArray("<Segments>") + inner + "</Segments>").constData());
}

const char* kPoint = "<X>1</X><Y>2</Y><Size>3</Size><Color>4</Color><Selected>True</Selected>";

QByteArray Pt(int i, const char* body = kPoint)
{
    return "<Point" + QByteArray::number(i) + ">" + body + "</Point" + QByteArray::number(i) + ">";
}

}  // namespace

TEST(BadInput, Table)
{
    QTemporaryDir dir;
    // A valid document cut in the middle.
    TestWindow full;
    full.Mesh = *MakeFullDocument()->Clone();
    ASSERT_TRUE(full.Save(dir.filePath("full.xml")));
    const QByteArray whole = ReadAll(dir.filePath("full.xml"));

    using Check = std::function<void(const TestWindow&)>;
    struct Case {
        const char* name;
        QByteArray content;
        const char* message;  // nullptr: loads without a message
        Check check;
    };
    const QByteArray userPoints2
        = "<UserPoints><PointCount>2.5</PointCount>" + Pt(1) + Pt(2) + Pt(3) + "</UserPoints>";
    const QByteArray userPoints3
        = "<UserPoints><PointCount>2.6</PointCount>" + Pt(1) + Pt(2) + Pt(3) + "</UserPoints>";
    const QByteArray tile5
        = Doc(("<Elements><ElementCount>1</ElementCount><Element1><TileXCount>1</TileXCount>"
               "<TileYCount>1</TileYCount><Tile1_1><PointCount>5</PointCount>"
            + Pt(1) + Pt(2) + Pt(3) + Pt(4) + Pt(5) + "</Tile1_1></Element1></Elements>")
                  .constData());
    const Case cases[] = {
        {"not XML", "this is not a document", "line 1, column", nullptr},
        {"empty", "", "column 1", nullptr},
        {"truncated", whole.left(whole.size() / 2), "line 1, column", nullptr},
        {"unclosed root", "<File><Segments>", "line 1, column 1", nullptr},
        {"bad line", "<File>\n<Segments>\n</Segment>\n</File>", "line 3", nullptr},
        {"huge count", Segments("<SegmentCount>2000000000</SegmentCount>"), nullptr,
            [](const TestWindow& w) { EXPECT_EQ(w.Mesh.SegmentCount, 0); }},
        {"huge count, one far item",
            Segments("<SegmentCount>2000000000</SegmentCount><Segment1999999999><Name>x</Name></"
                     "Segment1999999999>"),
            nullptr, [](const TestWindow& w) { EXPECT_EQ(w.Mesh.SegmentCount, 0); }},
        {"negative count", Segments("<SegmentCount>-5</SegmentCount><Segment1/>"), nullptr,
            [](const TestWindow& w) {
                EXPECT_EQ(w.Mesh.SegmentCount, 0);
                EXPECT_LE(w.Mesh.SegmentList().size(), 1);
            }},
        {"count above the items present",
            Segments("<SegmentCount>5</SegmentCount><Segment1><Name>a</Name></"
                     "Segment1><Segment2><Name>b</Name></Segment2>"),
            nullptr,
            [](const TestWindow& w) {
                EXPECT_EQ(w.Mesh.SegmentCount, 2);
                EXPECT_EQ(w.Mesh.GetSegment(2).Name, QStringLiteral("b"));
            }},
        {"a gap in the items",
            Segments("<SegmentCount>3</SegmentCount><Segment1><Name>a</Name></"
                     "Segment1><Segment3><Name>c</Name></Segment3>"),
            nullptr,
            [](const TestWindow& w) {
                ASSERT_EQ(w.Mesh.SegmentCount, 3);
                EXPECT_EQ(w.Mesh.GetSegment(2), Segment{});
                EXPECT_EQ(w.Mesh.GetSegment(3).Name, QStringLiteral("c"));
            }},
        {"a Long with a fraction, half", Doc(userPoints2.constData()), nullptr,
            [](const TestWindow& w) { EXPECT_EQ(w.Mesh.UserPointCount, 2); }},
        {"a Long with a fraction", Doc(userPoints3.constData()), nullptr,
            [](const TestWindow& w) { EXPECT_EQ(w.Mesh.UserPointCount, 3); }},
        {"nan coordinates",
            Doc(("<UserPoints><PointCount>1</PointCount>"
                + Pt(1,
                    "<X>nan</X><Y>inf</Y><Size>1e400</Size><Color>1e12</Color><Selected>nan</"
                    "Selected>")
                + "</UserPoints>")
                    .constData()),
            nullptr,
            [](const TestWindow& w) {
                ASSERT_EQ(w.Mesh.UserPointCount, 1);
                EXPECT_EQ(w.Mesh.GetUserPoint(1), Vertex{});
            }},
        {"a tile with PointCount 5", tile5, nullptr,
            [](const TestWindow& w) {
                ASSERT_EQ(w.Mesh.ElementCount, 1);
                const Tile t = w.Mesh.GetElement(1).Tiles.At(1, 1);
                for (int k = 1; k <= 4; ++k)
                    EXPECT_EQ(t.Points[k], (Vertex{1, 2, 4, 3, true}));
            }},
        {"a huge tile grid with one tile",
            Doc("<Elements><ElementCount>1</ElementCount><Element1><TileXCount>2000000000</"
                "TileXCount>"
                "<TileYCount>2000000000</TileYCount><Tile1_1/><Tile60000_60000/></Element1>"
                "<ElementMatrix><ElementMatrixNX>100000</ElementMatrixNX><ElementMatrixNY>-3</"
                "ElementMatrixNY>"
                "</ElementMatrix></Elements>"),
            nullptr,
            [](const TestWindow& w) {
                EXPECT_EQ(w.Mesh.GetElement(1).TileXCount, 1);
                EXPECT_EQ(w.Mesh.GetElement(1).TileYCount, 1);
                EXPECT_EQ(w.Mesh.ElementMatrixNX, 0);
                EXPECT_EQ(w.Mesh.ElementMatrixNY, 0);
            }},
        {"missing sections", "<Other><Unknown/></Other>", nullptr,
            [](const TestWindow& w) {
                EXPECT_EQ(w.Mode, QString());
                EXPECT_EQ(w.Sampler.GetCanvasWidth(), 800);  // the canvas keeps its values
                EXPECT_EQ(w.Mesh.SegmentCount + w.Mesh.ElementCount + w.Mesh.MaterialCount, 0);
                EXPECT_EQ(w.Mesh.SymmetryPoint().X, 0);
            }},
        {"an unknown output mode",
            Doc("<Canvas><OutputMode>Other</OutputMode><Width>nan</Width></Canvas>"), nullptr,
            [](const TestWindow& w) {
                EXPECT_EQ(w.Mode, QStringLiteral("Other"));
                EXPECT_EQ(w.Sampler.GetCanvasWidth(), 800);
            }},
        {"a render window's mode",
            Doc("<Canvas><OutputMode>RenderOutput</OutputMode><Width>101</Width></Canvas>"),
            nullptr,
            [](const TestWindow& w) {
                EXPECT_EQ(w.Mode, QStringLiteral("RenderOutput"));
                EXPECT_EQ(w.Canvas->width(), 101);
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("case.xml"));
        WriteAll(path, c.content);
        TestWindow w;
        w.Mesh.AddSegment(MakeSegment(QStringLiteral("before"), {V(1, 1)}));
        ScriptedMessages msgs;
        if (c.message)
            msgs.Add(QStringLiteral("\"") + path + "\"", platform::MsgResult::OK);
        // A count with nothing behind it allocates nothing: a list sized
        // by it would exhaust the sanitizer's memory.
        const bool loaded = w.Load(path);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        if (c.message) {
            EXPECT_FALSE(loaded);
            ASSERT_EQ(msgs.Shown().size(), 1);
            EXPECT_TRUE(msgs.Shown()[0].Text.contains(QString::fromLatin1(c.message)))
                << msgs.Shown()[0].Text.toStdString();
            EXPECT_EQ(msgs.Shown()[0].Icon, platform::MsgIcon::Critical);
            // The window keeps what it had.
            EXPECT_EQ(w.Mesh.GetSegment(1).Name, QStringLiteral("before"));
            EXPECT_EQ(w.Mode, QStringLiteral("PatternOutput"));
        } else {
            EXPECT_TRUE(loaded);
            c.check(w);
        }
    }
}

TEST(BadInput, MissingFileIsReported)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("absent.xml");
    TestWindow w;
    ScriptedMessages msgs{{QStringLiteral("Could not open \"") + path},
        {QStringLiteral("Could not open \"") + path + "x"}};
    EXPECT_FALSE(w.Load(path));
    EXPECT_EQ(w.Refreshes, 0);
    EXPECT_FALSE(w.Mesh.LoadMaterials(path + "x"));
    EXPECT_EQ(msgs.Shown().size(), 2);
}
