// The settings of one render, the plan a render follows, and the rules
// that turn the settings into tile counts, file names and picture sizes.
#pragma once

#include "model/Records.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

class frmPattern;
class clsDirectX;
class clsMesh;
namespace platform { class Surface; }
namespace render { class SceneIndex; }

// How a render ended.
enum class RenderResult : int {
    Completed,  // every slice rendered
    Cancelled,  // Cancel (or Quit) ended it; finished slices' files stay
    Failed,     // the device or a file failed; its message was shown
    Refused,    // the settings were refused before anything was made
};

struct RenderOptions {
    frmPattern* Source = nullptr;
    QString Renderer;
    QString TextureFilterName;
    Colour BackGroundColor = 0;
    bool ShowMesh = false;
    bool ShowComplexMesh = false;
    Colour MeshColor = 0;
    Colour JointColor = 0;
    bool RenderJointsLeftRight = false;
    bool RenderJointsTopBottom = false;
    bool BlendJoints = false;
    double JointSize = 0;
    bool RenderRadialJointDelimiter = false;
    bool RenderTangentialJointDelimiter = false;
    bool RenderSliceInfoText = false;
    Colour SliceInfoTextColor = 0;
    double RenderZoom = 0;
    std::int32_t SliceIndex = 0;
    float Border = 0;
    QString ViewPortSize;
    QString RenderMode;
    QString OutputFileName;
};

// What the element loop of one viewport tile works with.
struct RenderTileContext {
    const RenderOptions* Options = nullptr;
    clsDirectX* Engine = nullptr;
    const platform::Surface* Target = nullptr;  // measures the labels
    std::int32_t Slice = 1;                     // the slice number in hand
    std::int32_t SliceCount = 1;                // of the render
    double TileOffsetX = 0;
    double TileOffsetY = 0;
    std::int32_t* Progress = nullptr;  // elements visited in the slice
    // The slice's scene index and the tile's column and row in its grid;
    // without an index the loop makes one of a single tile.
    render::SceneIndex* Index = nullptr;
    std::int32_t Column = 0;
    std::int32_t Row = 0;
};

namespace render {

inline const QString Preview = QStringLiteral("Preview");
inline const QString Production = QStringLiteral("Production");
inline const QString ElementPreview = QStringLiteral("ElementPreview");
inline const QString RefusalPrefix = QStringLiteral("Unable to Render: ");

// The offered lists of the rendering options window.
QStringList Renderers();
QStringList TextureFilters();
QStringList RenderModes();
QStringList ViewportSizes();

// The viewport of a "WxH" text among the offered ones.
std::optional<QSize> ViewportSize(const QString& Text);
// Tile columns (rows) of a production picture: k = Int(output / viewport),
// then k + 1 for an even k and k + 2 for an odd one.
std::int64_t TileCount(double Output, double Viewport);
// A preview picture's side: the largest power of two below
// Extent × Zoom + 256 + 2 × Border, doubled while it is below Needed (the
// layout and its border, in pixels), at most the device's texture limit.
double PreviewSide(double Extent, double Zoom, double Border, double Needed);
constexpr double MaxPreviewSide = 8192;
// The file of slice Slice when every slice goes to a file of its own: the
// number, padded to four digits, before the last "." of the file's own
// name, or at its end without one.
QString SliceFileName(const QString& OutputFileName, std::int32_t Slice);
// The slice numbers the elements carry, ascending, each once (0 is none).
std::vector<std::int32_t> SliceNumbers(const clsMesh& Document);

// The box a render places, in model units: the layout's (Slice 0) or one
// slice's, widened by the render's joints where it builds them.
struct LayoutBox {
    float X0 = 0, Y0 = 0;
    float OwnWidth = 0, OwnHeight = 0;
    // For the layout, with its margin from the origin repeated beyond the
    // far side; for a slice, its own size.
    float Width = 0, Height = 0;
};
// The joints are those Built holds (a copy with the render's joints built
// at Zoom) or, without it, those the render would build at Zoom.
LayoutBox RenderBox(const clsMesh& Document, std::int32_t Slice, const RenderOptions& Options, double Zoom,
                    const clsMesh* Built);

// A preview's picture and what it must hold to show the whole box with its
// border, in pixels.
struct PreviewPicture {
    double Width = 0, Height = 0;
    double NeededWidth = 0, NeededHeight = 0;
    bool Whole() const { return Width >= NeededWidth && Height >= NeededHeight; }
};
PreviewPicture PreviewOf(const LayoutBox& Box, double Zoom, double Border);
// The preview a render of Document with Options makes at Zoom.
PreviewPicture PlanPreview(const clsMesh& Document, const RenderOptions& Options, double Zoom);
// What a preview cuts off and the largest Rendering Scale that shows it
// whole (written as the options window reads it, over 1), as the user
// reads it; empty when Shown is whole.
QString PreviewCutNote(const clsMesh& Document, const RenderOptions& Options, const PreviewPicture& Shown);

// The files a production render of Document would write, in order; empty
// outside "Production".
QStringList OutputFiles(const clsMesh& Document, const RenderOptions& Options);
// Why the render may not start ("Unable to Render: ..."), or an empty text.
// Nothing is created, deleted or recorded to find out.
QString Refusal(const clsMesh& Document, const RenderOptions& Options);

// Whether a render runs, from any window: one runs at a time, since its
// progress strip, Cancel and Quit serve one operation.
bool Running();
// While it lives a render runs.
class RunningGuard {
public:
    RunningGuard();
    ~RunningGuard();
    RunningGuard(const RunningGuard&) = delete;
    RunningGuard& operator=(const RunningGuard&) = delete;
};

}  // namespace render
