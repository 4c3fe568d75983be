// The rules of a render's plan: offered settings, tile counts, preview
// sizes, slice file names, and the checks made before anything is made.
#include "render/RenderOptions.h"
#include "render/BmpBandWriter.h"

#include "model/clsMesh.h"
#include "model/modMath.h"
#include "platform/NumberText.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStorageInfo>
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace render {

// Refusal accepts a Renderer only when its text is exactly one of these.
QStringList Renderers()
{
    return {QStringLiteral("Hardware"), QStringLiteral("DirectX Reference Renderer"),
            QStringLiteral("Software (3rd party plugin required)")};
}

QStringList TextureFilters()
{
    return {QStringLiteral("Anistropic (Best Quality)"), QStringLiteral("Linear (Normal Quality)"),
            QStringLiteral("Flat Cubic (Low Quality)"), QStringLiteral("Gaussian Cubic (Low Quality)"),
            QStringLiteral("Point"), QStringLiteral("None (not recommended)")};
}

QStringList RenderModes() { return {Preview, Production}; }

// ViewportSize maps each text to the size at the same index, so this list and its table must keep
// the same order and length.
QStringList ViewportSizes()
{
    return {QStringLiteral("320x240"), QStringLiteral("640x480"), QStringLiteral("800x600"),
            QStringLiteral("1024x768")};
}

// Matching is on the exact text. Unknown text gives nothing: "800x600" is at index 2 and gives
// QSize(800, 600), while "800 x 600" gives nothing. Refusal turns nothing into a refusal before a
// production render starts.
std::optional<QSize> ViewportSize(const QString& Text)
{
    static const QSize sizes[] = {{320, 240}, {640, 480}, {800, 600}, {1024, 768}};
    const QStringList texts = ViewportSizes();
    const qsizetype i = texts.indexOf(Text);
    if (i < 0)
        return std::nullopt;
    return sizes[i];
}

// The number of viewport-sized tiles that an output side needs. A non-positive or NaN viewport, or
// a negative or non-finite output, gives a single tile. A quotient beyond the int32 range is
// capped there.
std::int64_t TileCount(double Output, double Viewport)
{
    if (!(Viewport > 0) || !std::isfinite(Output) || Output < 0)
        return 1;
    const double k = std::floor(Output / Viewport);
    if (k > double(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return std::int64_t(std::nearbyint(k + 0.5)) + 1;
}

// One side of a preview's picture, for an extent in model units. The side is never more than
// MaxPreviewSide. When Needed is larger than MaxPreviewSide, the preview is cut, and
// PreviewCutNote reports it.
double PreviewSide(double Extent, double Zoom, double Border, double Needed)
{
    double v = Extent * Zoom + 256 + 2 * Border;
    // An infinite or NaN side, or one past twice the maximum, is held at twice the maximum before
    // it is rounded.
    if (!std::isfinite(v) || v > MaxPreviewSide * 2)
        v = MaxPreviewSide * 2;
    modMath::GetPowerOfTwoBelow(v);
    // The whole layout with its border, as far as the device reaches.
    while (v < Needed && v < MaxPreviewSide)
        v *= 2;
    return std::min(v, MaxPreviewSide);
}

// Inserts the slice number, padded to at least four digits, before the last dot of the file's own
// name. For example, "out/pic.bmp" with slice 7 gives "out/pic0007.bmp". "out.d/pic" has its only
// dot in the folder, so it gives "out.d/pic0007". Slice 12345 keeps all five digits.
QString SliceFileName(const QString& OutputFileName, std::int32_t Slice)
{
    const QString number = QString::number(Slice).rightJustified(4, QLatin1Char('0'));
    // Only the file's own name may hold the "." the number goes before.
    const qsizetype nameStart =
        std::max(OutputFileName.lastIndexOf(QLatin1Char('/')), OutputFileName.lastIndexOf(QLatin1Char('\\'))) + 1;
    const qsizetype dot = OutputFileName.lastIndexOf(QLatin1Char('.'));
    if (dot < nameStart)
        return OutputFileName + number;
    return OutputFileName.left(dot) + number + OutputFileName.mid(dot);
}

// The distinct positive slice numbers of the elements, in ascending order because they come from a
// std::set. Elements with slice 0 or below belong to no slice. Refusal's binary_search depends on
// this order, and so does the driver's use of the last number as the slice count.
std::vector<std::int32_t> SliceNumbers(const clsMesh& Document)
{
    std::set<std::int32_t> found;
    const auto& list = Document.ElementList();
    for (std::int32_t e = 1; e <= recs::Bound(list, Document.ElementCount); ++e) {
        if (list.at(e).SliceIndex > 0)
            found.insert(list.at(e).SliceIndex);
    }
    return {found.begin(), found.end()};
}

namespace {

// A box grown by joint corners held at a render zoom.
struct JointBox {
    // Starts as the box it widens, so Add can only grow it.
    float MinX, MinY, MaxX, MaxY;
    // Divides the corners, which are held at the render zoom, back to model units.
    double Zoom;

    // Slot 0 of a strip is skipped, and so is any corner that is not finite after the division.
    void Add(const QList<JointTile>& strip)
    {
        for (qsizetype k = 1; k < strip.size(); ++k) {
            for (std::size_t c = 1; c <= 4; ++c) {
                const float x = float(strip.at(k).Points[c].X / Zoom);
                const float y = float(strip.at(k).Points[c].Y / Zoom);
                if (!std::isfinite(x) || !std::isfinite(y))
                    continue;
                MinX = std::min(MinX, x);
                MinY = std::min(MinY, y);
                MaxX = std::max(MaxX, x);
                MaxY = std::max(MaxY, y);
            }
        }
    }
    void Into(float& X0, float& Y0, float& Width, float& Height) const
    {
        X0 = MinX;
        Y0 = MinY;
        Width = MaxX - MinX;
        Height = MaxY - MinY;
    }
};

// Each element of the slice (0: every element).
template <typename Visit>
void ForSlice(const clsMesh& Document, std::int32_t Slice, Visit visit)
{
    const auto& list = Document.ElementList();
    for (std::int32_t e = 1; e <= recs::Bound(list, Document.ElementCount); ++e) {
        if (Slice == 0 || list.at(e).SliceIndex == Slice)
            visit(list.at(e));
    }
}

// Widens the box (X0, Y0, Width, Height) of a slice (0: every element) to
// the joints built for a render, whose corners are held at the render zoom.
void WidenByJoints(const clsMesh& Work, std::int32_t Slice, double Zoom, float& X0, float& Y0, float& Width,
                   float& Height)
{
    // A zoom that is zero, negative or NaN leaves the box as it was.
    if (!(Zoom > 0))
        return;
    JointBox box{X0, Y0, X0 + Width, Y0 + Height, Zoom};
    ForSlice(Work, Slice, [&](const Element& el) {
        if (el.JointsLeftRightCreated) {
            box.Add(el.JointsLeft);
            box.Add(el.JointsRight);
        }
        if (el.JointsTopBottomCreated) {
            box.Add(el.JointsTop);
            box.Add(el.JointsBottom);
        }
    });
    box.Into(X0, Y0, Width, Height);
}

}  // namespace

// The layout's box in model units, including the joints. With Built, it reads the joints already
// built on the render's copy. Without Built, it predicts the strips those builds would make, so a
// plan made before rendering finds the same extent.
LayoutBox RenderBox(const clsMesh& Document, std::int32_t Slice, const RenderOptions& Options, double Zoom,
                    const clsMesh* Built)
{
    LayoutBox b;
    // Slice 0 measures the whole layout, and any other slice measures only its own elements.
    if (Slice == 0)
        Document.ElementOutputSize(b.X0, b.Y0, b.OwnWidth, b.OwnHeight, false);
    else
        Document.ElementSliceSize(Slice, b.X0, b.Y0, b.OwnWidth, b.OwnHeight);
    const bool elementPreview = Options.RenderMode == ElementPreview;
    const bool leftRight = Options.RenderJointsLeftRight && !elementPreview;
    const bool topBottom = Options.RenderJointsTopBottom && !elementPreview;
    if (leftRight || topBottom) {
        if (Built) {
            WidenByJoints(*Built, Slice, Zoom, b.X0, b.Y0, b.OwnWidth, b.OwnHeight);
        } else if (Zoom > 0) {
            // The strips the render's builds would leave each element with.
            JointBox box{b.X0, b.Y0, b.X0 + b.OwnWidth, b.Y0 + b.OwnHeight, Zoom};
            QList<JointTile> first, second;
            // A side that is asked for takes the strips JointStrips computes. Otherwise, or when
            // JointStrips gives none, the side takes the element's own strips, but only if they
            // were created.
            const auto side = [&](const Element& el, bool built, bool topBottomSides, const QList<JointTile>& own1,
                                  const QList<JointTile>& own2, bool created) {
                if (built && clsMesh::JointStrips(el, topBottomSides, Options.JointSize, Zoom, first, second)) {
                    box.Add(first);
                    box.Add(second);
                } else if (created) {
                    box.Add(own1);
                    box.Add(own2);
                }
            };
            ForSlice(Document, Slice, [&](const Element& el) {
                side(el, leftRight, false, el.JointsLeft, el.JointsRight, el.JointsLeftRightCreated);
                side(el, topBottom, true, el.JointsTop, el.JointsBottom, el.JointsTopBottomCreated);
            });
            box.Into(b.X0, b.Y0, b.OwnWidth, b.OwnHeight);
        }
    }
    // For the whole layout, the left and top margin is counted once more on the far side. For
    // example, X0 = 10 and OwnWidth = 100 give Width = 120. A slice's Width is just its own
    // extent.
    b.Width = Slice == 0 ? b.OwnWidth + 2 * b.X0 : b.OwnWidth;
    b.Height = Slice == 0 ? b.OwnHeight + 2 * b.Y0 : b.OwnHeight;
    return b;
}

// Needed is the own extent at the zoom plus the border on both sides. Width and Height are what
// the device can hold, from PreviewSide.
PreviewPicture PreviewOf(const LayoutBox& Box, double Zoom, double Border)
{
    PreviewPicture p;
    p.NeededWidth = double(Box.OwnWidth) * Zoom + 2 * Border;
    p.NeededHeight = double(Box.OwnHeight) * Zoom + 2 * Border;
    p.Width = PreviewSide(Box.Width, Zoom, Border, p.NeededWidth);
    p.Height = PreviewSide(Box.Height, Zoom, Border, p.NeededHeight);
    return p;
}

PreviewPicture PlanPreview(const clsMesh& Document, const RenderOptions& Options, double Zoom)
{
    // No built copy is passed, so the joints are predicted from the options.
    return PreviewOf(RenderBox(Document, Options.SliceIndex, Options, Zoom, nullptr), Zoom, Options.Border);
}

namespace {

// A whole number of pixels with the locale's digit grouping, also where
// the locale leaves grouping off.
QString Pixels(double v)
{
    // Grouping is forced on, and the value is rounded up and clamped to 0 through 9e15, so the
    // qint64 conversion stays in range. For example, 1234.2 becomes 1235 and is shown as "1,235"
    // in an English locale.
    QLocale loc;
    loc.setNumberOptions(loc.numberOptions() & ~QLocale::OmitGroupSeparator);
    return loc.toString(qint64(std::clamp(std::ceil(v), 0.0, 9.0e15)));
}

// The largest Rendering Scale, to at least two places and two significant
// digits, rounded down, at which the preview holds everything; the text
// is what the options window reads back. Empty when none does.
QString FittingScale(const clsMesh& Document, const RenderOptions& Options, const PreviewPicture& Shown)
{
    // The room the border leaves, and the scale that would fill it were
    // the layout to grow in proportion to the scale. Joints keep their size
    // in pixels, so they take a larger share at a smaller scale: no larger
    // scale fits than this.
    const double room = MaxPreviewSide - 2.0 * Options.Border;
    // Each side that overflows scales the current zoom by room over layout. For example, a layout
    // needing twice the room halves the zoom. The smaller result of the two sides wins.
    double most = Options.RenderZoom;
    for (const double needed : {Shown.NeededWidth, Shown.NeededHeight}) {
        const double layout = needed - 2.0 * Options.Border;
        if (layout > room)
            most = std::min(most, Options.RenderZoom * room / layout);
    }
    if (!(room > 0) || !(most > 0) || !std::isfinite(most))
        return {};
    // The scale is formatted and then parsed back, so the scale that is tested is exactly the one
    // the text will state. It is judged by planning the preview again at that scale.
    const auto fits = [&](double units, int decimals, QString& text) {
        text = platform::DecimalText(units / std::pow(10.0, decimals), decimals);
        const std::optional<double> zoom = platform::ToDouble(text);
        return zoom && *zoom > 0 && PlanPreview(Document, Options, *zoom).Whole();
    };
    // The number of decimals gives two significant digits and never fewer than two places. For
    // example, 0.0347 gives floor(log10) = -2 and so 3 decimals, which makes high 34 and "0.034".
    // A scale of 2.5 gives 2 decimals and "2.50".
    int decimals = std::max(2, 1 - int(std::floor(std::log10(most))));
    double high = std::floor(most * std::pow(10.0, decimals));
    QString text;
    if (high >= 1 && fits(high, decimals, text))
        return text;
    // A layout whose joints grow its share below that scale: the largest
    // step that fits, a finer step where none of these does.
    for (int finer = 0; finer < 3 && decimals <= 15; ++finer) {
        // Bisection on whole steps: low always fits or is the scale 0, and high does not fit. Up
        // to three finer step sizes are tried, and decimals stay at 15 or fewer.
        double low = 0;  // fits, or the scale 0
        // Past 2^53 steps the halves no longer move: stop there.
        for (int step = 0; step < 64 && high - low > 1; ++step) {
            const double mid = std::floor((low + high) / 2);
            if (!(mid > low && mid < high))
                break;
            QString t;
            if (fits(mid, decimals, t)) {
                low = mid;
                text = t;
            } else {
                high = mid;
            }
        }
        // Some step fitted, and text holds the largest one that did.
        if (low > 0)
            return text;
        // No step fitted, not even one. The next pass searches below 10 steps of a ten-times-finer
        // size, which is the single step that failed.
        ++decimals;
        high = 10;
    }
    return {};
}

}  // namespace

// Empty when the preview holds the whole layout. Otherwise it names each cut side and a scale that
// would fit. For example: "The preview shows 4,096 of 5,000 pixels across. A Rendering Scale of
// 0.81 : 1 shows the whole layout."
QString PreviewCutNote(const clsMesh& Document, const RenderOptions& Options, const PreviewPicture& Shown)
{
    if (Shown.Whole())
        return {};
    QStringList parts;
    if (Shown.Width < Shown.NeededWidth)
        parts << QStringLiteral("%1 of %2 pixels across").arg(Pixels(Shown.Width), Pixels(Shown.NeededWidth));
    if (Shown.Height < Shown.NeededHeight)
        parts << QStringLiteral("%1 of %2 pixels down").arg(Pixels(Shown.Height), Pixels(Shown.NeededHeight));
    const QString whole = Options.SliceIndex == 0 ? QStringLiteral("the whole layout")
                                                  : QStringLiteral("the whole of Slice %1").arg(Options.SliceIndex);
    const QString scale = FittingScale(Document, Options, Shown);
    const QString fit = scale.isEmpty()
                            ? QStringLiteral("No Rendering Scale shows %1 with this Border.").arg(whole)
                            : QStringLiteral("A Rendering Scale of %1 : 1 shows %2.").arg(scale, whole);
    return QStringLiteral("The preview shows %1. %2").arg(parts.join(QStringLiteral(" and ")), fit);
}

// Files are listed in the order of SliceNumbers. Refusal pairs file i with slice i, so the two
// orders must stay the same.
QStringList OutputFiles(const clsMesh& Document, const RenderOptions& Options)
{
    QStringList out;
    if (Options.RenderMode != Production)
        return out;
    if (Options.SliceIndex != 0)
        return {Options.OutputFileName};
    for (const std::int32_t s : SliceNumbers(Document))
        out << SliceFileName(Options.OutputFileName, s);
    return out;
}

namespace {

QString Refuse(const QString& why) { return RefusalPrefix + why; }

// Bytes of a 24-bit BMP file of the picture; nothing when a BMP cannot hold it.
std::optional<std::int64_t> BitmapBytes(double width, double height)
{
    // Sides outside 1 through bmp::kMaxSide, including NaN, are rejected before the conversion to
    // int64. Layout::Fits decides the rest.
    const double most = double(bmp::kMaxSide);
    if (!(width >= 1 && height >= 1 && width <= most && height <= most))
        return std::nullopt;
    const bmp::Layout layout = bmp::Layout::OfPicture(std::int64_t(width), std::int64_t(height));
    if (!layout.Fits())
        return std::nullopt;
    return layout.FileBytes();
}

// An empty path matches nothing. The comparison is of absolute path strings, so links are not
// resolved.
bool SamePath(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

}  // namespace

// Checks run in order, and the first one that fails gives the message. An empty result lets the
// render go ahead.
QString Refusal(const clsMesh& Document, const RenderOptions& Options)
{
    // NaN fails the !(> 0) test as well.
    if (!(Options.RenderZoom > 0) || !std::isfinite(Options.RenderZoom))
        return Refuse(QStringLiteral("the Rendering Scale must be two positive numbers."));
    const bool production = Options.RenderMode == Production;
    if (Options.RenderMode != Preview && !production && Options.RenderMode != ElementPreview)
        return Refuse(QStringLiteral("the Render Mode \"%1\" is not offered.").arg(Options.RenderMode));
    if (!Renderers().contains(Options.Renderer))
        return Refuse(QStringLiteral("the Renderer \"%1\" is not offered.").arg(Options.Renderer));
    if (!(Options.Border >= 0) || !std::isfinite(Options.Border))
        return Refuse(QStringLiteral("the Border must not be negative."));
    if (Options.SliceIndex < 0)
        return Refuse(QStringLiteral("the Slice # must be a whole number of 0 or more."));
    const std::vector<std::int32_t> slices = SliceNumbers(Document);
    if (Options.SliceIndex != 0 && !std::binary_search(slices.begin(), slices.end(), Options.SliceIndex))
        return Refuse(QStringLiteral("no Element belongs to Slice %1.").arg(Options.SliceIndex));
    // Preview and element preview write no files, so the file and disk checks do not apply to
    // them.
    if (!production)
        return {};

    const std::optional<QSize> viewport = ViewportSize(Options.ViewPortSize);
    if (!viewport)
        return Refuse(QStringLiteral("the Render Viewport Size \"%1\" is not offered.").arg(Options.ViewPortSize));
    const QStringList files = OutputFiles(Document, Options);
    if (files.isEmpty())
        return Refuse(QStringLiteral("there is nothing to write: no Element belongs to a Slice."));

    std::int64_t total = 0;
    // Index i names both the file and its slice, because OutputFiles follows the slice order.
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& file = files.at(i);
        const QFileInfo info(file);
        if (!info.absoluteDir().exists())
            return Refuse(QStringLiteral("the folder of %1 does not exist.").arg(file));
        if (info.isDir())
            return Refuse(QStringLiteral("%1 is a folder.").arg(file));
        for (const Material& m : Document.MaterialList()) {
            if (SamePath(m.TextureFileName, file))
                return Refuse(QStringLiteral("%1 is the texture of Material \"%2\".").arg(file, m.Name));
        }
        const std::int32_t slice = Options.SliceIndex != 0 ? Options.SliceIndex : slices.at(std::size_t(i));
        float x0 = 0, y0 = 0, width = 0, height = 0;
        Document.ElementSliceSize(slice, x0, y0, width, height);
        const double outW = double(width) * Options.RenderZoom + 2.0 * Options.Border;
        const double outH = double(height) * Options.RenderZoom + 2.0 * Options.Border;
        // Whole tiles are written, so a picture side is its tile count times the viewport side.
        const double picW = double(TileCount(outW, viewport->width())) * viewport->width();
        const double picH = double(TileCount(outH, viewport->height())) * viewport->height();
        const std::optional<std::int64_t> bytes = BitmapBytes(picW, picH);
        if (!bytes)
            return Refuse(QStringLiteral("a Bitmap cannot hold the picture of %1 (%2 x %3 pixels).")
                              .arg(file)
                              .arg(picW, 0, 'f', 0)
                              .arg(picH, 0, 'f', 0));
        total += *bytes;
    }
    // All the files share one folder, because SliceFileName changes only the file's own name. So
    // the first file's disk stands for every file.
    const QStorageInfo disk(QFileInfo(files.first()).absolutePath());
    // A disk that cannot be read, or that reports a negative free space, is not checked.
    if (disk.isValid() && disk.bytesAvailable() >= 0 && total > disk.bytesAvailable())
        return Refuse(QStringLiteral("the disk has room for %1 bytes, the pictures take %2.")
                          .arg(disk.bytesAvailable())
                          .arg(total));
    return {};
}

namespace {
// The number of live RunningGuards. The driver refuses a new render while it is above zero.
int g_running = 0;
}

bool Running() { return g_running > 0; }
RunningGuard::RunningGuard() { ++g_running; }
RunningGuard::~RunningGuard() { --g_running; }

}  // namespace render
