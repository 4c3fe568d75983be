// Test main: headless platform, the tests' own print server, a fixed locale,
// a temporary settings store, 96 DPI and a seeded random generator.
#include "model/SettingsValues.h"
#include "platform/Dialogs.h"
#include "platform/Random.h"
#include "platform/Screen.h"
#include "view/CanvasProperties.h"

#include <QApplication>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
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
    // Outside a scripted section any message box fails the test.
    platform::SetMsgBoxHandler([](const platform::MsgCall& c) {
        ADD_FAILURE() << "unexpected message: " << c.Text.toStdString();
        return platform::MsgResult::Cancel;
    });
    // Nor may a colour or font dialog open unscripted.
    platform::SetColorDialogHandler([](const platform::ColorDialogCall&) {
        ADD_FAILURE() << "unexpected colour dialog";
        return std::optional<std::int32_t>();
    });
    platform::SetFontDialogHandler([](const platform::FontDialogCall&) {
        ADD_FAILURE() << "unexpected font dialog";
        return std::optional<QFont>();
    });
    // New opens the canvas dialog; unless a test drives it, it is cancelled.
    modView::SetCanvasPropertiesHandler([](frmCanvasProperties&) {});
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
