#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Corvane"));
    w.resize(1024, 768);
    w.show();
    return app.exec();
}
