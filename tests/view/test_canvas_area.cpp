#include "ViewFixture.h"

#include "view/CanvasArea.h"

#include <QMdiSubWindow>
#include <QScrollBar>
#include <QToolButton>

using namespace testsupport;

namespace {

using CanvasAreaTest = ViewTest;

// The area fills the document window through every resize, and the window's
// controls are the area's.
TEST_F(CanvasAreaTest, TheAreaFillsTheWindowAndHoldsItsControls)
{
    CanvasArea* a = W->Area();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Window(), static_cast<ICanvasWindow*>(W));
    EXPECT_EQ(a->parentWidget(), W);
    EXPECT_EQ(W->CanvasPicture(), a->picPattern());
    EXPECT_EQ(a->picPattern()->parentWidget(), a->Container());
    EXPECT_EQ(a->SymmetryLine()->parentWidget(), a->picPattern());
    for (QWidget* c : std::initializer_list<QWidget*>{a->Container(), a->HRuler(), a->VRuler(), a->RulerOptions(),
                                                      a->HScroll(), a->VScroll()})
        EXPECT_EQ(c->parentWidget(), a) << c->objectName().toStdString();
    EXPECT_EQ(W->GetHRuler(), a->HRuler());
    EXPECT_EQ(W->GetVScroll(), a->VScroll());

    QMdiSubWindow* sub = W->SubWindow();
    ASSERT_TRUE(sub);
    EXPECT_EQ(W->OuterWindow(), sub);
    sub->showNormal();
    sub->resize(500, 400);
    Flush();
    ASSERT_LT(W->width(), 500);
    EXPECT_EQ(a->geometry(), W->rect());
    // The scroll bars end at the window's right and bottom edges.
    EXPECT_EQ(a->VScroll()->geometry().right(), W->width() - 1);
    EXPECT_EQ(a->HScroll()->geometry().bottom(), W->height() - 1);
    EXPECT_EQ(a->Container()->size(), QSize(W->width() - 15 - 17, W->height() - 15 - 17));
}

// What holds a window across events (the navigator, the canvas dialog, a
// drag) lets go of it when the window closes.
TEST_F(CanvasAreaTest, AHeldWindowIsGoneOnceItCloses)
{
    const CanvasWindowPointer held(W);
    EXPECT_EQ(held.get(), static_cast<ICanvasWindow*>(W));
    EXPECT_EQ(ICanvasWindow::Active(), static_cast<ICanvasWindow*>(W));
    W->CloseWindow();
    Flush();
    EXPECT_EQ(held.get(), nullptr);
    EXPECT_EQ(ICanvasWindow::Active(), nullptr);
}

}  // namespace
