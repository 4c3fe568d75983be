// The "Info Text" dialog opened by the text tool on the real window.
#include "HeldKey.h"
#include "ScriptedDialogs.h"
#include "commands/CommandsFixture.h"
#include "model/clsMesh.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "shell/ColorBox.h"
#include "tools/frmInfoText.h"

#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

using namespace testsupport;

class InfoTextWindow : public CommandTest {
protected:
    // Clicks the canvas with the text tool and lets `act` work the dialog.
    void Open(int x, int y, std::function<void(frmInfoText*)> act)
    {
        if (!modUI::InfoTextToolActive)
            QTest::keyClick(W, Qt::Key_T);
        bool opened = false;
        QTimer::singleShot(0, [&] {
            if (auto* d = qobject_cast<frmInfoText*>(QApplication::activeModalWidget())) {
                opened = true;
                act(d);
                if (d->isVisible())
                    d->reject();
            }
        });
        Click(Qt::LeftButton, x, y);
        EXPECT_TRUE(opened);
    }
    std::shared_ptr<clsMesh> Doc() const { return W->GetMeshEngine(); }
};

TEST_F(InfoTextWindow, OkStoresANewTextAtTheClickWithOneStep)
{
    Doc()->Zoom(200);
    Open(120, 60, [](frmInfoText* d) {
        EXPECT_EQ(d->windowTitle(), "Info Text");
        EXPECT_EQ(d->txtFontName->text(), "Arial");
        EXPECT_EQ(d->txtFontSize->text(), "10");
        EXPECT_TRUE(d->txtText->toPlainText().isEmpty());
        d->txtText->setPlainText("Hello");
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    ASSERT_EQ(Doc()->InfoTextCount, 1);
    const InfoText t = Doc()->InfoTextList().at(1);
    EXPECT_EQ(t.Points[1].X, 60);
    EXPECT_EQ(t.Points[1].Y, 30);
    EXPECT_EQ(t.FontName, "Arial");
    EXPECT_EQ(Steps(), QStringList{"Add/Edit Text/InfoText"});
}

TEST_F(InfoTextWindow, ApplyApplyOkMakeOneTextAndThreeSteps)
{
    Open(40, 40, [](frmInfoText* d) {
        d->txtText->setPlainText("one\ntwo");
        QTest::mouseClick(d->cmdApply, Qt::LeftButton);
        QTest::mouseClick(d->cmdApply, Qt::LeftButton);
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(Doc()->InfoTextCount, 1);
    EXPECT_EQ(Steps(), QStringList(3, "Add/Edit Text/InfoText"));
    // Reopened on the text: its lines come back.
    Open(42, 42, [](frmInfoText* d) { EXPECT_EQ(d->txtText->toPlainText(), "one\ntwo"); });
    EXPECT_EQ(Steps().size(), 3);
}

TEST_F(InfoTextWindow, CancelAfterApplyKeepsTheText)
{
    Open(40, 40, [](frmInfoText* d) {
        d->txtText->setPlainText("kept");
        QTest::mouseClick(d->cmdApply, Qt::LeftButton);
        d->txtText->setPlainText("dropped");
        QTest::mouseClick(d->cmdClose, Qt::LeftButton);
    });
    ASSERT_EQ(Doc()->InfoTextCount, 1);
    EXPECT_EQ(Doc()->InfoTextList().at(1).Text, "kept");
    EXPECT_EQ(Steps().size(), 1);
}

TEST_F(InfoTextWindow, ASizeThatIsNotANumberStoresNothingButRecordsTheStep)
{
    Open(40, 40, [](frmInfoText* d) {
        d->txtFontSize->setText("big");
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(Doc()->InfoTextCount, 0);
    EXPECT_EQ(Steps().size(), 1);
}

TEST_F(InfoTextWindow, TheFontAndColourDialogsFillTheFieldsOnlyWhenChosen)
{
    QList<QFont> asked;
    std::optional<QFont> answer;
    platform::SetFontDialogHandler([&](const platform::FontDialogCall& c) {
        asked.append(c.Initial);
        return answer;
    });
    ScriptedColors colours({std::nullopt, 0x0000FF});
    Open(40, 40, [&](frmInfoText* d) {
        d->txtFontSize->setText("12");
        d->chkFontBold->setChecked(true);
        QTest::mouseClick(d->cmdBrowseFont, Qt::LeftButton);  // cancelled
        EXPECT_EQ(d->txtFontName->text(), "Arial");
        QFont chosen(QStringLiteral("Liberation Serif"));
        chosen.setPointSizeF(14);
        chosen.setBold(false);
        answer = chosen;
        QTest::mouseClick(d->cmdBrowseFont, Qt::LeftButton);
        EXPECT_EQ(d->txtFontName->text(), "Liberation Serif");
        EXPECT_EQ(d->txtFontSize->text(), "14");
        EXPECT_FALSE(d->chkFontBold->isChecked());
        QTest::mouseClick(d->picFontColor, Qt::LeftButton);  // cancelled
        EXPECT_EQ(d->picFontColor->Color(), 0);
        QTest::mouseClick(d->picFontColor, Qt::LeftButton);
        EXPECT_EQ(d->picFontColor->Color(), 0x0000FF);
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    platform::SetFontDialogHandler({});
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].family(), "Arial");
    EXPECT_EQ(asked[0].pointSizeF(), 12);
    EXPECT_TRUE(asked[0].bold());
    ASSERT_EQ(Doc()->InfoTextCount, 1);
    EXPECT_EQ(Doc()->InfoTextList().at(1).FontName, "Liberation Serif");
    EXPECT_EQ(Doc()->InfoTextList().at(1).Color, 0x0000FF);
}

// Opened on a text, the dialog shows its size rounded to one decimal,
// a half to the even neighbour.
TEST_F(InfoTextWindow, TheSizeOfATextShowsRoundedToOneDecimal)
{
    struct Case {
        double Size;
        const char* Shown;
    };
    for (const Case& c : {Case{9.87, "9.9"}, Case{12.25, "12.2"}}) {
        std::int32_t index = 0;
        double size = c.Size;
        Doc()->InfoTextSet(W->CanvasSurface(), index, 40, 40, QStringLiteral("Hello"), QStringLiteral("Arial"), size,
                           false, 0, false);
        ASSERT_EQ(Doc()->InfoTextList().at(index).FontSize, c.Size);
        Open(42, 42, [&](frmInfoText* d) { EXPECT_EQ(d->txtFontSize->text(), c.Shown) << c.Size; });
    }
}

// The dialog's controls as the user meets them: the "Size" label at its box,
// a bold "B" button that stays down, and a border that cannot be dragged.
TEST_F(InfoTextWindow, SizeLabelBoldButtonAndFixedBorder)
{
    Open(40, 40, [](frmInfoText* d) {
        const QLabel* size = nullptr;
        for (const QLabel* label : d->findChildren<QLabel*>())
            if (label->text() == QStringLiteral("Size"))
                size = label;
        ASSERT_TRUE(size);
        EXPECT_TRUE(size->isVisible());
        EXPECT_EQ(size->buddy(), d->txtFontSize);

        auto* bold = d->findChild<QPushButton*>(QStringLiteral("chkFontBold"));
        ASSERT_TRUE(bold);
        EXPECT_EQ(bold->text(), QStringLiteral("B"));
        EXPECT_TRUE(bold->font().bold());
        EXPECT_FALSE(bold->isChecked());
        QTest::mouseClick(bold, Qt::LeftButton);
        EXPECT_TRUE(bold->isChecked());  // stays down

        EXPECT_TRUE(d->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
        EXPECT_EQ(d->minimumSize(), d->maximumSize());
        EXPECT_FALSE(d->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(d->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    ASSERT_EQ(Doc()->InfoTextCount, 1);
    EXPECT_TRUE(Doc()->InfoTextList().at(1).FontBold);
}

// ---- Pastes ------------------------------------------------------------------

namespace {

// What the clipboard, and the selection where the platform has one, hold.
enum class Clip {
    NoFormat,  // data in no format: all that X11 shows where nothing owns it
    Cleared,
    Text,
};
const QString Before = QStringLiteral("12");
const QString Pasted = QStringLiteral("25");

void Fill(Clip c)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
        if (mode == QClipboard::Selection && !clipboard->supportsSelection())
            continue;
        if (c == Clip::NoFormat)
            clipboard->setMimeData(new QMimeData, mode);
        else if (c == Clip::Cleared)
            clipboard->clear(mode);
        else
            clipboard->setText(Pasted, mode);
    }
}

QString TextOf(QWidget* box)
{
    if (auto* e = qobject_cast<QLineEdit*>(box))
        return e->text();
    if (auto* t = qobject_cast<QPlainTextEdit*>(box))
        return t->toPlainText();
    return qobject_cast<QSpinBox*>(box)->text();
}

// `Before` in the box, all of it selected, and the box has the focus in the
// active window.
void Prepare(QWidget* box)
{
    box->activateWindow();
    QApplication::setActiveWindow(box->window());
    EXPECT_TRUE(QTest::qWaitForWindowActive(box->window()));
    box->setFocus(Qt::MouseFocusReason);
    if (auto* e = qobject_cast<QLineEdit*>(box))
        e->setText(Before);
    else if (auto* t = qobject_cast<QPlainTextEdit*>(box))
        t->setPlainText(Before);
    else
        qobject_cast<QSpinBox*>(box)->setValue(Before.toInt());
    QMetaObject::invokeMethod(box, "selectAll");
}

// The widget under the pointer over the box.
QWidget* MouseTarget(QWidget* box)
{
    if (auto* area = qobject_cast<QAbstractScrollArea*>(box))
        return area->viewport();
    if (qobject_cast<QSpinBox*>(box))
        return box->findChild<QLineEdit*>();
    return box;
}

// The text box whose own paste() a paste into the box calls.
QWidget* PastingTarget(QWidget* box)
{
    if (qobject_cast<QSpinBox*>(box))
        return box->findChild<QLineEdit*>();
    return box;
}

void ByKey(QWidget* box, Clip c, Qt::Key key, Qt::KeyboardModifiers mods)
{
    Fill(c);
    QTest::keyClick(box, key, mods);
}

void ByMiddleClick(QWidget* box, Clip c)
{
    Fill(c);
    QWidget* target = MouseTarget(box);
    QTest::mouseClick(target, Qt::MiddleButton, {}, target->rect().center());
}

// The menu opens with text on the clipboard, so its Paste item is enabled;
// the clipboard holds `c` when the item is chosen.
void ByContextMenu(QWidget* box, Clip c)
{
    Fill(Clip::Text);
    bool chosen = false;
    // A spin box's menu runs its own loop.
    QTimer::singleShot(0, [&] {
        QMenu* menu = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
        QAction* paste = nullptr;
        for (QAction* a : menu->actions())
            if (a->text().startsWith(QLatin1String("&Paste")))
                paste = a;
        ASSERT_TRUE(paste && paste->isEnabled());
        Fill(c);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
        chosen = true;
    });
    // The event a right click makes.
    QWidget* target = MouseTarget(box);
    const QPoint at = target->rect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &click);
    EXPECT_TRUE(QTest::qWaitFor([&] { return chosen; }));
    EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }));
}

struct PasteRoute {
    const char* Name;
    std::function<void(QWidget*, Clip)> Paste;
    bool PastesTheSelection = false;
};
const QList<PasteRoute> PasteRoutes{
    {"Ctrl+V", [](QWidget* b, Clip c) { ByKey(b, c, Qt::Key_V, Qt::ControlModifier); }},
    {"Shift+Insert", [](QWidget* b, Clip c) { ByKey(b, c, Qt::Key_Insert, Qt::ShiftModifier); }},
    {"middle click", ByMiddleClick, true},
    {"context menu Paste", ByContextMenu},
};

}  // namespace

class Pastes : public InfoTextWindow {
protected:
    // Runs `check` on each text box: the Info Text dialog's text and font
    // boxes, a spin box and the line edit of the colour dialog opened from
    // it, and the file name box of File > Open.
    void OnEveryBox(const std::function<void(QWidget*)>& check)
    {
        int boxes = 0;
        const auto each = [&](QWidget* box) {
            ASSERT_TRUE(box);
            ++boxes;
            check(box);
        };
        RealDialogs real;
        Open(40, 40, [&](frmInfoText* d) {
            each(d->txtText);
            each(d->txtFontName);
            const bool colours = WhileModal([&] { QTest::mouseClick(d->picFontColor, Qt::LeftButton); },
                                            [&](QWidget* dialog) {
                each(dialog->findChild<QSpinBox*>());
                for (QLineEdit* e : dialog->findChildren<QLineEdit*>())
                    if (!qobject_cast<QSpinBox*>(e->parentWidget()))
                        each(e);
            }, d);
            EXPECT_TRUE(colours);
        });
        const bool files = WhileModal([&] { modGlobal::FindMenuItem(W, QStringLiteral("mnuFileOpen"))->trigger(); },
                                      [&](QWidget* dialog) {
            each(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")));
        });
        EXPECT_TRUE(files);
        EXPECT_EQ(boxes, 5);
        Fill(Clip::Cleared);
    }
    static std::string Where(QWidget* box, const PasteRoute& r)
    {
        return r.Name + std::string(" in ") + box->window()->windowTitle().toStdString() + " " +
               box->metaObject()->className() + " " + box->objectName().toStdString();
    }
};

// Nothing on the clipboard or in the selection: every route pastes nothing,
// and the program goes on. (The headless platform has no selection: there a
// middle click pastes nothing anyway.)
TEST_F(Pastes, NothingToPastePastesNothing)
{
    OnEveryBox([](QWidget* box) {
        for (const PasteRoute& r : PasteRoutes) {
            for (const Clip c : {Clip::NoFormat, Clip::Cleared}) {
                SCOPED_TRACE(Where(box, r) + (c == Clip::NoFormat ? ", data in no format" : ", cleared"));
                Prepare(box);
                r.Paste(box, c);
                EXPECT_EQ(TextOf(box), Before);
            }
        }
    });
}

TEST_F(Pastes, TextOnTheClipboardIsPasted)
{
    OnEveryBox([](QWidget* box) {
        for (const PasteRoute& r : PasteRoutes) {
            if (r.PastesTheSelection && !QGuiApplication::clipboard()->supportsSelection())
                continue;
            SCOPED_TRACE(Where(box, r));
            Prepare(box);
            r.Paste(box, Clip::Text);
            EXPECT_EQ(TextOf(box), Pasted);
        }
    });
}

namespace {

// Clipboard data whose owner answers the list of its formats once and is
// gone before it is asked anything more; it counts the times it was asked.
class LeavingOwnerData : public QMimeData {
public:
    explicit LeavingOwnerData(int* asked) : m_asked(asked) {}
    QStringList formats() const override
    {
        return (*m_asked)++ == 0 ? QStringList{QStringLiteral("text/plain")} : QStringList{};
    }

protected:
    QVariant retrieveData(const QString&, QMetaType) const override { return {}; }

private:
    int* m_asked;
};

}  // namespace

// The owner is gone after its first answer: a paste asks it once, pastes
// nothing, and the program goes on.
TEST_F(Pastes, AnOwnerGoneAfterItsFirstAnswerIsAskedOnce)
{
    const QList<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys{{Qt::Key_V, Qt::ControlModifier},
                                                               {Qt::Key_Insert, Qt::ShiftModifier}};
    OnEveryBox([&](QWidget* box) {
        for (const auto& [key, mods] : keys) {
            SCOPED_TRACE(Where(box, PasteRoutes.at(key == Qt::Key_V ? 0 : 1)));
            Prepare(box);
            int asked = 0;
            QGuiApplication::clipboard()->setMimeData(new LeavingOwnerData(&asked));
            QTest::keyClick(box, key, mods);
            EXPECT_EQ(TextOf(box), Before);
            EXPECT_EQ(asked, 1);
        }
    });
}

namespace {

// Clipboard data whose owner, while it is silent, lets the wait for its
// answer run out (the clock goes on by the whole wait), and answers once it
// is not; it counts the times it was asked for its formats.
class SilentOwnerData : public QMimeData {
public:
    struct Owner {
        bool Silent = true;
        int Asked = 0;
        std::int64_t Clock = 0;
    };
    explicit SilentOwnerData(Owner* owner) : m_owner(owner) {}
    QStringList formats() const override
    {
        ++m_owner->Asked;
        if (m_owner->Silent) {
            m_owner->Clock += 5000;
            return {};
        }
        return {QStringLiteral("text/plain")};
    }

protected:
    QVariant retrieveData(const QString&, QMetaType) const override { return m_owner->Silent ? QVariant() : Pasted; }

private:
    Owner* m_owner;
};

}  // namespace

// Ctrl+V pressed while the owner is silent waits for it once: the key's
// repeats, and a paste key taken in before the wait's end with its repeats,
// ask it nothing more; a new press asks it again, and pastes once it
// answers. A repeat is known by the key's place on the keyboard where the
// window system tells it, else by Qt's flag.
TEST_F(Pastes, ASilentOwnerIsAskedOncePerPress)
{
    struct Case {
        const char* Name;
        Repeats Kind;
        bool Placed;
    };
    const QList<Case> cases{{"X's repeats, placed", Repeats::X, true}, {"flagged repeats", Repeats::FlaggedPairs, false}};
    SilentOwnerData::Owner owner;
    platform::SetMonotonicSource([&owner] { return owner.Clock; });
    Open(40, 40, [&](frmInfoText* d) {
        QPlainTextEdit* text = d->txtText;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.Name);
            std::optional<ScriptedKeyboard> keyboard;
            if (c.Placed)
                keyboard.emplace();
            Prepare(text);
            owner = {true, 0, owner.Clock};
            QGuiApplication::clipboard()->setMimeData(new SilentOwnerData(&owner));
            HeldKey v(Qt::Key_V, c.Kind, {}, Qt::ControlModifier);
            v.Press(text);
            EXPECT_EQ(owner.Asked, 1);
            // Taken in after the wait, before its end; held on past it.
            HeldKey insert(Qt::Key_Insert, c.Kind, {}, Qt::ShiftModifier);
            insert.Press(text);
            EXPECT_EQ(owner.Asked, 1) << "a paste made during the wait";
            QCoreApplication::sendPostedEvents();
            owner.Silent = false;
            insert.Repeat(text, 2);
            insert.Release(text);
            EXPECT_EQ(owner.Asked, 1) << "the repeats of a paste made during the wait";
            v.Repeat(text, 3);
            v.Release(text);
            EXPECT_EQ(owner.Asked, 1) << "a repeat of the press that waited";
            EXPECT_EQ(TextOf(text), Before);
            HeldKey again(Qt::Key_V, c.Kind, {}, Qt::ControlModifier);
            again.Press(text);
            again.Release(text);
            EXPECT_EQ(owner.Asked, 2) << "a new press";
            EXPECT_EQ(TextOf(text), Pasted);
        }
    });
    platform::SetMonotonicSource({});
    Fill(Clip::Cleared);
}

// Undo after a paste goes back step by step as after the box's own paste.
TEST_F(Pastes, UndoAfterAPasteIsAsAfterTheBoxsOwnPaste)
{
    // Types, pastes (by the route, or by the box's own paste), types, and
    // takes each step back: the text after each.
    const auto texts = [](QWidget* box, const std::function<void()>& paste) {
        Prepare(box);
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClicks(box, QStringLiteral("3"));
        paste();
        QStringList out{TextOf(box)};
        QTest::keyClicks(box, QStringLiteral("4"));
        for (int undo = 0; undo < 3; ++undo) {
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
            out << TextOf(box);
        }
        return out;
    };
    OnEveryBox([&](QWidget* box) {
        QWidget* own = PastingTarget(box);
        const QStringList expected = texts(box, [&] {
            Fill(Clip::Text);
            QMetaObject::invokeMethod(own, "paste");
        });
        for (const PasteRoute& r : PasteRoutes) {
            if (r.PastesTheSelection)
                continue;
            SCOPED_TRACE(Where(box, r));
            EXPECT_EQ(texts(box, [&] { r.Paste(box, Clip::Text); }), expected);
        }
    });
}

// The context menu of every box holds the items of the box's own menu, in
// its order, each enabled as there.
TEST_F(Pastes, TheContextMenuIsTheBoxsOwn)
{
    OnEveryBox([](QWidget* box) {
        Prepare(box);
        Fill(Clip::Text);
        QWidget* target = MouseTarget(box);
        QStringList shown;
        QTimer::singleShot(0, [&] {
            QMenu* menu = nullptr;
            ASSERT_TRUE(QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
            for (QAction* a : menu->actions())
                shown << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isEnabled() ? "" : " (off)"));
            menu->close();
        });
        const QPoint at = target->rect().center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &click);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }));
        EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }));

        // The box's own, with the same state: Qt builds it from the clipboard too.
        std::unique_ptr<QMenu> own;
        if (auto* e = qobject_cast<QLineEdit*>(box); e && !qobject_cast<QSpinBox*>(e->parentWidget()))
            own.reset(e->createStandardContextMenu());
        else if (auto* t = qobject_cast<QPlainTextEdit*>(box))
            own.reset(t->createStandardContextMenu());
        if (!own) {
            // A spin box adds its own items to its line edit's menu.
            EXPECT_TRUE(shown.contains(QStringLiteral("&Step up"))) << shown.join(", ").toStdString();
            EXPECT_TRUE(shown.contains(QStringLiteral("Step &down"))) << shown.join(", ").toStdString();
            return;
        }
        QStringList expected;
        for (QAction* a : own->actions())
            expected << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isEnabled() ? "" : " (off)"));
        EXPECT_EQ(shown, expected);
    });
}
