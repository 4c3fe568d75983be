// A frame per test, a document-window stand-in and a recorded quit.
#pragma once

#include "ScriptedDialogs.h"
#include "ToolWindowFlags.h"
#include "shell/DocumentWindowHost.h"
#include "shell/frmmain.h"
#include "shell/modGlobal.h"
#include "shell/modProgress.h"
#include "shell/modView.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSettings>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

// Records what the frame and the shell services ask of a document window.
class FakeDocument : public QWidget, public IDocumentWindow {
public:
    // Builds a View menu with three actions whose object names equal their text, so lookups by
    // object name find them; the mode and the close answer given here are what the overrides below
    // report.
    explicit FakeDocument(OutputMode mode = OutputMode::Pattern, bool allowClose = true)
        : Mode(mode), AllowClose(allowClose)
    {
        View = new QMenu(QStringLiteral("View"), this);
        for (const char* name : {"mnuViewSampler", "mnuViewNavigator", "mnuViewHistory"})
            View->addAction(QString::fromLatin1(name))->setObjectName(QString::fromLatin1(name));
    }
    OutputMode getOutputMode() const override { return Mode; }
    QList<QMenu*> WindowMenus() const override { return {View}; }
    // Each ask is counted in Asked, so a test can tell whether and how often a window was asked,
    // and AllowClose decides whether the close goes on.
    bool QueryClose() override
    {
        ++Asked;
        return AllowClose;
    }
    bool LoadFile() override
    {
        ++Loads;
        return true;
    }
    // The argument is ignored; only the number of refreshes is kept.
    void RefreshWindow(bool) override { ++Refreshes; }
    void SetCanvasBackColor(std::int32_t c) override { CanvasBackColor = c; }
    void LoadGuideList() override { ++GuideLists; }

    OutputMode Mode;
    bool AllowClose;
    QMenu* View;
    int Asked = 0, Loads = 0, Refreshes = 0, GuideLists = 0;
    // Stays -1 until SetCanvasBackColor is called, so a test can tell that no colour was ever set.
    std::int32_t CanvasBackColor = -1;
};

// Takes the URLs that QDesktopServices would open (QDesktopServices::setUrlHandler).
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Urls;
public slots:
    // QDesktopServices::setUrlHandler takes this slot by its name as a string, so renaming it
    // breaks the hookup without a compile error.
    void Open(const QUrl& url) { Urls.append(url); }
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The stored settings are cleared before the frame is built, so each test starts from
        // defaults and not from what an earlier test saved.
        QSettings(QStringLiteral("Corvane"), QStringLiteral("Corvane")).clear();
        // Quitting only counts in Quits, so the test process keeps running and a test can check
        // whether a quit was asked for.
        modGlobal::SetQuitHandler([this] { ++Quits; });
        Frame = std::make_unique<frmmain>();
        Frame->show();
    }
    void TearDown() override
    {
        // The frame is destroyed first, together with the document windows it owns; then the
        // process-wide state it may have set is cleared for the next test.
        Frame.reset();
        modGlobal::SetActiveDocumentWindow(nullptr);
        modGlobal::SetQuitHandler({});
        modProgress::ClearQuitRequest();
        ClearToolWindowFlags();
    }
    // A document window shown in the frame; the frame owns it.
    FakeDocument* AddDocument(OutputMode mode = OutputMode::Pattern, bool allowClose = true)
    {
        // The returned pointer is valid only while the frame holds the window; a test that deletes
        // the sub-window must not use it afterwards.
        auto* d = new FakeDocument(mode, allowClose);
        Frame->AddDocumentWindow(d)->show();
        return d;
    }

    std::unique_ptr<frmmain> Frame;
    int Quits = 0;
};

}  // namespace testsupport
