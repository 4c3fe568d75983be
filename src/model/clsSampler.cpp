/*
 * Keeps a document window's canvas record (size, resolution, centring flag, background picture and
 * its file name) together with the canvas zoom. Initialize and LoadCanvas fill the record, report
 * a background picture that cannot be read through LoadBackGroundPicture, and then size the
 * window's canvas picture to the unzoomed canvas. Zoom stores a new factor and resizes that
 * picture through SizeZoomedPicture. DrawBackGround uses the record and ZoomFactor to copy only
 * the visible part of the picture onto a surface. Every pixel size handed to the window passes
 * through PixelSide, so it is always a whole number between 0 and the widget limit.
 */
#include "clsSampler.h"

#include "DrawingServices.h"
#include "PatternWindow.h"
#include "modXML.h"
#include "platform/Dialogs.h"
#include "platform/Numeric.h"
#include "platform/RegularFile.h"
#include "platform/Surface.h"
#include "platform/WaitCursor.h"
#include "platform/WholePicture.h"

#include <QFile>
#include <QImageReader>
#include <cmath>

namespace {

// The largest side a widget can take (QWIDGETSIZE_MAX).
constexpr double kMaxPictureSide = (1 << 24) - 1;

// A canvas picture side in whole pixels; what Qt cannot hold is clamped.
int PixelSide(double v)
{
    // A NaN, an infinity, zero or a negative side all give an empty side of 0.
    if (!std::isfinite(v) || v <= 0)
        return 0;
    // Ties go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4. Anything above 16777215
    // is cut down to that limit so the int cast stays in range.
    const double r = platform::RoundHalfEven(v);
    return r > kMaxPictureSide ? int(kMaxPictureSide) : int(r);
}

// A null window is skipped, so callers can pass Target without checking it.
void SizeCanvasPicture(IPatternWindow* target, double w, double h)
{
    if (target)
        target->ResizeCanvasPicture(PixelSide(w), PixelSide(h));
}

// v as a Single; a value a Single cannot hold gives `fallback`.
float ToSingle(double v, double fallback)
{
    // This is the largest finite float. Casting a larger double would overflow, so such a value
    // gives the fallback instead: 1e39 or NaN both return `fallback`.
    constexpr double maxSingle = 3.4028234663852886e38;
    return float(std::isfinite(v) && std::abs(v) <= maxSingle ? v : fallback);
}

}  // namespace

void clsSampler::DrawBackGround(platform::Surface& Target, const std::optional<QSize>& Container) const
{
    const double z = ZoomFactor;
    const QImage& pic = Canvas.Picture;
    // With no picture the whole surface is filled with its back colour. ForeColor is left set to
    // that colour afterwards.
    if (pic.isNull()) {
        Target.ForeColor = Target.BackColor;
        Target.Rect(0, 0, Target.ScaleWidth(), Target.ScaleHeight(), true);
        return;
    }
    // A zero, negative or NaN zoom would make the divisions below meaningless, so nothing is
    // drawn.
    if (!Container || !(z > 0) || !std::isfinite(z))
        return;
    const double pw = pic.width();
    const double ph = pic.height();
    double ox = 0;
    double oy = 0;
    if (Canvas.CenterBackGroundImage) {
        // When centring, the picture's middle sits on the canvas middle, measured in zoomed
        // pixels. A canvas 800 wide with a picture 400 wide at z = 2 gives ox = (400 − 200) × 2 =
        // 400.
        ox = (Canvas.Width / 2 - pw / 2) * z;
        oy = (Canvas.Height / 2 - ph / 2) * z;
    }
    // The surface position, taken as a positive distance, marks the viewport's top-left on the
    // zoomed canvas. dest covers a container-sized area from that point.
    const double l = std::abs(Target.Position().x());
    const double t = std::abs(Target.Position().y());
    const double cw = Container->width();
    const double ch = Container->height();
    const QRectF dest(l, t, cw, ch);
    // Dest is mapped back into picture pixels by removing the centring offset and dividing by the
    // zoom. With l = 100, ox = 400, z = 2 and cw = 600, the source starts at x = −150 and is 300
    // wide.
    const QRectF source((l - ox) / z, (t - oy) / z, cw / z, ch / z);
    if (!std::isfinite(source.x()) || !std::isfinite(source.y()))
        return;
    Target.PaintPicture(pic, dest, source);
}

std::shared_ptr<clsSampler> clsSampler::Clone() const
{
    // The copy is built from defaults, so its trace record and its probe and sweep counters start
    // fresh.
    auto c = std::make_shared<clsSampler>();
    c->SetCanvas(Canvas);
    c->SamplerPointCount = SamplerPointCount;
    c->ZoomFactor = ZoomFactor;
    return c;
}

void clsSampler::SetCanvas(const CanvasRecord& Record) { Canvas = Record; }

void clsSampler::SetCanvasResolution(double Resolution)
{
    // The resolution is stored relative to the screen: 300 dpi on a 96 dpi screen is kept as
    // 3.125. A result that is not finite (for example a screen dpi of 0) leaves the old value in
    // place.
    const double dpi = modDrawing::GetScreenDPI();
    const double r = Resolution / dpi;
    if (std::isfinite(r))
        Canvas.Resolution = r;
}

void clsSampler::Initialize(IPatternWindow* Target, float Width, float Height,
                            const QString& BackGroundPictureFileName, bool CenterBackGroundImage,
                            bool SetSymmetryAxis, double Resolution)
{
    // A non-finite size keeps the old side.
    if (std::isfinite(Height))
        Canvas.Height = Height;
    if (std::isfinite(Width))
        Canvas.Width = Width;
    // Every initialization puts the canvas origin back at 0, 0.
    Canvas.Top = 0;
    Canvas.Left = 0;
    Canvas.CenterBackGroundImage = CenterBackGroundImage;
    SetCanvasResolution(Resolution);
    // A picture that does not load keeps the old picture and its name.
    QImage picture;
    // An empty name skips loading entirely, so the previous picture and its name stay.
    if (!BackGroundPictureFileName.isEmpty() && LoadBackGroundPicture(BackGroundPictureFileName, picture)) {
        Canvas.PictureFileName = BackGroundPictureFileName;
        Canvas.Picture = picture;
    }
    // The window is sized to the unzoomed canvas, which agrees with ZoomFactor being reset to 1
    // below.
    SizeCanvasPicture(Target, Canvas.Width, Canvas.Height);
    // The symmetry axis is placed at the canvas's horizontal middle.
    if (SetSymmetryAxis && Target)
        Target->SetSymmetryAxis(Canvas.Width / 2);
    ZoomFactor = 1;
}

bool clsSampler::LoadBackGroundPicture(const QString& FileName, QImage& Picture)
{
    // Read at its own size within the limit Qt's reader keeps, and refused
    // when it cannot be read whole.
    QFile file;
    QString error;
    QImage read;
    // If the file cannot be opened, read stays null and the error text from OpenRegularFile is the
    // one reported.
    if (platform::OpenRegularFile(file, FileName, error)) {
        platform::PictureRead picture = platform::ReadPicture(file, QImageReader::allocationLimit());
        read = std::move(picture.Image);
        // A non-empty Reason is preferred over Error as the text shown in the message.
        error = picture.Reason.isEmpty() ? picture.Error : picture.Reason;
    }
    if (read.isNull()) {
        platform::MsgBox(QStringLiteral("Could not load the background picture \"%1\": %2")
                             .arg(FileName, error),
                         platform::MsgButtons::OK, platform::MsgIcon::Critical);
        return false;
    }
    Picture = read;
    return true;
}

void clsSampler::LoadCanvas(IPatternWindow* Target, const modXML::XmlTree& Tree)
{
    // read starts as a copy of Canvas, so any field ReadCanvasSection does not set keeps its
    // current value.
    CanvasRecord read = Canvas;
    QString outputMode;
    modXML::ReadCanvasSection(Tree, read, outputMode);
    if (Target)
        Target->SetOutputMode(OutputMode::FromText(outputMode));
    // The stored ratio is turned back into dots per inch because Initialize divides by the screen
    // dpi again; a ratio of 2 at 96 dpi passes 192 and is stored as 2. No symmetry axis is set
    // while loading.
    Initialize(Target, ToSingle(read.Width, Canvas.Width), ToSingle(read.Height, Canvas.Height),
               read.PictureFileName,
               read.CenterBackGroundImage, false, read.Resolution * modDrawing::GetScreenDPI());
    // A picture missing when the file is read keeps its name, so saving the
    // document again does not lose the link.
    Canvas.PictureFileName = read.PictureFileName;
    // In element output mode a grid that is showing is switched off.
    if (Target && OutputMode::FromText(outputMode) == OutputMode::Element && Target->ViewGrid())
        Target->ToggleGrid();
}

void clsSampler::Zoom(IPatternWindow* Target, double F)
{
    // The wait cursor lasts until the method returns, which covers the resize.
    platform::WaitCursor wait;
    // F is a percentage: 150 gives 1.5. A non-finite result keeps the old zoom. Zero or a negative
    // value is accepted here; PixelSide then gives empty sides and DrawBackGround draws nothing.
    const double z = F / 100;
    if (!std::isfinite(z))
        return;
    ZoomFactor = z;
    SizeZoomedPicture(Target);
}

void clsSampler::SizeZoomedPicture(IPatternWindow* Target) const
{
    double w = Canvas.Width * ZoomFactor;
    double h = Canvas.Height * ZoomFactor;
    if (Target && Target->getOutputMode() == OutputMode::Render) {
        // Render windows get even sides: 801.6 becomes 800 and 803 becomes 802.
        w = 2 * std::floor(w / 2);
        h = 2 * std::floor(h / 2);
    }
    SizeCanvasPicture(Target, w, h);
}
