/*
 * Tests CowList, a copy-on-write list of records: a copy shares entries with its source until one
 * side writes, reading through const access detaches nothing, and lists convert to and from QList
 * and compare by value. Named builds lists of one-point segments and Names joins their names with
 * spaces, so contents are checked as one string. Other tests show that recs::KeepWhere moves kept
 * records instead of copying them, and that clsMesh edits detach only the segments or elements
 * they change, checked with sharesEntry against a Clone taken before the edit.
 */
#include "SampleDocument.h"
#include "model/ListRemoval.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

using namespace testsupport;

namespace {

// Each segment gets the given name and the one point V(1, 2), whose X of 1 lets a check see
// whether a nested point was changed.
CowList<Segment> Named(std::initializer_list<const char*> names)
{
    CowList<Segment> l;
    for (const char* n : names)
        l.append(MakeSegment(QString::fromLatin1(n), {V(1, 2)}));
    return l;
}

// Empty names still take a slot, so two default entries leave adjacent spaces, as in "a b c  n".
QString Names(const CowList<Segment>& l)
{
    QStringList out;
    for (const Segment& s : l)
        out << s.Name;
    return out.join(' ');
}

}  // namespace

// Every way of changing one side of a copy leaves the other side as it was;
// only the entries changed stop being shared.
TEST(CowList, ACopyIsIndependentEitherWay)
{
    using Edit = std::function<void(CowList<Segment>&)>;
    struct Case {
        const char* name;
        Edit edit;
        const char* after;
        // Positions in the untouched list whose record is expected to be the same shared record in
        // the edited list at that position.
        std::vector<qsizetype> shared;  // entries still shared with the other side
    };
    const std::vector<Case> cases = {
        {"operator[]", [](auto& l) { l[1].Name = "x"; }, "a x c", {0, 2}},
        {"point of an entry", [](auto& l) { l[2].Points[1].X = 9; }, "a b c", {0, 1}},
        {"first and last", [](auto& l) { l.first().Name = "f"; l.last().Name = "l"; }, "f b l", {1}},
        {"iteration",
         [](auto& l) {
             for (Segment& s : l)
                 s.Name += "!";
         },
         "a! b! c!", {}},
        {"reverse", [](auto& l) { std::reverse(l.begin(), l.end()); }, "c b a", {1}},
        {"resize up", [](auto& l) { l.resize(5); l[4].Name = "n"; }, "a b c  n", {0, 1, 2}},
        {"resize down", [](auto& l) { l.resize(1); }, "a", {0}},
        {"append", [](auto& l) { l.append(MakeSegment("d", {})); }, "a b c d", {0, 1, 2}},
        {"remove", [](auto& l) { l.remove(0); }, "b c", {}},
        {"swap", [](auto& l) { l.swapItemsAt(0, 2); }, "c b a", {1}},
        {"replace", [](auto& l) { l.replace(0, MakeSegment("r", {})); }, "r b c", {1, 2}},
        {"clear", [](auto& l) { l.clear(); }, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each edit is run once on the copy and once on the source, so independence is checked in
        // both directions.
        for (const bool editCopy : {true, false}) {
            CowList<Segment> source = Named({"a", "b", "c"});
            CowList<Segment> copy = source;
            CowList<Segment>& edited = editCopy ? copy : source;
            const CowList<Segment>& other = editCopy ? source : copy;
            c.edit(edited);
            EXPECT_EQ(Names(edited), c.after);
            EXPECT_EQ(Names(other), "a b c");
            // Also covers the nested edit of a point's X: the other side's point keeps 1.
            EXPECT_EQ(other.at(2).Points.at(1).X, 1);
            for (qsizetype i = 0; i < other.size(); ++i) {
                const bool shared = std::count(c.shared.begin(), c.shared.end(), i) > 0;
                EXPECT_EQ(other.sharesEntry(i, edited), shared) << "entry " << i;
            }
        }
    }
}

TEST(CowList, ReadingCopiesNothing)
{
    const CowList<Segment> source = Named({"a", "b"});
    CowList<Segment> copy = source;
    const CowList<Segment>& view = copy;
    // Reads by at, operator[], value past the end, iteration and mid, all through a const
    // reference.
    EXPECT_EQ(view.at(1).Name, "b");
    EXPECT_EQ(view[0].Name, "a");
    EXPECT_EQ(view.value(7), Segment{});
    for (const Segment& s : view)
        EXPECT_FALSE(s.Name.isEmpty());
    EXPECT_EQ(view.mid(1).at(0).Name, "b");
    // After all the reads the copy still shares storage and even entry addresses with the source.
    EXPECT_TRUE(copy.isSharedWith(source));
    EXPECT_EQ(copy.constData(), source.constData());
    EXPECT_EQ(&view.at(1), &source.at(1));
}

// New entries from one resize start as one default record; a change to one
// of them leaves the others default.
TEST(CowList, ResizedEntriesAreSeparateRecords)
{
    CowList<Segment> l(4);
    l[2].Name = "two";
    l[3].Points.append(V(1, 1));
    // Entries 0, 1 and 3 keep empty names, so the join is two spaces, "two", then a space.
    EXPECT_EQ(Names(l), "  two ");
    EXPECT_EQ(l.at(1), Segment{});
    EXPECT_TRUE(l.at(2).Points.isEmpty());
}

TEST(CowList, ConvertsToAndFromQListAndComparesByValue)
{
    const QList<Segment> plain{MakeSegment("a", {V(1, 1)}), MakeSegment("b", {})};
    const CowList<Segment> fromPlain = plain;
    const CowList<Segment> fromBraces{MakeSegment("a", {V(1, 1)}), MakeSegment("b", {})};
    EXPECT_EQ(fromPlain, fromBraces);
    EXPECT_EQ(QList<Segment>(fromBraces), plain);
    // Equal lists built separately share no entry: equality compares values, not storage.
    EXPECT_FALSE(fromPlain.sharesEntry(0, fromBraces));
    CowList<Segment> changed = fromPlain;
    changed[1].Color = 5;
    EXPECT_FALSE(changed == fromPlain);
    // A one-entry mid of an otherwise equal list differs, so size takes part in the comparison.
    EXPECT_FALSE(changed.mid(0, 1) == fromPlain);
}

// Removing entries moves the kept records' handles: the kept records stay
// shared with the copy the list was taken from.
TEST(CowList, RemovalKeepsRecordsShared)
{
    CowList<Segment> l = Named({"0", "a", "b", "c", "d"});
    const CowList<Segment> before = l;
    std::int32_t count = 4;
    // Index 0 is outside the count of 4 and stays; the predicate sees indexes 1 to 4, dropping a
    // and c and keeping b and d, so count becomes 2.
    recs::KeepWhere(l, count, [](std::int32_t i, const Segment&) { return i % 2 == 0; });
    EXPECT_EQ(count, 2);
    EXPECT_EQ(Names(l), "0 b d");
    // The kept b and d are the same records as in before, only moved to slots 1 and 2.
    EXPECT_EQ(&l.at(1), &before.at(2));
    EXPECT_EQ(&l.at(2), &before.at(4));
    EXPECT_EQ(Names(before), "0 a b c d");
}

// A document edit copies the segment it changes and only that one.
TEST(CowList, DocumentEditsCopyOnlyTheChangedRecords)
{
    using Edit = std::function<void(clsMesh&)>;
    // Each entry names an edit and the segments that must still be shared with the clone taken
    // before it.
    const std::vector<std::tuple<const char*, Edit, std::vector<std::int32_t>>> edits = {
        {"edit segment", [](clsMesh& m) { m.EditSegment(2, "X", 1); }, {1}},
        {"replace segment", [](clsMesh& m) { m.ReplaceSegment(1, MakeSegment("R", {V(3, 3)})); }, {2}},
        {"add segment", [](clsMesh& m) { m.AddSegment(MakeSegment("N", {V(1, 1)})); }, {1, 2}},
        // Segment 1 holds the one selected point.
        {"remove points", [](clsMesh& m) { m.RemoveSegment(0); }, {2}},
    };
    for (const auto& [name, edit, untouched] : edits) {
        SCOPED_TRACE(name);
        auto doc = MakeFullDocument();
        // step is a clone taken before the edit, and before is a fresh document for comparing with
        // it.
        const auto step = doc->Clone();
        const auto before = MakeFullDocument();
        edit(*doc);
        EXPECT_FALSE(doc->SameData(*step));
        // The clone still matches a fresh document, so the edit went only into doc.
        EXPECT_TRUE(step->SameData(*before));
        for (std::int32_t i : untouched)
            EXPECT_TRUE(doc->SegmentList().sharesEntry(i, step->SegmentList())) << "segment " << i;
    }
    auto doc = MakeFullDocument();
    const auto step = doc->Clone();
    doc->EditElement(2, "X");
    // After renaming element 2, the clone keeps its old name and only entry 2 stops being shared.
    EXPECT_EQ(step->GetElement(2).Name, MakeFullDocument()->GetElement(2).Name);
    EXPECT_TRUE(doc->ElementList().sharesEntry(1, step->ElementList()));
    EXPECT_FALSE(doc->ElementList().sharesEntry(2, step->ElementList()));
}
