// Text typed on the X server's keyboard at a typist's pace lands exactly as
// typed in every kind of box, a file dialog's name box with its completion
// list coming and going among them, on a quiet machine and on a busy one;
// keys that another program sends are taken as typed; a menu walked with the
// arrows opens the item's dialog.
#include "Keysyms.h"
#include "TypistFixture.h"
#include "print/frmPrint.h"
#include "render/frmRender.h"
#include "shell/ColorBox.h"
#include "shell/frmSettings.h"
#include "shell/modView.h"
#include "tools/frmInfoText.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QWindow>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

using namespace testsupport;
using desktop::WmState;
using desktop::XDesktop;
using namespace desktop::keys;

namespace {


// The releases of keys other than Shift that reach the program's windows,
// before any widget takes them: one for each character typed.
class CharacterReleases : public QObject {
public:
    CharacterReleases() { qApp->installEventFilter(this); }
    std::atomic<int> Count{0};

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyRelease && qobject_cast<QWindow*>(watched)
            && static_cast<QKeyEvent*>(e)->key() != Qt::Key_Shift)
            ++Count;
        return false;
    }
};

// Whether the window was let go (deactivated, the keys going nowhere)
// while it lives. Qt may take in a completion list's focus only once the
// list has closed again, and hand the keys to it for a moment.
class StaysActive : public QObject {
public:
    explicit StaysActive(QWidget* window) : m_window(window) { qApp->installEventFilter(this); }
    bool LetGo = false;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == m_window && e->type() == QEvent::WindowDeactivate) {
            const QWindow* focus = QGuiApplication::focusWindow();
            LetGo = LetGo || !focus || focus->type() != Qt::Popup;
        }
        return false;
    }

private:
    QWidget* m_window;
};

// Every processor busy while it lives.
class ProcessorHog {
public:
    ProcessorHog()
    {
        const unsigned n = std::max(2u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < n; ++i)
            m_threads.emplace_back([this] {
                while (!m_stop.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~ProcessorHog()
    {
        m_stop = true;
        for (std::thread& t : m_threads)
            t.join();
    }
    ProcessorHog(const ProcessorHog&) = delete;
    ProcessorHog& operator=(const ProcessorHog&) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

struct Round {
    int MsPerKey;
    bool Busy;
};
const Round Rounds[] = {{10, false}, {100, false}, {10, true}, {100, true}};

// A box to type into: its text, and how it is emptied for the next round.
struct Box {
    QWidget* Widget;
    std::function<QString()> Text;
    std::function<void()> Empty;
};

Box LineBox(QLineEdit* e) { return {e, [e] { return e->text(); }, [e] { e->clear(); }}; }

class Typing : public TypistTest {
protected:
    RealDialogs Real;

    // Types `typed` into the emptied box at the round's pace and load,
    // from a hand of its own while the program runs; once the program has
    // had every key, the box holds exactly what was typed.
    void TypeRound(const Box& box, const QString& typed, const Round& round)
    {
        SCOPED_TRACE(std::to_string(round.MsPerKey) + " ms a key" + (round.Busy ? ", every processor busy" : ""));
        box.Empty();
        box.Widget->setFocus();
        ASSERT_TRUE(Wait([&] { return box.Widget->hasFocus(); })) << "the box has no focus";
        CharacterReleases releases;
        StaysActive active(box.Widget->window());
        std::atomic<bool> done = false;
        std::optional<ProcessorHog> hog;
        if (round.Busy)
            hog.emplace();
        std::thread hand([&] {
            XDesktop keyboard;
            keyboard.Type(typed, round.MsPerKey);
            done = true;
        });
        const bool all = Wait([&] { return done && releases.Count >= typed.size(); }, 120000);
        hand.join();
        hog.reset();
        ASSERT_TRUE(all) << "the program had " << releases.Count << " of " << typed.size() << " keys";
        EXPECT_EQ(box.Text(), typed);
        EXPECT_FALSE(active.LetGo) << "the window lost the keyboard while the user typed";
    }
    void TypeEachRound(const Box& box, const QString& typed)
    {
        for (const Round& round : Rounds)
            TypeRound(box, typed, round);
    }
    // Info Text, opened with a click of the text tool on the canvas.
    void InInfoText(const std::function<void(frmInfoText*)>& body)
    {
        if (!modUI::InfoTextToolActive)
            QTest::keyClick(W, Qt::Key_T);
        const bool ran = WhileModal([&] { Click(Qt::LeftButton, 40, 40); }, [&](QWidget* d) {
            ActivateAndWait(d);
            if (!HasFatalFailure())
                body(static_cast<frmInfoText*>(d));
        });
        EXPECT_TRUE(ran);
    }
};

// File > Open's name box: a path typed into a folder whose names the
// completion list offers as they match, and takes back as they run out. The
// file is a new one: a file named whole is chosen in the dialog's list, and
// the list names it in the box whenever the box is without the keyboard.
TEST_F(Typing, APathLandsAsTypedInTheFileDialogsNameBox)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir root(folder.path());
    for (const char* dir : {"product-walk/Shots-01/Shelf", "product-walk/Share", "products"})
        ASSERT_TRUE(root.mkpath(QLatin1String(dir)));
    for (const char* file : {"product-work.xml", "product-walk/Shop.xml", "product-walk/Shots-01/Sheep.v21.xml",
                             "product-walk/Shots-01/Sheep.v22.xml", "product-walk/Shots-01/Shell.xml"}) {
        QFile f(root.filePath(QLatin1String(file)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    platform::SetLastFileFolder(folder.path());
    // A dialog of its own for each round: what one round typed stays
    // selected in the dialog.
    for (const Round& round : Rounds) {
        ActivateAndWait(Frame.get());
        const bool ran = WhileModal([&] { QTest::keyClick(Frame.get(), Qt::Key_O, Qt::ControlModifier); },
                                    [&](QWidget* d) {
                                        auto* dialog = qobject_cast<QFileDialog*>(d);
                                        ASSERT_TRUE(dialog);
                                        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                                        ASSERT_TRUE(name);
                                        ActivateAndWait(dialog);
                                        TypeRound(LineBox(name), QStringLiteral("product-walk/Shots-01/Sheep.v23.xml"),
                                                  round);
                                    });
        EXPECT_TRUE(ran);
    }
}

// Info Text's multi-line box and its line edit.
TEST_F(Typing, TextLandsAsTypedInInfoText)
{
    InInfoText([&](frmInfoText* d) {
        QPlainTextEdit* text = d->txtText;
        TypeEachRound({text, [text] { return text->toPlainText(); }, [text] { text->clear(); }},
                      QStringLiteral("Hello Sheep-22/Good.v10 ZZ"));
        TypeEachRound(LineBox(d->txtFontName), QStringLiteral("Book-Antiqua.Bold/11"));
    });
}

// The Print window's Device Name, an editable combo box in a tool window.
TEST_F(Typing, ANameLandsAsTypedInAnEditableComboBox)
{
    modView::Toggle(modView::ToolWindow::Print);
    frmPrint* print = frmPrint::Instance();
    ASSERT_TRUE(print);
    ActivateAndWait(print);
    QComboBox* combo = print->cboPrinter;
    TypeEachRound({combo, [combo] { return combo->currentText(); }, [combo] { combo->clearEditText(); }},
                  QStringLiteral("Office-2/Laser.Jet.11"));
}

// Select Color's Red, a spin box in a dialog of a tool window.
TEST_F(Typing, ANumberLandsAsTypedInASpinBox)
{
    modView::Toggle(modView::ToolWindow::RenderingOptions);
    auto* render = qobject_cast<frmRender*>(modView::GetToolWindow(modView::ToolWindow::RenderingOptions));
    ASSERT_TRUE(render);
    ActivateAndWait(render);
    const bool ran = WhileModal([&] { QTest::mouseClick(render->picRenderBackgroundColor, Qt::LeftButton); },
                                [&](QWidget* d) {
                                    ASSERT_TRUE(qobject_cast<QColorDialog*>(d));
                                    QSpinBox* red = nullptr;
                                    for (auto* label : d->findChildren<QLabel*>()) {
                                        if (label->text() == QStringLiteral("&Red:"))
                                            red = qobject_cast<QSpinBox*>(label->buddy());
                                    }
                                    ASSERT_TRUE(red);
                                    ActivateAndWait(d);
                                    TypeEachRound({red, [red] { return red->text(); }, [red] { red->clear(); }},
                                                  QStringLiteral("200"));
                                });
    EXPECT_TRUE(ran);
}

// Keys another program sends to Info Text with XSendEvent: the text is
// typed, and Escape closes it.
TEST_F(Typing, KeysAnotherProgramSendsAreTaken)
{
    InInfoText([&](frmInfoText* d) {
        QPlainTextEdit* text = d->txtText;
        text->clear();
        text->setFocus();
        X.SendText(Id(d), QStringLiteral("Hello"));
        EXPECT_TRUE(Wait([&] { return text->toPlainText() == QStringLiteral("Hello"); }))
            << text->toPlainText().toStdString();
        // Once the window manager has done what it was asked, the dialog
        // still has the keyboard, as it had when the user typed.
        ASSERT_TRUE(X.Barrier(Id(Frame.get()))) << X.Describe();
        ASSERT_TRUE(Wait([&] { return X.Active() == Id(d) && X.Focus() == Id(d) && d->isActiveWindow(); }))
            << "Info Text is not active" << X.Describe();
        X.SendKey(Id(d), KeyEscape);
        EXPECT_TRUE(Wait([d] { return !d->isVisible(); })) << "a sent Escape did not close Info Text";
    });
}

// The File menu, opened with a click on its title and walked with Down to
// Program Settings, opens Program Settings on Return.
TEST_F(Typing, AMenuWalkedWithTheArrowsOpensItsItem)
{
    ActivateAndWait(Frame.get());
    QAction* settings = modGlobal::FindMenuItem(W, QStringLiteral("mnuFileProgramSettings"));
    ASSERT_TRUE(settings);
    QMenuBar* bar = Frame->menuBar();
    QAction* file = nullptr;
    for (QAction* a : bar->actions()) {
        if (a->menu() && a->menu()->actions().contains(settings))
            file = a;
    }
    ASSERT_TRUE(file);
    QMenu* menu = file->menu();
    QString opened;
    const bool ran = WhileModal(
        [&] {
            const QPoint title = bar->mapToGlobal(bar->actionGeometry(file).center());
            X.Click(LeftButton, title.x(), title.y());
            ASSERT_TRUE(Wait([&] { return QApplication::activePopupWidget() == menu && menu->isVisible(); }));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
            for (int step = 0; step < menu->actions().size() && menu->activeAction() != settings; ++step) {
                QAction* was = menu->activeAction();
                X.Key(KeyDown);
                ASSERT_TRUE(Wait([&] { return menu->activeAction() != was; })) << "Down did not walk the menu";
            }
            ASSERT_EQ(menu->activeAction(), settings);
            X.Key(KeyReturn);
            EXPECT_TRUE(Wait([&] { return !opened.isEmpty(); })) << "Return opened nothing";
        },
        [&](QWidget* d) { opened = d->metaObject()->className(); });
    ASSERT_TRUE(ran);
    EXPECT_EQ(opened, QString::fromLatin1(frmSettings::staticMetaObject.className()));
}

}  // namespace
