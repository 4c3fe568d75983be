// Files that are not what they should be: no crash, no hang, and either a
// critical message naming the file or a bounded, sane document.
#include "SampleDocument.h"
#include "ScriptedDialogs.h"
#include "TestWindow.h"
#include "model/DocumentLimits.h"
#include "model/modXML.h"

#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace testsupport;

namespace {

// Wraps a body in the <File> root; the body is a C string, so callers holding a QByteArray pass
// its constData.
QByteArray Doc(const char* body) { return QByteArray("<File>") + body + "</File>"; }

QByteArray Segments(const char* inner)
{
    // Puts the inner text in a Segments section under the root.
    return Doc((QByteArray("<Segments>") + inner + "</Segments>").constData());
}

// One point's fields, each a small distinct number, used as the default body of Pt.
const char* kPoint = "<X>1</X><Y>2</Y><Size>3</Size><Color>4</Color><Selected>True</Selected>";

QByteArray Pt(int i, const char* body = kPoint)
{
    // Names the element by its index: Pt(3) gives "<Point3>", the body, then "</Point3>".
    return "<Point" + QByteArray::number(i) + ">" + body + "</Point" + QByteArray::number(i) + ">";
}

// A window holding a document of its own, to be kept when a load is refused.
void FillBefore(TestWindow& w)
{
    // One segment named "before", one horizontal guide and an origin X of 3, which are the values
    // ExpectKept looks for.
    w.Mesh.AddSegment(MakeSegment(QStringLiteral("before"), {V(1, 1)}));
    w.Ruler.AddHGuide(5);
    w.Ruler.OriginX = 3;
}

// The window keeps what it had.
void ExpectKept(const TestWindow& w)
{
    // The mode text is that of the constructor's default Pattern mode, and zero refreshes and zero
    // hidden symmetry lines mean a refused load did not reach the window at all.
    EXPECT_EQ(w.Mesh.SegmentCount, 1);
    EXPECT_EQ(w.Mesh.GetSegment(1).Name, QStringLiteral("before"));
    EXPECT_EQ(w.Mesh.UserPointCount, 0);
    EXPECT_EQ(w.Mesh.ElementCount, 0);
    EXPECT_EQ(w.Mode.Text(), QStringLiteral("PatternOutput"));
    EXPECT_EQ(w.Ruler.HGuideCount, 1);
    EXPECT_EQ(w.Ruler.OriginX, 3);
    EXPECT_EQ(w.SymmetryHidden, 0);
    EXPECT_EQ(w.Refreshes, 0);
}

}  // namespace

// Each case is written to one file and loaded into a window holding FillBefore's document. A case
// with a message must be refused with exactly one critical dialog containing it, and the old
// document must be kept; a case without a message must load and pass its own check.
TEST(BadInput, Table)
{
    QTemporaryDir dir;
    // A valid document cut in the middle.
    TestWindow full;
    // A full document is saved once so that the truncated case cuts a real file at half its size.
    full.Mesh = *MakeFullDocument()->Clone();
    ASSERT_TRUE(full.Save(dir.filePath("full.xml")));
    const QByteArray whole = ReadAll(dir.filePath("full.xml"));

    using Check = std::function<void(const TestWindow&)>;
    // A case gives either a message or a check; the loop calls check only when message is null, so
    // refusal cases leave it empty.
    struct Case {
        const char* name;
        QByteArray content;
        const char* message;  // nullptr: loads without a message
        Check check;
    };
    // A fractional PointCount over three points: the cases expect 2.5 to read as 2 and 2.6 as 3,
    // and with a count of 2 the third point lies above it.
    const QByteArray userPoints2
        = "<UserPoints><PointCount>2.5</PointCount>" + Pt(1) + Pt(2) + Pt(3) + "</UserPoints>";
    const QByteArray userPoints3
        = "<UserPoints><PointCount>2.6</PointCount>" + Pt(1) + Pt(2) + Pt(3) + "</UserPoints>";
    // One tile declaring five points; its check reads points 1 to 4 only.
    const QByteArray tile5
        = Doc(("<Elements><ElementCount>1</ElementCount><Element1><TileXCount>1</TileXCount>"
               "<TileYCount>1</TileYCount><Tile1_1><PointCount>5</PointCount>"
            + Pt(1) + Pt(2) + Pt(3) + Pt(4) + Pt(5) + "</Tile1_1></Element1></Elements>")
                  .constData());
    // A million points and a 3000 x 3000 element matrix: at the limit; one
    // point more is past it.
    const auto lists = [](int points) {
        // Only the last point and the far matrix cell are written, yet the counts weigh in full:
        // 1,000,000 points plus 3000 × 3000 = 9,000,000 cells make exactly 10,000,000, and
        // 1,000,001 points pass it.
        return Doc(("<UserPoints><PointCount>" + QByteArray::number(points) + "</PointCount>"
                    + Pt(points) + "</UserPoints><Elements><ElementMatrix><ElementMatrixNX>3000"
                    "</ElementMatrixNX><ElementMatrixNY>3000</ElementMatrixNY>"
                    "<ElementMatrix3000_3000>7</ElementMatrix3000_3000></ElementMatrix></Elements>")
                       .constData());
    };
    const QByteArray atLimit = lists(1000000);
    const QByteArray pastLimit = lists(1000001);
    // Messages are fragments searched for in the shown text; parse failures name a line and
    // column, and the limit cases name the figure 10,000,000.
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
            "10,000,000", nullptr},
        {"huge count, its last item alone",
            Segments("<SegmentCount>2000000000</SegmentCount><Segment2000000000/>"), "10,000,000",
            nullptr},
        {"guides past the limit",
            Doc("<Ruler><OriginX>7</OriginX><HGuides><HGuideCount>2000000000</HGuideCount>"
                "<Y2000000000>5</Y2000000000></HGuides></Ruler>"),
            "10,000,000", nullptr},
        {"lists together past the limit", pastLimit, "10,000,000", nullptr},
        {"lists together at the limit", atLimit, nullptr,
            [](const TestWindow& w) {
                // Point 1,000,000 is the one written, so it carries kPoint's X of 1.
                EXPECT_EQ(w.Mesh.UserPointCount, 1000000);
                EXPECT_EQ(w.Mesh.GetUserPoint(1000000).X, 1);
                EXPECT_EQ(w.Mesh.ElementMatrixNX, 3000);
                EXPECT_EQ(w.Mesh.ElementMatrixNY, 3000);
                EXPECT_EQ(w.Mesh.ElementMatrixData().At(3000, 3000), 7);
            }},
        {"negative count", Segments("<SegmentCount>-5</SegmentCount><Segment1/>"), nullptr,
            [](const TestWindow& w) {
                // A negative count reads as zero, and the list keeps at most its leading empty
                // entry, so Segment1 is not taken.
                EXPECT_EQ(w.Mesh.SegmentCount, 0);
                EXPECT_LE(w.Mesh.SegmentList().size(), 1);
            }},
        {"count above the items present",
            Segments("<SegmentCount>5</SegmentCount><Segment1><Name>a</Name></"
                     "Segment1><Segment2><Name>b</Name></Segment2>"),
            nullptr,
            [](const TestWindow& w) {
                // The count is cut to the highest item present: 5 are claimed and items 1 and 2
                // are there, so the count is 2.
                EXPECT_EQ(w.Mesh.SegmentCount, 2);
                EXPECT_EQ(w.Mesh.GetSegment(2).Name, QStringLiteral("b"));
            }},
        {"a gap in the items",
            Segments("<SegmentCount>3</SegmentCount><Segment1><Name>a</Name></"
                     "Segment1><Segment3><Name>c</Name></Segment3>"),
            nullptr,
            [](const TestWindow& w) {
                ASSERT_EQ(w.Mesh.SegmentCount, 3);
                // With a count of 3 and items 1 and 3 present, the gap at 2 is filled with a
                // default Segment.
                EXPECT_EQ(w.Mesh.GetSegment(2), Segment{});
                EXPECT_EQ(w.Mesh.GetSegment(3).Name, QStringLiteral("c"));
            }},
        {"only the last item",
            Segments("<SegmentCount>3</SegmentCount><Segment3><Name>c</Name></Segment3>"),
            nullptr,
            [](const TestWindow& w) {
                ASSERT_EQ(w.Mesh.SegmentCount, 3);
                // The count of 3 is kept because its own last item is present; the earlier slots
                // are defaults.
                EXPECT_EQ(w.Mesh.GetSegment(1), Segment{});
                EXPECT_EQ(w.Mesh.GetSegment(2), Segment{});
                EXPECT_EQ(w.Mesh.GetSegment(3).Name, QStringLiteral("c"));
            }},
        {"an item above the count", Segments("<SegmentCount>1</SegmentCount><Segment2/>"),
            nullptr,
            [](const TestWindow& w) {
                // Item 2 lies above a count of 1 and item 1 is absent, so nothing is taken and the
                // count falls to 0.
                EXPECT_EQ(w.Mesh.SegmentCount, 0);
                EXPECT_LE(w.Mesh.SegmentList().size(), 1);
            }},
        {"only the last tile",
            Doc("<Elements><ElementCount>1</ElementCount><Element1><TileXCount>2</TileXCount>"
                "<TileYCount>2</TileYCount><Tile2_2><Width>4.5</Width></Tile2_2></Element1>"
                "</Elements>"),
            nullptr,
            [](const TestWindow& w) {
                // The grid keeps its 2 by 2 size because its far tile is present; only that tile
                // carries data.
                ASSERT_EQ(w.Mesh.ElementCount, 1);
                const Element e = w.Mesh.GetElement(1);
                ASSERT_EQ(e.TileXCount, 2);
                ASSERT_EQ(e.TileYCount, 2);
                EXPECT_EQ(e.Tiles.At(2, 2).Width, 4.5);
                EXPECT_EQ(e.Tiles.At(1, 1), Tile{});
                EXPECT_EQ(e.Tiles.At(2, 1), Tile{});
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
                // NaN, infinity and out-of-range numbers in every field leave the point equal to a
                // default Vertex.
                ASSERT_EQ(w.Mesh.UserPointCount, 1);
                EXPECT_EQ(w.Mesh.GetUserPoint(1), Vertex{});
            }},
        {"a tile with PointCount 5", tile5, nullptr,
            [](const TestWindow& w) {
                ASSERT_EQ(w.Mesh.ElementCount, 1);
                // Each of the four points read holds kPoint's values, listed here in Vertex's own
                // field order.
                const Tile t = w.Mesh.GetElement(1).Tiles.At(1, 1);
                for (int k = 1; k <= 4; ++k)
                    EXPECT_EQ(t.Points[k], (Vertex{1, 2, 4, 3, true}));
            }},
        {"a huge tile grid with one far tile",
            Doc("<Elements><ElementCount>1</ElementCount><Element1><TileXCount>2000000000</"
                "TileXCount>"
                "<TileYCount>2000000000</TileYCount><Tile1_1/><Tile60000_60000/></Element1>"
                "</Elements>"),
            "10,000,000", nullptr},
        {"a huge tile grid with the first tile",
            Doc("<Elements><ElementCount>1</ElementCount><Element1><TileXCount>2000000000</"
                "TileXCount>"
                "<TileYCount>2000000000</TileYCount><Tile1_1/></Element1>"
                "<ElementMatrix><ElementMatrixNX>100000</ElementMatrixNX><ElementMatrixNY>-3</"
                "ElementMatrixNY><ElementMatrix5_1/>"
                "</ElementMatrix></Elements>"),
            nullptr,
            [](const TestWindow& w) {
                // A grid of 2,000,000,000 by 2,000,000,000 with only Tile1_1 shrinks to 1 by 1. In
                // the far-tile case, Tile60000_60000 implies 3,600,000,000 tiles and is refused.
                // The matrix with a negative NY reads as 0 by 0.
                EXPECT_EQ(w.Mesh.GetElement(1).TileXCount, 1);
                EXPECT_EQ(w.Mesh.GetElement(1).TileYCount, 1);
                EXPECT_EQ(w.Mesh.ElementMatrixNX, 0);
                EXPECT_EQ(w.Mesh.ElementMatrixNY, 0);
            }},
        {"none of the sections", "<Other><Unknown/></Other>", "none of the sections", nullptr},
        {"a root alone", "<File/>", "none of the sections", nullptr},
        {"an SVG picture",
            "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" "
            "height=\"10\"><rect width=\"10\" height=\"10\"/></svg>",
            "none of the sections", nullptr},
        {"another root, no header",
            "<Document><Segments><SegmentCount>1</SegmentCount><Segment1><Name>a</Name>"
            "</Segment1></Segments></Document>",
            nullptr,
            [](const TestWindow& w) {
                // A root other than File is still read for its sections; with no canvas section
                // the mode reads back with empty text, the sampler keeps its width of 800, and the
                // ruler and symmetry point stay at defaults.
                ASSERT_EQ(w.Mesh.SegmentCount, 1);
                EXPECT_EQ(w.Mesh.GetSegment(1).Name, QStringLiteral("a"));
                EXPECT_EQ(w.Mode.Text(), QString());
                EXPECT_EQ(w.Sampler.GetCanvasWidth(), 800);  // the canvas keeps its values
                EXPECT_EQ(w.Ruler.HGuideCount, 0);
                EXPECT_EQ(w.Mesh.SymmetryPoint().X, 0);
            }},
        {"an unknown output mode",
            Doc("<Canvas><OutputMode>Other</OutputMode><Width>nan</Width></Canvas>"), nullptr,
            [](const TestWindow& w) {
                // An unknown mode name is kept as its text, and a NaN width leaves the sampler's
                // 800.
                EXPECT_EQ(w.Mode.Text(), QStringLiteral("Other"));
                EXPECT_EQ(w.Sampler.GetCanvasWidth(), 800);
            }},
        {"a render window's mode",
            Doc("<Canvas><OutputMode>RenderOutput</OutputMode><Width>101</Width></Canvas>"),
            nullptr,
            [](const TestWindow& w) {
                EXPECT_EQ(w.Mode.Text(), QStringLiteral("RenderOutput"));
                // A valid Width reaches the canvas widget itself.
                EXPECT_EQ(w.Canvas->width(), 101);
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reuses one path, overwritten before each load.
        const QString path = dir.filePath(QStringLiteral("case.xml"));
        WriteAll(path, c.content);
        // A fresh window each time, so no case sees another's document.
        TestWindow w;
        FillBefore(w);
        ScriptedMessages msgs;
        // Only refusal cases script a dialog, keyed on the quoted path and answered OK.
        if (c.message)
            msgs.Add(QStringLiteral("\"") + path + "\"", platform::MsgResult::OK);
        // A count with nothing behind it allocates nothing: a list sized
        // by it would exhaust the sanitizer's memory.
        const bool loaded = w.Load(path);
        // No override cursor may remain after the load, whether it was refused or not.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        if (c.message) {
            EXPECT_FALSE(loaded);
            // Exactly one dialog must be shown, and it must be critical and contain the case's
            // fragment.
            EXPECT_EQ(msgs.Shown().size(), 1);
            for (const platform::MsgCall& shown : msgs.Shown()) {
                EXPECT_TRUE(shown.Text.contains(QString::fromLatin1(c.message)))
                    << shown.Text.toStdString();
                EXPECT_EQ(shown.Icon, platform::MsgIcon::Critical);
            }
            // A refusal leaves FillBefore's document untouched.
            ExpectKept(w);
        } else {
            EXPECT_TRUE(loaded);
            c.check(w);
        }
    }
}

// Two absent files are tried: the document, and a materials file whose path ends in an extra "x".
// Each must be refused with its own Could-not-open dialog, and the window must not be refreshed.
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

// A mesh with one material of its own must still hold exactly that one after each refused
// materials file.
TEST(BadInput, MaterialsFilesThatAreRefusedAppendNothing)
{
    QTemporaryDir dir;
    const struct {
        const char* name;
        QByteArray content;
        const char* message;
    } cases[] = {
        {"past the limit",
            Doc("<Materials><MaterialCount>2000000000</MaterialCount><Material2000000000/>"
                "</Materials>"),
            "10,000,000"},
        {"none of the sections", "<svg><rect/></svg>", "none of the sections"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("materials.xml"));
        WriteAll(path, c.content);
        clsMesh m;
        m.NewMaterial(QStringLiteral("Own"), 1, {}, 1, 1);
        // The fragment is checked against the one shown dialog afterward, so the scripted text
        // only needs the quoted path.
        ScriptedMessages msgs{{QStringLiteral("\"") + path + "\""}};
        EXPECT_FALSE(m.LoadMaterials(path));
        ASSERT_EQ(msgs.Shown().size(), 1);
        EXPECT_TRUE(msgs.Shown()[0].Text.contains(QString::fromLatin1(c.message)));
        EXPECT_EQ(m.MaterialCount, 1);
    }
}

namespace {

// Unblocks a reader held in opening `fifo` (by opening it for writing and
// closing it) once `seconds` have passed without Done; Rescued tells that
// it had to.
class FifoWatchdog {
public:
    // m_thread is declared last, so the path and both flags are built before the thread starts
    // running Watch.
    FifoWatchdog(const QString& fifo, int seconds)
        : m_path(QFile::encodeName(fifo)), m_thread([this, seconds] { Watch(seconds); })
    {
    }
    // Setting m_done first lets Watch leave its loop within one 20 ms sleep, so the join never
    // waits for the deadline.
    ~FifoWatchdog()
    {
        m_done = true;
        m_thread.join();
    }
    bool Rescued() const { return m_rescued; }

private:
    // Polls every 20 ms; before the deadline it does nothing, and after it, it tries each round to
    // open the pipe for writing without blocking.
    void Watch(int seconds)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!m_done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (std::chrono::steady_clock::now() < deadline)
                continue;
            // Fails while nobody has the pipe open for reading.
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
            // A write open that succeeds lets a reader held in its own open of the pipe return,
            // and the flag records that one was there.
            if (fd >= 0) {
                m_rescued = true;
                ::close(fd);
            }
        }
    }
    QByteArray m_path;
    // Both flags are atomic because the test thread and the watch thread each write one that the
    // other reads.
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_rescued{false};
    std::thread m_thread;
};

}  // namespace

// A named pipe or a device is refused as a document, a materials file or a
// picture, with the message of a file that cannot be read, and without
// waiting on it or reading it.
TEST(BadInput, PipesAndDevicesAreNotRead)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.xml"));
    // The pipe must be created for the test to mean anything; 0600 keeps it to the owner.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Each path must be refused by the document loader and the materials loader, and must be
    // skipped as a background picture.
    for (const QString& path : {fifo, QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(path.toStdString());
        // Long enough that only a reader held in the open is rescued, however
        // busy the machine.
        FifoWatchdog watchdog(fifo, 60);
        {
            TestWindow w;
            w.Mesh.AddSegment(MakeSegment(QStringLiteral("before"), {V(1, 1)}));
            // The expected dialog names the path and gives the reason as not a regular file.
            ScriptedMessages msgs{{QStringLiteral("Could not open \"") + path + "\": Not a regular file"}};
            EXPECT_FALSE(w.Load(path));
            // The refused load keeps the segment already there.
            EXPECT_EQ(w.Mesh.GetSegment(1).Name, QStringLiteral("before"));
        }
        {
            clsMesh m;
            ScriptedMessages msgs{{QStringLiteral("Could not open \"") + path + "\": Not a regular file"}};
            EXPECT_FALSE(m.LoadMaterials(path));
            EXPECT_EQ(m.MaterialCount, 0);
        }
        {
            // A document naming it as its background picture opens without it.
            const QString doc = dir.filePath(QStringLiteral("doc.xml"));
            // A document whose canvas names the pipe or device as its background picture.
            WriteAll(doc, Doc(("<Canvas><PictureFileName>" + path.toUtf8()
                               + "</PictureFileName></Canvas>").constData()));
            TestWindow w;
            ScriptedMessages msgs{{QStringLiteral("Could not load the background picture \"") + path
                                   + "\": Not a regular file"}};
            // The document still loads: the picture stays null while its file name is kept as
            // written.
            EXPECT_TRUE(w.Load(doc));
            EXPECT_TRUE(w.Sampler.getBackGroundPicture().isNull());
            EXPECT_EQ(w.Sampler.GetBackGroundPictureFileName(), path);
        }
        // This stays false as long as no reader was still held opening the pipe when the 60 s
        // deadline passed.
        EXPECT_FALSE(watchdog.Rescued());
    }
}

namespace {

// Lowers the limit the readers hold files to, for the life of the object.
class LoweredLimit {
public:
    // Sets the global list entry limit. The destructor restores MaxListEntries rather than
    // whatever was set before, and copies are deleted so the restore happens once per object.
    explicit LoweredLimit(std::int64_t entries) { modXML::SetListEntryLimit(entries); }
    ~LoweredLimit() { modXML::SetListEntryLimit(modXML::MaxListEntries); }
    LoweredLimit(const LoweredLimit&) = delete;
    LoweredLimit& operator=(const LoweredLimit&) = delete;
};

VertexList ManyPoints(int n, double offset)
{
    // Entry 0 is a default Vertex and points 1 to n follow, so the list holds n + 1 entries; every
    // fifth point, such as i = 5, gets its last field set to true.
    VertexList points{Vertex{}};
    for (int i = 1; i <= n; ++i)
        points.append(Vertex{offset + i * 0.25, -i / 3.0, 0x123456, 5, i % 5 == 0});
    return points;
}

Segment ManyPointSegment(int n, double offset)
{
    // PointCount is set to n, the number of points after the leading entry.
    Segment s;
    s.Name = QStringLiteral("Row");
    s.Points = ManyPoints(n, offset);
    s.PointCount = n;
    return s;
}

}  // namespace

// A file one entry past the limit is refused, written plainly (read as a
// stream) and otherwise (read through its index), in one pass that holds
// only a small share of it; at the limit it loads.
TEST(BadInput, AFileOnePastTheLimitIsRefusedBeforeItsReaderHoldsMuchOfIt)
{
    QTemporaryDir dir;
    const struct {
        const char* name;
        std::function<void(clsMesh&)> fill;  // adds a list of some megabytes
    } kinds[] = {
        {"user points",
            [](clsMesh& m) {
                // User points need their count set as well as the list copied in.
                m.UserPointCount = 40000;
                m.CopyUserPoints(ManyPoints(40000, 0));
            }},
        {"segment points",
            [](clsMesh& m) {
                // 20 segments of 2000 points each make 40,000 points.
                for (int k = 0; k < 20; ++k)
                    m.AddSegment(ManyPointSegment(2000, k));
            }},
        {"mesh rows",
            [](clsMesh& m) {
                // 400 rows of 100 points follow an empty row 0, and SegmentCount matches the rows.
                Mesh mesh;
                mesh.Name = QStringLiteral("Rows");
                mesh.Segments = {Segment{}};
                for (int r = 0; r < 400; ++r)
                    mesh.Segments.append(ManyPointSegment(100, r));
                mesh.SegmentCount = 400;
                m.AddMesh(mesh);
            }},
        {"tiles of two elements",
            [](clsMesh& m) {
                // The element list is copied, extended by two and copied back, with ElementCount
                // raised to match.
                CowList<Element> elements = m.ElementList();
                elements.append(MakeElement(10, 600, 0, 0));
                elements.append(MakeElement(10, 600, 0, 700));
                m.ElementCount += 2;
                m.CopyElements(elements);
            }},
        {"matrix cells",
            [](clsMesh& m) {
                // A 400 by 250 matrix has 100,000 cells, each holding 0, 1 or 2.
                Grid2D<std::int32_t> matrix(400, 250);
                for (int i = 1; i <= 400; ++i) {
                    for (int j = 1; j <= 250; ++j)
                        matrix.Set(i, j, (i * 7 + j) % 3);
                }
                m.ElementMatrixNX = 400;
                m.ElementMatrixNY = 250;
                m.CopyElementMatrix(matrix);
            }},
    };
    for (const auto& kind : kinds) {
        TestWindow source;
        source.Mesh = *MakeFullDocument()->Clone();
        kind.fill(source.Mesh);
        source.Ruler.AddVGuide(40);
        // The 1 counts the vertical guide added just above; at this many entries the file loads,
        // and at one fewer it is refused.
        const std::int64_t entries = limits::DocumentEntries(source.Mesh, 1);
        const QString plain = dir.filePath(QStringLiteral("plain.xml"));
        ASSERT_TRUE(source.Save(plain));
        const QByteArray text = ReadAll(plain);
        // Past 4 MiB (4 << 20 bytes), so the bounds below on peak and read bytes separate one
        // streaming pass from holding the file.
        ASSERT_GT(text.size(), 4 << 20) << kind.name;
        const QString edited = dir.filePath(QStringLiteral("edited.xml"));
        // A comment after the root's start tag turns the same content into the edited file, which
        // is read through the index.
        WriteAll(edited, QByteArray(text).replace("<File>", "<File><!-- edited -->"));
        for (const QString& path : {plain, edited}) {
            for (const std::int64_t limit : {entries, entries - 1}) {
                SCOPED_TRACE(std::string(kind.name) + (path == plain ? ", plain" : ", edited")
                             + ", limit " + std::to_string(limit));
                const LoweredLimit lowered(limit);
                // Figures are reset so that the peak and byte count measure only this load.
                modXML::ResetReaderFigures();
                TestWindow w;
                FillBefore(w);
                ScriptedMessages msgs;
                // Only the refused limit scripts a dialog, with its full expected text.
                if (limit < entries) {
                    msgs.Add(QStringLiteral("Could not read \"") + path
                                 + "\": its lists pass the limit of 10,000,000 points or tiles.",
                        platform::MsgResult::OK);
                }
                const bool loaded = w.Load(path);
                if (limit == entries) {
                    EXPECT_TRUE(loaded);
                    // The loaded ruler's guides are passed in, so the count covers the same
                    // entries as the source's.
                    const std::int32_t guides = w.Ruler.VGuideCount + w.Ruler.HGuideCount;
                    EXPECT_EQ(limits::DocumentEntries(w.Mesh, guides), entries);
                    // The index holds the whole file: the measure sees it.
                    if (path == edited) {
                        EXPECT_GE(modXML::ReaderPeakBytes(), std::uint64_t(text.size()));
                    }
                    continue;
                }
                EXPECT_FALSE(loaded);
                ASSERT_EQ(msgs.Shown().size(), 1);
                EXPECT_EQ(msgs.Shown()[0].Icon, platform::MsgIcon::Critical);
                ExpectKept(w);
                // Refused in one pass, holding little of the file.
                EXPECT_LT(modXML::ReaderPeakBytes(), std::uint64_t(text.size() / 8));
                // Bytes read must stay under 1.1 times the file: a 5 MiB file may be read up to
                // 5.5 MiB, too little for a second pass.
                EXPECT_LT(modXML::ReaderBytesRead(), std::uint64_t(text.size() * 1.1));
            }
        }
    }
}

// Against a lowered limit, each file loads when its lists hold as many
// entries as the limit and is refused with one entry less, whichever path
// reads it: entries the index does not take (items before their count or
// above it, a second count, section or container, repeated items, markup
// that is not an element) do not count.
TEST(BadInput, WhatCountsAgainstTheLimitIsWhatTheIndexReads)
{
    QTemporaryDir dir;
    const QByteArray points3 = Pt(1) + Pt(2) + Pt(3);
    const QByteArray padding(2000, ' ');
    // An element's fields before its tiles, as they are written.
    const QByteArray elementFields =
        "<Name>E</Name><TileDrawColor>0</TileDrawColor><TileDrawSize>1</TileDrawSize>"
        "<PointDrawColor>0</PointDrawColor><PointDrawSize>1</PointDrawSize><JointSize>0</JointSize>"
        "<JointsLeftRightCreated>False</JointsLeftRightCreated><JointsTopBottomCreated>False"
        "</JointsTopBottomCreated><ParentIndex>1</ParentIndex><SliceIndex>1</SliceIndex>"
        "<MaterialIndex>0</MaterialIndex>";
    // Elements claimed past the one there, over its tiles: the index takes
    // the element there and its tiles.
    const QByteArray claimedElements =
        "<Elements><ElementCount>3</ElementCount><Element1>" + elementFields
        + "<TileXCount>2</TileXCount><TileYCount>2</TileYCount><Tile1_1/><Tile1_2/><Tile2_1/>"
          "<Tile2_2/></Element1></Elements>";
    // Entries is the number the index takes; the file must load with that number as the limit and
    // be refused with one less.
    const struct {
        const char* name;
        QByteArray body;  // the root's content
        bool plain;        // else a comment sends the file to its index
        std::int64_t entries;
    } cases[] = {
        {"items before their count",
            "<UserPoints>" + Pt(1) + Pt(2) + "<PointCount>3</PointCount>" + Pt(3) + "</UserPoints>",
            false, 3},
        {"a repeated item, the second with more points",
            "<Segments><SegmentCount>1</SegmentCount><Segment1><PointCount>1</PointCount>" + Pt(1)
                + "</Segment1><Segment1><PointCount>3</PointCount>" + points3
                + "</Segment1></Segments>",
            false, 2},
        {"the first of an item before its count",
            "<Segments><Segment1><PointCount>1</PointCount>" + Pt(1)
                + "</Segment1><SegmentCount>1</SegmentCount><Segment1><PointCount>3</PointCount>"
                + points3 + "</Segment1></Segments>",
            false, 2},
        {"a second count",
            "<UserPoints><PointCount>2</PointCount><PointCount>3</PointCount>" + points3
                + "</UserPoints>",
            false, 2},
        {"a second section of one name", "<UserPoints><PointCount>1</PointCount>" + Pt(1)
            + "</UserPoints><UserPoints><PointCount>3</PointCount>" + points3 + "</UserPoints>",
            false, 1},
        {"a second container in a segment",
            "<Segments><SegmentCount>1</SegmentCount><Segment1><CrossSections>"
            "<CrossSectionCount>0</CrossSectionCount></CrossSections><CrossSections>"
            "<CrossSectionCount>1</CrossSectionCount><CrossSection1><PointCount>2</PointCount>"
                + Pt(1) + Pt(2)
                + "</CrossSection1></CrossSections></Segment1></Segments>",
            false, 1},
        {"items in a comment, character data and an instruction",
            "<UserPoints><PointCount>3</PointCount>" + Pt(1)
                + "<!-- <Point3/> --><![CDATA[<Point3/>]]><?pi <Point3/>?></UserPoints>",
            false, 1},
        {"attributes holding markup characters",
            "<UserPoints note=\"a>b\" end=\"/>\"><PointCount>3</PointCount>" + Pt(1)
                + "<Point2 a='>\"' b=\"</Point2><Point3/>'\"/></UserPoints>",
            false, 2},
        {"a count given by a reference", "<UserPoints><PointCount>&#51;</PointCount>" + points3
            + "</UserPoints>", false, 3},
        {"items above the count", "<UserPoints><PointCount>2</PointCount>" + Pt(1) + Pt(5)
            + "</UserPoints>", false, 1},
        {"a tile grid bounded by its far tiles",
            "<Elements><ElementCount>1</ElementCount><Element1><TileXCount>400</TileXCount>"
            "<TileYCount>250</TileYCount><Tile1_200/><Tile300_1/><Tile500_1/></Element1>"
            "</Elements>",
            false, 1 + 300 * 200},
        {"an element matrix",
            "<Elements><ElementMatrix><ElementMatrixNX>3</ElementMatrixNX><ElementMatrixNY>2"
            "</ElementMatrixNY><ElementMatrix3_2>1</ElementMatrix3_2></ElementMatrix></Elements>",
            false, 6},
        {"a count past the limit over fewer items, written plainly",
            "<UserPoints><PointCount>4</PointCount>" + Pt(1) + Pt(2) + "</UserPoints>", true, 2},
        {"a grid past the limit over fewer items, written plainly",
            "<Elements><ElementCount>1</ElementCount><Element1>" + elementFields
                + "<TileXCount>3</TileXCount><TileYCount>2</TileYCount><Tile1_1/><Tile1_2/>"
                  "<Tile2_1/><Tile2_2/></Element1></Elements>",
            true, 1 + 2 * 2},
        {"a grid past the limit over its first item, written plainly",
            "<Elements><ElementCount>1</ElementCount><Element1>" + elementFields
                + "<TileXCount>3</TileXCount><TileYCount>2</TileYCount><Tile1_1/></Element1>"
                  "</Elements>",
            true, 1 + 1},
        {"a count above its items over a grid near the limit", claimedElements, false, 1 + 4},
        {"a count above its items over a grid near the limit, written plainly", claimedElements,
            true, 1 + 4},
        {"counts above their items, one in another, over a list near the limit, written plainly",
            "<Mesh><MeshCount>2</MeshCount><Mesh1><Name>M</Name><SegmentCount>3</SegmentCount>"
            "<Segment1><Name>R</Name><Color>0</Color><PointCount>3</PointCount>"
                + points3
                + "<CrossSections><CrossSectionCount>0</CrossSectionCount></CrossSections>"
                  "<CrossSectionsTop><CrossSectionTopCount>0</CrossSectionTopCount>"
                  "</CrossSectionsTop></Segment1></Mesh1></Mesh>",
            true, 1 + 1 + 3},
    };
    // For example, with the far tiles, Tile500_1 lies past a TileXCount of 400 and is not taken,
    // so Tile300_1 and Tile1_200 bound the grid at 300 by 200, plus 1 for the element, giving
    // 60,001. With Pt(5) above a count of 2, only Point1 counts.
    const QString path = dir.filePath(QStringLiteral("case.xml"));
    for (const auto& c : cases) {
        const QByteArray root = c.plain ? "<File>" : "<File><!-- edited -->";
        WriteAll(path, root + c.body + "</File>" + padding);
        for (const std::int64_t limit : {c.entries, c.entries - 1}) {
            SCOPED_TRACE(std::string(c.name) + ", limit " + std::to_string(limit));
            const LoweredLimit lowered(limit);
            TestWindow w;
            FillBefore(w);
            ScriptedMessages msgs;
            // The refusal dialog is matched on the fragment that every limit message shares.
            if (limit < c.entries)
                msgs.Add(QStringLiteral("\": its lists pass the limit"), platform::MsgResult::OK);
            // The load must succeed exactly when the limit equals the counted entries.
            EXPECT_EQ(w.Load(path), limit == c.entries);
            if (limit < c.entries)
                ExpectKept(w);
        }
    }
}

// A long comment, character data, instruction or attribute value on the way
// to the lists (a file read through its index), and a long text in an item
// passed over (a file written plainly), are passed through the readers'
// window: the file is refused holding no more than a small window of it.
TEST(BadInput, LongTextsOnTheWayToTheLimitPassThroughASmallWindow)
{
    QTemporaryDir dir;
    // 8 MiB of x, eight times the peak allowed below.
    const QByteArray longText(8 << 20, 'x');
    const QByteArray points = Pt(1) + Pt(2) + Pt(3) + Pt(4);
    // Builds a UserPoints section with four points, placing the long text in its start tag or just
    // before its count.
    const auto userPoints = [&points](const QByteArray& start, const QByteArray& before) {
        return "<File>" + start + before + "<PointCount>4</PointCount>" + points
            + "</UserPoints></File>";
    };
    QByteArray plain;
    std::int64_t plainEntries = 0;  // the symmetry line's point and the segments
    {
        TestWindow source;
        // The first segment's name is the long text; the three other segments have empty names and
        // no points.
        source.Mesh.AddSegment(MakeSegment(QString::fromLatin1(longText), {}));
        for (int i = 2; i <= 4; ++i)
            source.Mesh.AddSegment(MakeSegment(QString(), {}));
        const QString path = dir.filePath(QStringLiteral("source.xml"));
        ASSERT_TRUE(source.Save(path));
        plain = ReadAll(path);
        plainEntries = limits::DocumentEntries(source.Mesh, 0);
        ASSERT_EQ(plainEntries, 1 + 4);
    }
    // Each file one entry past the limit, the last list passing it.
    const struct {
        const char* name;
        QByteArray content;
        std::int64_t entries;
    } cases[] = {
        {"a comment", userPoints("<UserPoints>", "<!--" + longText + "-->"), 4},
        {"character data", userPoints("<UserPoints>", "<![CDATA[" + longText + "]]>"), 4},
        {"an instruction", userPoints("<UserPoints>", "<?note " + longText + "?>"), 4},
        {"an attribute", userPoints("<UserPoints note=\"" + longText + "\">", ""), 4},
        {"a segment's name, written plainly", plain, plainEntries},
    };
    const QString path = dir.filePath(QStringLiteral("case.xml"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One below each file's entries, so every file is refused.
        const LoweredLimit lowered(c.entries - 1);
        WriteAll(path, c.content);
        modXML::ResetReaderFigures();
        TestWindow w;
        FillBefore(w);
        ScriptedMessages msgs;
        msgs.Add(QStringLiteral("\": its lists pass the limit"), platform::MsgResult::OK);
        EXPECT_FALSE(w.Load(path));
        EXPECT_EQ(msgs.Shown().size(), 1);
        ExpectKept(w);
        // The peak stays under 1 MiB even though the long text alone is 8 MiB.
        EXPECT_LT(modXML::ReaderPeakBytes(), std::uint64_t(1) << 20);
        // Bytes read stay under 1.1 times the file, so it is read once.
        EXPECT_LT(modXML::ReaderBytesRead(), std::uint64_t(c.content.size() * 1.1));
    }
}
