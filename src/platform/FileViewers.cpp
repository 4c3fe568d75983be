/*
 * Shows help pages and pictures in the program's own windows, keeping one of each in a
 * function-local QPointer slot that reads null once its window is deleted. ShowHelpFile first
 * checks that the file opens as a regular file, then reuses the help window while it still belongs
 * to the same owner window; otherwise it deletes that window and makes a new one. ShowPicture
 * closes the previous picture window, which deletes itself on close, and shows a new one. Both
 * windows are made top-level windows of the owner's window by BelongTo, sized from ScreenRoom, and
 * closed by a bare Esc.
 */
#include "FileViewers.h"

#include "Dialogs.h"
#include "RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <optional>

namespace platform {
namespace {

// Created on first use; callers test the pointer before use, since the window may have been
// deleted.
QPointer<HelpWindow>& Help()
{
    static QPointer<HelpWindow> w;
    return w;
}

QPointer<PictureWindow>& Picture()
{
    static QPointer<PictureWindow> w;
    return w;
}

// Goes through MsgBox, so an installed message handler answers it in tests.
void CannotShow(const QString& path, const QString& reason)
{
    MsgBox(QStringLiteral("Cannot show ") + path + QStringLiteral(": ") + reason, MsgButtons::OK,
           MsgIcon::Exclamation);
}

// The whole of a regular file, or nothing with the reason.
std::optional<QByteArray> ReadRegularFile(const QString& path, QString& error)
{
    // OpenRegularFile fills `error` when it refuses the file; a read error after opening also
    // gives nothing, with the device's error text.
    QFile file;
    if (!OpenRegularFile(file, path, error))
        return std::nullopt;
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return std::nullopt;
    }
    return data;
}

// A window of its owner's window, so that a modal owner does not block it,
// and kept on top where its owner is.
void BelongTo(QWidget* window, QWidget* owner)
{
    // Qt::Window keeps the parented widget a separate window; without the copied stay-on-top hint
    // it could fall behind an owner kept on top.
    Qt::WindowFlags flags = Qt::Window;
    if (owner && owner->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        flags |= Qt::WindowStaysOnTopHint;
    window->setParent(owner ? owner->window() : nullptr, flags);
}

bool ClosedByEsc(QWidget* window, const QKeyEvent* e)
{
    // Esc with any modifier is not taken and goes on to the base handler.
    if (e->key() != Qt::Key_Escape || e->modifiers() != Qt::NoModifier)
        return false;
    window->close();
    return true;
}

// The largest part of the available screen a viewer window takes.
QSize ScreenRoom(QWidget* owner)
{
    // With no screen at all the room is 1024 x 768, so a viewer takes at most 768 x 576.
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableSize() : QSize(1024, 768);
    return room * 3 / 4;
}

}  // namespace

QVariant HelpBrowser::loadResource(int type, const QUrl& name)
{
    // A relative name resolves against the shown page: "img/a.png" from /help/p.html reads
    // /help/img/a.png. A local file that cannot be read gives an empty QVariant, with no message.
    const QUrl url = name.isRelative() ? source().resolved(name) : name;
    if (!url.isLocalFile())
        return QTextBrowser::loadResource(type, name);
    QString error;
    const std::optional<QByteArray> data = ReadRegularFile(url.toLocalFile(), error);
    return data ? QVariant(*data) : QVariant();
}

void HelpBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type)
{
    const QUrl url = name.isRelative() ? source().resolved(name) : name;
    if (url.isLocalFile()) {
        QString error;
        QFile file;
        // The file is opened only as a check; on failure the current page stays and the message
        // names the file.
        if (!OpenRegularFile(file, url.toLocalFile(), error)) {
            CannotShow(url.toLocalFile(), error);
            return;
        }
    }
    QTextBrowser::doSetSource(name, type);
}

HelpWindow::HelpWindow(QWidget* owner)
{
    BelongTo(this, owner);
    setObjectName(QStringLiteral("HelpWindow"));
    m_browser = new HelpBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    m_browser->setAccessibleName(QStringLiteral("Help"));
    m_browser->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? QFileInfo(m_browser->source().toLocalFile()).fileName() : title);
    });
    const QSize room = ScreenRoom(owner);
    // At most 800 pixels wide, and the full height of the room.
    resize(qMin(room.width(), 800), room.height());
}

void HelpWindow::keyPressEvent(QKeyEvent* e)
{
    if (!ClosedByEsc(this, e))
        QWidget::keyPressEvent(e);
}

PictureWindow::PictureWindow(QWidget* owner, const QImage& picture, const QString& caption)
{
    BelongTo(this, owner);
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("PictureWindow"));
    setWindowTitle(caption);
    m_picture = new QLabel;
    m_picture->setObjectName(QStringLiteral("Picture"));
    m_picture->setAccessibleName(caption);
    m_picture->setPixmap(QPixmap::fromImage(picture));
    m_picture->resize(picture.size());
    m_area = new QScrollArea(this);
    m_area->setBackgroundRole(QPalette::Dark);
    m_area->setAlignment(Qt::AlignCenter);
    m_area->setWidget(m_picture);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_area);
    // The whole picture where the screen has room for it.
    const int frame = 2 * m_area->frameWidth();
    const int bar = m_area->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QSize want = picture.size() + QSize(frame, frame);
    const QSize room = ScreenRoom(owner);
    if (want.width() > room.width())
        want.rheight() += bar;
    if (want.height() > room.height())
        want.rwidth() += bar;
    resize(want.boundedTo(room).expandedTo(QSize(160, 120)));
}

void PictureWindow::keyPressEvent(QKeyEvent* e)
{
    if (!ClosedByEsc(this, e))
        QWidget::keyPressEvent(e);
}

bool ShowHelpFile(QWidget* owner, const QString& path)
{
    QString error;
    QFile file;
    if (!OpenRegularFile(file, path, error)) {
        CannotShow(path, error);
        return false;
    }
    file.close();
    QPointer<HelpWindow>& w = Help();
    // A help window under another owner window is replaced, so the window always belongs to the
    // current owner.
    if (w && w->parentWidget() != (owner ? owner->window() : nullptr))
        delete w.data();
    if (!w)
        w = new HelpWindow(owner);
    // An absolute file URL, so the page's relative links resolve against its folder.
    w->Browser()->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    w->show();
    w->raise();
    w->activateWindow();
    return true;
}

HelpWindow* CurrentHelpWindow() { return Help(); }

void ShowPicture(QWidget* owner, const QImage& picture, const QString& caption)
{
    // The old window deletes itself once closed; the slot is pointed at the new one either way.
    if (Picture())
        Picture()->close();
    auto* w = new PictureWindow(owner, picture, caption);
    Picture() = w;
    w->show();
    w->raise();
    w->activateWindow();
}

PictureWindow* CurrentPictureWindow() { return Picture(); }

}  // namespace platform
