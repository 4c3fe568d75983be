// A document window per test, with helpers for zoom, units, pixels and the
// message log.
#pragma once

#include "docwin/DocWinFixture.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"
#include "platform/PictureBox.h"
#include "view/clsRuler.h"
#include "platform/Colour.h"
#include "view/clsView.h"
#include "view/frmGuideParameters.h"
#include "view/frmGuides.h"

#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

namespace testsupport {

// The colour of the selected guide.
constexpr std::int32_t Blue = platform::RGB(0, 0, 255);

// Lengths in pixels unless a test chooses another unit.
class ViewTest : public DocWinTest {
protected:
    void SetUp() override
    {
        DocWinTest::SetUp();
        modSettings::RulerMode = QStringLiteral("Pixels");
        W = NewByKey();
        ASSERT_TRUE(W);
        Flush();
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        DocWinTest::TearDown();
    }
    // Both zoom factors, the canvas picture sized to them, scrolled home.
    void Zoom(double z) { SetZoom(W, z); }
    void Resolution(double dpi) { W->GetPatternSampler()->SetCanvasResolution(dpi); }
    clsRuler& Ruler() { return *W->getRuler(); }
    clsView& View() { return *W->GetView(); }
    platform::PictureBox* Canvas() { return W->CanvasPicture(); }
    // The last line of the message log.
    QString LastLog() const
    {
        const QString& t = Frame->MessagesText();
        return t.mid(t.lastIndexOf(QStringLiteral("\r\n")) + 2);
    }
    // The guides list as "name=position" texts; with `marked` the selected
    // row begins with '*'.
    static QStringList GuideRows(bool marked)
    {
        QStringList out;
        const QTreeWidget* l = frmGuides::Instance()->ListGuides;
        for (int i = 0; i < l->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* r = l->topLevelItem(i);
            out << (marked && r->isSelected() ? "*" : "") + r->text(0) + "=" + r->text(1);
        }
        return out;
    }
    // The canvas row (horizontal) or column of a guide.
    int GuidePixel(bool horizontal, int i) { return Ruler().GuidePixel(W, horizontal, i); }
    // The guide that takes the mouse at a canvas point.
    DragSource GuideAt(int x, int y) { return Ruler().GuideAt(W, QPoint(x, y)); }
    void Redraw()
    {
        W->RefreshWindow(true);
        Flush();
    }
    // Presses the left button on `from`, moves with it held (which begins a
    // drag), moves over `to` and releases there.
    void Drag(QWidget* from, QPoint a, QWidget* to, QPoint b)
    {
        QTest::mousePress(from, Qt::LeftButton, {}, a);
        QTest::mouseMove(from, a + QPoint(2, 2));
        QTest::mouseMove(to, b);
        QTest::mouseRelease(to, Qt::LeftButton, {}, b);
        Flush();
    }
    // Answers the next guide parameters dialog with `fill` (which reads and
    // sets its controls); a dialog left open by `fill` is closed with Esc.
    void OnDialog(std::function<void(frmGuideParameters*)> fill)
    {
        QTimer::singleShot(0, [this, fill] {
            frmGuideParameters* d = frmGuideParameters::Current();
            ASSERT_TRUE(d);
            ++Dialogs;
            fill(d);
            if (frmGuideParameters::Current() == d && d->isVisible())
                QTest::keyClick(d, Qt::Key_Escape);
        });
    }
    static void Confirm(frmGuideParameters* d) { QTest::keyClick(d->txtPosition, Qt::Key_Return); }

    frmPattern* W = nullptr;
    int Dialogs = 0;  // guide parameters dialogs answered
};

}  // namespace testsupport
