/*
 * Shows the program's splash or About box: a frameless 480 by 320 window with an SVG picture, the
 * title and version, and a web address that opens in the browser. It closes on a click inside it,
 * through the last key release, or when a single-shot timer fires; each show restarts that timer.
 * exec works around a splash that closes while it is still being shown, and ShowAbout runs the
 * same dialog modally over the main window.
 */
#include "frmSplash.h"

#include "ImageLists.h"
#include "frmmain.h"
#include "modView.h"
#include "platform/AppInfo.h"
#include "platform/KeyPresses.h"
#include "platform/SizeHints.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <QTimer>
#include <QUrl>

namespace {
// Milliseconds before the splash closes itself; read by each constructor.
int g_closeInterval = 5000;
// The address the splash shows and opens; a reserved name until the
// program has a site of its own.
const char* const WebAddress = "https://corvane.example/";

// A click on the address opens it and does not reach the window.
class UrlClick : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* e) override
    {
        // A press is swallowed so it never reaches the splash, which would otherwise close on the
        // matching release.
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)
            return true;
        if (e->type() == QEvent::MouseButtonRelease) {
            QDesktopServices::openUrl(QUrl(QString::fromLatin1(WebAddress)));
            return true;
        }
        return false;
    }
};

QLabel* GreyLabel(QWidget* parent, const char* name, double points)
{
    // Centred, bold 14.25 or 9 point Arial in mid grey.
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    l->setPalette(p);
    return l;
}
}  // namespace

frmSplash::frmSplash(QWidget* parent) : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(platform::AppTitle());
    setFixedSize(480, 320);
    platform::WatchKeyPresses();
    platform::KeepSizeHintsSound();
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);

    m_lblInfo = GreyLabel(this, "lblInfo", 14.25);
    m_lblInfo->setGeometry(0, 240, width(), 30);
    m_lblURL = GreyLabel(this, "lblURL", 9);
    m_lblURL->setGeometry(0, 272, width(), 20);
    m_lblURL->setText(QString::fromLatin1(WebAddress));
    m_lblURL->setCursor(Qt::PointingHandCursor);
    m_lblURL->installEventFilter(new UrlClick(m_lblURL));

    m_timerClose = new QTimer(this);
    m_timerClose->setObjectName(QStringLiteral("TimerClose"));
    m_timerClose->setSingleShot(true);
    m_timerClose->setInterval(g_closeInterval);
    connect(m_timerClose, &QTimer::timeout, this, &frmSplash::CloseSplash);

    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

void frmSplash::Initialize()
{
    m_lblInfo->setText(QStringLiteral("%1 %2.%3.%4")
                           .arg(platform::AppTitle())
                           .arg(platform::VersionMajor)
                           .arg(platform::VersionMinor)
                           .arg(platform::VersionRevision));
    setWindowState(Qt::WindowNoState);
    // Stopping first restarts the countdown on every show.
    m_timerClose->stop();
    m_timerClose->start();
}

// Affects only splash windows constructed after the call.
void frmSplash::SetCloseInterval(int ms) { g_closeInterval = ms; }

void frmSplash::ShowAbout()
{
    frmSplash about(frmmain::Instance());
    about.exec();
}

int frmSplash::exec()
{
    // Before the program's event loop runs, Qt lets events through while it
    // shows a splash window: the close timer may fire there, and the
    // dialog's own loop would then wait for a close that has passed.
    const bool wasModal = testAttribute(Qt::WA_ShowModal);
    setAttribute(Qt::WA_ShowModal, true);
    // If the splash closes during show(), accept sets the result to 1, and that result is returned
    // without entering the dialog's loop.
    setResult(0);
    show();
    const int code = isVisible() ? QDialog::exec() : result();
    // The window's own modality is restored afterwards.
    setAttribute(Qt::WA_ShowModal, wasModal);
    return code;
}

void frmSplash::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Runs on every show, so the text is set and the countdown begins from that show.
    Initialize();
}

bool frmSplash::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        modWindowState::SetTopMostWindow(this, true);
    return QDialog::event(e);
}

void frmSplash::mouseReleaseEvent(QMouseEvent* e)
{
    // A release outside the window, after pressing inside it and dragging out, does not close it.
    if (rect().contains(e->position().toPoint()))
        CloseSplash();
}

void frmSplash::keyReleaseEvent(QKeyEvent* e)
{
    platform::OnLastKeyRelease(this, e, [this] { CloseSplash(); });
}

void frmSplash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The picture is scaled to the whole window on every paint.
    QSvgRenderer(ImageLists::SplashPicturePath()).render(&p, QRectF(rect()));
}

void frmSplash::CloseSplash()
{
    // Stops the timer so it cannot close the splash later; accept runs only while it is visible,
    // so a second call does nothing.
    m_timerClose->stop();
    if (isVisible())
        accept();
}
