// Undo history of a document of 100,000 points: 1,000 single-point edits,
// each recorded as a history step. Prints the memory the history holds and
// the time per step, for several ways of splitting the points into segments,
// and for one traced outline of 1,000,000 points: a step should cost about
// the piece of points that holds the edited point, whatever the number and
// length of the segments. Then the same for renaming one element of many,
// and for adding or editing a material.
#include "BenchRecords.h"
#include "model/SettingsValues.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"
#include "shell/clsHistory.h"
#include "shell/frmPattern.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <memory>

namespace {

constexpr int kPoints = 100000;
constexpr int kSteps = 1000;

std::shared_ptr<clsMesh> MakeDocument(int segments, int points)
{
    const int perSegment = points / segments;
    auto d = std::make_shared<clsMesh>();
    d->Initialize();
    // Sized exactly, like the points.
    CowList<Segment> list;
    list.reserve(segments + 1);
    list.append(Segment{});
    for (int s = 0; s < segments; ++s)
        list.append(BenchSegment(s, perSegment));
    d->SegmentCount = segments;
    d->CopySegments(list);
    return d;
}

// Element documents: `count` elements of nx by ny tiles.
std::shared_ptr<clsMesh> MakeElements(int count, int nx, int ny)
{
    auto d = std::make_shared<clsMesh>();
    d->Initialize();
    CowList<Element> list;
    list.reserve(count + 1);
    list.append(Element{});
    for (int e = 0; e < count; ++e)
        list.append(BenchElement(e, nx, ny));
    d->ElementCount = count;
    d->CopyElements(list);
    return d;
}

struct Figures {
    long long DocBytes = 0;
    double StepBytes = 0;  // heap added per step
    long long HeldBytes = 0;  // freed with the history
    int Steps = 0;
    double EditUs = 0;
    double RecordUs = 0;
};

// The document from make() in a window, then kSteps times edit(document, i)
// and a history step.
template <class Make, class Edit>
Figures Measure(Make make, Edit edit)
{
    frmPattern window;
    window.SetPatternSampler(std::make_shared<clsSampler>());

    Figures f;
    const long long before = HeapInUse();
    window.SetMeshEngine(make());
    f.DocBytes = HeapInUse() - before;

    auto history = std::make_unique<clsHistory>();
    history->Add(&window, QStringLiteral("New File"), QStringLiteral("New"));

    const long long m0 = HeapInUse();
    qint64 editNs = 0, addNs = 0;
    QElapsedTimer t;
    for (int i = 0; i < kSteps; ++i) {
        const auto mesh = window.GetMeshEngine();
        t.start();
        edit(*mesh, i);
        editNs += t.nsecsElapsed();
        t.start();
        history->Add(&window, QStringLiteral("Move Objects"), QStringLiteral("PointMove"));
        addNs += t.nsecsElapsed();
    }
    f.StepBytes = double(HeapInUse() - m0) / kSteps;
    // What only the history holds: freed when it goes.
    const long long beforeFree = HeapInUse();
    f.Steps = history->StepCount;
    history.reset();
    f.HeldBytes = beforeFree - HeapInUse();
    f.EditUs = editNs / 1000.0 / kSteps;
    f.RecordUs = addNs / 1000.0 / kSteps;
    return f;
}

void Print(const char* layout, const Figures& f, double neededBytes)
{
    std::printf("%-17s %7.2f %6d %9.2f %10.0f %8.3f %8.3f %9.0f %8.1f %8.1f %8.1f\n", layout, f.DocBytes / 1048576.0,
                f.Steps, f.HeldBytes / 1048576.0, f.StepBytes, 100.0 * f.StepBytes / double(f.DocBytes),
                100.0 * neededBytes / double(f.DocBytes), f.StepBytes - neededBytes, f.EditUs, f.RecordUs,
                f.EditUs + f.RecordUs);
}

// With Edit false the steps record an unchanged document: the history's own
// cost per step, apart from what the edits detach.
void RunSegments(int segments, bool Edit = true, int points = kPoints)
{
    const int perSegment = points / segments;
    const Figures f = Measure([=] { return MakeDocument(segments, points); },
                              [&](clsMesh& mesh, int i) {
                                  if (!Edit)
                                      return;
                                  const int index = 1 + (i * 37) % segments;
                                  Segment s = mesh.GetSegment(index);
                                  s.Points[1 + (i * 7919) % perSegment].X += 1;
                                  mesh.ReplaceSegment(index, s);
                              });
    // The piece of points that holds the edited point: what a step cannot
    // do without.
    const double pieceBytes
        = Edit ? double(std::min<qsizetype>(perSegment + 1, VertexList::PieceSize)) * sizeof(Vertex) : 0.0;
    const QByteArray layout = QStringLiteral("%1 x %2%3").arg(segments).arg(perSegment).arg(Edit ? "" : "*").toLatin1();
    Print(layout.constData(), f, pieceBytes);
}

// Renames one element per step.
void RunElements(int count, int nx, int ny)
{
    const Figures f = Measure([=] { return MakeElements(count, nx, ny); }, [count](clsMesh& mesh, int i) {
        mesh.EditElement(1 + (i * 37) % count, QStringLiteral("Renamed %1").arg(i));
    });
    const QByteArray layout = QStringLiteral("%1 el %2x%3 tiles").arg(count).arg(nx).arg(ny).toLatin1();
    Print(layout.constData(), f, 0.0);
}

// Adds a material, or edits one of `count`, per step, in a drawing of
// kPoints points with `count` materials.
void RunMaterials(int count, bool add)
{
    const Figures f = Measure(
        [=] {
            auto d = MakeDocument(400, kPoints);
            for (int m = 1; m <= count; ++m)
                d->NewMaterial(QStringLiteral("Material %1").arg(m), m, QStringLiteral("/textures/m%1.jpg").arg(m), 1, 1);
            return d;
        },
        [=](clsMesh& mesh, int i) {
            if (add)
                mesh.NewMaterial(QStringLiteral("Added %1").arg(i), i, QString(), 1, 1);
            else
                mesh.SetMaterial(1 + (i * 37) % count, QStringLiteral("Edited %1").arg(i), i, QString(), 2, 2);
        });
    const QByteArray layout = QStringLiteral("%1 mat %2").arg(count).arg(add ? "add" : "edit").toLatin1();
    Print(layout.constData(), f, 0.0);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    modSettings::HistorySteps = kSteps + 1;  // every step is kept
    std::printf("%d single-point edits of a document of %d points, one history step each\n", kSteps, kPoints);
    std::printf("layout            doc MiB  steps  hist MiB  step bytes step %%doc piece %%doc rest bytes"
                "  edit us   rec us  step us\n");
    // 400 x 250: a pattern of many pieces of a few hundred points each.
    for (const int segments : {10, 100, 316, 400, 1000})
        RunSegments(segments);
    RunSegments(100, false);
    // A traced outline at the largest size a segment may have.
    RunSegments(1, true, 1000000);
    std::printf("* no edit: what a step costs the history itself\n");
    std::printf("piece %%doc: the piece of %lld points that holds the edited one; rest bytes: the step beyond it\n",
                static_cast<long long>(VertexList::PieceSize));
    std::printf("A step adds the edited point's piece, one handle per piece of its segment and one pointer per\n"
                "segment: target < 1 %% of the document in every layout\n");
    std::printf("\n%d element renames, one history step each\n", kSteps);
    RunElements(200, 10, 10);
    RunElements(1000, 4, 5);
    std::printf("A step adds the renamed element's record and one pointer per element\n");
    std::printf("\n%d material steps (added or edited) in a drawing of %d points, one history step each\n", kSteps,
                kPoints);
    for (const int count : {10, 100})
        for (const bool add : {false, true})
            RunMaterials(count, add);
    std::printf("A step adds the changed material and one pointer per material: target < 1 %% of the document\n");
    return 0;
}
