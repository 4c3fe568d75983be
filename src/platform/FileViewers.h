// Windows of the program's own that show a help page or a picture file, so
// that nothing depends on a viewer registered with the desktop. Files are
// read under the regular-file rule; one that cannot be shown gets a message
// naming it.
#pragma once

#include <QImage>
#include <QString>
#include <QTextBrowser>
#include <QWidget>

class QLabel;
class QScrollArea;

namespace platform {

// The browser of the help window: local pages and their pictures are read
// as regular files only; a link to a page that cannot be read is refused
// with a message naming it.
class HelpBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int type, const QUrl& name) override;

protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;
};

// The help window: one HTML page with its links and pictures. Esc closes it.
class HelpWindow : public QWidget {
public:
    explicit HelpWindow(QWidget* owner);
    HelpBrowser* Browser() const { return m_browser; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    HelpBrowser* m_browser;
};

// A picture shown at its own size, with scroll bars where it is larger than
// the window. Esc closes it; it is deleted when closed.
class PictureWindow : public QWidget {
public:
    PictureWindow(QWidget* owner, const QImage& picture, const QString& caption);
    QLabel* Picture() const { return m_picture; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QScrollArea* m_area;
    QLabel* m_picture;
};

// Shows the HTML file at `path` in the help window, which belongs to `owner`
// (one help window for an owner). False, after the message, when the file
// cannot be shown.
bool ShowHelpFile(QWidget* owner, const QString& path);
// The help window shown last, if it still exists.
HelpWindow* CurrentHelpWindow();

// Shows `picture` in a picture window above `owner`'s window, in place of
// the one shown before.
void ShowPicture(QWidget* owner, const QImage& picture, const QString& caption);
// The picture window shown last, if it is still open.
PictureWindow* CurrentPictureWindow();

}  // namespace platform
