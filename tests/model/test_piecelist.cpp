/*
 * Tests VertexList, a list stored in pieces of N entries whose copies share pieces until one side
 * writes. Lists come from Numbered, so entry i has X = i and any lost or misplaced entry shows up
 * when Xs is compared with Range or with a std::vector model. The table test applies each edit to
 * one side of a copy and checks four things: the edited side matches the same edit on a vector,
 * the other side is unchanged, ExpectWholePieces holds, and sharesPiece reports the expected
 * pieces. Further tests cover reads, iterators, runs, growth, shrinking, moves and one edit made
 * through clsMesh.
 */
#include "SampleDocument.h"
#include "model/ListRemoval.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <span>
#include <utility>
#include <vector>

using namespace testsupport;

namespace {

// Every size and index below is written in terms of the piece size, so the cases keep crossing
// piece boundaries whatever PieceSize is.
constexpr qsizetype N = VertexList::PieceSize;

// Entries 0..n - 1 with X = their index.
VertexList Numbered(qsizetype n)
{
    VertexList l;
    for (qsizetype i = 0; i < n; ++i)
        l.append(V(double(i), 0));
    return l;
}

// Only X is compared, so a model can be a plain vector of doubles; Y and Selected are checked
// separately where they matter.
std::vector<double> Xs(const VertexList& l)
{
    std::vector<double> out;
    for (const Vertex& v : l)
        out.push_back(v.X);
    return out;
}

// The X values Numbered(n) is expected to hold: 0, 1, ..., n - 1.
std::vector<double> Range(qsizetype n)
{
    std::vector<double> out;
    for (qsizetype i = 0; i < n; ++i)
        out.push_back(double(i));
    return out;
}

// Every piece but the last is whole and the last is not empty.
void ExpectWholePieces(const VertexList& l)
{
    // The piece count is the size rounded up to whole pieces: 2N entries give (3N - 1) / N = 2
    // pieces, 2N + 1 give 3, and an empty list gives 0.
    EXPECT_EQ(l.pieceCount(), (l.size() + N - 1) / N);
    // The last piece is skipped because it may be short; runAt(p * N) is the run starting at piece
    // p's first entry, and its length N shows that piece is full.
    for (qsizetype p = 0; p + 1 < l.pieceCount(); ++p)
        EXPECT_EQ(qsizetype(l.runAt(p * N).size()), N) << "piece " << p;
}

}  // namespace

// Each edit of one side of a copy changes that side as the same edit of a
// plain vector would, leaves the other side as it was, and copies only the
// pieces it reaches: the others stay shared.
TEST(PieceList, AnEditCopiesOnlyThePiecesItTouches)
{
    using Edit = std::function<void(VertexList&)>;
    using Model = std::function<void(std::vector<double>&)>;
    // One row of the table: a trace name, the starting size, the edit on the list, the same edit
    // on a vector, and the pieces of the untouched side expected to stay shared.
    struct Case {
        const char* name;
        qsizetype size;
        Edit edit;
        Model model;
        std::vector<qsizetype> shared;  // pieces still shared with the other side
    };
    const qsizetype L = 2 * N + 10;  // pieces 0 and 1 whole, piece 2 of 10
    // Each helper captures its arguments by value and returns a model edit run later; at(i, x)
    // sets entry i to x.
    const auto at = [](qsizetype i, double x) { return [=](std::vector<double>& m) { m[std::size_t(i)] = x; }; };
    const auto insert = [](qsizetype i, double x) {
        return [=](std::vector<double>& m) { m.insert(m.begin() + i, x); };
    };
    // erase(i, n) drops n entries from i, matching the list's remove(i, n).
    const auto erase = [](qsizetype i, qsizetype n) {
        return [=](std::vector<double>& m) { m.erase(m.begin() + i, m.begin() + i + n); };
    };
    // New entries get X = 0, so the list's resize is expected to add default entries.
    const auto resize = [](qsizetype n) { return [=](std::vector<double>& m) { m.resize(std::size_t(n), 0); }; };
    // The shared column follows one pattern. A write inside one piece unshares only that piece. An
    // insert or removal shifts everything after it, so every piece from that point on is unshared.
    // Reverse, sort and clear unshare all. For example, "insert at a piece boundary" inserts at N,
    // which shifts pieces 1 and 2 and leaves {0}. "swap across pieces" writes pieces 0 and 2 and
    // leaves {1}. "append past a whole piece" starts from 2N and keeps pieces 0 and 1.
    const std::vector<Case> cases = {
        {"operator[] in the middle piece", L, [](auto& l) { l[N + 5].X = -1; }, at(N + 5, -1), {0, 2}},
        {"first", L, [](auto& l) { l.first().X = -1; }, at(0, -1), {1, 2}},
        {"last", L, [](auto& l) { l.last().X = -1; }, at(L - 1, -1), {0, 1}},
        {"iterator at a piece's last entry", L, [](auto& l) { (l.begin() + (N - 1))->X = -1; }, at(N - 1, -1),
         {1, 2}},
        {"replace", L, [](auto& l) { l.replace(2 * N, V(-1, 0)); }, at(2 * N, -1), {0, 1}},
        {"swap across pieces", L, [](auto& l) { l.swapItemsAt(1, 2 * N + 1); },
         [](auto& m) { std::swap(m[1], m[2 * N + 1]); }, {1}},
        {"walk the middle piece",
         L,
         [](auto& l) {
             // A mutable iterator walked over exactly piece 1 must copy only that piece.
             for (auto it = l.begin() + N; it != l.begin() + 2 * N; ++it)
                 it->X += 1000;
         },
         [](auto& m) {
             for (qsizetype i = N; i < 2 * N; ++i)
                 m[std::size_t(i)] += 1000;
         },
         {0, 2}},
        {"append into the last piece", L, [](auto& l) { l.append(V(-1, 0)); }, [](auto& m) { m.push_back(-1); },
         {0, 1}},
        {"append past a whole piece", 2 * N, [](auto& l) { l.append(V(-1, 0)); },
         [](auto& m) { m.push_back(-1); }, {0, 1}},
        {"insert at a piece boundary", L, [](auto& l) { l.insert(N, V(-1, 0)); }, insert(N, -1), {0}},
        {"insert in the last piece", L, [](auto& l) { l.insert(2 * N + 3, V(-1, 0)); }, insert(2 * N + 3, -1),
         {0, 1}},
        {"insert at the end", L, [](auto& l) { l.insert(L, V(-1, 0)); }, insert(L, -1), {0, 1}},
        {"insert at the front", L, [](auto& l) { l.insert(0, V(-1, 0)); }, insert(0, -1), {}},
        {"insert into a whole list", 2 * N, [](auto& l) { l.insert(N + 1, V(-1, 0)); }, insert(N + 1, -1), {0}},
        {"insert a copy of its own entry", L, [](auto& l) { l.insert(N, l.at(L - 1)); }, insert(N, double(L - 1)),
         {0}},
        {"remove across a piece boundary", L, [](auto& l) { l.remove(N - 2, 4); }, erase(N - 2, 4), {}},
        {"remove in the middle piece", L, [](auto& l) { l.remove(N + 1); }, erase(N + 1, 1), {0}},
        {"remove the last piece's entries", L, [](auto& l) { l.remove(2 * N, 10); }, erase(2 * N, 10), {0, 1}},
        {"removeLast", L, [](auto& l) { l.removeLast(); }, erase(L - 1, 1), {0, 1}},
        {"removeFirst", L, [](auto& l) { l.removeFirst(); }, erase(0, 1), {}},
        {"resize down to a piece boundary", L, [](auto& l) { l.resize(2 * N); }, resize(2 * N), {0, 1}},
        {"resize down into a piece", L, [](auto& l) { l.resize(N + 3); }, resize(N + 3), {0}},
        {"resize up", L, [](auto& l) { l.resize(3 * N + 1); }, resize(3 * N + 1), {0, 1}},
        {"reverse", L, [](auto& l) { std::reverse(l.begin() + 1, l.end()); },
         [](auto& m) { std::reverse(m.begin() + 1, m.end()); }, {}},
        {"sort", L,
         [](auto& l) { std::sort(l.begin(), l.end(), [](const Vertex& a, const Vertex& b) { return a.X > b.X; }); },
         [](auto& m) { std::sort(m.begin(), m.end(), std::greater<>()); }, {}},
        {"remove every tenth entry of the later pieces", L,
         [](auto& l) {
             // The count follows the record-list rule that entries 0..count are in use, so it is
             // size - 1.
             std::int32_t count = std::int32_t(l.size() - 1);
             // Every index up to N is kept, so all of piece 0 survives in place and stays shared.
             // Entries from the first multiple of ten above N onward shift down.
             recs::KeepWhere(l, count, [](std::int32_t i, const Vertex&) { return i <= N || i % 10 != 0; });
         },
         [](auto& m) {
             // The model filters by position in the original vector, index 0 included, as the
             // list's predicate is expected to.
             std::vector<double> kept;
             for (std::size_t i = 0; i < m.size(); ++i)
                 if (i <= std::size_t(N) || i % 10 != 0)
                     kept.push_back(m[i]);
             m = kept;
         },
         {0}},
        {"clear", L, [](auto& l) { l.clear(); }, [](auto& m) { m.clear(); }, {}},
        // Lists of one piece, and the end of the first piece.
        {"edit a list of one piece", 5, [](auto& l) { l[2].X = -1; }, at(2, -1), {}},
        {"clear a list of one piece", 3, [](auto& l) { l.clear(); }, [](auto& m) { m.clear(); }, {}},
        {"append to one whole piece", N, [](auto& l) { l.append(V(-1, 0)); }, [](auto& m) { m.push_back(-1); },
         {0}},
        {"insert before the first piece's last entry", N, [](auto& l) { l.insert(N - 1, V(-1, 0)); },
         insert(N - 1, -1), {}},
        {"insert at the end of one whole piece", N, [](auto& l) { l.insert(N, V(-1, 0)); }, insert(N, -1), {0}},
        {"remove the second piece's only entry", N + 1, [](auto& l) { l.removeLast(); }, erase(N, 1), {0}},
        {"remove across the first piece's end", N + 1, [](auto& l) { l.remove(N - 1, 2); }, erase(N - 1, 2), {}},
        {"edit the second piece's only entry", N + 1, [](auto& l) { l[N].X = -1; }, at(N, -1), {0}},
        {"resize one entry to three pieces", 1, [](auto& l) { l.resize(2 * N + 1); }, resize(2 * N + 1), {}},
        {"resize three pieces to one entry", 2 * N + 1, [](auto& l) { l.resize(1); }, resize(1), {}},
    };
    // Each case runs twice, once editing the copy and once the source, because sharing must not
    // depend on which side writes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool editCopy : {true, false}) {
            SCOPED_TRACE(editCopy ? "edit the copy" : "edit the source");
            // A fresh pair is built for each run, so copies made in one run cannot affect the
            // next.
            VertexList source = Numbered(c.size);
            VertexList copy = source;
            VertexList& edited = editCopy ? copy : source;
            const VertexList& other = editCopy ? source : copy;
            // Only `edited` is written; `other` is reached only through a const reference, so
            // checking it cannot copy a piece.
            c.edit(edited);
            std::vector<double> model = Range(c.size);
            c.model(model);
            EXPECT_EQ(Xs(edited), model);
            EXPECT_EQ(Xs(other), Range(c.size));
            ExpectWholePieces(edited);
            // Only the untouched side's pieces are walked, since the edited side may now have a
            // different number of pieces.
            for (qsizetype p = 0; p < other.pieceCount(); ++p) {
                // True when p appears in the case's shared list.
                const bool shared = std::count(c.shared.begin(), c.shared.end(), p) > 0;
                EXPECT_EQ(other.sharesPiece(p, edited), shared) << "piece " << p;
            }
        }
    }
}

// Only const access is made to the copy. Afterwards it must still be shared with the source, and
// an entry's address through the copy must equal its address through the source.
TEST(PieceList, ReadingCopiesNothing)
{
    const VertexList source = Numbered(2 * N + 1);
    VertexList copy = source;
    const VertexList& view = copy;
    EXPECT_EQ(view.at(N).X, N);
    EXPECT_EQ(view[2 * N].X, 2 * N);
    // Index 5N lies past the 2N + 1 entries, and value() is expected to return a default Vertex
    // instead.
    EXPECT_EQ(view.value(5 * N), Vertex{});
    EXPECT_EQ(view.last().X, 2 * N);
    double sum = 0;
    for (const Vertex& v : view)
        sum += v.X;
    // 0 + 1 + ... + 2N = 2N(2N + 1) / 2; with N = 4 that is 8 * 9 / 2 = 36.
    EXPECT_EQ(sum, double(2 * N) * double(2 * N + 1) / 2);
    // These three entries straddle the end of piece 0 and the start of piece 1.
    EXPECT_EQ(Xs(view.mid(N - 1, 3)), (std::vector<double>{double(N - 1), double(N), double(N + 1)}));
    EXPECT_EQ(view, source);
    EXPECT_TRUE(copy.isSharedWith(source));
    // The same address proves the copy reads the source's storage rather than its own.
    EXPECT_EQ(&view.at(N + 1), &source.at(N + 1));
}

// Iterators step, jump and compare across piece boundaries as pointers into
// one array would.
TEST(PieceList, IteratorsCrossPieces)
{
    // Three whole pieces, so every boundary below lies between full pieces.
    VertexList l = Numbered(3 * N);
    const VertexList& c = l;
    // Starting two before piece 0's end, two increments land on index N, the first entry of piece
    // 1.
    auto it = c.begin() + (N - 2);
    EXPECT_EQ(it->X, N - 2);
    ++it;
    ++it;
    EXPECT_EQ(it->X, N);
    --it;
    EXPECT_EQ((*it).X, N - 1);
    // it is at N - 1, so it[N + 1] reads index 2N, the first entry of piece 2.
    EXPECT_EQ(it[N + 1].X, 2 * N);
    // (N - 1) + 3 - 5 = N - 3, back inside piece 0.
    EXPECT_EQ((it + 3 - 5)->X, N - 3);
    EXPECT_EQ((2 + it)->X, N + 1);
    // The distance counts entries across all three pieces, giving the size.
    EXPECT_EQ(c.end() - c.begin(), 3 * N);
    EXPECT_EQ((c.end() - 1)->X, 3 * N - 1);
    EXPECT_LT(it, c.end());
    // A mutable iterator must convert to a const_iterator.
    VertexList::const_iterator fromMutable = l.begin() + 2 * N;
    EXPECT_EQ(fromMutable->X, 2 * N);
    std::vector<double> backwards;
    // Predecrement from N + 1 yields N, N - 1, N - 2, stepping back over the boundary into piece
    // 0.
    for (auto b = c.begin() + (N + 1); b != c.begin() + (N - 2);)
        backwards.push_back((--b)->X);
    EXPECT_EQ(backwards, (std::vector<double>{double(N), double(N - 1), double(N - 2)}));
}

// Runs cover exactly the entries asked for, each within one piece.
TEST(PieceList, RunsCoverTheRangeAskedFor)
{
    // Two whole pieces and a third holding 7 entries.
    const VertexList l = Numbered(2 * N + 7);
    struct Case { qsizetype from, to; std::vector<qsizetype> runs; };
    // Whole list: N, N, 7. Indices 1..N + 1: the rest of piece 0 (N - 1), then 1. An empty range
    // gives no runs. A negative start is clamped to 0. An end past the size is clamped, so 2N + 5
    // to the end gives 2.
    const std::vector<Case> cases = {
        {0, 2 * N + 7, {N, N, 7}},
        {1, N + 1, {N - 1, 1}},
        {N, N, {}},
        {-5, 3, {3}},
        {2 * N + 5, 9 * N, {2}},
    };
    for (const Case& k : cases) {
        std::vector<qsizetype> runs;
        // Each run must start where the previous one ended, so runs neither overlap nor leave
        // gaps.
        qsizetype next = std::max<qsizetype>(k.from, 0);
        l.forEachRun(k.from, k.to, [&](const Vertex* run, qsizetype first, qsizetype n) {
            EXPECT_EQ(first, next);
            for (qsizetype i = 0; i < n; ++i)
                EXPECT_EQ(run[i].X, first + i);
            runs.push_back(n);
            next += n;
        });
        EXPECT_EQ(runs, k.runs) << k.from << ".." << k.to;
    }
    // runAt outside 0..size - 1 returns an empty run.
    EXPECT_TRUE(l.runAt(2 * N + 7).empty());
    EXPECT_TRUE(l.runAt(-1).empty());
}

// Four ways of growing a list (reserve then append, resize, self-append, span append) must each
// give whole pieces and the same entries as Numbered.
TEST(PieceList, BuildsWholePiecesHoweverItGrows)
{
    VertexList reserved;
    // Reserving adds no entries, so the list still equals a default one.
    reserved.reserve(N + 3);
    EXPECT_TRUE(reserved.isEmpty());
    EXPECT_EQ(reserved, VertexList{});
    for (qsizetype i = 0; i < 2 * N + 3; ++i)
        reserved.append(V(double(i), 0));
    ExpectWholePieces(reserved);
    EXPECT_EQ(reserved, Numbered(2 * N + 3));

    VertexList resized(N - 1);
    // Growing from under one piece to 2N + 1 must fill piece 0 before starting more pieces; the
    // new last entry reads as a default Vertex.
    resized.resize(2 * N + 1);
    ExpectWholePieces(resized);
    EXPECT_EQ(resized.at(2 * N), Vertex{});

    VertexList joined = Numbered(N - 1);
    // Appending a list to itself doubles N - 1 entries to 2N - 2. Index N is (N - 1) + 1, which is
    // entry 1 of the second half, so its X is 1.
    joined.append(joined);
    ExpectWholePieces(joined);
    EXPECT_EQ(joined.at(N).X, 1);
    EXPECT_EQ(joined.size(), 2 * N - 2);

    std::vector<Vertex> values;
    // The values continue Numbered(N - 1) from N - 1 to 3N + 1. The span must fill piece 0's last
    // slot first and then add new pieces.
    for (qsizetype i = N - 1; i < 3 * N + 2; ++i)
        values.push_back(V(double(i), 0));
    VertexList spanned = Numbered(N - 1);
    spanned.append(std::span<const Vertex>(values));
    ExpectWholePieces(spanned);
    EXPECT_EQ(spanned, Numbered(3 * N + 2));

    VertexList other = Numbered(2 * N + 3);
    // Only Selected differs, so equality must compare more than X.
    other[N + 1].Selected = true;
    EXPECT_NE(other, reserved);
    // Lists of different sizes are unequal.
    EXPECT_NE(Numbered(5), Numbered(6));
}

// The point and cross-section lists of a segment in the document: a one-point
// edit recorded the way the history records it copies one piece of each list
// it reaches.
TEST(PieceList, ADocumentEditCopiesOnePiece)
{
    clsMesh doc;
    doc.Initialize();
    Segment s;
    // With entries 0..count in use, 4N entries hold points 1..4N - 1 and fill exactly four pieces.
    s.Points = Numbered(4 * N);
    s.PointCount = std::int32_t(4 * N - 1);
    CrossSection x;
    x.Points = Points({V(0, 0), V(5, 5)});
    x.PointCount = 2;
    // Entries 1..4N - 1 are set below; entry 0 is left as constructed.
    s.CrossSections = CrossSectionList(4 * N);
    for (qsizetype i = 1; i < 4 * N; ++i)
        s.CrossSections[i] = x;
    s.CrossSectionCount = std::int32_t(4 * N - 1);
    doc.AddSegment(s);

    // The clone is taken before the edit, the way the history keeps a step. It must keep the old
    // values after the edit goes through GetSegment and ReplaceSegment.
    const std::shared_ptr<clsMesh> step = doc.Clone();
    Segment edited = doc.GetSegment(1);
    // Point 2N + 1 lies in piece 2, and cross section 3N starts piece 3.
    edited.Points[2 * N + 1].X = -1;
    edited.CrossSections[3 * N].Points[1].Y = -1;
    doc.ReplaceSegment(1, edited);

    const Segment& before = step->SegmentList().at(1);
    const Segment& after = doc.SegmentList().at(1);
    EXPECT_EQ(before.Points.at(2 * N + 1).X, 2 * N + 1);
    EXPECT_EQ(after.Points.at(2 * N + 1).X, -1);
    EXPECT_EQ(before.CrossSections.at(3 * N).Points.at(1).Y, 0);
    EXPECT_EQ(after.CrossSections.at(3 * N).Points.at(1).Y, -1);
    // Only the written piece of each list may differ: piece 2 of the points and piece 3 of the
    // cross sections. Every other piece stays shared between the steps.
    for (qsizetype p = 0; p < 4; ++p) {
        EXPECT_EQ(before.Points.sharesPiece(p, after.Points), p != 2) << "points piece " << p;
        EXPECT_EQ(before.CrossSections.sharesPiece(p, after.CrossSections), p != 3) << "cross-section piece " << p;
    }
}

// The empty list, and lists at the first piece's end: sizes, pieces, runs,
// iteration and comparison.
TEST(PieceList, ListsAroundTheFirstPiece)
{
    // The empty list has no pieces, so begin equals end, runs are empty, and value() gives a
    // default.
    const VertexList empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.pieceCount(), 0);
    EXPECT_EQ(empty.begin(), empty.end());
    EXPECT_TRUE(empty.runAt(0).empty());
    EXPECT_EQ(empty.value(0), Vertex{});
    EXPECT_EQ(empty.mid(0), empty);
    int runs = 0;
    empty.forEachRun(0, 5, [&runs](const Vertex*, qsizetype, qsizetype) { ++runs; });
    EXPECT_EQ(runs, 0);
    // Appending to a copy of the empty list leaves the original empty.
    VertexList grown = empty;
    grown.append(V(1, 0));
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(Xs(grown), std::vector<double>{1});

    struct Case { qsizetype size; qsizetype pieces; std::vector<qsizetype> runs; };
    // N - 1 and N fit in one piece. N + 1 needs a second piece holding a single entry, and 2N + 1
    // needs a third.
    const std::vector<Case> cases = {
        {1, 1, {1}}, {N - 1, 1, {N - 1}}, {N, 1, {N}}, {N + 1, 2, {N, 1}}, {2 * N, 2, {N, N}}, {2 * N + 1, 3, {N, N, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const VertexList l = Numbered(c.size);
        EXPECT_EQ(l.pieceCount(), c.pieces);
        EXPECT_EQ(Xs(l), Range(c.size));
        EXPECT_EQ(l.last().X, c.size - 1);
        EXPECT_EQ((l.end() - 1)->X, c.size - 1);
        std::vector<qsizetype> runs;
        l.forEachRun(0, c.size, [&runs](const Vertex*, qsizetype, qsizetype n) { runs.push_back(n); });
        EXPECT_EQ(runs, c.runs);
        std::vector<double> backwards;
        // Walks back from end with predecrement, crossing each boundary in reverse.
        for (auto it = l.end(); it != l.begin();)
            backwards.push_back((--it)->X);
        std::vector<double> model = Range(c.size);
        std::reverse(model.begin(), model.end());
        EXPECT_EQ(backwards, model);
        EXPECT_EQ(l, Numbered(c.size));
        // Writing the last entry through a copy must make the two lists unequal while l, which is
        // const, keeps its value.
        VertexList changed = l;
        changed.last().X = -1;
        EXPECT_NE(l, changed);
        // mid(1) drops entry 0; for size 1 both sides are empty.
        EXPECT_EQ(l.mid(1), Numbered(c.size).mid(1));
    }
}

// A list grows from one entry to three pieces and shrinks back by removal;
// a copy taken at each size keeps its entries. Growing and shrinking the
// later pieces leaves the first one shared.
TEST(PieceList, GrowsAndShrinksAcrossPieces)
{
    VertexList l;
    std::vector<VertexList> copies;
    for (qsizetype i = 0; i < 2 * N + 1; ++i) {
        l.append(V(double(i), 0));
        // copies[k] is a snapshot taken when the list held k + 1 entries.
        copies.push_back(l);
        ExpectWholePieces(l);
    }
    EXPECT_EQ(l.pieceCount(), 3);
    // copies[N] has N + 1 entries. Its piece 0 is already whole and later appends only write later
    // pieces, so it stays shared with the final snapshot.
    EXPECT_TRUE(copies[N].sharesPiece(0, copies.back()));
    // The append from N + 1 to N + 2 entries writes piece 1, so that piece differs between the two
    // snapshots.
    EXPECT_FALSE(copies[N].sharesPiece(1, copies[N + 1]));
    for (qsizetype n = 2 * N + 1; n > 1; --n) {
        SCOPED_TRACE(n);
        // remove(n - 1) drops the last entry, leaving n - 1.
        l.remove(n - 1);
        ExpectWholePieces(l);
        EXPECT_EQ(Xs(l), Range(n - 1));
        // Piece 0 stays shared only while removal has not reached it. At n = N + 1, N entries
        // remain and it is still shared; at n = N, N - 1 remain and piece 0 has been copied.
        EXPECT_EQ(l.sharesPiece(0, copies.back()), n - 1 >= N);
    }
    // No snapshot may change as the list grows and then shrinks.
    for (std::size_t k = 0; k < copies.size(); ++k)
        EXPECT_EQ(Xs(copies[k]), Range(qsizetype(k) + 1)) << k;
}

// Copies share until one side is edited; an edit of the first piece leaves
// the later pieces shared, and one of a later piece the first.
TEST(PieceList, CopiesShareUntilEdited)
{
    const VertexList source = Numbered(2 * N + 1);
    VertexList first = source;
    VertexList second = source;
    EXPECT_TRUE(first.isSharedWith(source));
    // Index 3 lies in piece 0 and N + 3 in piece 1, so each copy unshares a different piece.
    first[3].X = -1;
    second[N + 3].X = -1;
    EXPECT_FALSE(first.isSharedWith(source));
    EXPECT_FALSE(second.isSharedWith(source));
    EXPECT_EQ(Xs(source), Range(2 * N + 1));
    EXPECT_EQ(first.at(3).X, -1);
    EXPECT_EQ(second.at(N + 3).X, -1);
    EXPECT_FALSE(first.sharesPiece(0, source));
    EXPECT_TRUE(first.sharesPiece(1, source));
    EXPECT_TRUE(first.sharesPiece(2, source));
    EXPECT_TRUE(second.sharesPiece(0, source));
    EXPECT_FALSE(second.sharesPiece(1, source));
    EXPECT_TRUE(second.sharesPiece(2, source));

    // Writing through an iterator that crosses the first piece's end.
    VertexList walked = source;
    // Indices N - 2..N + 1 span pieces 0 and 1; piece 2 is not written and must stay shared.
    for (auto it = walked.begin() + (N - 2); it != walked.begin() + (N + 2); ++it)
        it->Y = 1;
    for (qsizetype i = 0; i < 2 * N + 1; ++i)
        EXPECT_EQ(walked.at(i).Y, i >= N - 2 && i < N + 2 ? 1 : 0) << i;
    EXPECT_TRUE(walked.sharesPiece(2, source));
    EXPECT_EQ(Xs(source), Range(2 * N + 1));
}

// Moving leaves the source empty and usable; swapping exchanges whole lists.
TEST(PieceList, MovesAndSwaps)
{
    // One size fits in a single piece, the other spans two.
    for (const qsizetype n : {qsizetype(3), N + 3}) {
        SCOPED_TRACE(n);
        VertexList a = Numbered(n);
        const VertexList copy = a;
        // The moved-from list must be empty with no pieces and must still accept appends.
        VertexList b = std::move(a);
        EXPECT_TRUE(a.isEmpty());  // NOLINT(bugprone-use-after-move): moved-from lists are empty
        EXPECT_EQ(a.pieceCount(), 0);
        EXPECT_EQ(a.begin(), a.end());
        a.append(V(7, 0));
        EXPECT_EQ(Xs(a), std::vector<double>{7});
        EXPECT_EQ(b, copy);
        // The moved-to list still shares with the copy, so the move copied no piece.
        EXPECT_TRUE(b.isSharedWith(copy));

        VertexList c = Numbered(N + 1);
        // Move assignment replaces c's own N + 1 entries.
        c = std::move(b);
        EXPECT_EQ(c, copy);
        EXPECT_TRUE(b.isEmpty());  // NOLINT(bugprone-use-after-move)

        VertexList d = Numbered(1);
        // std::swap and the member swap must both exchange whole lists, leaving the copy
        // untouched.
        std::swap(c, d);
        EXPECT_EQ(Xs(c), Range(1));
        EXPECT_EQ(d, copy);
        d.swap(c);
        EXPECT_EQ(c, copy);
        EXPECT_EQ(Xs(d), Range(1));
        EXPECT_EQ(Xs(copy), Range(n));
    }
}
