// Boxes that select their whole text when the focus comes to them, on an X
// server with a real window manager: the focus only coming back (the box's
// context menu closed, its Paste chosen, the user in another program and
// back) leaves the text and the caret as they were, so the next key lands at
// the caret; Tab, Shift+Tab and a click into the box select its text.
#include "ClipboardOwner.h"
#include "ContextMenu.h"
#include "Keysyms.h"
#include "TypistFixture.h"
#include "render/frmRender.h"
#include "shell/frmSettings.h"
#include "shell/modView.h"
#include "tools/frmMRS.h"
#include "view/CanvasProperties.h"
#include "view/frmGuideParameters.h"
#include "view/frmGuides.h"
#include "view/frmNavigator.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

using namespace testsupport;
using desktop::ClipboardOwner;
using desktop::WmState;

namespace {

using Body = std::function<void(QLineEdit*)>;
using namespace desktop::keys;

// A box that selects on focus: how its window is shown, the body run on the
// box while the window is up and active, and the window closed.
struct BoxKind {
    const char* Name;
    std::function<void(const Body&)> In;
    // Its window shows the value anew whenever it is activated.
    bool ShownAnewOnActivation = false;
};

// The focus leaving the box and coming back to it, and what the box then
// holds, "abcdef" typed with the caret after "ab", before Z is typed.
struct Return {
    const char* Name;
    std::function<void(QLineEdit*)> Go;
    QString Holds;
    bool ActivatesTheWindow = false;
};

class FocusOnX : public TypistTest {
protected:
    desktop::Window Other = 0;

    void SetUp() override
    {
        TypistTest::SetUp();
        if (HasFatalFailure())
            return;
        Other = X.OpenWindow("Another program");
        ASSERT_TRUE(Wait([this] { return X.State(Other) == WmState::Normal; })) << X.Describe();
    }
    void TearDown() override
    {
        if (Other)
            X.CloseWindow(Other);
        modView::SetCanvasPropertiesHandler([](frmCanvasProperties&) {});
        TypistTest::TearDown();
    }
    // A point of the box, each time at the other end of it: two clicks at
    // one point soon after each other would be a double click. Where the
    // program has the window now: it may have been placed anew meanwhile.
    QPoint InTheBox(QLineEdit* box)
    {
        EXPECT_TRUE(X.TakenIn(Id(box->window())));
        const int x = (AtTheRight = !AtTheRight) ? box->width() * 3 / 4 : box->width() / 4;
        return box->mapToGlobal(QPoint(x, box->height() / 2));
    }
    bool AtTheRight = false;

    // The dialog that the gesture opens, active, the body run on its box.
    void InDialog(const std::function<void()>& gesture, const std::function<QLineEdit*(QWidget*)>& box,
                  const Body& body)
    {
        ActivateAndWait(Frame.get());
        const bool ran = WhileModal(gesture, [&](QWidget* d) {
            ActivateAndWait(d);
            if (!HasFatalFailure())
                body(box(d));
        });
        EXPECT_TRUE(ran);
    }
    // The tool window shown and active, the body run on its box.
    void InToolWindow(modView::ToolWindow which, const std::function<QLineEdit*(QWidget*)>& box, const Body& body)
    {
        modView::Toggle(which);
        QWidget* window = modView::GetToolWindow(which);
        ASSERT_TRUE(window);
        ActivateAndWait(window);
        if (!HasFatalFailure())
            body(box(window));
        modView::Toggle(which);
    }
    // File > New's Canvas Properties.
    void InNewCanvasProperties(const std::function<QLineEdit*(frmCanvasProperties*)>& box, const Body& body)
    {
        modView::SetCanvasPropertiesHandler({});
        InDialog([this] { QTest::keyClick(Frame.get(), Qt::Key_N, Qt::ControlModifier); },
                 [&](QWidget* d) { return box(qobject_cast<frmCanvasProperties*>(d)); }, body);
    }

    QList<BoxKind> Kinds()
    {
        return {
            {"Canvas Properties' Background Image Filename",
             [this](const Body& body) {
                 InNewCanvasProperties([](frmCanvasProperties* d) { return d->txtBackGroundPictureFileName; },
                                       [&](QLineEdit* box) {
                                           EXPECT_TRUE(box->hasFocus()) << "Canvas Properties opened with the "
                                                                           "caret elsewhere";
                                           body(box);
                                       });
             }},
            {"Canvas Properties' Width",
             [this](const Body& body) {
                 InNewCanvasProperties([](frmCanvasProperties* d) { return d->txtWidth; }, body);
             }},
            {"Guide Position",
             [this](const Body& body) {
                 modView::Toggle(modView::ToolWindow::Guides);
                 InDialog([] { frmGuides::Instance()->cmdAdd->click(); },
                          [](QWidget* d) { return qobject_cast<frmGuideParameters*>(d)->txtPosition; }, body);
                 modView::Toggle(modView::ToolWindow::Guides);
             }},
            {"Program Settings' Snap Radius",
             [this](const Body& body) {
                 InDialog([this] { modGlobal::FindMenuItem(W, QStringLiteral("mnuFileProgramSettings"))->trigger(); },
                          [](QWidget* d) {
                              auto* box = d->findChild<QLineEdit*>(QStringLiteral("txtSnapRadius"));
                              QTabWidget* tabs = static_cast<frmSettings*>(d)->TabStrip;
                              for (int i = 0; box && i < tabs->count(); ++i) {
                                  if (tabs->widget(i)->isAncestorOf(box))
                                      tabs->setCurrentIndex(i);
                              }
                              return box;
                          },
                          body);
             }},
            {"Navigator's zoom value",
             [this](const Body& body) {
                 InToolWindow(modView::ToolWindow::Navigator,
                              [](QWidget* w) { return qobject_cast<frmNavigator*>(w)->txtZoomValue; }, body);
             },
             true},
            {"Transform's Move X",
             [this](const Body& body) {
                 InToolWindow(modView::ToolWindow::Numeric, [](QWidget* w) { return qobject_cast<frmMRS*>(w)->txtMoveX; },
                              body);
             }},
            {"Rendering Options' Output Filename",
             [this](const Body& body) {
                 InToolWindow(modView::ToolWindow::RenderingOptions,
                              [](QWidget* w) { return qobject_cast<frmRender*>(w)->txtOutputFileName; }, body);
             }},
        };
    }

    QList<Return> Returns(ClipboardOwner& owner)
    {
        return {
            {"its context menu closed with Escape",
             [this](QLineEdit* box) {
                 ASSERT_TRUE(desktop::OpenContextMenu(X, InTheBox(box)));
                 X.Key(KeyEscape);
                 ASSERT_TRUE(Wait([] { return !QApplication::activePopupWidget(); }));
             },
             QStringLiteral("abZcdef")},
            {"Paste chosen from its context menu, twice",
             [this, &owner](QLineEdit* box) {
                 ASSERT_TRUE(owner.Owns());
                 desktop::PasteFromContextMenu(X, InTheBox(box));
                 ASSERT_TRUE(Wait([box] { return box->text() == QStringLiteral("ab25cdef"); }))
                     << box->text().toStdString();
                 desktop::PasteFromContextMenu(X, InTheBox(box));
                 ASSERT_TRUE(Wait([box] { return box->text() != QStringLiteral("ab25cdef"); }));
             },
             QStringLiteral("ab2525Zcdef")},
            {"another program active, then the window again as a task bar does",
             [this](QLineEdit* box) {
                 QWidget* window = box->window();
                 X.Activate(Other);
                 ASSERT_TRUE(Wait([&] { return X.Active() == Other && !window->isActiveWindow(); })) << X.Describe();
                 ActivateAndWait(window);
             },
             QStringLiteral("abZcdef"), true},
        };
    }

    // The box with the focus holds "abcdef" as typed, the caret after "ab".
    void TypeWithTheCaretInside(QLineEdit* box)
    {
        box->clear();
        ASSERT_TRUE(Wait([box] { return box->hasFocus(); }));
        X.Type(QStringLiteral("abcdef"), 10);
        ASSERT_TRUE(Wait([box] { return box->text() == QStringLiteral("abcdef"); })) << box->text().toStdString();
        X.Key(KeyHome);
        X.Key(KeyRight);
        X.Key(KeyRight);
        ASSERT_TRUE(Wait([box] { return box->cursorPosition() == 2; })) << box->cursorPosition();
    }
    // The box has the focus, its whole text selected.
    void ExpectAllSelected(QLineEdit* box, const char* how)
    {
        EXPECT_TRUE(Wait([box] { return box->hasFocus() && box->selectedText() == box->text(); }))
            << how << " selected " << box->selectedText().toStdString() << " of " << box->text().toStdString();
    }
    // The focus comes to the box from elsewhere: Tab, Shift+Tab, a click.
    void ExpectTheFocusFromElsewhereSelects(QLineEdit* box)
    {
        for (const bool back : {false, true}) {
            X.Key(KeyTab, back ? 0 : KeyShift);
            ASSERT_TRUE(Wait([box] { return !box->hasFocus(); }));
            X.Key(KeyTab, back ? KeyShift : 0);
            ExpectAllSelected(box, back ? "Shift+Tab" : "Tab");
        }
        X.Key(KeyTab);
        ASSERT_TRUE(Wait([box] { return !box->hasFocus(); }));
        const QPoint at = InTheBox(box);
        X.Click(LeftButton, at.x(), at.y());
        ExpectAllSelected(box, "a click");
    }
};

// For each kind of box: "abcdef" typed, the caret after "ab", the focus
// leaves the box and only comes back; Z then lands at the caret, and a
// second paste adds to the first. The focus coming from elsewhere selects.
TEST_F(FocusOnX, TheFocusOnlyComingBackKeepsTheCaret)
{
    ClipboardOwner owner(ClipboardOwner::Answers::Always, "25");
    for (const BoxKind& kind : Kinds()) {
        SCOPED_TRACE(kind.Name);
        kind.In([&](QLineEdit* box) {
            ASSERT_TRUE(box);
            box->setFocus();
            for (const Return& r : Returns(owner)) {
                if (r.ActivatesTheWindow && kind.ShownAnewOnActivation)
                    continue;
                SCOPED_TRACE(r.Name);
                TypeWithTheCaretInside(box);
                if (HasFatalFailure())
                    return;
                r.Go(box);
                if (HasFatalFailure())
                    return;
                ASSERT_TRUE(Wait([box] { return box->hasFocus(); }));
                X.Type(QStringLiteral("Z"), 0);
                EXPECT_TRUE(Wait([box] { return box->text().contains(QLatin1Char('Z')); }));
                EXPECT_EQ(box->text(), r.Holds);
            }
            ExpectTheFocusFromElsewhereSelects(box);
        });
    }
}

}  // namespace
