// The render driver: prepares the target (a new render window, the element
// window itself, or the viewport of a production render), places the
// layout, builds the render-zoom joints and texture coordinates on a copy of
// the document, and renders slice by slice and tile by tile.
#include "render/RenderOptions.h"
#include "render/SceneIndex.h"
#include "render/clsDirectX.h"

#include "model/DrawingServices.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"
#include "platform/Dialogs.h"
#include "platform/PictureBox.h"
#include "shell/MessageLog.h"
#include "shell/RenderViewport.h"
#include "shell/frmPattern.h"
#include "shell/modGlobal.h"
#include "shell/modProgress.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// The progress range of a slice, bounded to what the bar holds.
std::int32_t ProgressRange(std::int64_t elements, std::int64_t nx, std::int64_t ny)
{
    const double n = double(std::max<std::int64_t>(elements, 1)) * double(nx) * double(ny);
    return n >= double(std::numeric_limits<std::int32_t>::max()) ? std::numeric_limits<std::int32_t>::max()
                                                                 : std::int32_t(n);
}

}  // namespace

RenderResult clsMesh::Render(const RenderOptions& o, QString* Note) const
{
    if (const QString why = render::Refusal(*this, o); !why.isEmpty() || !o.Source) {
        platform::MsgBox(why.isEmpty() ? render::RefusalPrefix + QStringLiteral("there is no document window.") : why,
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return RenderResult::Refused;
    }
    if (render::Running()) {
        frmPattern::LogBusyRefusal();
        return RenderResult::Refused;
    }
    const render::RunningGuard running;
    const QPointer<frmPattern> source(o.Source);
    const frmPattern::BusyGuard sourceBusy(o.Source);
    const bool preview = o.RenderMode == render::Preview;
    const bool production = o.RenderMode == render::Production;
    const bool elementPreview = o.RenderMode == render::ElementPreview;
    const double zoom = o.RenderZoom;

    const auto engine = std::make_shared<clsDirectX>();
    modProgress::StartProgress(QStringLiteral("Initializing Render Engine"), 1, 2, true);
    // The render's own copy: its joints and texture maps are built for this
    // render only, so the document stays as it is whatever happens.
    const std::shared_ptr<clsMesh> work = Clone();

    // The render's joints, built on the copy before anything is measured,
    // so that the extents hold them whatever their size and zoom.
    const bool jointsLeftRight = o.RenderJointsLeftRight && !elementPreview;
    const bool jointsTopBottom = o.RenderJointsTopBottom && !elementPreview;
    if (jointsLeftRight)
        work->CreateJointsLeftRight(o.Source, o.JointSize, zoom);
    if (jointsTopBottom)
        work->CreateJointsTopBottom(o.Source, o.JointSize, zoom);

    // The extent of the layout (slice 0) or of one slice, with the joints
    // just built, and where its left and top edges land.
    render::LayoutBox box;
    float width = 0, height = 0;
    double offsetX = 0, offsetY = 0;
    const auto layoutExtent = [&](std::int32_t slice) {
        box = render::RenderBox(*this, slice, o, zoom, work.get());
        width = box.Width;
        height = box.Height;
        offsetX = o.Border / zoom - box.X0;
        offsetY = o.Border / zoom - box.Y0;
    };

    render::PreviewPicture shown;  // a preview's picture
    QPointer<frmPattern> window;  // the new render window of a preview
    std::unique_ptr<frmPattern::BusyGuard> windowBusy;
    QPointer<QMdiSubWindow> viewportWindow;
    QPointer<platform::PictureBox> viewportPicture;
    platform::Surface* target = nullptr;
    double pictureWidth = 0, pictureHeight = 0;  // the device's back buffer
    QSize viewport(0, 0);
    double tileWidth = 0, tileHeight = 0;

    if (preview) {
        layoutExtent(o.SliceIndex);
        shown = render::PreviewOf(box, zoom, o.Border);
        pictureWidth = shown.Width;
        pictureHeight = shown.Height;
        window = dynamic_cast<frmPattern*>(modGlobal::CreatePatternWindow(OutputMode::Render, false));
        if (window) {
            windowBusy = std::make_unique<frmPattern::BusyGuard>(window);
            const frmPattern::RedrawHold hold(window);
            window->setWindowTitle(QStringLiteral("Render Preview"));
            const clsSampler* from = o.Source->GetPatternSampler();
            const std::shared_ptr<clsSampler> sampler = from ? from->Clone() : std::make_shared<clsSampler>();
            const double resolution = (from ? from->getCanvasResolution() : 1.0) * modDrawing::GetScreenDPI();
            window->SetPatternSampler(sampler);
            sampler->Initialize(window, float(pictureWidth), float(pictureHeight), QString(), false, false, resolution);
            const std::shared_ptr<clsMesh> copy = Clone();
            copy->Initialize();
            window->SetMeshEngine(copy);
            window->ApplyCanvas();
            window->setWindowTitle(QStringLiteral("Render Preview"));
            target = &window->CanvasSurface();
        }
        width = float(pictureWidth);
        height = float(pictureHeight);
    } else if (elementPreview) {
        target = &o.Source->CanvasSurface();
        pictureWidth = o.Source->CanvasPicture()->width();
        pictureHeight = o.Source->CanvasPicture()->height();
        width = float(pictureWidth);
        height = float(pictureHeight);
    } else if (production) {
        layoutExtent(o.SliceIndex);
        viewport = render::ViewportSize(o.ViewPortSize).value_or(QSize(640, 480));
        platform::PictureBox* picture = nullptr;
        viewportWindow = modGlobal::ShowRenderViewport(picture);
        viewportPicture = picture;
        if (viewportWindow && picture) {
            picture->setFixedSize(viewport);
            viewportWindow->adjustSize();
            viewportWindow->setWindowTitle(viewportWindow->windowTitle() +
                                           QStringLiteral(" [%1x%2]").arg(viewport.width()).arg(viewport.height()));
            target = &picture->Surface();
        }
        pictureWidth = viewport.width();
        pictureHeight = viewport.height();
        tileWidth = viewport.width() / zoom;
        tileHeight = viewport.height() / zoom;
    }

    engine->RenderZoom = zoom;
    engine->OutputWidth = double(width) * zoom;
    engine->OutputHeight = double(height) * zoom;
    engine->OffsetX = offsetX;
    engine->OffsetY = offsetY;
    engine->Initialise(o.Renderer, target, pictureWidth, pictureHeight);

    // Closing the viewport hands the focus back to the rendered window, not
    // to the next one in the area's order.
    const auto closeViewport = [&] {
        if (viewportWindow) {
            viewportWindow->hide();
            viewportWindow->close();
            if (auto* sub = source ? qobject_cast<QMdiSubWindow*>(source->parentWidget()) : nullptr;
                sub && sub->mdiArea())
                sub->mdiArea()->setActiveSubWindow(sub);
        }
    };
    // A device that could not be made has been reported: the render stops
    // and leaves nothing behind.
    if (!engine->GetDevice() || !source) {
        windowBusy.reset();
        if (window) {
            window->SetChanged(false);
            if (QWidget* sub = window->parentWidget(); sub && qobject_cast<QMdiSubWindow*>(sub))
                sub->close();
            else
                window->close();
        }
        closeViewport();
        modProgress::EndProgress();
        return RenderResult::Failed;
    }

    work->ElementBuildTextureMaps();
    work->JointsBuildTextureMaps();

    // The slices: in production with every slice, each number an element
    // carries; otherwise one pass.
    std::vector<std::int32_t> slices{1};
    std::int32_t sliceCount = 1;
    if (production && o.SliceIndex == 0) {
        slices = render::SliceNumbers(*work);
        sliceCount = slices.empty() ? 0 : slices.back();
    }

    RenderResult result = RenderResult::Completed;
    for (const std::int32_t s : slices) {
        if (result != RenderResult::Completed || !source)
            break;
        // Cancel pressed during the last step of the slice before: the next
        // slice's start would forget it.
        if (s != slices.front() && modProgress::ProgressCancelled) {
            result = RenderResult::Cancelled;
            break;
        }
        std::int64_t nx = 1, ny = 1;
        QString fileName;
        if (production) {
            layoutExtent(o.SliceIndex == 0 ? s : o.SliceIndex);
            const double outputWidth = double(box.OwnWidth) * zoom + 2.0 * o.Border;
            const double outputHeight = double(box.OwnHeight) * zoom + 2.0 * o.Border;
            nx = render::TileCount(outputWidth, tileWidth * zoom);
            ny = render::TileCount(outputHeight, tileHeight * zoom);
            fileName = o.SliceIndex == 0 ? render::SliceFileName(o.OutputFileName, s) : o.OutputFileName;
        }
        std::int32_t progress = 0;
        modProgress::StartProgress(QStringLiteral("Rendering Slice %1 of %2").arg(s).arg(sliceCount), 1,
                                   ProgressRange(work->ElementCount, nx, ny), true);
        // The quads and info texts each tile of the slice can meet, found
        // once: a tile's scene holds only those (a preview is one tile).
        render::TileGrid grid;
        grid.Cull = production && nx <= std::numeric_limits<std::int32_t>::max() &&
                    ny <= std::numeric_limits<std::int32_t>::max();
        grid.OffsetX = offsetX;
        grid.OffsetY = offsetY;
        grid.Zoom = zoom;
        grid.TileWidth = tileWidth;
        grid.TileHeight = tileHeight;
        grid.PixelWidth = viewport.width();
        grid.PixelHeight = viewport.height();
        grid.Columns = grid.Cull ? std::int32_t(nx) : 1;
        grid.Rows = grid.Cull ? std::int32_t(ny) : 1;
        render::SceneIndex index(*work, o, target, s, grid);
        RenderTileContext tile;
        tile.Options = &o;
        tile.Engine = engine.get();
        tile.Target = target;
        tile.Slice = s;
        tile.SliceCount = sliceCount;
        tile.Progress = &progress;
        tile.Index = &index;
        for (std::int64_t ty = ny - 1; ty >= 0 && result == RenderResult::Completed; --ty) {
            tile.TileOffsetY = offsetY - double(ty) * tileHeight;
            tile.Row = grid.Cull ? std::int32_t(ty) : 0;
            for (std::int64_t tx = 0; tx < nx; ++tx) {
                tile.TileOffsetX = offsetX - double(tx) * tileWidth;
                tile.Column = grid.Cull ? std::int32_t(tx) : 0;
                engine->ResetUVMap();
                if (!work->AssembleRenderTile(tile) || !source) {
                    result = RenderResult::Cancelled;
                    break;
                }
                render::AddInfoTexts(*work, *engine, tile);
                engine->Render(o.ShowMesh, o.ShowComplexMesh, o.BackGroundColor,
                               o.RenderJointsLeftRight || o.RenderJointsTopBottom, o.RenderRadialJointDelimiter,
                               o.RenderTangentialJointDelimiter, o.BlendJoints);
                if (production)
                    engine->BuildByteBuffer(*target, std::abs(offsetX * zoom), std::abs(offsetY * zoom), 0, 0,
                                            viewport.width(), viewport.height());
            }
            if (production && result == RenderResult::Completed &&
                !engine->RenderToFile(ty == ny - 1, fileName, clsDirectX::BitmapFileType, std::int32_t(nx),
                                      std::int32_t(ny), viewport.width(), viewport.height()))
                result = RenderResult::Failed;
        }
    }

    // Finishing steps, also after Cancel.
    windowBusy.reset();
    if (preview && window) {
        engine->BuildCurrentOutputPicture(*target);
        window->setRenderEngine(engine);
        window->SetOutputMode(OutputMode::Render);
        window->SetChanged(true);
    } else if (elementPreview && source) {
        source->setRenderEngine(engine);
    }
    if (production) {
        // An unfinished picture file goes with the engine; finished ones stay.
        engine->Destroy();
        closeViewport();
    }
    modProgress::EndProgress();
    // A preview holds at most the device's picture: say what it leaves out.
    if (preview && window && result == RenderResult::Completed) {
        const QString note = render::PreviewCutNote(*this, o, shown);
        if (!note.isEmpty())
            modUI::AddMessage(note);
        if (Note)
            *Note = note;
    }
    return result;
}
