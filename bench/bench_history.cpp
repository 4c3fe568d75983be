// Undo history of a document of 100,000 points: 1,000 single-point edits,
// each recorded as a history step. Prints the memory the history holds and
// the time per step, for three ways of splitting the points into segments.
#include "model/SettingsValues.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"
#include "shell/clsHistory.h"
#include "shell/frmPattern.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <malloc.h>
#include <memory>

namespace {

constexpr int kPoints = 100000;
constexpr int kSteps = 1000;

// Bytes in use on the heap (small blocks plus mmapped large ones).
long long HeapInUse()
{
    const struct mallinfo2 mi = mallinfo2();
    return static_cast<long long>(mi.uordblks + mi.hblkhd);
}

std::shared_ptr<clsMesh> MakeDocument(int segments)
{
    const int perSegment = kPoints / segments;
    auto d = std::make_shared<clsMesh>();
    d->Initialize();
    for (int s = 0; s < segments; ++s) {
        Segment seg;
        seg.Name = QStringLiteral("Segment %1").arg(s);
        // Sized exactly: no spare capacity counted as the document.
        seg.Points.reserve(perSegment + 1);
        seg.Points.append(Vertex{});
        for (int p = 1; p <= perSegment; ++p)
            seg.Points.append(Vertex{double(p), double(s), 255, 5, false});
        seg.PointCount = perSegment;
        d->AddSegment(seg);
    }
    return d;
}

// With Edit false the steps record an unchanged document: the history's own
// cost per step, apart from what the edits detach.
void Run(int segments, bool Edit = true)
{
    const int perSegment = kPoints / segments;
    frmPattern window;
    window.SetPatternSampler(std::make_shared<clsSampler>());

    const long long before = HeapInUse();
    window.SetMeshEngine(MakeDocument(segments));
    const long long docBytes = HeapInUse() - before;

    auto history = std::make_unique<clsHistory>();
    history->Add(&window, QStringLiteral("New File"), QStringLiteral("New"));

    const long long m0 = HeapInUse();
    qint64 editNs = 0, addNs = 0;
    QElapsedTimer t;
    for (int i = 0; i < kSteps; ++i) {
        const auto mesh = window.GetMeshEngine();
        t.start();
        const int index = 1 + (i * 37) % segments;
        if (Edit) {
            Segment s = mesh->GetSegment(index);
            s.Points[1 + (i * 7919) % perSegment].X += 1;
            mesh->ReplaceSegment(index, s);
        }
        editNs += t.nsecsElapsed();
        t.start();
        history->Add(&window, QStringLiteral("Move Objects"), QStringLiteral("PointMove"));
        addNs += t.nsecsElapsed();
    }
    const long long added = HeapInUse() - m0;
    // What only the history holds: freed when it goes.
    const long long beforeFree = HeapInUse();
    const int steps = history->StepCount;
    history.reset();
    const long long held = beforeFree - HeapInUse();

    const double perStep = double(added) / kSteps;
    std::printf("%8d x %6d%s %9.2f %6d %10.2f %9.1f %9.3f %9.1f %9.1f\n", segments, perSegment, Edit ? " " : "*",
                docBytes / 1048576.0, steps, held / 1048576.0, perStep / 1024.0, 100.0 * perStep / double(docBytes),
                editNs / 1000.0 / kSteps, addNs / 1000.0 / kSteps);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    modSettings::HistorySteps = kSteps + 1;  // every step is kept
    std::printf("%d single-point edits of a document of %d points, one history step each\n", kSteps, kPoints);
    std::printf("segments x points   doc MiB  steps history MiB  step KiB  step %%doc  edit us  record us\n");
    for (const int segments : {10, 100, 316, 1000})
        Run(segments);
    Run(100, false);
    std::printf("* no edit: what a step costs the history itself\n");
    std::printf("A step adds about the edited segment's points and the segment list: target < 1 %% of the document\n");
    return 0;
}
