// A document window opened from a fixture at 100 % zoom, a clock and a
// mouse pointer that the test moves, and the selected points named.
#pragma once

#include "TestSupport.h"
#include "commands/CommandsFixture.h"
#include "model/clsMesh.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "select/clsSelection.h"
#include "shell/modView.h"
#include "model/clsSampler.h"

#include <QPoint>
#include <QScrollBar>

namespace testsupport {

class SelectTest : public CommandTest {
protected:
    void SetUp() override
    {
        platform::SetMonotonicSource([this] { return Now; });
        platform::SetCursorPosHandler([this](const QPoint& p) { Warps.append(p); });
        CommandTest::SetUp();
    }
    void TearDown() override
    {
        modView::ObjectPropertiesWindowVisible = false;
        CommandTest::TearDown();
        platform::SetMonotonicSource({});
        platform::SetCursorPosHandler({});
    }
    // File > Open of the fixture: a window at 100 % zoom, its redraws
    // counted and drawing nothing unless `draw`.
    frmPattern* Open(const char* fixture, bool draw = false)
    {
        {
            ScriptedFiles files{FixturePath(QString::fromLatin1(fixture))};
            QTest::keyClick(Frame.get(), Qt::Key_O, Qt::ControlModifier);
        }
        Flush();
        W = Active();
        if (!W)
            return nullptr;
        Zoom(1);
        if (!draw)
            Watch(W);
        Mark = W->getHistoryEngine()->StepCount;
        return W;
    }
    // Both zoom factors exactly z, the canvas sized to them, scrolled home.
    void Zoom(double z) { SetZoom(W, z); }
    // The steps recorded since the window was opened (or since Mark).
    QStringList NewSteps() const
    {
        QStringList out;
        const auto history = W->getHistoryEngine();
        for (int i = Mark + 1; i <= history->StepCount; ++i)
            out << history->GetStep(i).Action;
        return out;
    }
    void MarkSteps() { Mark = W->getHistoryEngine()->StepCount; }
    clsMesh& Doc() { return *W->GetMeshEngine(); }
    clsSelection& Engine() { return *W->GetSelectionEngine(); }
    // A left drag on the canvas from a to b, each move 100 ms after the one
    // before, and the release at b.
    void Band(QPoint a, QPoint b, Qt::KeyboardModifiers mods = {})
    {
        Mouse(QEvent::MouseButtonPress, Qt::LeftButton, a.x(), a.y(), mods);
        const QPoint mid = (a + b) / 2;
        for (const QPoint p : {mid, b}) {
            Now += 100;
            Mouse(QEvent::MouseMove, Qt::NoButton, p.x(), p.y(), mods, Qt::LeftButton);
        }
        Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, b.x(), b.y(), mods);
    }
    // A mouse move without buttons, 100 ms after the last.
    void MoveTo(int x, int y)
    {
        Now += 100;
        Mouse(QEvent::MouseMove, Qt::NoButton, x, y);
    }

    // The selected points: "U1" a user point, "S1.2" point 2 of segment 1,
    // "S1x1.2" point 2 of its cross section 1, "M1r1.2" a mesh point, "E1t1,2c3"
    // corner 3 of tile (1, 2) of element 1, "T1" a wholly selected info text
    // ("T1~" a partly selected one).
    QStringList Selected()
    {
        QStringList out;
        const clsMesh& d = Doc();
        const auto n = [](int i) { return QString::number(i); };
        for (int i = 1; i <= d.UserPointCount; ++i)
            if (d.UserPointList().at(i).Selected)
                out << "U" + n(i);
        for (int i = 1; i <= d.SegmentCount; ++i) {
            const Segment& s = d.SegmentList().at(i);
            for (int j = 1; j <= s.PointCount; ++j)
                if (s.Points.at(j).Selected)
                    out << QStringLiteral("S%1.%2").arg(i).arg(j);
            for (int c = 1; c <= s.CrossSectionCount; ++c) {
                const CrossSection& x = s.CrossSections.at(c);
                for (int j = 1; j <= x.PointCount; ++j)
                    if (x.Points.at(j).Selected)
                        out << QStringLiteral("S%1x%2.%3").arg(i).arg(c).arg(j);
            }
        }
        for (int m = 1; m <= d.MeshCount; ++m) {
            const Mesh& mesh = d.MeshList().at(m);
            for (int r = 1; r <= mesh.SegmentCount; ++r)
                for (int j = 1; j <= mesh.Segments.at(r).PointCount; ++j)
                    if (mesh.Segments.at(r).Points.at(j).Selected)
                        out << QStringLiteral("M%1r%2.%3").arg(m).arg(r).arg(j);
        }
        for (int e = 1; e <= d.ElementCount; ++e) {
            const Element& el = d.ElementList().at(e);
            for (int x = 1; x <= el.TileXCount; ++x)
                for (int y = 1; y <= el.TileYCount; ++y)
                    for (int k = 1; k <= 4; ++k)
                        if (el.Tiles.Ref(x, y).Points[k].Selected)
                            out << QStringLiteral("E%1t%2,%3c%4").arg(e).arg(x).arg(y).arg(k);
        }
        for (int t = 1; t <= d.InfoTextCount; ++t) {
            int corners = 0;
            for (int k = 1; k <= 4; ++k)
                corners += d.InfoTextList().at(t).Points[k].Selected ? 1 : 0;
            if (corners > 0)
                out << "T" + n(t) + (corners == 4 ? "" : "~");
        }
        return out;
    }

    std::int64_t Now = 100000;
    QList<QPoint> Warps;
    int Mark = 0;
};

}  // namespace testsupport
