// The scene of one viewport tile: every element taking part adds its tiles
// as one render element and each joint side as one render joint, with the
// joints' delimiters and slice labels; every element visited is a progress
// step, where Cancel is seen. Of a production slice's quads only those that
// can meet the tile are added.
#include "render/RenderOptions.h"
#include "render/SceneIndex.h"
#include "render/clsDirectX.h"

#include "model/clsMesh.h"
#include "model/modMath.h"
#include "platform/Surface.h"
#include "shell/modProgress.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QtNumeric>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// Corner k of a joint quad.
struct Corner {
    // A joint corner in picture pixels, already shifted by the tile's offset.
    double X;
    double Y;
};

// The joint quad of a side: nothing when the list does not hold it.
const JointTile* JointQuad(const QList<JointTile>& list, std::int32_t q)
{
    // Slot 0 of a joint list is unused, so quad q is valid from 1 to size() - 1.
    return q >= 1 && q < list.size() ? &list.at(q) : nullptr;
}

// The mean length of a tile's upper and lower edges; 0 when it cannot be read.
double MeanEdgeWidth(const Element& e, std::int32_t i, std::int32_t j)
{
    // A missing tile gives 0. The caller then keeps the side's DU unscaled.
    if (!e.Tiles.Contains(i, j))
        return 0;
    const Quad& p = e.Tiles.Ref(i, j).Points;
    return (modMath::GetDistance(p[3].X, p[3].Y, p[4].X, p[4].Y) + modMath::GetDistance(p[1].X, p[1].Y, p[2].X, p[2].Y)) /
           2;
}

// The index of a side in Sides is its slot in Parts::Sides. Its part number in the scene entries
// is that index plus 1, because part 0 is the element's tiles.
enum class Side { Left, Right, Top, Bottom };
constexpr Side Sides[] = {Side::Left, Side::Right, Side::Top, Side::Bottom};

const QList<JointTile>& SideQuads(const Element& el, Side side)
{
    return side == Side::Left    ? el.JointsLeft
           : side == Side::Right ? el.JointsRight
           : side == Side::Top   ? el.JointsTop
                                 : el.JointsBottom;
}

const TextureMap& SideMap(const Element& el, Side side)
{
    return side == Side::Left    ? el.JointLeftTextureMap
           : side == Side::Right ? el.JointRightTextureMap
           : side == Side::Top   ? el.JointTopTextureMap
                                 : el.JointBottomTextureMap;
}

// The labels of a side's first and last quads.
QString FirstLabel(Side side)
{
    return side == Side::Left    ? QStringLiteral("L^")
           : side == Side::Right ? QStringLiteral("R^")
           : side == Side::Top   ? QStringLiteral("L^")
                                 : QStringLiteral("L~");
}
QString LastLabel(Side side)
{
    return side == Side::Left    ? QStringLiteral("L~")
           : side == Side::Right ? QStringLiteral("R~")
           : side == Side::Top   ? QStringLiteral("R^")
                                 : QStringLiteral("R~");
}

// Left and right joints run down the element, one quad for each tile row, so they are counted by
// TileYCount and stepped in V.
bool Vertical(Side side) { return side == Side::Left || side == Side::Right; }

// The slice labels' font.
const QString LabelFont = QStringLiteral("Arial");
// SceneIndex measures labels with the same font and size that BuildSliceLabel draws with, so a
// label's measured reach matches the label itself.
constexpr double LabelPoints = 8;

// A quad's corners' bounds, corner (x, y) taken to picture pixels by `at`.
template <class F>
QRectF Bounds(const Quad& p, F&& at)
{
    // The bounds start inverted, so the first corner sets them.
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    for (std::size_t k = 1; k <= 4; ++k) {
        const QPointF c = at(p[k]);
        x0 = std::min(x0, c.x());
        x1 = std::max(x1, c.x());
        y0 = std::min(y0, c.y());
        y1 = std::max(y1, c.y());
        // A corner that is not a number is in every tile.
        if (std::isnan(c.x()) || std::isnan(c.y()))
            return QRectF(QPointF(qQNaN(), qQNaN()), QPointF(qQNaN(), qQNaN()));
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

// Unites two rectangles given by their corners, keeping a NaN corner.
QRectF Unite(const QRectF& a, const QRectF& b)
{
    // A NaN rectangle means every tile, so the union keeps it.
    if (std::isnan(a.left()) || std::isnan(b.left()))
        return std::isnan(a.left()) ? a : b;
    return QRectF(QPointF(std::min(a.left(), b.left()), std::min(a.top(), b.top())),
                  QPointF(std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom())));
}

}  // namespace

// Centres Text on the mean of the quad's four corners. A joint quad is already in picture pixels,
// so only the tile's pixel offset is added and no zoom is applied. When HasCoincidentPoints
// reports the corners, no label is built.
void clsMesh::BuildSliceLabel(const platform::Surface& Target, clsDirectX& Engine, const Quad& Points, double OffsetX,
                              double OffsetY, const QString& Text, Colour Color) const
{
    VertexList corners;
    for (std::size_t k = 0; k <= 4; ++k)
        corners.append(Points[k]);
    if (modMath::HasCoincidentPoints(corners, 4))
        return;
    const double cx = (Points[1].X + Points[2].X + Points[3].X + Points[4].X) / 4;
    const double cy = (Points[1].Y + Points[2].Y + Points[3].Y + Points[4].Y) / 4;
    const double height = Target.TextHeight(Text);
    const double width = Target.TextWidth(Text);
    Engine.BuildInfoText(cx - width / 2 + OffsetX, cy - height / 2 + OffsetY, width, height, Text, LabelFont,
                         LabelPoints, true, Color);
}

namespace render {

// The columns and rows of tiles whose pixels the rectangle (X0, Y0) to (X1, Y1) can reach, in
// pixels as placed for tile 0. Without culling, or with a step that is not positive and finite,
// every tile is returned, and there is at least one column and one row.
TileRange TilesMeeting(const TileGrid& Grid, double X0, double Y0, double X1, double Y1)
{
    TileRange all{0, std::max(Grid.Columns, 1) - 1, 0, std::max(Grid.Rows, 1) - 1};
    const double stepX = Grid.TileWidth * Grid.Zoom, stepY = Grid.TileHeight * Grid.Zoom;
    if (!Grid.Cull || !(stepX > 0) || !(stepY > 0) || !std::isfinite(stepX) || !std::isfinite(stepY))
        return all;
    // First and last tile along one axis: tile t shows t × step to
    // t × step + pixels; two pixels' margin for line ends and snapping, and
    // room for rounding in the tile's offset.
    const auto span = [](double lo, double hi, double step, double pixels, std::int32_t count, std::int32_t& first,
                         std::int32_t& last) {
        // Non-finite bounds, including a NaN rectangle, leave the full range in place.
        if (!std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(pixels))
            return;
        const double margin = 2 + 1e-9 * (std::abs(lo) + std::abs(hi) + double(count) * step);
        // Tile t meets the span when t × step ≤ hi + margin and t × step + pixels ≥ lo − margin.
        // For example, with step 640, pixels 640, lo 700 and hi 1300: a = ceil(58 / 640) = 1 and b
        // = floor(1302 / 640) = 2, so tiles 1 to 2.
        const double a = std::ceil((lo - margin - pixels) / step), b = std::floor((hi + margin) / step);
        // Clamping before the int32 conversion keeps huge quotients from overflowing. A span lying
        // wholly before tile 0 ends with last below first, which is an empty range.
        first = std::int32_t(std::clamp(a, -1.0, double(count)));
        last = std::int32_t(std::clamp(b, -1.0, double(count)));
        first = std::max(first, 0);
        last = std::min(last, count - 1);
    };
    TileRange r = all;
    span(X0, X1, stepX, Grid.PixelWidth, all.C1 + 1, r.C0, r.C1);
    span(Y0, Y1, stepY, Grid.PixelHeight, all.R1 + 1, r.R0, r.R1);
    return r;
}

// The reach of the glyphs relative to the drawing origin, in pixels. It is nothing when every line
// is empty.
std::optional<QRectF> CaptionReach(const QString& Text, const QFont& Font)
{
    // As the device draws: "\r\n" and "\n" break lines, each line's baseline
    // one line height below the last, the first's at the ascent.
    QString lines = Text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QFont font = Font;
    // Antialiasing is switched off to measure the aliased glyphs the device draws.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    const QFontMetrics metrics(font);
    const QFontMetricsF exact(font);
    std::optional<QRectF> reach;
    double y = metrics.ascent();
    for (const QString& line : lines.split(QLatin1Char('\n'))) {
        const QRectF glyphs = exact.boundingRect(line).translated(0, y);
        if (!line.isEmpty())
            reach = reach ? reach->united(glyphs) : glyphs;
        y += metrics.height();
    }
    if (!reach)
        return std::nullopt;
    // Hinting and the device's aliased glyphs may reach a little further.
    const double m = 2 + Font.pixelSize() / 4.0;
    return reach->adjusted(-m, -m, m, m);
}

// Records, for each element, whether it takes part, its U and V per column and row, and its
// joints' running coordinates. For each quad it records the tile range it can meet. Entries are
// pushed in scene order: element, then part 0 for its tiles, then parts 1–4 for its joint sides.
// AssembleRenderTile consumes them in that same order.
SceneIndex::SceneIndex(const clsMesh& Document, const RenderOptions& o, const platform::Surface* Target,
                       std::int32_t Slice, const TileGrid& Grid)
{
    const CowList<Element>& elements = Document.ElementList();
    const std::int32_t count = recs::Bound(elements, Document.ElementCount);
    // Indexed by element number, and slot 0 is unused.
    m_parts.resize(std::size_t(count) + 1);
    const double zoom = o.RenderZoom;
    // Element corners are model units, joint corners picture pixels from
    // the layout's offset.
    const auto elementAt = [&](const Vertex& v) {
        // Element corners are model units, so they are shifted by the layout's offset and then
        // zoomed. Joint corners are already pixels and are only shifted.
        return QPointF((v.X + Grid.OffsetX) * zoom, (v.Y + Grid.OffsetY) * zoom);
    };
    const double shiftX = Grid.OffsetX * zoom, shiftY = Grid.OffsetY * zoom;
    const auto jointAt = [&](const Vertex& v) { return QPointF(shiftX + v.X, shiftY + v.Y); };
    const auto tiles = [&](const QRectF& r) { return TilesMeeting(Grid, r.left(), r.top(), r.right(), r.bottom()); };
    // Without culling every quad is in the one tile: nothing to measure.
    const bool labels = Grid.Cull && o.RenderSliceInfoText && Target;
    // A font that cannot be sized makes every label reach every tile.
    bool labelSized = false;
    const QFont labelFont = clsDirectX::CaptionFont(LabelFont, LabelPoints, true, labelSized);
    // Where a label centred on p can reach; every tile when unknown.
    const auto labelBounds = [&](const Quad& p, const QString& text) {
        if (!labelSized)
            return QRectF(QPointF(qQNaN(), qQNaN()), QPointF(qQNaN(), qQNaN()));
        const double cx = (p[1].X + p[2].X + p[3].X + p[4].X) / 4;
        const double cy = (p[1].Y + p[2].Y + p[3].Y + p[4].Y) / 4;
        // Placed as BuildSliceLabel places it, but at tile 0's offset. Tile t sees the label t
        // steps away, which TilesMeeting allows for.
        const QPointF at = jointAt(Vertex{cx - Target->TextWidth(text) / 2, cy - Target->TextHeight(text) / 2});
        const std::optional<QRectF> reach = CaptionReach(text, labelFont);
        // Placed at whole pixels.
        return reach ? reach->translated(at).adjusted(-1, -1, 1, 1) : QRectF(at, at);
    };

    for (std::int32_t e = 1; e <= count; ++e) {
        const Element& el = elements.at(e);
        Parts& parts = m_parts[std::size_t(e)];
        // A chosen Slice # takes only its own elements, in any mode. With slice 0, production
        // takes the current slice and the other modes take every element.
        parts.TakesPart = true;
        if (o.SliceIndex != 0)
            parts.TakesPart = el.SliceIndex == o.SliceIndex;
        else if (o.RenderMode == render::Production)
            parts.TakesPart = el.SliceIndex == Slice;
        if (!parts.TakesPart)
            continue;

        // Element tiles, column by column; U and V by repeated addition.
        const TextureMap& em = el.TextureMap;
        // Bounded both by the counts and by what Tiles holds.
        const std::int32_t columns = std::min(el.TileXCount, el.Tiles.UpperX());
        const std::int32_t rows = std::min(el.TileYCount, el.Tiles.UpperY());
        // U for column i is U0 + (i − 1) × DU, built by repeated addition as the comment above
        // states. For example, U0 = 0 and DU = 0.25 give 0, 0.25 and 0.5. AssembleRenderTile reads
        // column i at index i − 1.
        double U = em.U0;
        for (std::int32_t i = 1; i <= columns; ++i, U += em.DU)
            parts.U.push_back(U);
        double V = em.V0;
        for (std::int32_t j = 1; j <= rows; ++j, V += em.DV)
            parts.V.push_back(V);
        for (std::int32_t i = 1; i <= columns; ++i) {
            for (std::int32_t j = 1; j <= rows; ++j) {
                if (!el.Tiles.Contains(i, j))
                    continue;
                parts.HasTiles = true;
                // Without culling, every quad is in the single tile (0, 0).
                const TileRange all{0, 0, 0, 0};
                Add(e, 0, i, j, Grid.Cull ? tiles(Bounds(el.Tiles.Ref(i, j).Points, elementAt)) : all);
            }
        }

        // Joint sides: only those built and asked for, so that joints of
        // another zoom are never placed as if built for this one.
        const bool leftRight = el.JointsLeftRightCreated && o.RenderJointsLeftRight;
        // Joints are used only where they were built on this copy and are asked for in the
        // options.
        const bool topBottom = el.JointsTopBottomCreated && o.RenderJointsTopBottom;
        for (std::size_t s = 0; s < 4; ++s) {
            const Side side = Sides[s];
            JointSide& to = parts.Sides[s];
            to.On = Vertical(side) ? leftRight : topBottom;
            if (!to.On)
                continue;
            const QList<JointTile>& quads = SideQuads(el, side);
            const TextureMap& m = SideMap(el, side);
            // Vertical sides have a quad for each tile row, and horizontal sides a quad for each
            // tile column.
            const std::int32_t n = Vertical(side) ? el.TileYCount : el.TileXCount;
            // Slot 0 of the list is unused, so at most size − 1 quads are held, and never more
            // than n.
            const std::int32_t held =
                std::min<std::int32_t>(n, std::int32_t(std::max<qsizetype>(quads.size() - 1, 0)));
            // Pushed even where a quad is missing, so that Running[q − 1] always belongs to quad
            // q.
            double running = Vertical(side) ? m.V0 : m.U0;
            for (std::int32_t q = 1; q <= held; ++q, running += Vertical(side) ? m.DV : m.DU) {
                to.Running.push_back(running);
                const JointTile* quad = JointQuad(quads, q);
                if (!quad)
                    continue;
                to.HasQuads = true;
                if (!Grid.Cull) {
                    Add(e, std::int32_t(s) + 1, q, 0, TileRange{0, 0, 0, 0});
                    continue;
                }
                QRectF bounds = Bounds(quad->Points, jointAt);
                // Only the first and last quads carry labels, and the last one does so only when
                // the list reaches n. With n = 1, the one quad carries both labels.
                if (labels && (q == 1 || q == n)) {
                    const QString number = QString::number(el.SliceIndex);
                    if (q == 1)
                        bounds = Unite(bounds, labelBounds(quad->Points, number + FirstLabel(side)));
                    if (q == n)
                        bounds = Unite(bounds, labelBounds(quad->Points, number + LastLabel(side)));
                }
                Add(e, std::int32_t(s) + 1, q, 0, tiles(bounds));
            }
        }
    }

    // The document's info texts, placed at whole pixels; one that cannot be
    // drawn is drawn nowhere, and is left in every tile.
    const QList<InfoText>& texts = Document.InfoTextList();
    // Slot 0 is unused. Without culling, the loop adds nothing, and InfoTextMeets then lets every
    // text into the single tile.
    m_infoTexts.resize(1);
    for (std::int32_t i = 1; i <= recs::Bound(texts, Document.InfoTextCount) && Grid.Cull; ++i) {
        const InfoText& t = texts.at(i);
        // A locked size ignores the zoom, as it does in AddInfoTexts.
        const double f = t.LockSize ? 1.0 : zoom;
        bool sized = false;
        const QFont font = clsDirectX::CaptionFont(t.FontName, f * t.FontSize, t.FontBold, sized);
        QString text = t.Text;
        // The line-break marker is replaced before measuring, so that CaptionReach splits lines
        // the way the drawing does.
        text.replace(QStringLiteral("$vbcrlf$"), QStringLiteral("\r\n"));
        const QPointF at = elementAt(t.Points[1]);
        const std::optional<QRectF> reach = sized ? CaptionReach(text, font) : std::nullopt;
        // A font that cannot be sized is given a NaN range, which puts the text in every tile.
        if (!sized)
            m_infoTexts.push_back(TilesMeeting(Grid, qQNaN(), qQNaN(), qQNaN(), qQNaN()));
        else if (!reach)
            m_infoTexts.push_back(TileRange{});
        else
            m_infoTexts.push_back(tiles(reach->translated(at).adjusted(-1, -1, 1, 1)));
    }

    // Rows are asked downwards: quads enter at their last row.
    m_byLastRow.resize(m_quads.size());
    // Sorted by last row, highest first and stably, because the driver walks rows from ny − 1 down
    // to 0. An entry enters when the row reaches its R1.
    for (std::size_t k = 0; k < m_quads.size(); ++k)
        m_byLastRow[k] = std::int32_t(k);
    std::stable_sort(m_byLastRow.begin(), m_byLastRow.end(),
                     [&](std::int32_t a, std::int32_t b) { return EntryAt(a).Tiles.R1 > EntryAt(b).Tiles.R1; });
}

// The entry's position in m_quads is its scene order.
void SceneIndex::Add(std::int32_t element, std::int32_t part, std::int32_t i, std::int32_t j,
                     const TileRange& tiles)
{
    // A quad beyond every tile is drawn nowhere.
    if (!tiles.Empty())
        m_quads.push_back(Entry{element, part, i, j, tiles});
}

// A number outside the table means the text is in every tile.
bool SceneIndex::InfoTextMeets(std::int32_t i, std::int32_t Column, std::int32_t Row) const
{
    if (i < 1 || std::size_t(i) >= m_infoTexts.size())
        return true;
    const TileRange& r = m_infoTexts[std::size_t(i)];
    return r.C0 <= Column && Column <= r.C1 && r.R0 <= Row && Row <= r.R1;
}

// Text positions are model units shifted by the tile's offset and then zoomed. A locked text keeps
// its size and font size. With no index, every text goes into every tile.
void AddInfoTexts(const clsMesh& Document, clsDirectX& Engine, const RenderTileContext& Tile)
{
    const double zoom = Tile.Options->RenderZoom;
    const QList<InfoText>& texts = Document.InfoTextList();
    for (std::int32_t i = 1; i <= recs::Bound(texts, Document.InfoTextCount); ++i) {
        if (Tile.Index && !Tile.Index->InfoTextMeets(i, Tile.Column, Tile.Row))
            continue;
        const InfoText& t = texts.at(i);
        const double f = t.LockSize ? 1.0 : zoom;
        Engine.BuildInfoText((Tile.TileOffsetX + t.Points[1].X) * zoom, (Tile.TileOffsetY + t.Points[1].Y) * zoom,
                             f * t.Width, f * t.Height, t.Text, t.FontName, f * t.FontSize, t.FontBold, t.Color);
    }
}

// A number outside the table gives null, and the caller then skips that element.
const SceneIndex::Parts* SceneIndex::ElementParts(std::int32_t e) const
{
    return e >= 1 && std::size_t(e) < m_parts.size() ? &m_parts[std::size_t(e)] : nullptr;
}

// The quads of tile (Column, Row) in ascending scene order. It is built incrementally for the
// driver's walk, with rows going down and columns going right. For example, an entry with rows 1–3
// and columns 2–4 enters at row 3, stays through row 1 and leaves at row 0. The returned list is
// replaced by the next call.
const std::vector<std::int32_t>& SceneIndex::At(std::int32_t Column, std::int32_t Row)
{
    // Keeps those of `held` still wanted and merges in the entering ones,
    // in scene order.
    const auto advance = [this](std::vector<std::int32_t>& held, auto&& wanted) {
        // The held list is already ascending, so once the entering entries are sorted, the merge
        // keeps scene order.
        std::sort(m_entering.begin(), m_entering.end());
        m_merged.clear();
        std::size_t a = 0, b = 0;
        while (a < held.size() || b < m_entering.size()) {
            const bool fromHeld = b == m_entering.size() || (a < held.size() && held[a] < m_entering[b]);
            const std::int32_t k = fromHeld ? held[a++] : m_entering[b++];
            if (wanted(EntryAt(k).Tiles))
                m_merged.push_back(k);
        }
        held.swap(m_merged);
        m_entering.clear();
    };

    if (!m_rowValid || Row != m_row) {
        // Going up a row, or the first call, starts the row state again from scratch.
        if (!m_rowValid || Row > m_row) {
            m_rowNext = 0;
            m_inRow.clear();
        }
        while (m_rowNext < m_byLastRow.size() && EntryAt(m_byLastRow[m_rowNext]).Tiles.R1 >= Row)
            m_entering.push_back(m_byLastRow[m_rowNext++]);
        advance(m_inRow, [Row](const TileRange& t) { return t.R0 <= Row && Row <= t.R1; });
        m_row = Row;
        m_rowValid = true;
        // The row's entries are ordered by first column, stably, so a column enters them as it
        // reaches their C0.
        m_byFirstColumn = m_inRow;
        std::stable_sort(m_byFirstColumn.begin(), m_byFirstColumn.end(),
                         [&](std::int32_t a, std::int32_t b) { return EntryAt(a).Tiles.C0 < EntryAt(b).Tiles.C0; });
        // A new row's columns always start from column 0.
        m_columnValid = false;
    }
    if (!m_columnValid || Column != m_column) {
        // Going left a column, or the first column of a row, starts the column state again.
        if (!m_columnValid || Column < m_column) {
            m_columnNext = 0;
            m_inTile.clear();
        }
        while (m_columnNext < m_byFirstColumn.size() && EntryAt(m_byFirstColumn[m_columnNext]).Tiles.C0 <= Column)
            m_entering.push_back(m_byFirstColumn[m_columnNext++]);
        advance(m_inTile, [Column](const TileRange& t) { return t.C0 <= Column && Column <= t.C1; });
        m_column = Column;
        m_columnValid = true;
    }
    return m_inTile;
}

}  // namespace render

// Adds one tile's scene to the engine. It walks the elements in order and takes the index's
// entries in that same order. It counts one progress step for each element, including elements
// that take no part. It returns false as soon as UpdateProgress reports Cancel, and the driver
// turns that into a cancelled render.
bool clsMesh::AssembleRenderTile(const RenderTileContext& Tile) const
{
    const RenderOptions& o = *Tile.Options;
    clsDirectX& engine = *Tile.Engine;
    const double zoom = o.RenderZoom;
    // The tile's offset in pixels, added to joint corners, which are already in picture pixels.
    const double shiftX = Tile.TileOffsetX * zoom;
    const double shiftY = Tile.TileOffsetY * zoom;
    const QString progressText =
        QStringLiteral("Rendering Slice %1 of %2").arg(Tile.Slice).arg(Tile.SliceCount);
    const std::int32_t count = recs::Bound(Elements, ElementCount);

    // Without the slice's index, one of a single tile holding every quad.
    std::unique_ptr<render::SceneIndex> own;
    render::SceneIndex* index = Tile.Index;
    if (!index) {
        own = std::make_unique<render::SceneIndex>(*this, o, Tile.Target, Tile.Slice, render::TileGrid{});
        index = own.get();
    }
    const std::vector<std::int32_t>& quads = index->At(Tile.Column, Tile.Row);
    std::size_t next = 0;  // into quads
    // The next quad of element e's part, if any.
    const auto take = [&](std::int32_t e, std::int32_t part) -> const render::SceneIndex::Entry* {
        if (next >= quads.size())
            return nullptr;
        const render::SceneIndex::Entry& q = index->EntryAt(quads[next]);
        if (q.Element != e || q.Part != part)
            return nullptr;
        ++next;
        return &q;
    };

    for (std::int32_t e = 1; e <= count; ++e) {
        const Element& el = Elements.at(e);
        const render::SceneIndex::Parts* parts = index->ElementParts(e);
        if (parts && parts->TakesPart) {
            // Element tiles, column by column: the render element is made as
            // its first tile would make it, wherever that lies.
            std::int32_t elementIndex = 0;
            std::int32_t noJoint = -1;
            const TextureMap& em = el.TextureMap;
            // The render item is made whenever the element has any tile at all, even when none of
            // its tiles meet this tile.
            if (parts->HasTiles)
                engine.BuildRenderItem(elementIndex, noJoint, em.Color, o.JointColor, em.TextureFileName,
                                       o.TextureFilterName);
            while (const render::SceneIndex::Entry* t = take(e, 0)) {
                const Quad& p = el.Tiles.Ref(t->I, t->J).Points;
                const auto x = [&](int k) { return (p[std::size_t(k)].X + Tile.TileOffsetX) * zoom; };
                const auto y = [&](int k) { return (p[std::size_t(k)].Y + Tile.TileOffsetY) * zoom; };
                // U and V are read by column and row number, which start at 1, so they are read at
                // index I − 1 and J − 1.
                engine.BuildRenderElement(elementIndex, noJoint, x(1), y(1), x(2), y(2), x(3), y(3), x(4), y(4),
                                          parts->U[std::size_t(t->I - 1)], parts->V[std::size_t(t->J - 1)], em.DU,
                                          em.DV, o.MeshColor, o.ShowMesh, em.Color, o.JointColor,
                                          em.TextureFileName, o.TextureFilterName, el.ZOrder);
            }

            // Joint sides, each one render joint.
            for (std::size_t s = 0; s < 4; ++s) {
                const Side side = Sides[s];
                const render::SceneIndex::JointSide& from = parts->Sides[s];
                if (!from.On)
                    continue;
                const bool vertical = Vertical(side);
                const TextureMap& m = SideMap(el, side);
                const std::int32_t n = vertical ? el.TileYCount : el.TileXCount;
                std::int32_t jointIndex = 0;
                std::int32_t noElement = -1;
                if (from.HasQuads)
                    engine.BuildRenderItem(noElement, jointIndex, m.Color, o.JointColor, m.TextureFileName,
                                           o.TextureFilterName);
                while (const render::SceneIndex::Entry* t = take(e, std::int32_t(s) + 1)) {
                    const std::int32_t q = t->I;
                    const double running = from.Running[std::size_t(q - 1)];
                    double U0 = 0, V0 = 0, DU = 0, DV = 0;
                    if (vertical) {
                        // The joint's U extent is the adjacent tile's DU scaled to the joint's
                        // share of that tile's width. Column 1 is used for the left side and the
                        // last column for the right. For example, DU = 0.1, width 50 and JointSize
                        // 5 give 0.01. The left side starts that extent before U0.
                        const double w = MeanEdgeWidth(el, side == Side::Left ? 1 : el.TileXCount, q);
                        const double uExtent = w == 0 ? m.DU : m.DU / w * el.JointSize;
                        U0 = side == Side::Left ? m.U0 - uExtent : m.U0;
                        V0 = running;
                        DU = uExtent;
                        DV = m.DV;
                    } else {
                        const double vExtent = side == Side::Top ? JointTopDV(e, q) : JointBottomDV(e, q);
                        U0 = running;
                        V0 = side == Side::Top ? m.V0 - vExtent : m.V0;
                        DU = m.DU;
                        DV = vExtent;
                    }
                    const Quad& p = SideQuads(el, side).at(q).Points;
                    // Labels are built only where SceneIndex measured them: when they are asked
                    // for and there is a target.
                    if (o.RenderSliceInfoText && Tile.Target && (q == 1 || q == n)) {
                        const QString number = QString::number(el.SliceIndex);
                        if (q == 1)
                            BuildSliceLabel(*Tile.Target, engine, p, shiftX, shiftY, number + FirstLabel(side),
                                            o.SliceInfoTextColor);
                        if (q == n)
                            BuildSliceLabel(*Tile.Target, engine, p, shiftX, shiftY, number + LastLabel(side),
                                            o.SliceInfoTextColor);
                    }
                    const auto c = [&](int k) { return Corner{shiftX + p[std::size_t(k)].X, shiftY + p[std::size_t(k)].Y}; };
                    engine.BuildRenderElement(noElement, jointIndex, c(1).X, c(1).Y, c(2).X, c(2).Y, c(3).X, c(3).Y,
                                              c(4).X, c(4).Y, U0, V0, DU, DV, o.MeshColor, o.ShowMesh, m.Color,
                                              o.JointColor, m.TextureFileName, o.TextureFilterName, el.ZOrder);
                    // Radial and tangential lines of the side.
                    int r1 = 1, r2 = 2, t1 = 2, t2 = 3;
                    // Picks which corners form the radial line (r1, r2) and the tangential line
                    // (t1, t2) of each side.
                    switch (side) {
                    case Side::Left: break;
                    case Side::Right: t1 = 1, t2 = 4; break;
                    case Side::Top: r2 = 4, t1 = 4, t2 = 3; break;
                    case Side::Bottom: r2 = 4, t1 = 1, t2 = 2; break;
                    }
                    engine.BuildJointDelimitersLR(c(r1).X, c(r1).Y, c(r2).X, c(r2).Y, c(t1).X, c(t1).Y, c(t2).X,
                                                  c(t2).Y, o.JointColor);
                }
            }
        }

        // Progress step; Cancel ends every loop around it.
        if (Tile.Progress)
            ++*Tile.Progress;
        // Without a progress counter, the element number stands in as the step.
        if (!modProgress::UpdateProgress(Tile.Progress ? *Tile.Progress : e, progressText))
            return false;
    }
    return true;
}
