// Checks shared by the joint tests on document windows.
#pragma once

#include "model/Records.h"
#include "shell/frmmain.h"

#include <QPlainTextEdit>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

inline double Distance(const Vertex& a, const Vertex& b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

// Each side's joint corners: two outer corners, each with the inner corner
// it was placed from.
struct OuterInner {
    const QList<JointTile> Element::*Strip;
    int Outer1, Inner1, Outer2, Inner2;
};
inline const OuterInner JointSides[] = {{&Element::JointsLeft, 1, 2, 4, 3},
                                        {&Element::JointsRight, 2, 1, 3, 4},
                                        {&Element::JointsTop, 1, 4, 2, 3},
                                        {&Element::JointsBottom, 4, 1, 3, 2}};

// Every outer corner of the element's joints lies `size` from its inner one,
// or on it for a collapsed top or bottom edge; gives the number of those.
inline int ExpectOuterCornersAt(const Element& e, double size)
{
    int collapsed = 0;
    for (const OuterInner& p : JointSides) {
        const QList<JointTile>& strip = e.*p.Strip;
        EXPECT_GT(strip.size(), 1);
        for (qsizetype k = 1; k < strip.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "joint " << k);
            const Quad& q = strip.at(k).Points;
            const bool point = q[p.Inner1].X == q[p.Inner2].X && q[p.Inner1].Y == q[p.Inner2].Y;
            const bool collapses = p.Strip == &Element::JointsTop || p.Strip == &Element::JointsBottom;
            const double want = point && collapses ? 0 : size;
            collapsed += point && collapses;
            EXPECT_NEAR(Distance(q[p.Outer1], q[p.Inner1]), want, 1e-9);
            EXPECT_NEAR(Distance(q[p.Outer2], q[p.Inner2]), want, 1e-9);
        }
    }
    return collapsed;
}

// Runs `action` once, from inside the progress update of element k of the
// next joint build (as its log line is added).
inline void DuringJointUpdate(frmmain* frame, int k, std::function<void()> action)
{
    auto seen = std::make_shared<int>(0);
    auto done = std::make_shared<bool>(false);
    QObject::connect(frame, &frmmain::MessageAdded, frame, [=](const QString& line) {
        if (*done || line != QStringLiteral("Creating Joints"))
            return;
        if (++*seen == k + 1) {  // the start's line, then one per element
            *done = true;
            action();
        }
    });
}

}  // namespace testsupport
