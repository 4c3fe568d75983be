// The frame's picture lists: toolbar pictures (also the icons of history
// steps), their pressed and disabled forms, and the tool-mode cursors.
#pragma once

#include <QIcon>
#include <QList>
#include <QPoint>
#include <QStringList>

// Pictures addressed by key or by 1-based index.
class ImageList {
public:
    void Add(const QString& key, const QIcon& icon);
    int Count() const { return int(m_keys.size()); }
    const QStringList& Keys() const { return m_keys; }
    bool Contains(const QString& key) const { return m_keys.contains(key); }
    // 1-based index of the key, 0 when absent.
    int IndexOf(const QString& key) const { return int(m_keys.indexOf(key)) + 1; }
    // An empty icon for an unknown key or an index out of range.
    QIcon Icon(const QString& key) const;
    QIcon Icon(int index) const;

private:
    QStringList m_keys;
    QList<QIcon> m_icons;
};

namespace ImageLists {

constexpr int ToolbarImageSize = 24;
constexpr int CursorImageSize = 32;
// The point of a cursor picture that marks the mouse position.
constexpr QPoint CursorHotSpot(7, 7);

const ImageList& Toolbar();
const ImageList& ToolbarPressed();
const ImageList& ToolbarDisabled();
const ImageList& Cursors();
// The pictures of the steps recorded in any window's history, which the
// History window shows; it only ever grows, so an index stays valid while
// the program runs.
const ImageList& HistoryActions();
// Appends the picture of `key` (the toolbar's, else the cursor list's) to
// HistoryActions; gives its 1-based index.
int AddHistoryAction(const QString& key);
// The program's icon and the splash picture.
QIcon ProgramIcon();
QString SplashPicturePath();

}  // namespace ImageLists
