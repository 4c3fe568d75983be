// The program's application object for a benchmark: headless unless a
// platform is asked for, its settings in a temporary folder and at their
// defaults, and a message box printed instead of shown.
#pragma once

#include "model/SettingsValues.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

class BenchApp {
public:
    BenchApp(int& argc, char** argv)
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("XDG_CONFIG_HOME", m_settings.path().toLocal8Bit());
        m_app = std::make_unique<QApplication>(argc, argv);
        QApplication::setOrganizationName(QStringLiteral("Corvane"));
        QApplication::setApplicationName(QStringLiteral("Corvane"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        modSettings::SetDefaults();
        platform::SetMsgBoxHandler([](const platform::MsgCall& m) {
            std::printf("unexpected message: %s\n", qPrintable(m.Text));
            return platform::MsgResult::Cancel;
        });
    }
    // A folder for the benchmark's files.
    QString Folder() const { return m_settings.path(); }

private:
    QTemporaryDir m_settings;
    std::unique_ptr<QApplication> m_app;
};
