/*
 * Creates the Qt application with its names, runs modGlobal::Main, then the event loop, and
 * deletes frmmain::Instance() before the application object is destroyed.
 */
#include "platform/SaveFile.h"
#include "shell/frmmain.h"
#include "shell/modGlobal.h"

#include <QApplication>

int main(int argc, char** argv)
{
    platform::IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    modGlobal::Main();
    const int rc = QApplication::exec();
    delete frmmain::Instance();
    return rc;
}
