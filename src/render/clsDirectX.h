// The render engine of a render window, or of an element window after an
// element preview.
#pragma once

#include "model/PropertyRows.h"

#include "render/BmpBandWriter.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform { class Surface; }

class clsDirectX {
public:
    // Zoom and offset of the current picture.
    double RenderZoom = 1;
    double OffsetX = 0;
    double OffsetY = 0;

    // Shows the last rendered frame again in the window it was rendered to.
    void Refresh(platform::Surface& Target, std::int32_t BackGroundColor);
    // Releases the device, the textures and the scene lists.
    void Destroy();
    // Appends the engine's rows (render zoom, output and back buffer, the
    // current output's counts, the device's limits) to a file properties list.
    void LoadProperties(QList<PropertyRow>& List) const;

    // ---- Picture output (picture_output.cpp) -------------------------------
    // One tile read back: 24-bit rows, bottom-up, each Stride bytes.
    struct TileBuffer {
        bmp::BITMAPFILEHEADER FileHeader;
        bmp::BITMAPINFOHEADER InfoHeader;
        QByteArray Bytes;
        double OffsetX = 0;
        double OffsetY = 0;
        double ABX = 0;
        double ABY = 0;
        QString Tag;
        std::int32_t Stride = 0;
    };
    // The last preview frame; null until one was kept.
    QImage CurrentOutputPicture;
    // Reads the back-buffer rectangle (X, Y) ABX × ABY, shows it in Target
    // and appends it to the tile buffers as 24-bit rows. Without a device
    // the tile has its full size in Target's background colour.
    void BuildByteBuffer(platform::Surface& Target, double OffsetX, double OffsetY, double X, double Y, double ABX,
                         double ABY);
    // Joins tile buffers 1 to NX side by side into one band and appends it
    // to the BMP file FileName, which Initialize begins; empties the tile
    // buffers. The file takes its name after its last band. False when the
    // file cannot be written: a critical message has named the file and
    // the reason, and the file is as it was.
    bool RenderToFile(bool Initialize, const QString& FileName, const QString& FileType, std::int32_t NX,
                      std::int32_t NY, double ABX, double ABY);
    // Keeps the whole back buffer as the current output picture, then shows
    // the frame again in Source.
    void BuildCurrentOutputPicture(platform::Surface& Source);
    // Paints the current output picture stretched over the whole of Target.
    void DrawCurrentOutputPicture(platform::Surface& Target) const;
    // Writes the current output picture as a 24-bit BMP file, replacing
    // the file only when complete. A failure shows one critical message
    // "<file name>: <reason>" and gives false; without a picture nothing is
    // written and the result is false.
    bool SavePreview(const QString& FileName);
    // The tile buffers, 1 to TileBufferCount.
    std::int32_t GetTileBufferCount() const { return TileBufferCount; }
    const TileBuffer* GetTileBuffer(std::int32_t Index) const;

private:
    // The device's back buffer (32-bit RGB), or nullptr without a device.
    const QImage* BackBuffer() const;
    void ClearTileBuffers();
    // Stops the picture file being written; it stays as it was.
    bool FailRenderFile(QString Reason);

    std::vector<TileBuffer> TileBuffers;  // entry 0 stays empty
    std::int32_t TileBufferCount = 0;
    std::shared_ptr<bmp::BandWriter> RenderOutputFile;
    QByteArray BandBuffer;
    // ---- End of picture output ---------------------------------------------
};
