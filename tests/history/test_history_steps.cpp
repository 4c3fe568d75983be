// The history alone: a stand-in window, no widgets; what it keeps, what it
// puts back and what it announces.
#include "model/SettingsValues.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"
#include "shell/clsHistory.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace {

struct FakeHost : IHistoryHost {
    std::shared_ptr<clsMesh> Mesh = std::make_shared<clsMesh>();
    std::shared_ptr<clsSampler> Sampler = std::make_shared<clsSampler>();
    bool Changed = false;
    int Applied = 0;    // ApplyCanvas calls
    int Refreshed = 0;  // RefreshWindow calls

    FakeHost() { Mesh->Initialize(); }
    std::shared_ptr<clsMesh> GetMeshEngine() const override { return Mesh; }
    clsSampler* GetPatternSampler() override { return Sampler.get(); }
    void SetMeshEngine(std::shared_ptr<clsMesh> Value) override { Mesh = std::move(Value); }
    void SetPatternSampler(std::shared_ptr<clsSampler> Value) override { Sampler = std::move(Value); }
    void ApplyCanvas() override { ++Applied; }
    void RefreshWindow(bool) override { ++Refreshed; }
    void SetChanged(bool Value) override { Changed = Value; }

    // The names of the document's segments.
    QString State() const
    {
        QStringList names;
        for (std::int32_t i = 1; i <= Mesh->SegmentCount; ++i)
            names << Mesh->GetSegment(i).Name;
        return names.join(QLatin1Char(','));
    }
};

using Change = clsHistory::Change;

// One announcement and the history as the listener saw it.
struct Heard {
    Change What;
    std::int32_t StepCount;
    std::int32_t Position;
    bool operator==(const Heard&) const = default;
};

void PrintTo(const Heard& h, std::ostream* os)
{
    *os << int(h.What) << " " << h.StepCount << "/" << h.Position;
}

class HistorySteps : public ::testing::Test {
protected:
    void SetUp() override
    {
        SavedLimit = modSettings::HistorySteps;
        modSettings::HistorySteps = 255;
        QObject::connect(&H, &clsHistory::Changed, [this](Change What) {
            Announced.push_back({What, H.StepCount, H.Position});
        });
    }
    void TearDown() override { modSettings::HistorySteps = SavedLimit; }

    // An edit (a segment named after it) and its step.
    void Record(const QString& name)
    {
        Segment s;
        s.Name = name;
        Host.Mesh->AddSegment(s);
        H.Add(&Host, name, QStringLiteral("PointMove"));
    }
    // What was announced since the last call.
    std::vector<Heard> Take() { return std::exchange(Announced, {}); }
    QStringList Actions() const
    {
        QStringList out;
        for (const HistoryStep& step : H.GetSteps())
            out << step.Action;
        return out;
    }

    std::int32_t SavedLimit = 0;
    FakeHost Host;
    clsHistory H;
    std::vector<Heard> Announced;
};

}  // namespace

TEST_F(HistorySteps, RecordUndoRedoAndPickPutCopiesBackAndAnnounceEachMove)
{
    for (const char* name : {"A", "B", "C"})
        Record(name);
    EXPECT_EQ(Take(), (std::vector<Heard>{{Change::Added, 1, 1}, {Change::Added, 2, 2}, {Change::Added, 3, 3}}));
    EXPECT_TRUE(Host.Changed);
    EXPECT_EQ(Actions(), (QStringList{"A", "B", "C"}));

    H.Back(&Host);
    EXPECT_EQ(Host.State(), "A,B");
    EXPECT_EQ(Host.Applied, 1);
    // The window gets a copy, never the step's own object.
    EXPECT_NE(Host.Mesh.get(), H.GetStep(2).Mesh.get());
    EXPECT_NE(Host.Sampler.get(), H.GetStep(2).Sampler.get());
    H.Back(&Host);
    EXPECT_EQ(Host.State(), "A");
    EXPECT_EQ(Take(), (std::vector<Heard>{{Change::Undone, 3, 2}, {Change::Undone, 3, 1}}));

    // Undo at the first step: nothing restored, nothing announced.
    H.Back(&Host);
    EXPECT_EQ(H.Position, 1);
    EXPECT_EQ(Host.Applied, 2);
    EXPECT_TRUE(Take().empty());

    H.Forward(&Host);
    EXPECT_EQ(Host.State(), "A,B");
    H.SetPosition(&Host, 3);
    EXPECT_EQ(Host.State(), "A,B,C");
    // Redo at the last step changes nothing.
    Segment unrecorded;
    unrecorded.Name = "D";
    Host.Mesh->AddSegment(unrecorded);
    H.Forward(&Host);
    EXPECT_EQ(Host.State(), "A,B,C,D");
    EXPECT_EQ(Host.Applied, 4);
    EXPECT_EQ(Take(), (std::vector<Heard>{{Change::Redone, 3, 2}, {Change::Picked, 3, 3}}));

    // Every step put back marks the window changed, the current one too:
    // it takes back what changed without a step.
    Host.Changed = false;
    H.SetPosition(&Host, 3);
    EXPECT_EQ(Host.State(), "A,B,C");
    EXPECT_TRUE(Host.Changed);
    Host.Changed = false;
    H.Back(&Host);
    EXPECT_TRUE(Host.Changed);
    Host.Changed = false;
    H.Forward(&Host);
    EXPECT_TRUE(Host.Changed);
    Take();

    // A pick past the last step does nothing.
    H.SetPosition(&Host, 4);
    EXPECT_EQ(H.Position, 3);
    EXPECT_TRUE(Take().empty());

    // A recording after an undo replaces the undone steps.
    H.Back(&Host);
    Host.Changed = false;
    Record("X");
    EXPECT_EQ(Actions(), (QStringList{"A", "B", "X"}));
    EXPECT_TRUE(Host.Changed);
    EXPECT_EQ(Take(), (std::vector<Heard>{{Change::Undone, 3, 2}, {Change::Trimmed, 2, 2}, {Change::Added, 3, 3}}));

    H.BuildHistoryList();
    EXPECT_EQ(Take(), (std::vector<Heard>{{Change::Listed, 3, 3}}));

    // Cleared: redo does nothing, and the next recording is step 1.
    H.Destroy();
    const int refreshed = Host.Refreshed;
    const auto kept = Host.Mesh;
    H.Forward(&Host);
    EXPECT_EQ(Host.Refreshed, refreshed);
    EXPECT_EQ(Host.Mesh, kept);
    Record("Y");
    EXPECT_EQ(Actions(), QStringList{"Y"});
    EXPECT_EQ(Take(), (std::vector<Heard>{{Change::Cleared, 0, 0}, {Change::Added, 1, 1}}));
}

TEST_F(HistorySteps, TheLimitTrimsTheOldestStepsOnce)
{
    struct Case {
        const char* Name;
        std::int32_t Limit;
        int Undos;  // after recording A..E
        QStringList Expected;  // after recording X
        std::int32_t TrimmedTo;  // steps (and position) when Trimmed is announced
    };
    const std::vector<Case> cases = {
        {"the oldest goes", 3, 0, {"D", "E", "X"}, 2},
        // The undone steps go first, which leaves room.
        {"undone steps first", 5, 3, {"A", "B", "X"}, 2},
        {"limit one", 1, 0, {"X"}, 0},
        {"limit zero keeps one", 0, 0, {"X"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        H.Destroy();
        modSettings::HistorySteps = 5;
        for (const char* name : {"A", "B", "C", "D", "E"})
            Record(name);
        for (int i = 0; i < c.Undos; ++i)
            H.Back(&Host);
        modSettings::HistorySteps = c.Limit;
        Take();
        Record("X");
        EXPECT_EQ(Actions(), c.Expected);
        EXPECT_EQ(H.Position, H.StepCount);
        const std::int32_t count = std::int32_t(c.Expected.size());
        EXPECT_EQ(Take(), (std::vector<Heard>{{Change::Trimmed, c.TrimmedTo, c.TrimmedTo},
                                              {Change::Added, count, count}}));
    }
}
