// The quads of one slice's scene (element tiles, joint quads with their
// labels) and the viewport tiles each can meet, found once a slice, so that
// a tile's scene is assembled from the quads that can show in it only.
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class clsDirectX;
class clsMesh;
struct RenderOptions;
struct RenderTileContext;
namespace platform { class Surface; }

namespace render {

// The viewport tiles of a production slice: tile (c, r) shows the picture
// pixels from (c × TileWidth × Zoom, r × TileHeight × Zoom) on, PixelWidth ×
// PixelHeight of them. Without Cull every quad is in every tile.
struct TileGrid {
    bool Cull = false;
    double OffsetX = 0;  // the layout's offset in the picture, model units
    double OffsetY = 0;
    double Zoom = 1;
    double TileWidth = 0;  // model units from one tile to the next
    double TileHeight = 0;
    double PixelWidth = 0;  // the back buffer
    double PixelHeight = 0;
    std::int32_t Columns = 1;
    std::int32_t Rows = 1;
};

// Tile columns C0..C1 and rows R0..R1; none when C0 > C1 or R0 > R1.
struct TileRange {
    std::int32_t C0 = 0;
    std::int32_t C1 = -1;
    std::int32_t R0 = 0;
    std::int32_t R1 = -1;
    bool Empty() const { return C0 > C1 || R0 > R1; }
};

// The tiles whose back buffer the picture pixels X0..X1 × Y0..Y1 can touch
// (a margin covers line ends, snapping and rounding); every tile for a
// rectangle that is not finite.
TileRange TilesMeeting(const TileGrid& Grid, double X0, double Y0, double X1, double Y1);

// The pixels a caption can cover relative to where the device places it
// (its first line's top left); none when it is drawn nowhere.
std::optional<QRectF> CaptionReach(const QString& Text, const QFont& Font);

class SceneIndex {
public:
    // What an element brings to the slice's scene.
    struct JointSide {
        bool On = false;        // built and asked for
        bool HasQuads = false;  // a render joint is made
        std::vector<double> Running;  // the side's V (or U) of quad q at q - 1
    };
    struct Parts {
        bool TakesPart = false;
        bool HasTiles = false;  // a render element is made
        std::vector<double> U;  // of column i at i - 1
        std::vector<double> V;  // of row j at j - 1
        std::array<JointSide, 4> Sides;  // left, right, top, bottom
    };
    // One quad: an element tile (Part 0, column I, row J) or joint quad I of
    // side Part - 1.
    struct Entry {
        std::int32_t Element = 0;
        std::int32_t Part = 0;
        std::int32_t I = 0;
        std::int32_t J = 0;
        TileRange Tiles;
    };

    // The scene of `Slice` of Document as Options choose it; labels measured
    // in Target's font (none without a target).
    SceneIndex(const clsMesh& Document, const RenderOptions& Options, const platform::Surface* Target,
               std::int32_t Slice, const TileGrid& Grid);

    // Whether info text i of the document can meet tile (Column, Row).
    bool InfoTextMeets(std::int32_t i, std::int32_t Column, std::int32_t Row) const;
    // Element e's parts; nullptr outside the document.
    const Parts* ElementParts(std::int32_t e) const;
    const Entry& EntryAt(std::int32_t k) const { return m_quads[std::size_t(k)]; }
    // The quads that can meet tile (Column, Row), in scene order. Quickest
    // when rows are asked from the last to the first and, within a row,
    // columns from the first to the last, as the driver renders.
    const std::vector<std::int32_t>& At(std::int32_t Column, std::int32_t Row);

private:
    void Add(std::int32_t element, std::int32_t part, std::int32_t i, std::int32_t j, const TileRange& tiles);

    std::vector<Parts> m_parts;  // 1-based
    std::vector<Entry> m_quads;   // scene order
    std::vector<TileRange> m_infoTexts;  // 1-based
    // Rows: quads by last row, downwards; those entered so far that meet m_row.
    std::vector<std::int32_t> m_byLastRow;
    std::size_t m_rowNext = 0;
    std::int32_t m_row = 0;
    bool m_rowValid = false;
    std::vector<std::int32_t> m_inRow;
    // Columns of m_row: its quads by first column; those meeting m_column.
    std::vector<std::int32_t> m_byFirstColumn;
    std::size_t m_columnNext = 0;
    std::int32_t m_column = 0;
    bool m_columnValid = false;
    std::vector<std::int32_t> m_inTile;
    std::vector<std::int32_t> m_entering;
    std::vector<std::int32_t> m_merged;
};

// Every info text of the document that can meet the tile (all of them
// without the tile's index), placed for it.
void AddInfoTexts(const clsMesh& Document, clsDirectX& Engine, const RenderTileContext& Tile);

}  // namespace render
