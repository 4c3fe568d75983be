#include "ViewFixture.h"

#include "platform/DesignLayout.h"
#include "shell/modView.h"
#include "view/frmGuideParameters.h"
#include "view/frmGuides.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidget>

using namespace testsupport;

namespace {

class GuidesLayout : public ViewTest {
protected:
    void TearDown() override
    {
        modView::GuidesWindowVisible = false;
        ViewTest::TearDown();
    }
};

// Every control at least as large as its text needs.
void ExpectWhole(const QWidget* w)
{
    SCOPED_TRACE(w->metaObject()->className());
    const QSize need = w->minimumSizeHint();
    EXPECT_GE(w->width(), need.width());
    EXPECT_GE(w->height(), need.height());
    EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry()));
}

}  // namespace

TEST_F(GuidesLayout, TheParametersDialogShowsItsTextsWholeInTheDesignsArrangement)
{
    frmGuideParameters d;
    auto* frame = d.findChild<QGroupBox*>();
    auto* label = d.findChild<QLabel*>();
    ASSERT_TRUE(frame && label);
    EXPECT_EQ(frame->title(), QStringLiteral("Guide Parameters"));
    EXPECT_EQ(d.optH->text(), QStringLiteral("Horizontal"));
    for (const QWidget* w : {static_cast<QWidget*>(frame), static_cast<QWidget*>(d.optV),
                             static_cast<QWidget*>(d.optH), static_cast<QWidget*>(label),
                             static_cast<QWidget*>(d.txtPosition), static_cast<QWidget*>(d.cmdOK)})
        ExpectWhole(w);
    // The caption " Parameters" fits the title bar beside its buttons.
    EXPECT_GE(d.width(), platform::DesignLayout::CaptionWidth(&d));

    // The arrangement: the two options stacked, the label over the box, the
    // frame over the button, left edges and widths as designed.
    EXPECT_EQ(d.optV->x(), d.optH->x());
    EXPECT_EQ(d.optV->width(), d.optH->width());
    EXPECT_LT(d.optV->geometry().bottom(), d.optH->y());
    EXPECT_LT(d.optH->geometry().bottom(), label->y());
    EXPECT_LT(label->y(), d.txtPosition->y());
    EXPECT_EQ(label->x(), d.txtPosition->x());
    EXPECT_LT(frame->geometry().bottom(), d.cmdOK->y());
    EXPECT_EQ(frame->x(), d.cmdOK->x());
    EXPECT_EQ(frame->width(), d.cmdOK->width());
    EXPECT_TRUE(d.rect().contains(d.cmdOK->geometry()));
}

TEST_F(GuidesLayout, TheGuidesWindowsColumnsHoldTheirTextsBesideTheScrollBar)
{
    for (int i = 0; i < 30; ++i) {
        Ruler().NewVGuide(W, -987.5 - i, true);
        Ruler().NewHGuide(W, 1234.56 + i, true);
    }
    modView::ToggleGuidesWindow();
    frmGuides* g = frmGuides::Instance();
    ASSERT_TRUE(g && g->isVisible());
    g->PrepareWindow();
    Flush();
    QTreeWidget* list = g->ListGuides;
    ASSERT_EQ(list->topLevelItemCount(), 60);
    EXPECT_TRUE(list->verticalScrollBar()->isVisible());
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    EXPECT_LE(list->header()->length(), list->viewport()->width());
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(c);
        const int width = list->columnWidth(c);
        list->resizeColumnToContents(c);  // the room the texts and the header need
        EXPECT_GE(width, list->columnWidth(c));
    }
    // The buttons stay at the list's left and right ends, below it.
    EXPECT_EQ(g->cmdAdd->x(), list->x());
    EXPECT_NEAR(g->cmdReset->geometry().right(), list->geometry().right(), 1);
    EXPECT_GT(g->cmdAdd->y(), list->geometry().bottom());
    EXPECT_TRUE(g->rect().contains(list->parentWidget()->geometry()));
}
