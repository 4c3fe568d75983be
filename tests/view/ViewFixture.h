// A document window per test, with helpers for zoom, units, pixels and the
// message log.
#pragma once

#include "docwin/DocWinFixture.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"
#include "platform/PictureBox.h"
#include "view/clsRuler.h"
#include "view/clsView.h"

#include <QLocale>
#include <QScrollBar>

namespace testsupport {

class ViewTest : public DocWinTest {
protected:
    void SetUp() override
    {
        DocWinTest::SetUp();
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
    void Zoom(double z)
    {
        W->GetPatternSampler()->Zoom(W, z * 100);
        W->GetMeshEngine()->ZoomFactor = z;
        W->ResizeWindow();
        W->GetHScroll()->setValue(0);
        W->GetVScroll()->setValue(0);
        Flush();
    }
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
    void Redraw()
    {
        W->RefreshWindow(true);
        Flush();
    }

    frmPattern* W = nullptr;
};

}  // namespace testsupport
