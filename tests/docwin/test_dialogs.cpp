// Dialogs and message boxes: each has an owner, and each comes back with the
// main frame when a window manager has minimised it, or at once when it was
// minimised alone.
#include "DocWinFixture.h"
#include "ToolWindowFlags.h"
#include "platform/PictureBox.h"
#include "render/frmMaterial.h"
#include "render/frmMaterialParameters.h"
#include "render/frmRender.h"
#include "shell/ColorBox.h"
#include "shell/frmSettings.h"
#include "shell/modView.h"
#include "tools/frmSampling.h"
#include "view/frmGuides.h"

#include <QColorDialog>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>
#include <algorithm>

using namespace testsupport;
using modView::ToolWindow;

namespace {

QAction* ItemOf(frmPattern* w, const char* name) { return modGlobal::FindMenuItem(w, QString::fromLatin1(name)); }

QWidget* Tool(ToolWindow which) { return modView::GetToolWindow(which); }

// The window a shown dialog belongs to for the window manager.
QWindow* OwnerOf(const QWidget* dialog)
{
    return dialog->windowHandle() ? dialog->windowHandle()->transientParent() : nullptr;
}

class Dialogs : public DocWinTest {
protected:
    RealDialogs Real;

    void TearDown() override
    {
        ClearToolWindowFlags();
        DocWinTest::TearDown();
    }
    // The dialogs get the minimised state a window manager leaves on them;
    // the frame is minimised and restored, as a task bar restores it.
    void MinimiseWithTheFrameAndRestore(const QList<QWidget*>& dialogs)
    {
        const Qt::WindowStates frameState = Frame->windowState();
        for (QWidget* d : dialogs)
            Minimise(d);
        Frame->showMinimized();
        Frame->setWindowState(frameState);
        Flush();
    }
    // The state a window manager leaves on a window it minimised: a
    // maximised one stays maximised underneath.
    static void Minimise(QWidget* w) { w->setWindowState(w->windowState() | Qt::WindowMinimized); }
    // A window manager minimises windows, or restores them from minimised,
    // and the window system tells the program, all in one go. The offscreen
    // window system reports each change once more, later: those reports are
    // taken in at once, so that none lands in the next step.
    static void WmMinimise(const QList<QWidget*>& windows) { WmSetStates(windows, Qt::WindowMinimized, {}); }
    static void WmRestore(QWidget* w) { WmSetStates({w}, {}, Qt::WindowMinimized); }
    static void WmSetStates(const QList<QWidget*>& windows, Qt::WindowStates set, Qt::WindowStates clear)
    {
        for (QWidget* w : windows) {
            QWindow* window = w->windowHandle();
            QWindowStateChangeEvent report(window->windowStates());
            window->setWindowStates((window->windowStates() | set) & ~clear);
            // Delivered as the window system delivers it (sendEvent would
            // make it the program's own).
            QSpontaneKeyEvent::setSpontaneous(&report);
            qApp->notify(window, &report);
        }
        Flush();
    }
    // Opens the dialogs one on the other (testsupport::WithDialogs) and closes
    // them from the top with Escape.
    static bool WithDialogs(const QList<DialogGesture>& gestures,
                            const std::function<void(const QList<QWidget*>&)>& body)
    {
        return testsupport::WithDialogs(gestures, body, [](QWidget*) {}, &EscapeCloses);
    }
    // Each dialog is shown in its normal state, the last one active.
    static void ExpectBack(const QList<QWidget*>& dialogs)
    {
        for (QWidget* d : dialogs) {
            EXPECT_TRUE(QTest::qWaitFor([d] { return d->isVisible() && !d->isMinimized(); }))
                << d->windowTitle().toStdString();
        }
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialogs.last())) << dialogs.last()->windowTitle().toStdString();
    }
    // With the dialogs closed, a key of the frame works again.
    void ExpectTheFrameTakesKeys()
    {
        Activate(Frame.get());
        QTest::keyClick(Frame.get(), Qt::Key_M, Qt::ControlModifier);
        EXPECT_TRUE(Tool(ToolWindow::MeshOptions)->isVisible());
    }
    // Escape closes the active dialog.
    static void EscapeCloses(QWidget* dialog)
    {
        QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([dialog] { return !dialog->isVisible(); })) << dialog->windowTitle().toStdString();
    }
};

// A question, message or dialog asked from a tool window or the frame, which
// a window manager minimised with the frame, is back with the frame, active,
// and Escape closes it. The tool window that asked stays out of sight until
// its toggle asks for it, and the program takes keys again.
TEST_F(Dialogs, ADialogMinimisedWithTheFrameComesBackWithIt)
{
    frmPattern* w = NewByKey();
    ASSERT_TRUE(w);
    struct Case {
        const char* Name;
        std::optional<ToolWindow> From;  // shown first
        std::function<void()> Gesture;
    };
    const Case cases[] = {
        {"Clear Guides question", ToolWindow::Guides, [] { frmGuides::Instance()->cmdReset->click(); }},
        {"Guide parameters", ToolWindow::Guides, [] { frmGuides::Instance()->cmdAdd->click(); }},
        {"Unable to Render", ToolWindow::RenderingOptions,
         [] { qobject_cast<frmRender*>(Tool(ToolWindow::RenderingOptions))->cmdRender->click(); }},
        {"Sampler colour", ToolWindow::Sampler,
         [] { QTest::mouseClick(qobject_cast<frmSampling*>(Tool(ToolWindow::Sampler))->picSampleColor, Qt::LeftButton); }},
        {"Program Settings", std::nullopt, [w] { ItemOf(w, "mnuFileProgramSettings")->trigger(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Activate(Frame.get());
        QWidget* from = c.From ? Tool(*c.From) : nullptr;
        if (c.From) {
            modView::Toggle(*c.From);
            ASSERT_TRUE(from->isVisible());
        }
        bool owns = false;
        const bool ran = WhileModal(c.Gesture, [&](QWidget* d) {
            // A tool window that owns the dialog is the window manager's to
            // take down and bring back; the program withdraws the others.
            owns = from && OwnerOf(d) == from->windowHandle();
            MinimiseWithTheFrameAndRestore({d});
            ExpectBack({d});
            if (from) {
                EXPECT_EQ(from->isVisible(), owns);
                EXPECT_EQ(modView::IsToolWindowMinimized(*c.From), !owns);
            }
            EscapeCloses(d);
        });
        EXPECT_TRUE(ran);
        if (from) {
            if (!owns)
                modView::Toggle(*c.From);  // back from minimised
            modView::Toggle(*c.From);  // hidden
            EXPECT_FALSE(from->isVisible());
        }
    }
    ExpectTheFrameTakesKeys();
}

// A modal dialog that a window manager minimised alone, with the frame up
// (a task bar button, a title bar button, a dialog whose owner is hidden),
// comes back at once with every open dialog, the top one active; the frame
// stays as it is. With the frame and the dialogs minimised, a dialog
// restored alone brings the others back too.
TEST_F(Dialogs, AModalDialogMinimisedAloneComesBackAtOnce)
{
    frmPattern* w = NewByKey();
    ASSERT_TRUE(w);
    const auto materials = [] { return qobject_cast<frmMaterial*>(Tool(ToolWindow::Materials)); };
    const auto parameters = [](QWidget* d) { return qobject_cast<frmMaterialParameters*>(d); };
    struct Case {
        const char* Name;
        std::optional<ToolWindow> From;  // shown first
        QList<std::function<void(QWidget*)>> Gestures;
    };
    const Case cases[] = {
        {"Clear Guides question", ToolWindow::Guides, {[](QWidget*) { frmGuides::Instance()->cmdReset->click(); }}},
        {"Program Settings and its colour dialog",
         std::nullopt,
         {[w](QWidget*) { ItemOf(w, "mnuFileProgramSettings")->trigger(); },
          [](QWidget* settings) {
              QTest::mouseClick(static_cast<frmSettings*>(settings)->picColorViewportBG, Qt::LeftButton);
          }}},
        {"Material Parameters and its colour dialog",
         ToolWindow::Materials,
         {[materials](QWidget*) { materials()->cmdAdd->click(); },
          [parameters](QWidget* d) { QTest::mouseClick(parameters(d)->picColor, Qt::LeftButton); }}},
        {"Material Parameters and its file dialog",
         ToolWindow::Materials,
         {[materials](QWidget*) { materials()->cmdAdd->click(); },
          [parameters](QWidget* d) { parameters(d)->cmdBrowseTextureFileName->click(); }}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Activate(Frame.get());
        if (c.From) {
            modView::Toggle(*c.From);
            ASSERT_TRUE(Tool(*c.From)->isVisible());
        }
        bool owns = false;
        const bool ran = WithDialogs(c.Gestures, [&](const QList<QWidget*>& open) {
            owns = c.From && OwnerOf(open.first()) == Tool(*c.From)->windowHandle();
            // Once down and up with the frame: a tool window that asked and
            // owns no dialog is hidden now.
            MinimiseWithTheFrameAndRestore(open);
            ExpectBack(open);
            for (QWidget* d : open) {
                SCOPED_TRACE(d->windowTitle().toStdString());
                WmMinimise({d});
                ExpectBack(open);
                EXPECT_FALSE(Frame->isMinimized());
            }
            // Everything down, the dialogs first; one dialog restored alone.
            WmMinimise(QList<QWidget*>(open) << Frame.get());
            EXPECT_TRUE(std::all_of(open.begin(), open.end(), [](const QWidget* d) { return d->isMinimized(); }));
            if (open.size() > 1) {
                WmRestore(open.first());
                ExpectBack(open);
                EXPECT_TRUE(Frame->isMinimized());
            }
            WmRestore(Frame.get());
            ExpectBack(open);
        });
        EXPECT_TRUE(ran);
        if (c.From) {
            // Minimised with the frame, or kept as the owner of the dialogs.
            EXPECT_EQ(modView::IsToolWindowMinimized(*c.From), !owns);
            if (!owns)
                modView::Toggle(*c.From);
            EXPECT_TRUE(Tool(*c.From)->isVisible());
            modView::Toggle(*c.From);
            EXPECT_FALSE(Tool(*c.From)->isVisible());
        }
    }
    ExpectTheFrameTakesKeys();
}

// A dialog that the user maximised comes back maximised, from minimised with
// the frame or alone.
TEST_F(Dialogs, AMaximisedDialogComesBackMaximised)
{
    frmPattern* w = NewByKey();
    ASSERT_TRUE(w);
    const Qt::WindowStates frameState = Frame->windowState();
    const bool ran = WhileModal([w] { ItemOf(w, "mnuFileOpen")->trigger(); }, [&](QWidget* d) {
        WmSetStates({d}, Qt::WindowMaximized, {});
        ASSERT_TRUE(d->isMaximized());
        MinimiseWithTheFrameAndRestore({d});
        ExpectBack({d});
        EXPECT_TRUE(d->isMaximized());
        WmMinimise({d});
        ExpectBack({d});
        EXPECT_TRUE(d->isMaximized());
        EXPECT_EQ(Frame->windowState() & ~Qt::WindowActive, frameState & ~Qt::WindowActive);
        EscapeCloses(d);
    });
    EXPECT_TRUE(ran);
}

// Keeps the order in which the watched windows were last raised, the last
// raised last: the order they stand in, bottom to top.
class RaiseOrder : public QObject {
public:
    explicit RaiseOrder(const QList<QWidget*>& watched)
    {
        for (QWidget* w : watched)
            w->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::ZOrderChange) {
            Stack.removeAll(watched);
            Stack.append(watched);
        }
        return false;
    }
    QList<QObject*> Stack;
};

// A dialog with another dialog on top of it, and a message asked from that
// one, all minimised with the frame: all come back, each above the dialog
// that opened it, the top one active; Escape closes one after the other.
TEST_F(Dialogs, DialogsOnDialogsComeBackInTheirOrder)
{
    ASSERT_TRUE(NewByKey());
    modView::ToggleMaterialsWindow();
    auto* materials = qobject_cast<frmMaterial*>(Tool(ToolWindow::Materials));
    ASSERT_TRUE(materials && materials->isVisible());
    int levels = 0;
    const bool ran = WhileModal([materials] { materials->cmdAdd->click(); }, [&](QWidget* parameters) {
        ++levels;
        ASSERT_TRUE(qobject_cast<frmMaterialParameters*>(parameters));
        auto* box = static_cast<frmMaterialParameters*>(parameters)->picColor;
        WhileModal([box] { QTest::mouseClick(box, Qt::LeftButton); }, [&](QWidget* colour) {
            ++levels;
            ASSERT_TRUE(qobject_cast<QColorDialog*>(colour));
            // The message is asked while the colour dialog is active.
            Activate(colour);
            WhileModal([] { platform::MsgBox(QStringLiteral("Asked from the colour dialog")); }, [&](QWidget* message) {
                ++levels;
                EXPECT_EQ(OwnerOf(message), colour->windowHandle());
                const RaiseOrder order({parameters, colour, message});
                MinimiseWithTheFrameAndRestore({parameters, colour, message});
                ExpectBack({parameters, colour, message});
                EXPECT_EQ(order.Stack, (QList<QObject*>{parameters, colour, message}));
                EscapeCloses(message);
            }, colour);
            EscapeCloses(colour);
        }, parameters);
        EscapeCloses(parameters);
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(levels, 3);
}

// Every dialog and message box is owned by the window it was asked from, or
// by the frame when no window asked.
TEST_F(Dialogs, EveryDialogHasAnOwner)
{
    QWidget* frame = Frame.get();
    const auto expectOwner = [](const std::function<void()>& gesture, QWidget* expected) {
        QWindow* owner = nullptr;
        EXPECT_TRUE(WhileModal(gesture, [&](QWidget* d) { owner = OwnerOf(d); }));
        ASSERT_TRUE(expected);
        EXPECT_EQ(owner, expected->windowHandle());
    };
    {
        SCOPED_TRACE("Program Settings of the frame");
        expectOwner([frame] { frame->findChild<QAction*>(QStringLiteral("mnuToolsProgramSettings"))->trigger(); },
                    frame);
    }
    Activate(frame);
    frmPattern* w = NewByKey();
    ASSERT_TRUE(w);
    struct Case {
        const char* Name;
        std::function<void()> Gesture;
        QWidget* Owner;
    };
    const Case cases[] = {
        {"Program Settings of a document", [w] { ItemOf(w, "mnuFileProgramSettings")->trigger(); }, frame},
        {"Program Settings from a ruler",
         [w] { QTest::mouseDClick(w->GetVRuler(), Qt::LeftButton, {}, QPoint(5, 50)); }, frame},
        {"Guide parameters",
         [] {
             modView::ToggleGuidesWindow();
             frmGuides::Instance()->cmdAdd->click();
         },
         frmGuides::Instance()},
        {"A message with no window active",
         [] {
             QApplication::setActiveWindow(nullptr);
             platform::MsgBox(QStringLiteral("Nobody asked"));
         },
         frame},
        {"A file dialog asked by no window",
         [] { platform::GetSaveFileName(nullptr, QStringLiteral("Print"), QStringLiteral("PDF | *.pdf")); }, frame},
        {"A file dialog asked by a tool window, which stays under it",
         [] {
             modView::ToggleMaterialsWindow();
             qobject_cast<frmMaterial*>(Tool(ToolWindow::Materials))->cmdSaveMaterial->click();
         },
         Tool(ToolWindow::Materials)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        expectOwner(c.Gesture, c.Owner);
    }
}

}  // namespace
