/*
 * Builds the frame's picture lists from the SVG files of the shell resource: the plain toolbar
 * list, its pressed and disabled forms, the tool cursors, and the growing list of history-step
 * pictures. Each list is made once, on first call, from the same 24-pixel pictures or 32-pixel
 * cursor pictures, and lives on the heap until the program ends. AddHistoryAction copies an icon
 * from the toolbar or cursor list into the history list and hands back its 1-based index.
 */
#include "ImageLists.h"

#include <QPainter>
#include <QPixmap>

static void InitShellResources() { Q_INIT_RESOURCE(shell); }

void ImageList::Add(const QString& key, const QIcon& icon)
{
    m_keys.append(key);
    m_icons.append(icon);
}

QIcon ImageList::Icon(const QString& key) const { return Icon(IndexOf(key)); }

QIcon ImageList::Icon(int index) const
{
    // Index 0 is what IndexOf gives for an absent key, so an unknown key lands here and yields an
    // empty icon.
    if (index < 1 || index > m_icons.size())
        return QIcon();
    return m_icons.at(index - 1);
}

// The lists live until the program ends: their pictures must not be freed
// after the application object.
namespace ImageLists {
namespace {

const QStringList& ToolbarKeys()
{
    static const QStringList keys = {
        "New", "Open", "Save", "Sampler", "Symmetry", "Mesh", "Render", "Ruler",
        "MouseSelect", "SelectWholeObject", "PointMove", "PointRotate", "PointScale",
        "FlipHorizontal", "FlipVertical", "Rotate90CW", "Undo", "Redo", "Navigator",
        "ZoomFitOnScreen", "ZoomSelect", "ZoomIn", "ZoomOut", "ZoomFitOriginalSize",
        "CreateSegment", "SegmentPaint", "SegmentPolygon", "SegmentLine", "SegmentCircle",
        "Smooth", "Relax", "ReorderPoints", "Clone", "SegmentWeld", "SegmentDivide",
        "SegmentReorder", "RecycleBin", "MaterialToElement"};
    return keys;
}

QString PicturePath(const QString& key)
{
    // Registers the compiled shell resource before any picture path is used, so a path works on
    // whichever list is built first.
    InitShellResources();
    return QStringLiteral(":/shell/icons/") + key + QStringLiteral(".svg");
}

QPixmap Picture(const QString& key, int size)
{
    return QIcon(PicturePath(key)).pixmap(size, size);
}

// The pressed form: the picture on a light blue face, one pixel down and right.
QPixmap Pressed(const QPixmap& normal)
{
    QPixmap out(normal.size());
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(190, 215, 245));
    p.drawRoundedRect(QRectF(out.rect()), 3, 3);
    // Drawn one pixel in on a canvas of the same size, so the picture's last column and row fall
    // outside.
    p.drawPixmap(1, 1, normal);
    return out;
}

// The disabled form: grey, faded.
QPixmap Disabled(const QPixmap& normal)
{
    QImage img = normal.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // Maps grey 0..255 onto 96..223 (black gives 96, white 96 + 127 = 223), so every
            // picture ends mid-grey and flat; the alpha is halved too.
            const int g = 96 + qGray(line[x]) / 2;
            line[x] = qRgba(g, g, g, qAlpha(line[x]) / 2);
        }
    }
    return QPixmap::fromImage(img);
}

// A cursor: a cross whose centre is the hot spot, and the mode's picture
// below and to the right of it.
QPixmap CursorPicture(const QString& glyph)
{
    QPixmap out(CursorImageSize, CursorImageSize);
    out.fill(Qt::transparent);
    QPainter p(&out);
    const QPoint h = CursorHotSpot;
    // White three-pixel strokes first, then black one-pixel strokes over them, so the cross shows
    // on dark and light canvases; each arm reaches 7 pixels from the hot spot.
    for (const auto& [colour, width] : {std::pair{QColor(Qt::white), 3}, std::pair{QColor(Qt::black), 1}}) {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(h.x() - 7, h.y(), h.x() + 7, h.y());
        p.drawLine(h.x(), h.y() - 7, h.x(), h.y() + 7);
    }
    // The 18-pixel glyph fills the bottom-right corner (from 14, 14 in a 32-pixel picture), clear
    // of the cross around (7, 7).
    p.drawPixmap(CursorImageSize - 18, CursorImageSize - 18, Picture(glyph, 18));
    return out;
}

ImageList Build(const QStringList& keys, QPixmap (*form)(const QPixmap&))
{
    ImageList list;
    for (const QString& k : keys) {
        const QPixmap pm = Picture(k, ToolbarImageSize);
        // A null form keeps the plain picture.
        list.Add(k, QIcon(form ? form(pm) : pm));
    }
    return list;
}

}  // namespace

const ImageList& Toolbar()
{
    static const auto* list = new ImageList(Build(ToolbarKeys(), nullptr));
    return *list;
}

const ImageList& ToolbarPressed()
{
    static const auto* list = new ImageList([] {
        QStringList keys = ToolbarKeys();
        // Without this key the pressed list is one shorter, so its indexes differ from Toolbar's
        // for every key after it; look pressed icons up by key.
        keys.removeAll(QStringLiteral("CreateSegment"));
        return Build(keys, Pressed);
    }());
    return *list;
}

const ImageList& ToolbarDisabled()
{
    static const auto* list = new ImageList(Build(ToolbarKeys(), Disabled));
    return *list;
}

const ImageList& Cursors()
{
    static const auto* list = new ImageList([] {
        ImageList l;
        const QStringList keys = {
            "Symmetry", "PointMove", "MouseSelect", "ZoomSelect", "PointRotate", "SegmentPolygon",
            "PointScale", "SegmentLine", "SegmentCircle", "Ruler", "UserPoint", "ColorPick",
            "SegmentWeld", "SegmentWeldOn", "SegmentReorder", "SegmentPaint", "SelectBaseSegment",
            "SelectCapSegment", "InfoText", "CrossSectionSegment", "CrossSectionAssign"};
        for (const QString& k : keys)
            l.Add(k, QIcon(CursorPicture(k)));
        return l;
    }());
    return *list;
}

namespace {

ImageList& HistoryActionList()
{
    static auto* list = new ImageList;
    return *list;
}

}  // namespace

const ImageList& HistoryActions() { return HistoryActionList(); }

int AddHistoryAction(const QString& key)
{
    const ImageList& toolbar = Toolbar();
    ImageList& list = HistoryActionList();
    // Stored under an empty key, so only the returned index finds it again; a key in neither list
    // gives an empty icon.
    list.Add(QString(), toolbar.Contains(key) ? toolbar.Icon(key) : Cursors().Icon(key));
    // After the append, the count is the new item's 1-based index.
    return list.Count();
}

QIcon ProgramIcon() { return QIcon(PicturePath(QStringLiteral("Corvane"))); }

QString SplashPicturePath() { return PicturePath(QStringLiteral("Splash")); }

}  // namespace ImageLists
