// Clone of a large document against a full deep copy of the same data, and
// the memory that a clone plus a one-point edit adds.
#include "BenchRecords.h"
#include "model/clsMesh.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <vector>

namespace {
}  // namespace

namespace {

// Size of the benchmark document: 100 segments of 1,000 points (100,000 points) and 15 elements of
// 40 x 50 tiles (30,000 tiles).
constexpr int kSegments = 100, kPointsPerSegment = 1000;
constexpr int kElements = 15, kTilesX = 40, kTilesY = 50;

clsMesh MakeDocument()
{
    clsMesh d;
    d.Initialize();
    for (int s = 0; s < kSegments; ++s)
        d.AddSegment(BenchSegment(s, kPointsPerSegment));
    // The element list starts with an empty Element in slot 0, since elements are counted from 1,
    // as segment points are in BenchSegment.
    QList<Element> els{Element{}};
    for (int e = 0; e < kElements; ++e)
        els.append(BenchElement(e, kTilesX, kTilesY));
    d.ElementCount = kElements;
    d.CopyElements(els);
    return d;
}

// Builds the list from an iterator range instead of copying it, so the result does not share the
// source list's storage.
template <class T>
QList<T> Detached(const QList<T>& l)
{
    QList<T> c(l.begin(), l.end());
    return c;
}
// Rebuilds the list by appending each item into a reserved list instead of copying the list
// object.
template <class T>
PieceList<T> Detached(const PieceList<T>& l)
{
    PieceList<T> c;
    c.reserve(l.size());
    for (const T& v : l)
        c.append(v);
    return c;
}

// A copy that shares no storage at all: what a clone would cost without sharing.
std::shared_ptr<clsMesh> DeepCopy(const clsMesh& d)
{
    auto c = std::make_shared<clsMesh>();
    QList<Segment> segs;
    segs.reserve(d.SegmentList().size());
    for (const Segment& s : d.SegmentList()) {
        Segment n = s;
        // Rebuilt from its characters so the name gets its own string buffer instead of sharing
        // the source's.
        n.Name = QString(s.Name.constData(), s.Name.size());
        n.Points = Detached(s.Points);
        n.CrossSections = Detached(s.CrossSections);
        n.CrossSectionsTop = Detached(s.CrossSectionsTop);
        segs.append(n);
    }
    QList<Element> els;
    els.reserve(d.ElementList().size());
    for (const Element& e : d.ElementList()) {
        Element n = e;
        // A fresh grid with the same upper bounds; every cell, including row and column 0, is
        // copied in.
        n.Tiles = Grid2D<Tile>(e.Tiles.UpperX(), e.Tiles.UpperY());
        for (int i = 0; i <= e.Tiles.UpperX(); ++i)
            for (int j = 0; j <= e.Tiles.UpperY(); ++j)
                n.Tiles.Set(i, j, e.Tiles.Ref(i, j));
        els.append(n);
    }
    c->SegmentCount = d.SegmentCount;
    c->CopySegments(segs);
    c->ElementCount = d.ElementCount;
    c->CopyElements(els);
    c->CopyUserPoints(Detached(d.UserPointList()));
    c->CopyMeshes(Detached(d.MeshList()));
    c->CopyMaterials(QList<Material>(d.MaterialList()));
    c->CopyInfoTexts(Detached(d.InfoTextList()));
    c->ZoomFactor = d.ZoomFactor;
    return c;
}

// Sorts the run times and takes the middle one: 51 runs give index 25, the 26th fastest. `runs`
// must be at least 1.
template <class F>
double MedianMicros(int runs, F f)
{
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        const auto a = std::chrono::steady_clock::now();
        f();
        const auto b = std::chrono::steady_clock::now();
        t.push_back(std::chrono::duration<double, std::micro>(b - a).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Heap growth while the document is built stands for its size.
    const long long before = HeapInUse();
    clsMesh doc = MakeDocument();
    const long long docBytes = HeapInUse() - before;

    // Each lambda drops its copy when it returns, so every run also pays for freeing it.
    const double cloneUs = MedianMicros(51, [&] { auto c = doc.Clone(); });
    const double deepUs = MedianMicros(11, [&] { auto c = DeepCopy(doc); });

    const long long m0 = HeapInUse();
    auto clone = doc.Clone();
    Segment s = clone->GetSegment(50);
    s.Points[500].X += 1;
    clone->ReplaceSegment(50, s);
    // The local segment is emptied before the second reading, so its own copy of the points is not
    // counted in the edit's cost.
    s = Segment{};
    const long long editBytes = HeapInUse() - m0;

    std::printf("document: %d segment points, %d element tiles, %.1f MiB (heap)\n",
                kSegments * kPointsPerSegment, kElements * kTilesX * kTilesY, docBytes / 1048576.0);
    std::printf("clone:            %10.2f us\n", cloneUs);
    std::printf("full deep copy:   %10.2f us\n", deepUs);
    // For example, 2 us for a clone and 400 us for a deep copy print 0.5 %.
    std::printf("clone / deep copy: %.4f %% (target < 1 %%)\n", 100.0 * cloneUs / deepUs);
    std::printf("clone + one-point edit adds %lld bytes = %.4f %% of the document (target < 1 %%)\n",
                editBytes, 100.0 * double(editBytes) / double(docBytes));
    return 0;
}
