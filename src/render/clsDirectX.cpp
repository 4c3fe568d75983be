/*
 * Builds the scene of one frame into 1-based lists and draws it with RenderDevice. The lists hold
 * render elements and joints made of four-triangle tiles, joint delimiter lines and captions.
 * Scene calls work with or without a device: items still go into the lists, but textures then fail
 * to load and captions are marked as not drawable. Render, TileSum and LoadProperties walk each
 * list from index 1 up to the smaller of its count and its size minus one, so slot 0 is never
 * drawn. Textures are shared by file name and are kept by ResetUVMap.
 */
#include "render/clsDirectX.h"

#include "model/DrawingServices.h"
#include "platform/Dialogs.h"
#include "platform/NumberText.h"
#include "platform/Surface.h"
#include "render/RenderDevice.h"
#include "render/Spread.h"
#include "render/TexturePicture.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QLocale>
#include <QScreen>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace {

// The three renderer names; the first two make our device.
const QString HardwareRenderer = QStringLiteral("Hardware");
const QString ReferenceRenderer = QStringLiteral("DirectX Reference Renderer");
const QString SoftwareRenderer = QStringLiteral("Software (3rd party plugin required)");

constexpr std::int32_t SwapEffectCopyVsync = 4;
constexpr std::int32_t PresentFlagLockableBackBuffer = 1;

// The filter value of a filter name; 0 for any other text.
int FilterValue(const QString& name)
{
    // Matching is by exact text, and the index is the filter value: the first name and any unknown
    // text both give 0.
    static const QString names[] = {
        QStringLiteral("None (not recommended)"),    QStringLiteral("Point"),
        QStringLiteral("Linear (Normal Quality)"),   QStringLiteral("Anistropic (Best Quality)"),
        QStringLiteral("Flat Cubic (Low Quality)"),  QStringLiteral("Gaussian Cubic (Low Quality)"),
    };
    for (int i = 0; i < 6; ++i)
        if (name == names[i])
            return i;
    return 0;
}

// NaN passes this check and becomes a float NaN; only finite values beyond the float range and
// infinities fail it.
bool FitsSingle(double v) { return std::isnan(v) || std::abs(v) <= double(FLT_MAX); }

// v rounded (halves to even) as a 32-bit integer; none beyond 32 bits.
std::optional<std::int32_t> Whole(double v)
{
    // nearbyint rounds in the default mode, so 2.5 gives 2 and 3.5 gives 4; NaN fails both
    // comparisons and gives none.
    const double r = std::nearbyint(v);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        return std::nullopt;
    return std::int32_t(r);
}

// A whole number as the user reads it: no decimals, the locale's grouping;
// empty when there is none.
QString NumberRow(double v)
{
    const double r = std::nearbyint(v);
    // Values of 9e15 and beyond, and NaN, give an empty cell. For example, 1234567 shows as
    // "1,234,567" in an English locale.
    if (!(std::abs(r) < 9e15))
        return {};
    return QLocale().toString(qlonglong(r));
}

// The summed tile count of items 1 to count that the list holds.
long long TileSum(const std::vector<RenderItem>& list, std::int32_t count)
{
    long long sum = 0;
    // The count is clamped to the list: a count of 5 with a list of size 3 sums items 1 and 2; a
    // negative count sums nothing.
    const long long n = std::min<long long>(count, (long long)list.size() - 1);
    for (long long i = 1; i <= n; ++i)
        sum += std::max(list[std::size_t(i)].TileCount, 0);
    return sum;
}

}  // namespace

clsDirectX::clsDirectX() = default;
clsDirectX::~clsDirectX()
{
    // The tile being read back goes with the tile buffers.
    render::WaitLater();
}

// ---- Scene ----------------------------------------------------------------------

std::int32_t clsDirectX::BuildDXColor(std::int32_t Color)
{
    // Example: 0x00332211 gives r 0x11, g 0x22 and b 0x33, so the result is 0xFF112233, with the
    // alpha byte always full.
    const std::uint32_t r = std::uint32_t(Color) & 255u;
    const std::uint32_t g = std::uint32_t(Color / 256) & 255u;
    const std::uint32_t b = std::uint32_t(Color / 65536) & 255u;
    return std::int32_t(0xFF000000u | (r << 16) | (g << 8) | b);
}

std::optional<RenderVertex> clsDirectX::BuildTLVertex(const RenderPoint& point, double rhw, std::int32_t colour,
                                                      double tu, double tv)
{
    // One unfit coordinate refuses the whole vertex, and callers then leave the slot as it was.
    for (const double v : {point.X, point.Y, point.Z, rhw, tu, tv})
        if (!FitsSingle(v))
            return std::nullopt;
    RenderVertex r;
    r.X = float(point.X);
    r.Y = float(point.Y);
    r.Z = float(point.Z);
    r.RHW = float(rhw);
    r.Diffuse = std::uint32_t(colour);
    r.Specular = 0;
    r.TU = float(tu);
    r.TV = float(tv);
    return r;
}

RenderItem* clsDirectX::OpenItem(std::vector<RenderItem>& List, std::int32_t& Count, std::int32_t& Index,
                                 std::int32_t Color, const QString& TextureFileName,
                                 const QString& TextureFilterName)
{
    // Only index 0 creates an item; its texture is loaded once, here, and later calls for the same
    // index ignore Color and the texture arguments.
    if (Index == 0) {
        if (Count < 0 || Count == std::numeric_limits<std::int32_t>::max())
            return nullptr;
        ++Count;
        // The list is sized one past the count so that slot 0 stays empty: a count going from 2 to
        // 3 gives a size of 4 and Index 3.
        List.resize(std::size_t(Count) + 1);
        Index = Count;
        RenderItem& item = List[std::size_t(Count)];
        item.Color = Color;
        item.TextureIndex = LoadTexture(TextureFileName, TextureFilterName);
    }
    // Negative indexes, indexes above the count, or a list shortened by Destroy while the count is
    // kept all give nullptr.
    if (Index < 1 || Index > Count || std::size_t(Index) >= List.size())
        return nullptr;
    return &List[std::size_t(Index)];
}

RenderTile* clsDirectX::AddTile(std::vector<RenderItem>& List, std::int32_t& Count, std::int32_t& Index,
                                std::int32_t Color, const QString& TextureFileName,
                                const QString& TextureFilterName)
{
    RenderItem* item = OpenItem(List, Count, Index, Color, TextureFileName, TextureFilterName);
    if (!item || item->TileCount < 0 || item->TileCount == std::numeric_limits<std::int32_t>::max())
        return nullptr;
    ++item->TileCount;
    // The tiles are 1-based like the items: the first tile makes Tiles size 2 and returns
    // Tiles[1].
    item->Tiles.resize(std::size_t(item->TileCount) + 1);
    return &item->Tiles[std::size_t(item->TileCount)];
}

void clsDirectX::BuildRenderItem(std::int32_t& ElementIndex, std::int32_t& JointIndex, std::int32_t ElementColor,
                                 std::int32_t JointColor, const QString& TextureFileName,
                                 const QString& TextureFilterName)
{
    // The -1 of the other index chooses the list; when both are -1, neither OpenItem call finds an
    // item and nothing changes.
    if (JointIndex == -1)
        OpenItem(RenderElements, RenderElementCount, ElementIndex, ElementColor, TextureFileName, TextureFilterName);
    if (ElementIndex == -1)
        OpenItem(RenderJoints, RenderJointCount, JointIndex, JointColor, TextureFileName, TextureFilterName);
}

void clsDirectX::BuildRenderElement(std::int32_t& ElementIndex, std::int32_t& JointIndex, double X0, double Y0,
                                    double X1, double Y1, double X2, double Y2, double x3, double y3, double U0,
                                    double V0, double DU, double DV, std::int32_t MeshColor, bool ShowMesh,
                                    std::int32_t ElementColor, std::int32_t JointColor,
                                    const QString& TextureFileName, const QString& TextureFilterName,
                                    double ZOrder)
{
    RenderTile* elementTile = nullptr;
    RenderTile* jointTile = nullptr;
    if (JointIndex == -1)
        elementTile = AddTile(RenderElements, RenderElementCount, ElementIndex, ElementColor, TextureFileName,
                              TextureFilterName);
    if (ElementIndex == -1)
        jointTile = AddTile(RenderJoints, RenderJointCount, JointIndex, JointColor, TextureFileName,
                            TextureFilterName);

    // A textured tile gets a fixed vertex colour instead of ElementColor, so only an untextured
    // tile shows the element's colour.
    const std::int32_t fill = TextureFileName.isEmpty() ? BuildDXColor(ElementColor) : 0x00FFFFFF;
    const std::int32_t jointLine = BuildDXColor(JointColor);
    const std::int32_t meshLine = BuildDXColor(MeshColor);

    const RenderPoint corner[4] = {{X0, Y0, ZOrder}, {X1, Y1, ZOrder}, {X2, Y2, ZOrder}, {x3, y3, ZOrder}};
    // a and b are the midpoints of the left and right edges, c and d those of the top and bottom
    // edges, so the centre is the mean of the four corners: (0,0),(10,0),(10,10),(0,10) gives
    // (5,5).
    const double a = (X0 + x3) / 2, b = (X1 + X2) / 2;
    const double c = (Y0 + Y1) / 2, d = (Y2 + y3) / 2;
    const RenderPoint centre{a + (b - a) * 0.5, c + (d - c) * 0.5, ZOrder};
    // Corner k's texture coordinates: 0 at (U0,V0), 1 at (U0+DU,V0), 2 at (U0+DU,V0+DV) and 3 at
    // (U0,V0+DV); the centre gets the middle of that range.
    const double tu[4] = {U0, U0 + DU, U0 + DU, U0};
    const double tv[4] = {V0, V0, V0 + DV, V0 + DV};
    const double cu = U0 + DU / 2, cv = V0 + DV / 2;

    // A vertex that does not fit keeps the slot at the zero values AddTile gave it.
    const auto put = [](RenderVertex& slot, std::optional<RenderVertex> v) {
        if (v)
            slot = *v;
    };
    const auto triangles = [&](RenderTile& tile) {
        // Triangle t fans edge t to t+1 out to the centre, so 4 triangles give the 12 vertices
        // Render draws with DrawTriangleList(..., 4).
        for (int t = 0; t < 4; ++t) {
            const int k = t, l = (t + 1) % 4;
            put(tile.Triangles[3 * t], BuildTLVertex(corner[k], 1, fill, tu[k], tv[k]));
            put(tile.Triangles[3 * t + 1], BuildTLVertex(corner[l], 1, fill, tu[l], tv[l]));
            put(tile.Triangles[3 * t + 2], BuildTLVertex(centre, 1, fill, cu, cv));
        }
    };
    const auto outline = [&](RenderTile& tile, std::int32_t colour) {
        // Drawn as a strip of 4 lines this is the outline 0-1-2-3-0; with 7 lines, as with
        // ComplexMesh, it continues 0-2, 2-3 and 3-1, adding both diagonals.
        static constexpr int order[8] = {0, 1, 2, 3, 0, 2, 3, 1};
        for (int i = 0; i < 8; ++i)
            put(tile.Outline[i], BuildTLVertex(corner[order[i]], 1, colour, 0, 0));
    };

    // An element's outline is stored only with ShowMesh and is then in the mesh colour; a joint's
    // outline is always stored, in the joint colour.
    if (ElementIndex > 0 && elementTile) {
        triangles(*elementTile);
        if (ShowMesh)
            outline(*elementTile, meshLine);
    }
    if (JointIndex > 0 && jointTile) {
        triangles(*jointTile);
        outline(*jointTile, jointLine);
    }
}

void clsDirectX::BuildJointDelimitersLR(double RX1, double RY1, double RX2, double RY2, double TX1, double TY1,
                                        double TX2, double TY2, std::int32_t JointColor)
{
    const std::int32_t colour = BuildDXColor(JointColor);
    // The colour is worked out before this guard, but when the count cannot grow nothing is added.
    if (JointDelimiterCount < 0 || JointDelimiterCount == std::numeric_limits<std::int32_t>::max())
        return;
    ++JointDelimiterCount;
    // Sized one past the count so that delimiter 1 sits at index 1, as Render reads it.
    JointDelimiters.resize(std::size_t(JointDelimiterCount) + 1);
    JointDelimiter& d = JointDelimiters[std::size_t(JointDelimiterCount)];
    const auto put = [&](RenderVertex& slot, double x, double y) {
        if (const auto v = BuildTLVertex({x, y, 0}, 1, colour, 0, 0))
            slot = *v;
    };
    put(d.Radial[0], RX1, RY1);
    put(d.Radial[1], RX2, RY2);
    put(d.Tangential[0], TX1, TY1);
    put(d.Tangential[1], TX2, TY2);
}

void clsDirectX::BuildInfoText(double X, double Y, double Width, double Height, const QString& Text,
                               const QString& FontName, double FontSize, bool FontBold, std::int32_t Color)
{
    if (InfoTextCount < 0 || InfoTextCount == std::numeric_limits<std::int32_t>::max())
        return;
    ++InfoTextCount;
    RenderTexts.resize(std::size_t(InfoTextCount) + 1);
    RenderText& t = RenderTexts[std::size_t(InfoTextCount)];

    bool sized = false;
    t.StdFont = CaptionFont(FontName, FontSize, FontBold, sized);

    // Each edge is rounded on its own; an edge that is not finite or lies beyond 32 bits is stored
    // as 0 and keeps the caption from being drawn.
    const auto top = Whole(Y), bottom = Whole(Y + Height), left = Whole(X), right = Whole(X + Width);
    t.Top = top.value_or(0);
    t.Bottom = bottom.value_or(0);
    t.Left = left.value_or(0);
    t.Right = right.value_or(0);
    t.Color = BuildDXColor(Color);
    t.Text = Text;
    // The marker becomes a CR LF pair.
    t.Text.replace(QStringLiteral("$vbcrlf$"), QStringLiteral("\r\n"));
    // A caption under 1 point, or with a rectangle that is not a number of
    // pixels, is kept but not drawn.
    t.Font = Device && sized && top && bottom && left && right;
}

QFont clsDirectX::CaptionFont(const QString& FontName, double FontSize, bool FontBold, bool& Sized)
{
    // The whole-point size, drawn at the screen's pixels per inch.
    const double points = std::nearbyint(FontSize);
    // Example: 10.4 points at 96 dpi round to 10 points and 10 × 96 / 72 = 13.33, so 13 pixels;
    // 0.4 points round to 0 and leave the font unsized.
    const double pixels = std::nearbyint(points * modDrawing::GetScreenDPI() / 72);
    QFont font(FontName);
    font.setBold(FontBold);
    // The upper bound of 32767 pixels rejects sizes too large to draw; such a font keeps its
    // default size but the caption is not drawn.
    Sized = points >= 1 && pixels >= 1 && pixels <= 32767;
    if (Sized)
        font.setPixelSize(int(pixels));
    return font;
}

void clsDirectX::ResetUVMap()
{
    // Tile buffers, textures and the device remain; only the scene lists and their counts are
    // emptied.
    RenderElements.clear();
    RenderElementCount = 0;
    RenderJoints.clear();
    RenderJointCount = 0;
    RenderTexts.clear();
    InfoTextCount = 0;
    JointDelimiters.clear();
    JointDelimiterCount = 0;
}

// ---- Device ---------------------------------------------------------------------

bool clsDirectX::Initialise(const QString& Renderer, platform::Surface* Target)
{
    // Without a target, the four-argument form returns false after releasing any device.
    if (!Target)
        return Initialise(Renderer, Target, 0, 0);
    return Initialise(Renderer, Target, Target->ScaleWidth(), Target->ScaleHeight());
}

bool clsDirectX::Initialise(const QString& Renderer, platform::Surface* Target, double Width, double Height)
{
    // The old device and the tile buffers go first, so a call that makes no device leaves none
    // from before.
    Device.reset();
    ClearTileBuffers();
    if (!Target)
        return false;

    DisplayMode = {};
    // Without a primary screen, the display size and refresh rate stay 0.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        DisplayMode.Width = screen->size().width();
        DisplayMode.Height = screen->size().height();
        DisplayMode.RefreshRate = int(std::nearbyint(screen->refreshRate()));
    }
    DisplayMode.Format = RenderDevice::BackBufferFormat;

    PresentParameters = {};
    PresentParameters.Windowed = 1;
    PresentParameters.SwapEffect = SwapEffectCopyVsync;
    PresentParameters.BackBufferFormat = DisplayMode.Format;
    // Sizes that do not fit 32 bits are recorded as 0; the device size itself comes from
    // BackBufferSize below.
    PresentParameters.BackBufferHeight = Whole(Height).value_or(0);
    PresentParameters.BackBufferWidth = Whole(Width).value_or(0);
    PresentParameters.BackBufferCount = 1;
    PresentParameters.DeviceWindow = Target;
    PresentParameters.Flags = PresentFlagLockableBackBuffer;

    if (Renderer == HardwareRenderer || Renderer == ReferenceRenderer) {
        const QSize size = RenderDevice::BackBufferSize(Width, Height);
        // An empty size, which the message gives as outside 1 to MaxBackBufferSide pixels, makes
        // no device.
        if (size.isEmpty())
            platform::MsgBox(QStringLiteral("Unable to create DirectX Device: ") +
                                 QStringLiteral("The back buffer must be 1 to %1 pixels a side.")
                                     .arg(RenderDevice::MaxBackBufferSide),
                             platform::MsgButtons::OK, platform::MsgIcon::Critical);
        else
            Device = std::make_unique<RenderDevice>(size, Target);
    } else if (Renderer == SoftwareRenderer) {
        platform::MsgBox(QStringLiteral("Unable to create DirectX Device: ") +
                             QStringLiteral("No pluggable software rasteriser is registered."),
                         platform::MsgButtons::OK, platform::MsgIcon::Critical);
    }
    // The result says only that a target was given; GetDevice shows whether a device was made.
    return true;
}

void clsDirectX::Destroy()
{
    Device.reset();
    ClearTileBuffers();
    RenderElements.clear();
    RenderJoints.clear();
}

void clsDirectX::ClearTileBuffers()
{
    // The picture data started with SpreadLater is waited for first, so no helper is still writing
    // into buffers that are about to be freed.
    render::WaitLater();
    TileBuffers.clear();
    TileBufferCount = 0;
}

void clsDirectX::Refresh(platform::Surface& Target, std::int32_t BackGroundColor)
{
    if (Device)
        Device->Present();
}

std::int32_t clsDirectX::LoadTexture(const QString& TextureFileName, const QString& TextureFilterName)
{
    if (TextureFileName.isEmpty())
        return 0;
    // Search only the entries both counted and held; a name already tried returns its index even
    // when that load failed.
    const std::int32_t known = std::min<std::int32_t>(TextureCount, std::int32_t(Textures.size()) - 1);
    for (std::int32_t i = 1; i <= known; ++i)
        if (Textures[std::size_t(i)].FileName == TextureFileName)
            return i;
    if (TextureCount < 0 || TextureCount == std::numeric_limits<std::int32_t>::max())
        return 0;

    // A failed load still uses up an index, so later items with the same name get it without
    // another message; Render then draws them untextured.
    ++TextureCount;
    Textures.resize(std::size_t(TextureCount) + 1);
    TextureEntry& entry = Textures[std::size_t(TextureCount)];
    entry.FileName = TextureFileName;

    render::TexturePicture picture;
    if (Device) {
        // The filter is set only when a new file is loaded; a texture already in the list leaves
        // the device's filter as it is.
        Device->SetTextureFilter(FilterValue(TextureFilterName));
        picture = render::ReadTexturePicture(TextureFileName);
        if (!picture.Image.isNull())
            entry.Texture = std::make_shared<const QImage>(std::move(picture.Image));
    } else {
        picture.Error = QStringLiteral("There is no device to make the texture on.");
        picture.Reason = picture.Error;
    }
    if (!entry.Texture)
        render::ShowTextureMessage(TextureFileName, picture.Error, picture.Reason);
    return TextureCount;
}

void clsDirectX::Render(bool ShowMesh, bool ComplexMesh, std::int32_t BackGroundColor, bool ShowJoints,
                        bool ShowRadialJointDelimiter, bool ShowTangentialJointDelimiter, bool BlendJoints)
{
    if (!Device)
        return;
    RenderDevice& device = *Device;
    // 4 lines draw the outline; 7 lines also draw the diagonals (see the outline order in
    // BuildRenderElement).
    const int lines = ComplexMesh ? 7 : 4;
    const auto texture = [this](std::int32_t index) -> std::shared_ptr<const QImage> {
        // Index 0, or any index that has no entry, gives nullptr and so draws untextured.
        if (index < 1 || index > TextureCount || std::size_t(index) >= Textures.size())
            return nullptr;
        return Textures[std::size_t(index)].Texture;
    };
    // Items 1 to count, and tiles 1 to TileCount, that the lists hold.
    const auto each = [](const std::vector<RenderItem>& list, std::int32_t count, auto&& f) {
        const long long n = std::min<long long>(count, (long long)list.size() - 1);
        for (long long i = 1; i <= n; ++i)
            f(list[std::size_t(i)]);
    };
    const auto tiles = [](const RenderItem& item, auto&& f) {
        const long long n = std::min<long long>(item.TileCount, (long long)item.Tiles.size() - 1);
        for (long long t = 1; t <= n; ++t)
            f(item.Tiles[std::size_t(t)]);
    };
    const auto outlines = [&](const RenderItem& item) {
        tiles(item, [&](const RenderTile& tile) { device.DrawLineStrip(tile.Outline, lines); });
    };

    // The drawing order is elements, then joints and delimiters, then captions, so each later
    // group is drawn over the earlier ones.
    device.Clear(std::uint32_t(BuildDXColor(BackGroundColor)));
    each(RenderElements, RenderElementCount, [&](const RenderItem& item) {
        device.SetTexture(texture(item.TextureIndex));
        tiles(item, [&](const RenderTile& tile) { device.DrawTriangleList(tile.Triangles, 4); });
        // Outlines are drawn without a texture, so each item sets its own texture again before its
        // triangles.
        if (ShowMesh) {
            device.SetTexture(nullptr);
            outlines(item);
        }
    });
    if (ShowJoints) {
        each(RenderJoints, RenderJointCount, [&](const RenderItem& item) {
            device.SetTexture(texture(item.TextureIndex));
            tiles(item, [&](const RenderTile& tile) { device.DrawTriangleList(tile.Triangles, 4); });
            // The texture is cleared after a joint's triangles even without ShowMesh, so
            // delimiters and captions always start untextured.
            device.SetTexture(nullptr);
            if (ShowMesh)
                outlines(item);
        });
        const long long n = std::min<long long>(JointDelimiterCount, (long long)JointDelimiters.size() - 1);
        for (long long i = 1; i <= n; ++i) {
            const JointDelimiter& d = JointDelimiters[std::size_t(i)];
            for (const auto& [show, line] : {std::pair{ShowRadialJointDelimiter, d.Radial},
                                             std::pair{ShowTangentialJointDelimiter, d.Tangential}}) {
                if (!show)
                    continue;
                device.SetTexture(nullptr);
                // Blending is switched on only for the one delimiter line and off again at once,
                // so no other drawing is blended.
                device.SetBlend(BlendJoints);
                device.DrawLineStrip(std::span<const RenderVertex>(line, 2), 1);
                device.SetBlend(false);
            }
        }
    }
    const long long captions = std::min<long long>(InfoTextCount, (long long)RenderTexts.size() - 1);
    for (long long i = 1; i <= captions; ++i) {
        const RenderText& t = RenderTexts[std::size_t(i)];
        device.SetTexture(nullptr);
        // Captions whose Font is false were kept but are not drawn; drawing uses only Left and
        // Top, not Right and Bottom.
        if (t.Font)
            device.DrawText(t.Text, t.StdFont, t.Left, t.Top, std::uint32_t(t.Color));
    }
    device.Present();
}

void clsDirectX::LoadProperties(QList<PropertyRow>& Target) const
{
    // A head row carries true in its third field; PropertyRow{} appends an empty row between
    // groups.
    const auto head = [&](const char* name) { Target.append({QString::fromLatin1(name), QString(), true}); };
    const auto row = [&](const char* name, const QString& value) { Target.append({QString::fromLatin1(name), value}); };
    const PresentParametersRecord& pp = PresentParameters;

    head("Render Engine");
    row("RenderZoom", platform::DecimalText(RenderZoom, 3));
    row("OutputWidth", NumberRow(OutputWidth));
    row("OutputHeight", NumberRow(OutputHeight));
    row("Backbuffer Width", NumberRow(pp.BackBufferWidth));
    row("Backbuffer Height", NumberRow(pp.BackBufferHeight));
    row("Backbuffer Format", QString::number(pp.BackBufferFormat));
    row("Backbuffer Flags", QString::number(pp.Flags));
    Target.append(PropertyRow{});

    // Each tile holds 12 vertices (four triangles of three), so 3 element tiles count as 36
    // vertices.
    const long long elementVertices = 12 * TileSum(RenderElements, RenderElementCount);
    const long long jointVertices = 12 * TileSum(RenderJoints, RenderJointCount);
    head("Current Output");
    row("TextureCount", NumberRow(TextureCount));
    row("Element VertexCount", NumberRow(double(elementVertices)));
    row("Joint VertexCount", NumberRow(double(jointVertices)));
    row("Total VertexCount", NumberRow(double(elementVertices + jointVertices)));
    Target.append(PropertyRow{});

    // Without a device, every limit shows as 0.
    const bool device = Device != nullptr;
    head("Display Limitations");
    row("Max Texture Height", NumberRow(device ? RenderDevice::MaxTextureHeight : 0));
    row("Max Texture Width", NumberRow(device ? RenderDevice::MaxTextureWidth : 0));
    row("Max TextureCount", NumberRow(device ? RenderDevice::MaxSimultaneousTextures : 0));
    row("Max VertexCount", NumberRow(device ? RenderDevice::MaxVertexIndex : 0));
}

// The picture output (read-back, picture files) is in picture_output.cpp.
