// The render device: a software rasteriser of pre-transformed, textured
// triangles and lines into a 32-bit back buffer, with fixed fill, sampling
// and blend rules so that every pixel can be predicted.
//
// Pixel rules:
//  1. Pixel (x, y) is sampled at the point (x, y); y grows downwards.
//  2. Vertices snap to 1/256 pixel (halves to even); edge functions are
//     64-bit integers. A triangle or line with a vertex that is not finite
//     or lies beyond +-2,097,152 pixels is dropped.
//  3. A triangle is drawn when (x1-x0)(y2-y0) - (x2-x0)(y1-y0) > 0
//     (clockwise on screen), else culled.
//  4. A pixel is covered when its sample point is inside, or on a top edge
//     (horizontal, triangle below) or a left edge (triangle to its right):
//     a shared edge's pixels are covered once.
//  5. Colour and (u, v) interpolate affinely. Untextured: the vertex colour;
//     textured: per channel (t * c + 127) / 255, so white shows the texel.
//  6. Textures wrap on both axes. Each vertex's u W and v H are moved by
//     the same whole number of periods, so that the first vertex's lie in
//     [0, W) and [0, H), held within +-2^30 texels, and taken to 2^-32
//     texel (halves to even); (u W, v H) at a pixel is then their exact
//     affine value. Filters 0 and 1: texel (floor(u W) mod W,
//     floor(v H) mod H); 2 to 5: bilinear at (u W - 1/2, v H - 1/2), the
//     position taken to 1/256 texel, rounded to nearest (halves to even),
//     its whole part the texel and the rest the fraction.
//  7. Lines are 1 pixel wide and aliased; their ends are rounded (halves to
//     even); with n = max(|dx|, |dy|), pixels k = 0 .. n-1 lie at
//     (x0 + floor(k dx / n + 1/2), y0 + floor(k dy / n + 1/2)): no last
//     pixel, nothing for n = 0. A line takes its first vertex's colour and
//     no texture.
//  8. With blending on, each channel of a line becomes
//     min(255, (s s + d d + 127) / 255), s the line's, d the buffer's;
//     with it off the line overwrites.
//  9. Text: no antialiasing, first line's top-left at the given point, one
//     line height per line break, not clipped.
// 10. A new device is black; later draws cover earlier ones.
//
// A clear and the triangles after it are queued and drawn when anything
// else is asked of the buffer; a queue is drawn in horizontal strips side
// by side on several threads, each taking every triangle in order over its
// own rows, so the pixels are those of drawing them one by one.
#pragma once

#include "render/RenderRecords.h"

#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace platform { class Surface; }

class RenderDevice {
public:
    // The device's limits.
    static constexpr int MaxTextureWidth = 8192;
    static constexpr int MaxTextureHeight = 8192;
    static constexpr int MaxSimultaneousTextures = 1;
    static constexpr int MaxVertexIndex = 16777215;
    // The back buffer's pixel format code (32-bit, blue green red unused).
    static constexpr int BackBufferFormat = 22;
    // The largest back buffer a side.
    static constexpr int MaxBackBufferSide = 16384;

    // A black back buffer of `size`, presented into `target` (which may go
    // away before the device: presenting then does nothing).
    RenderDevice(QSize size, platform::Surface* target);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // The back buffer's size of a target of w x h pixels: each rounded,
    // halves to even; an empty size when not finite or outside
    // 1 .. MaxBackBufferSide.
    static QSize BackBufferSize(double w, double h);

    // ---- Read-back ---------------------------------------------------------
    int Width() const { return m_buffer.width(); }
    int Height() const { return m_buffer.height(); }
    // The back buffer (Format_RGB32: bytes blue, green, red, unused).
    const QImage& BackBuffer() const;
    // Row y of the back buffer, Width() pixels of 4 bytes; nullptr outside.
    const uchar* Row(int y) const;

    // ---- State -------------------------------------------------------------
    // The texture of stage 0 (32-bit RGB, v = 0 the top row); nullptr unsets.
    void SetTexture(std::shared_ptr<const QImage> texture);
    // The filter of stage 0: 0 or 1 nearest, 2 to 5 bilinear.
    void SetTextureFilter(int filter) { m_filter = filter; }
    int TextureFilter() const { return m_filter; }
    // Blending of lines (rule 8).
    void SetBlend(bool on) { m_blend = on; }

    // ---- Drawing -----------------------------------------------------------
    // Fills the whole back buffer with an ARGB colour (alpha not used).
    void Clear(std::uint32_t argb);
    // `count` triangles from consecutive vertex triples; those the array
    // does not hold are left out.
    void DrawTriangleList(std::span<const RenderVertex> vertices, int count);
    // `count` lines of a strip through consecutive vertices.
    void DrawLineStrip(std::span<const RenderVertex> vertices, int count);
    // Text in `font` at (left, top), one line per "\r\n" or "\n", in an ARGB
    // colour (alpha not used).
    void DrawText(const QString& text, const QFont& font, int left, int top, std::uint32_t argb);

    // Shows the back buffer in the target, stretched over its whole picture.
    void Present() const;

private:
    void Line(const RenderVertex& a, const RenderVertex& b);
    // Does the queued clear and draws the queued triangles.
    void Flush() const;

    // Triangles queued with the texture and filter they were drawn with.
    struct Batch {
        std::shared_ptr<const QImage> Texture;
        int Filter = 0;
        std::size_t First = 0;  // vertex
        std::size_t Count = 0;  // triangles
    };

    // Mutable: reading the buffer draws the queue first.
    mutable QImage m_buffer;
    mutable std::vector<Batch> m_batches;
    mutable std::vector<RenderVertex> m_queued;
    mutable std::optional<QRgb> m_clear;  // a clear not yet done
    platform::Surface* m_target = nullptr;
    std::weak_ptr<const void> m_targetAlive;
    std::shared_ptr<const QImage> m_texture;
    int m_filter = 0;
    bool m_blend = false;
};
