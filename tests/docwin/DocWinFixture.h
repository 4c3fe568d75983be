// A main frame per test and helpers to reach its document windows.
#pragma once

#include "ScriptedDialogs.h"
#include "model/SettingsValues.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"
#include "platform/Clock.h"
#include "shell/DocumentWindowHost.h"
#include "shell/RedrawSteps.h"
#include "shell/ToolModes.h"
#include "shell/frmPattern.h"
#include "shell/frmmain.h"
#include "shell/modGlobal.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// Readable texts in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace testsupport {

// Counts the redraws of a window it is given to (SetRedrawSteps); draws nothing.
class RedrawCounter : public RedrawSteps {
public:
    int Count = 0;
    void DrawNavigatorViewRectangle(frmPattern&) override { ++Count; }
};

class DocWinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings(QStringLiteral("Corvane"), QStringLiteral("Corvane")).clear();
        modSettings::SetDefaults();
        modGlobal::SetQuitHandler([this] { ++Quits; });
        Frame = std::make_unique<frmmain>();
        Frame->ShowAtStart();
        QApplication::setActiveWindow(Frame.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(Frame.get()));
    }
    void TearDown() override
    {
        Frame.reset();
        Flush();
        modGlobal::SetActiveDocumentWindow(nullptr);
        modGlobal::SetQuitHandler({});
        platform::SetTickCountSource({});
        modUI::ResetTools();
    }
    // Pending events, and windows waiting to be deleted.
    static void Flush()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    static frmPattern* Active() { return frmPattern::ActiveDocumentWindow(); }
    // Makes the window the active one, as a click on it would.
    static void Activate(QWidget* w)
    {
        w->activateWindow();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    QList<frmPattern*> Windows() const
    {
        QList<frmPattern*> out;
        for (IDocumentWindow* d : Frame->DocumentWindows())
            out.append(dynamic_cast<frmPattern*>(d));
        return out;
    }
    // File > New of the frame, by its key.
    frmPattern* NewByKey()
    {
        QTest::keyClick(Frame.get(), Qt::Key_N, Qt::ControlModifier);
        Flush();
        return Active();
    }
    QString Path(const QString& name) const { return Dir.filePath(name); }
    // The window is marked changed, its caption begins with `name` and "*",
    // and File > Close asks; Cancel keeps it open.
    void ExpectCloseAsks(frmPattern* w, const QString& name)
    {
        EXPECT_TRUE(w->windowTitle().startsWith(name + QLatin1Char('*'))) << w->windowTitle().toStdString();
        // Unmarked, it would close without a question.
        ASSERT_TRUE(w->getChanged());
        const QList<frmPattern*> open = Windows();
        ScriptedMessages m{{"The File has been changed. Do you want to save changes?", platform::MsgResult::Cancel}};
        modGlobal::FindMenuItem(w, QStringLiteral("mnuFileClose"))->trigger();
        Flush();
        EXPECT_EQ(m.Shown().size(), 1u);
        EXPECT_EQ(Windows(), open);
    }
    // Both zoom factors of the window exactly z, the canvas picture sized to
    // them, scrolled home.
    static void SetZoom(frmPattern* w, double z)
    {
        w->GetPatternSampler()->Zoom(w, z * 100);
        w->GetMeshEngine()->ZoomFactor = z;
        w->ResizeWindow();
        w->GetHScroll()->setValue(0);
        w->GetVScroll()->setValue(0);
        Flush();
    }

    std::unique_ptr<frmmain> Frame;
    QTemporaryDir Dir;
    int Quits = 0;
};

}  // namespace testsupport
