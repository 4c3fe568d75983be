// Test main: headless platform with three more, small screens (a desktop
// run, CORVANE_DESKTOP set, keeps the X server it is given), the tests' own
// print server, a fixed locale, a temporary settings store, 96 DPI and a
// seeded random generator.
#include "ScreenSupport.h"
#include "ScriptedDialogs.h"
#include "model/SettingsValues.h"
#include "platform/Dialogs.h"
#include "platform/Random.h"
#include "platform/Screen.h"
#include "platform/XConnection.h"
#include "view/CanvasProperties.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// The headless platform's default screen, and far beside it three small
// ones (ScreenSupport.h): 1024 x 600, 1600 x 1000 device pixels at double
// scale, and 640 x 400. The platform takes sizes in logical pixels.
void WriteScreens(const QString& path)
{
    const auto screen = [](const char* name, int x, int width, int height, int dpr) {
        return QJsonObject{{"name", name},     {"x", x},           {"y", 0},
                           {"width", width},   {"height", height}, {"logicalDpi", 96},
                           {"logicalBaseDpi", 96}, {"dpr", dpr}};
    };
    const QJsonArray screens{
        screen("", 0, 800, 800, 1),
        screen(testsupport::SmallScreenName, testsupport::SmallScreenLeft, 1024, 600, 1),
        screen(testsupport::ScaledScreenName, testsupport::ScaledScreenLeft, 800, 500, 2),
        screen(testsupport::TinyScreenName, testsupport::TinyScreenLeft, 640, 400, 1)};
    const QJsonObject config{{"screens", screens}};
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(config).toJson()) <= 0)
        qFatal("cannot write the screen configuration");
}

#if QT_CONFIG(xcb)
// Whether the root window has the property.
bool RootHas(xcb_connection_t* c, xcb_window_t root, const char* name)
{
    const xcb_atom_t atom = platform::XAtom(c, name);
    if (atom == XCB_ATOM_NONE)
        return false;
    xcb_get_property_reply_t* p =
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr);
    const bool has = p && p->type != XCB_ATOM_NONE;
    std::free(p);
    return has;
}

// A desktop run starts the window manager with the tests: the program
// starts once the window manager has told the desktop, as on a user's
// desktop. Qt may miss what the window manager tells while Qt starts.
void WaitForTheDesktop()
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (!xcb_connection_has_error(c)) {
        const xcb_window_t root = platform::XRoot(c);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!(RootHas(c, root, "_NET_SUPPORTING_WM_CHECK") && RootHas(c, root, "_NET_SUPPORTED")
                 && RootHas(c, root, "_NET_WORKAREA"))
               && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    xcb_disconnect(c);
}
#endif

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir screensDir;
    const QString screens = screensDir.filePath(QStringLiteral("screens.json"));
    WriteScreens(screens);
    if (qEnvironmentVariableIsEmpty("CORVANE_DESKTOP"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.toLocal8Bit());
#if QT_CONFIG(xcb)
    else
        WaitForTheDesktop();
#endif
    // Printers come from the tests' own print server only (the test run
    // starts it), never from the machine's.
    qputenv("CUPS_SERVER", CORVANE_PRINT_SERVER "/cups.sock");
    QTemporaryDir settingsDir;
    qputenv("XDG_CONFIG_HOME", settingsDir.path().toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale::c());
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    platform::SetScreenDpiOverride(96);
    platform::SeedRandom(12345);
    modSettings::SetDefaults();
    // Outside a scripted section any message box fails the test, and so
    // does a colour or font dialog.
    testsupport::FailUnexpectedMessages();
    testsupport::FailUnexpectedColors();
    testsupport::FailUnexpectedFonts();
    // New opens the canvas dialog; unless a test drives it, it is cancelled.
    modView::SetCanvasPropertiesHandler([](frmCanvasProperties&) {});
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
