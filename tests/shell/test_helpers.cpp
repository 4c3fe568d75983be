#include "ShellFixture.h"
#include "select/frmObjectParameters.h"
#include "shell/ColorBox.h"
#include "shell/frmSettings.h"
#include "platform/FileViewers.h"
#include "shell/modGlobal.h"
#include "tools/frmInfoText.h"
#include "view/CanvasProperties.h"
#include "view/frmGuideParameters.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <sys/stat.h>
#include <QUrl>
#include <QVBoxLayout>
#include <functional>

using namespace testsupport;

TEST(Helpers, PaddingAndSwatch)
{
    const std::vector<std::pair<QString, QString>> zero = {{"", "0000"}, {"7", "0007"}, {"1234", "1234"},
                                                           {"12345", "12345"}};
    for (const auto& [in, out] : zero)
        EXPECT_EQ(modGlobal::ZeroPad4(in), out);
    EXPECT_EQ(modGlobal::PadRight("Width", 24, " "), "Width" + QString(19, ' '));
    EXPECT_EQ(modGlobal::PadRight(QString(30, 'a'), 24, " "), QString(30, 'a'));
    EXPECT_EQ(modGlobal::PadRight("ab", 5, "xy"), QStringLiteral("abxyxyxy"));
    EXPECT_EQ(modGlobal::GetColorSwatchText(), QString(10, QChar(2)));
}

TEST(Helpers, ValidateNumericTextBoxWarnsAndRestoresTheDefault)
{
    QLineEdit box;
    box.show();
    struct Case {
        QString text;
        bool warns;
    };
    const Case cases[] = {{"abc", true}, {"1024", false}, {"0.5", false}, {"0.001", true}, {"2000", true},
                          {"", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        box.setText(c.text);
        ScriptedMessages m;
        if (c.warns)
            m.Add("Enter a Numeric Value between 0.0039 and 1024", platform::MsgResult::OK);
        modGlobal::ValidateNumericTextBox(&box, 1, 1.0 / 255, 1024);
        EXPECT_EQ(box.text(), c.warns ? QStringLiteral("1") : c.text);
        if (c.warns) {
            EXPECT_EQ(m.Shown().first().Icon, platform::MsgIcon::Exclamation);
            EXPECT_EQ(box.selectedText(), QStringLiteral("1"));
        }
    }
}

TEST(Helpers, ColourAndPictureDialogsChangeTheBoxOnlyOnOK)
{
    ColorBox box;
    box.SetColor(0x123456);
    {
        ScriptedColors c{std::nullopt, 0x00FF00};
        modGlobal::ShowColorDialog(&box);
        EXPECT_EQ(box.Color(), 0x123456);
        modGlobal::ShowColorDialog(&box);
        EXPECT_EQ(box.Color(), 0x00FF00);
        EXPECT_EQ(c.Calls().first().Initial, 0x123456);
    }
    QLineEdit file("old.bmp");
    ScriptedFiles f{"", "/pictures/new.jpg"};
    modGlobal::BrowseImageFile(&file);
    EXPECT_EQ(file.text(), QStringLiteral("old.bmp"));
    modGlobal::BrowseImageFile(&file);
    EXPECT_EQ(file.text(), QStringLiteral("/pictures/new.jpg"));
    EXPECT_EQ(f.Calls().first().Filter, QStringLiteral("Image Files | *.bmp; *.jpg; *.gif"));
    EXPECT_FALSE(f.Calls().first().Save);
}

// A file name is only ever a file: shell characters in it run nothing.
TEST(Helpers, ShellOpenFileOpensTheFileAsAFile)
{
    UrlCatcher urls;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &urls, "Open");
    const QString odd = QStringLiteral("/tmp/a b;touch x&$(id)|.html");
    modGlobal::ShellOpenFile(odd);
    modGlobal::ShellOpenFile(QString());
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(urls.Urls.size(), 1);
    EXPECT_EQ(urls.Urls[0].toLocalFile(), odd);
}

// A save dialog's answer takes the extension of the filter's first pattern
// when its file name has none.
TEST(Helpers, WithFilterExtension)
{
    const struct {
        const char* Path;
        const char* Filter;
        const char* Expected;
    } cases[] = {
        {"/d/plan", "Corvane | *.xml", "/d/plan.xml"},
        {"/d/plan.", "Corvane | *.xml", "/d/plan.xml"},
        {"/d/plan.xml", "Corvane | *.xml", "/d/plan.xml"},
        {"/d/plan.v2", "Corvane | *.xml", "/d/plan.v2"},
        {"/d.v/print1", "PDF | *.pdf", "/d.v/print1.pdf"},
        {"/d/shot", "Image Files | *.bmp; *.jpg; *.gif", "/d/shot.bmp"},
        {"/d/notes", "Text Files | *.txt", "/d/notes.txt"},
        {"/d/any", "All | *.*", "/d/any"},
        {"", "Corvane | *.xml", ""},
        {"/d/", "Corvane | *.xml", "/d/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::WithFilterExtension(QString::fromLatin1(c.Path), QString::fromLatin1(c.Filter)),
                  QString::fromLatin1(c.Expected))
            << c.Path << " " << c.Filter;
}

// F1 shows the manual that the build puts in Help beside the program in the
// program's own help window; Esc closes it.
TEST_F(ShellTest, F1ShowsTheUserManualInTheHelpWindow)
{
    UrlCatcher urls;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &urls, "Open");
    QApplication::setActiveWindow(Frame.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame.get()));
    QTest::keyClick(Frame.get(), Qt::Key_F1);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_TRUE(urls.Urls.isEmpty());
    platform::HelpWindow* help = platform::CurrentHelpWindow();
    ASSERT_TRUE(help);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Corvane User Manual"));
    EXPECT_EQ(help->Browser()->source().toLocalFile(),
              QCoreApplication::applicationDirPath() + QStringLiteral("/Help/CorvaneUserManual.html"));
    const QString text = help->Browser()->toPlainText();
    for (const char* part : {"Corvane User Manual", "Canvas Properties", "Rulers", "Guides", "Navigator", "History",
                             "File Properties", "Program Settings", "Undo"})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part;
    QTest::keyClick(help->Browser(), Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());
}

namespace {
// A page with a picture (red, 40 x 30) and links to a second page, to a
// missing one and to an anchor on itself, in `dir`.
QString HelpPages(const QString& dir)
{
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    red.save(dir + QStringLiteral("/red.png"));
    const auto write = [&](const char* name, const QByteArray& html) {
        QFile f(dir + QLatin1Char('/') + QLatin1String(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(html);
    };
    write("page.html", "<html><head><title>First</title></head><body><p><img src=\"red.png\"></p>"
                       "<p><a href=\"second.html\">Onwards</a></p><p><a href=\"gone.html\">Gone</a></p>"
                       "</body></html>");
    write("second.html", "<html><head><title>Second</title></head><body><p>The second page</p></body></html>");
    return dir + QStringLiteral("/page.html");
}

void ClickText(QTextBrowser* b, const QString& text)
{
    const QTextCursor at = b->document()->find(text);
    ASSERT_FALSE(at.isNull()) << text.toStdString();
    QTextCursor mid(b->document());
    mid.setPosition((at.selectionStart() + at.selectionEnd()) / 2);
    QTest::mouseClick(b->viewport(), Qt::LeftButton, {}, b->cursorRect(mid).center());
}
}  // namespace

TEST_F(ShellTest, TheHelpWindowShowsPicturesAndFollowsLinks)
{
    QTemporaryDir dir;
    const QString page = HelpPages(dir.path());
    ASSERT_TRUE(platform::ShowHelpFile(Frame.get(), page));
    platform::HelpWindow* help = platform::CurrentHelpWindow();
    ASSERT_TRUE(help);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    EXPECT_EQ(help->windowTitle(), QStringLiteral("First"));
    QTextBrowser* b = help->Browser();
    const QImage shown = b->viewport()->grab().toImage();
    int red = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            red += shown.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_EQ(red, 40 * 30);

    // A link to a page that is not there: the message names it, the page stays.
    {
        ScriptedMessages m{{QStringLiteral("Cannot show ") + dir.path() + "/gone.html: No such file or directory"}};
        ClickText(b, QStringLiteral("Gone"));
    }
    EXPECT_EQ(b->source().toLocalFile(), page);
    ClickText(b, QStringLiteral("Onwards"));
    EXPECT_EQ(b->source().toLocalFile(), dir.path() + QStringLiteral("/second.html"));
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Second"));
    EXPECT_TRUE(b->toPlainText().contains(QStringLiteral("The second page")));
    QTest::keyClick(b, Qt::Key_Left, Qt::AltModifier);  // back
    EXPECT_EQ(b->source().toLocalFile(), page);
}

// A help file that is missing or not a regular file gets a message naming
// it; a pipe is not waited on.
TEST_F(ShellTest, AHelpFileThatCannotBeShownIsNamed)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.html"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        QString Path;
        QString Reason;
    } cases[] = {
        {dir.filePath(QStringLiteral("missing.html")), QStringLiteral("No such file or directory")},
        {fifo, QStringLiteral("Not a regular file")},
        {dir.path(), QStringLiteral("Not a regular file")},
    };
    for (const auto& c : cases) {
        ScriptedMessages m{{QStringLiteral("Cannot show ") + c.Path + QStringLiteral(": ") + c.Reason}};
        EXPECT_FALSE(platform::ShowHelpFile(Frame.get(), c.Path));
        EXPECT_TRUE(!platform::CurrentHelpWindow() || !platform::CurrentHelpWindow()->isVisible());
    }
}

TEST(Helpers, SelectAllTextAndOnFocus)
{
    QLineEdit a("12.5");
    modGlobal::SelectAllText(&a);
    EXPECT_EQ(a.selectedText(), QStringLiteral("12.5"));
    QWidget w;
    QLineEdit& b = *new QLineEdit("hello", &w);
    modGlobal::SelectAllOnFocus(&b);
    w.show();
    QApplication::setActiveWindow(&w);
    b.setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(QTest::qWaitFor([&] { return b.selectedText() == QStringLiteral("hello"); }));
}


namespace {
// A window with a box that selects on focus between two plain ones, a label
// that takes the focus to it with Alt+B, and another window of the program.
struct SelectOnFocusWindow {
    QWidget Window;
    QLineEdit* Before = new QLineEdit(&Window);
    QLabel* Label = new QLabel(QStringLiteral("&Box"), &Window);
    QLineEdit* Box = new QLineEdit(QStringLiteral("hello world"), &Window);
    QLineEdit* After = new QLineEdit(&Window);
    QWidget Other;

    SelectOnFocusWindow()
    {
        auto* layout = new QVBoxLayout(&Window);
        for (QWidget* w : std::initializer_list<QWidget*>{Before, Label, Box, After})
            layout->addWidget(w);
        Label->setBuddy(Box);
        modGlobal::SelectAllOnFocus(Box);
        Other.resize(100, 100);
        Other.show();
    }
    static void Activate(QWidget& w)
    {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // The box has the focus in the active window, its caret after "he".
    void CaretInTheBox()
    {
        Box->setFocus();
        Activate(Window);
        ASSERT_TRUE(Box->hasFocus());
        Settle();
        Box->setCursorPosition(2);
        ASSERT_FALSE(Box->hasSelectedText());
    }
    // What the focus change posted has run.
    static void Settle()
    {
        bool done = false;
        QTimer::singleShot(0, [&done] { done = true; });
        ASSERT_TRUE(QTest::qWaitFor([&done] { return done; }));
    }
};

struct FocusRoute {
    const char* Name;
    std::function<void(SelectOnFocusWindow&)> Go;
};
}  // namespace

// The focus coming to the box from elsewhere selects its whole text: Tab,
// Shift+Tab, a click, its label's shortcut, the program putting it there (a
// refused entry), its window's first activation, and its window shown again.
TEST(Helpers, SelectAllOnFocusSelectsWhenTheFocusComesFromElsewhere)
{
    const FocusRoute routes[] = {
        {"Tab", [](SelectOnFocusWindow& f) {
             f.Before->setFocus();
             SelectOnFocusWindow::Activate(f.Window);
             QTest::keyClick(f.Before, Qt::Key_Tab);
         }},
        {"Shift+Tab", [](SelectOnFocusWindow& f) {
             f.After->setFocus();
             SelectOnFocusWindow::Activate(f.Window);
             QTest::keyClick(f.After, Qt::Key_Tab, Qt::ShiftModifier);
         }},
        {"click", [](SelectOnFocusWindow& f) {
             f.Before->setFocus();
             SelectOnFocusWindow::Activate(f.Window);
             QTest::mouseClick(f.Box, Qt::LeftButton, {}, QPoint(4, f.Box->height() / 2));
         }},
        {"shortcut", [](SelectOnFocusWindow& f) {
             f.Before->setFocus();
             SelectOnFocusWindow::Activate(f.Window);
             QTest::keyClick(f.Before, Qt::Key_B, Qt::AltModifier);
         }},
        {"refused entry", [](SelectOnFocusWindow& f) {
             f.After->setFocus();
             SelectOnFocusWindow::Activate(f.Window);
             f.Box->setFocus();
         }},
        {"first activation", [](SelectOnFocusWindow& f) {
             f.Box->setFocus();
             SelectOnFocusWindow::Activate(f.Window);
         }},
        {"shown again", [](SelectOnFocusWindow& f) {
             f.CaretInTheBox();
             f.Window.hide();
             SelectOnFocusWindow::Activate(f.Other);
             SelectOnFocusWindow::Activate(f.Window);
         }},
    };
    for (const FocusRoute& r : routes) {
        SCOPED_TRACE(r.Name);
        SelectOnFocusWindow f;
        r.Go(f);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.Box->hasFocus() && f.Box->selectedText() == "hello world"; }))
            << f.Box->selectedText().toStdString();
    }
}

// The focus only coming back to the box selects nothing: its popup closing,
// its window active again after another window was. The caret stays, and a
// key lands at it.
TEST(Helpers, SelectAllOnFocusKeepsTheCaretWhenTheFocusOnlyComesBack)
{
    const FocusRoute routes[] = {
        {"its menu closed", [](SelectOnFocusWindow& f) {
             QMenu menu(f.Box);
             menu.addAction(QStringLiteral("Paste"));
             menu.popup(f.Box->mapToGlobal(QPoint(4, 4)));
             ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == &menu; }));
             QTest::keyClick(&menu, Qt::Key_Escape);
             ASSERT_TRUE(QTest::qWaitFor([&] { return !menu.isVisible(); }));
         }},
        {"another window active, then its window again", [](SelectOnFocusWindow& f) {
             SelectOnFocusWindow::Activate(f.Other);
             ASSERT_FALSE(f.Box->hasFocus());
             SelectOnFocusWindow::Activate(f.Window);
         }},
    };
    for (const FocusRoute& r : routes) {
        SCOPED_TRACE(r.Name);
        SelectOnFocusWindow f;
        f.CaretInTheBox();
        r.Go(f);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.Box->hasFocus(); }));
        SelectOnFocusWindow::Settle();
        EXPECT_EQ(f.Box->selectedText(), QString());
        EXPECT_EQ(f.Box->cursorPosition(), 2);
        QTest::keyClicks(f.Box, QStringLiteral("Z"));
        EXPECT_EQ(f.Box->text(), QStringLiteral("heZllo world"));
    }
}

// Keys typed before the selection for a focus change is made stay as
// typed: the next key adds to them.
TEST(Helpers, SelectAllOnFocusSelectsNothingTypedMeanwhile)
{
    SelectOnFocusWindow f;
    f.Before->setFocus();
    SelectOnFocusWindow::Activate(f.Window);
    QTest::keyClick(f.Before, Qt::Key_Tab);
    QTest::keyClicks(f.Box, QStringLiteral("ab"));
    SelectOnFocusWindow::Settle();
    QTest::keyClicks(f.Box, QStringLiteral("c"));
    EXPECT_EQ(f.Box->text(), QStringLiteral("abc"));
}

namespace {
// A key's press and release posted to the window as the window system hands
// them in: to whichever box has the focus when they are taken in.
void PostKey(QWidget* window, int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {})
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QCoreApplication::postEvent(window->windowHandle(), new QKeyEvent(type, key, modifiers, text));
}
// A letter, digit or "." typed.
void PostChar(QWidget* window, QChar c)
{
    PostKey(window, c.toUpper().unicode(), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
}
}  // namespace

// The focus and the first key come in together; the rest is typed once the
// program has taken in all that followed from them. The box reads what was
// typed, over what it held: Tab and Shift+Tab, and the program putting the
// focus there with its text selected (a refused entry), the first key typed
// or an input method's text. A click, its selection made before the first
// key, is the control.
TEST(Helpers, SelectAllOnFocusKeepsAKeyThatCameWithTheFocus)
{
    using Focus = std::function<void(SelectOnFocusWindow&, QChar)>;
    const auto tab = [](Qt::Key key, Qt::KeyboardModifiers modifiers) -> Focus {
        return [=](SelectOnFocusWindow& f, QChar first) {
            PostKey(&f.Window, key, modifiers);
            PostChar(&f.Window, first);
        };
    };
    const struct {
        const char* Name;
        Focus Gesture;
        QString Held, Typed;
    } cases[] = {
        {"Tab", tab(Qt::Key_Tab, {}), "1", "1.5"},
        {"Shift+Tab", tab(Qt::Key_Backtab, Qt::ShiftModifier), "0", "0.25"},
        {"Tab", tab(Qt::Key_Tab, {}), "S", "Sx"},
        {"refused entry",
         [](SelectOnFocusWindow& f, QChar first) {
             PostChar(&f.Window, first);
             f.Box->setFocus();
             modGlobal::SelectAllText(f.Box);
         },
         "0", "0.25"},
        {"refused entry, the first text from the input method",
         [](SelectOnFocusWindow& f, QChar first) {
             auto* text = new QInputMethodEvent;
             text->setCommitString(QString(first));
             QCoreApplication::postEvent(f.Box, text);
             f.Box->setFocus();
             modGlobal::SelectAllText(f.Box);
         },
         "1", "1.5"},
        {"click",
         [](SelectOnFocusWindow& f, QChar first) {
             QTest::mouseClick(f.Box, Qt::LeftButton, {}, QPoint(4, f.Box->height() / 2));
             SelectOnFocusWindow::Settle();
             PostChar(&f.Window, first);
         },
         "1", "1.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name + (" " + c.Typed).toStdString());
        SelectOnFocusWindow f;
        f.Box->setText(c.Held);
        QLineEdit* from = c.Name == std::string("Shift+Tab") ? f.After : f.Before;
        from->setFocus();
        SelectOnFocusWindow::Activate(f.Window);
        ASSERT_TRUE(from->hasFocus());
        c.Gesture(f, c.Typed.front());
        // The keys, then what they posted.
        SelectOnFocusWindow::Settle();
        SelectOnFocusWindow::Settle();
        ASSERT_TRUE(f.Box->hasFocus());
        QTest::keyClicks(f.Box, c.Typed.mid(1));
        EXPECT_EQ(f.Box->text(), c.Typed);
    }
}

namespace {
// A tool window of the program with a box that selects on focus, shown, its
// box holding "123456" with the caret after "12".
class SelectOnFocusToolWindow : public ShellTest {
protected:
    QLineEdit* Box = nullptr;

    void SetUp() override
    {
        ShellTest::SetUp();
        modView::RegisterToolWindow(modView::ToolWindow::Numeric, [this] {
            auto* w = new QWidget;
            auto* layout = new QVBoxLayout(w);
            Box = new QLineEdit(w);
            layout->addWidget(Box);
            layout->addWidget(new QLineEdit(w));
            modGlobal::SelectAllOnFocus(Box);
            return w;
        });
        modView::ToggleNumericWindow();
        ASSERT_TRUE(Window() && Window()->isVisible());
        Box->setFocus();
        Activate(Window());
        ASSERT_TRUE(QTest::qWaitFor([this] { return Box->hasFocus(); }));
        SelectOnFocusWindow::Settle();
        Box->setText(QStringLiteral("123456"));
        Box->setCursorPosition(2);
    }
    void TearDown() override
    {
        platform::SetFileDialogHandler({});
        modView::RegisterToolWindow(modView::ToolWindow::Numeric, {});
        ShellTest::TearDown();
    }
    QWidget* Window() { return modView::GetToolWindow(modView::ToolWindow::Numeric); }
    // The window active, as the user's click on it leaves it. A tool
    // window passes for active while the main window is.
    static void Activate(QWidget* w)
    {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }));
    }
};
}  // namespace

// A file dialog keeps the window shown under it: the user coming back to it
// returns, and the next key lands at the caret. The main window clicked
// before, or the window itself active when the dialog opened.
TEST_F(SelectOnFocusToolWindow, SelectAllOnFocusKeepsTheCaretInAWindowUnderAFileDialog)
{
    for (const bool mainFirst : {true, false}) {
        SCOPED_TRACE(mainFirst ? "the main window active first" : "the window active when the dialog opened");
        if (mainFirst) {
            Activate(Frame.get());
            ASSERT_FALSE(Box->hasFocus());
        }
        bool shown = false;
        platform::SetFileDialogHandler([&](const platform::FileDialogCall&) {
            shown = Window()->isVisible();
            Activate(Frame.get());
            return QString();
        });
        EXPECT_TRUE(platform::GetSaveFileName(Frame.get(), "Save As", "Corvane | *.xml").isEmpty());
        EXPECT_TRUE(shown);
        ASSERT_TRUE(Window()->isVisible());
        Activate(Window());
        ASSERT_TRUE(QTest::qWaitFor([this] { return Box->hasFocus(); }));
        SelectOnFocusWindow::Settle();
        EXPECT_EQ(Box->selectedText(), QString());
        QTest::keyClicks(Box, QStringLiteral("9"));
        EXPECT_EQ(Box->text(), QStringLiteral("1293456"));
        Box->setText(QStringLiteral("123456"));
        Box->setCursorPosition(2);
    }
}

// A window closed and opened again opens anew: the first click into the box
// selects its text, though the box kept the focus from the earlier opening
// and its activation came first (and selected), whether the button is let go
// at once or after the program took in the press; a second click places the
// caret.
TEST_F(SelectOnFocusToolWindow, SelectAllOnFocusSelectsOnTheFirstClickAfterTheWindowOpenedAnew)
{
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "let go after the press was taken in" : "let go at once");
        // Closed and opened from the main window.
        Activate(Frame.get());
        modView::ToggleNumericWindow();
        ASSERT_FALSE(Window()->isVisible());
        modView::ToggleNumericWindow();
        Activate(Window());
        ASSERT_TRUE(QTest::qWaitFor([this] { return Box->hasFocus(); }));
        SelectOnFocusWindow::Settle();
        // On the text.
        const QPoint at(4, Box->height() / 2);
        QTest::mousePress(Box, Qt::LeftButton, {}, at);
        if (held)
            SelectOnFocusWindow::Settle();
        QTest::mouseRelease(Box, Qt::LeftButton, {}, at);
        EXPECT_TRUE(QTest::qWaitFor([this] { return Box->selectedText() == QStringLiteral("123456"); }))
            << Box->selectedText().toStdString();
        QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(Box->width() - 4, Box->height() / 2));
        SelectOnFocusWindow::Settle();
        EXPECT_EQ(Box->selectedText(), QString());
        Box->setCursorPosition(2);
    }
}

// A dialog shown modally has its caption and the close button only, the
// message box too.
TEST(Helpers, ModalDialogsHaveOnlyTheCloseButton)
{
    const auto closeOnly = [](const QWidget* d) {
        ASSERT_TRUE(d);
        SCOPED_TRACE(d->metaObject()->className());
        const Qt::WindowFlags f = d->windowFlags();
        EXPECT_EQ(f & Qt::WindowType_Mask, Qt::Dialog);
        for (const Qt::WindowType on : {Qt::CustomizeWindowHint, Qt::WindowTitleHint, Qt::WindowCloseButtonHint})
            EXPECT_TRUE(f & on) << on;
        for (const Qt::WindowType off : {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                                         Qt::WindowContextHelpButtonHint, Qt::WindowFullscreenButtonHint})
            EXPECT_FALSE(f & off) << off;
    };
    frmCanvasProperties canvas;
    frmSettings settings;
    frmGuideParameters guide;
    frmInfoText info;
    frmObjectParameters object;
    for (const QWidget* d : std::initializer_list<const QWidget*>{&canvas, &settings, &guide, &info, &object})
        closeOnly(d);

    // The real message box, while it is up.
    ScriptedMessages restoresTheScript;
    platform::SetMsgBoxHandler({});
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        closeOnly(box);
        seen = box != nullptr;
        if (box)
            box->close();
    });
    platform::MsgBox(QStringLiteral("Saved."));
    EXPECT_TRUE(seen);
}
