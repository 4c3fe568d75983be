// The canvas of a document window (size, resolution, background picture)
// with the canvas zoom. The outline sampler that shares this class adds its
// own members elsewhere.
#pragma once

#include "Records.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class IPatternWindow;
namespace platform { class Surface; }
namespace modXML { class XmlTree; }

struct CanvasRecord {
    double Top = 0;
    double Left = 0;
    double Height = 0;  // unzoomed canvas pixels
    double Width = 0;
    QImage Picture;     // implicitly shared, never changed after loading
    QString PictureFileName;
    double Resolution = 0;  // canvas dots per inch / screen pixels per inch
    bool CenterBackGroundImage = false;
    bool operator==(const CanvasRecord& o) const
    {
        return Top == o.Top && Left == o.Left && Height == o.Height && Width == o.Width
            && Picture.cacheKey() == o.Picture.cacheKey() && PictureFileName == o.PictureFileName
            && Resolution == o.Resolution && CenterBackGroundImage == o.CenterBackGroundImage;
    }
};

class clsSampler {
public:
    std::int32_t SamplerPointCount = 0;
    double ZoomFactor = 0;

    QImage getBackGroundPicture() const { return Canvas.Picture; }
    double getCanvasResolution() const { return Canvas.Resolution; }
    // Paints the part of the background picture that a viewport of size
    // Container shows of Target, scaled by ZoomFactor (nothing without a
    // container); with no picture clears Target.
    void DrawBackGround(platform::Surface& Target, const std::optional<QSize>& Container) const;
    // A copy of the canvas (picture shared), SamplerPointCount and ZoomFactor.
    std::shared_ptr<clsSampler> Clone() const;
    QString GetBackGroundPictureFileName() const { return Canvas.PictureFileName; }
    double GetCanvasWidth() const { return Canvas.Width; }
    // Reads the canvas section of Tree, sets the window's output mode and
    // sets the canvas up from what was read.
    void LoadCanvas(IPatternWindow* Target, const modXML::XmlTree& Tree);
    // Resolution in dots per inch.
    void SetCanvasResolution(double Resolution);
    double GetCanvasHeight() const { return Canvas.Height; }
    void Initialize(IPatternWindow* Target, float Width, float Height,
                    const QString& BackGroundPictureFileName, bool CenterBackGroundImage,
                    bool SetSymmetryAxis, double Resolution);
    // F in percent; sizes Target's canvas picture to the zoomed canvas.
    void Zoom(IPatternWindow* Target, double F);
    // Sizes Target's canvas picture to the canvas at ZoomFactor (a render
    // window's to even sides).
    void SizeZoomedPicture(IPatternWindow* Target) const;

    // Loads a background picture; a file that cannot be read is reported
    // (critical message naming it) and gives false with Picture unchanged.
    static bool LoadBackGroundPicture(const QString& FileName, QImage& Picture);

    CanvasRecord GetCanvas() const { return Canvas; }
    void SetCanvas(const CanvasRecord& Record);

    // ---- Outline tracer (src/tools) ------------------------------------------
    // Removes the document's meshes and traces the background picture's
    // outline between consecutive user points, one new selected segment each.
    // SamplerDirection -1 counter-clockwise, 1 clockwise; angles in degrees.
    void Sample(IPatternWindow* Target, std::int32_t SampleColor, std::int32_t DeltaSampleColor,
                double SamplerRadius, double SampleAngle, std::int32_t SamplerDirection, std::int32_t Size,
                std::int32_t Color, double StartAngle);
    // Fills the trace record with the walk from (X1, Y1) to (X2, Y2): the
    // start, every outline point taken, the target.
    void SampleSegment(IPatternWindow* Target, double X1, double Y1, double X2, double Y2,
                       std::int32_t SampleColor, std::int32_t DeltaSampleColor, double SamplerRadius,
                       double SampleAngle, std::int32_t SamplerDirection, double StartAngle);
    // The first direction (radians, from +X, clockwise on the screen) of a
    // sweep after the step from A to B: at right angles to it, up after a
    // horizontal or vertical step.
    static double SweepStartAngle(const Vertex& A, const Vertex& B);
    // The last walk (reused by every trace).
    const Segment& TraceRecord() const { return Trace; }
    // The probes and sweeps of the last walk.
    std::int64_t TraceProbes = 0;
    std::int64_t TraceSweeps = 0;

    // ---- Snapping (src/select) -------------------------------------------------
    // While the document of Target has a symmetry axis, an X within 5 zoomed
    // picture pixels of it (ends included) moves onto the axis and the answer
    // is true; otherwise X stays. Y is not used.
    bool SnapMouseToSymmetry(IPatternWindow* Target, float& X, float& Y) const;

private:
    CanvasRecord Canvas;
    Segment Trace;
};
