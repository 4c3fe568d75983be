// The render engine of a render: the scene of one frame (render elements,
// render joints, joint delimiters, captions), the textures it loaded, and
// the device that draws them. A render window holds the engine that
// rendered it, an element window one after an element preview.
#pragma once

#include "model/PropertyRows.h"
#include "render/RenderRecords.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class RenderDevice;
namespace platform { class Surface; }

// One render element or render joint: its tiles, 1 to TileCount (entry 0
// stays empty), and its texture.
struct RenderItem {
    std::int32_t Color = 0;  // 0x00BBGGRR of the call that made the item; not drawn
    std::shared_ptr<void> Spare;  // never set
    std::vector<RenderTile> Tiles;
    std::int32_t TileCount = 0;
    std::int32_t TextureIndex = 0;  // 0 = none, else 1-based into the texture list
};

// One loaded texture file: the name as asked for, and its picture (32-bit
// RGB); no picture when loading failed.
struct TextureEntry {
    QString FileName;
    std::shared_ptr<const QImage> Texture;
};

// One caption of the frame. Font is set when the caption can be drawn: the
// engine had a device, the size is at least 1 point and the rectangle is
// finite.
struct RenderText {
    bool Font = false;
    QFont StdFont;
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    std::int32_t Color = 0;  // ARGB
    QString Text;            // line breaks as "\r\n"
};

// The headers of a BMP file, field by field (written packed, little-endian).
struct BitmapFileHeader {
    std::uint16_t bfType = 0;
    std::uint32_t bfSize = 0;
    std::uint16_t bfReserved1 = 0;
    std::uint16_t bfReserved2 = 0;
    std::uint32_t bfOffBits = 0;
};
struct BitmapInfoHeader {
    std::uint32_t biSize = 0;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;
    std::uint16_t biPlanes = 0;
    std::uint16_t biBitCount = 0;
    std::uint32_t biCompression = 0;
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;
};

// One tile read back from the back buffer: 24-bit rows, bottom-up, each
// Stride bytes.
struct TileBuffer {
    BitmapFileHeader FileHeader;
    BitmapInfoHeader InfoHeader;
    QByteArray Bytes;
    double OffsetX = 0;
    double OffsetY = 0;
    double ABX = 0;
    double ABY = 0;
    QString Tag;
    std::int32_t Stride = 0;
};

// The display mode the device works in.
struct DisplayModeRecord {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t RefreshRate = 0;
    std::int32_t Format = 0;
};

// How the device presents, in the classic field order.
struct PresentParametersRecord {
    std::int32_t BackBufferWidth = 0;
    std::int32_t BackBufferHeight = 0;
    std::int32_t BackBufferFormat = 0;
    std::int32_t BackBufferCount = 0;
    std::int32_t MultiSampleType = 0;
    std::int32_t SwapEffect = 0;
    platform::Surface* DeviceWindow = nullptr;
    std::int32_t Windowed = 0;
    std::int32_t EnableAutoDepthStencil = 0;
    std::int32_t AutoDepthStencilFormat = 0;
    std::int32_t Flags = 0;
    std::int32_t FullScreenRefreshRate = 0;
    std::int32_t FullScreenPresentationInterval = 0;
};

class clsDirectX {
public:
    clsDirectX();
    ~clsDirectX();
    clsDirectX(const clsDirectX&) = delete;
    clsDirectX& operator=(const clsDirectX&) = delete;

    // ---- Public values -----------------------------------------------------
    std::int32_t RenderElementCount = 0;
    std::int32_t RenderJointCount = 0;
    std::int32_t TextureCount = 0;
    std::int32_t InfoTextCount = 0;
    // The last frame as a picture; null until one was kept.
    QImage CurrentOutputPicture;
    // Zoom, size and offsets the driver worked with.
    double RenderZoom = 1;
    double OutputWidth = 0;
    double OutputHeight = 0;
    double OffsetX = 0;
    double OffsetY = 0;

    // ---- Scene -------------------------------------------------------------
    // Adds one tile (corners in back-buffer pixels, corner 1 after corner 0
    // along u, corner 3 after corner 0 along v) to render element
    // ElementIndex (JointIndex -1) or render joint JointIndex (ElementIndex
    // -1); an index 0 starts a new item and receives its index.
    void BuildRenderElement(std::int32_t& ElementIndex, std::int32_t& JointIndex, double X0, double Y0,
                            double X1, double Y1, double X2, double Y2, double x3, double y3, double U0,
                            double V0, double DU, double DV, std::int32_t MeshColor, bool ShowMesh,
                            std::int32_t ElementColor, std::int32_t JointColor,
                            const QString& TextureFileName, const QString& TextureFilterName,
                            double ZOrder);
    // Adds one joint delimiter: a radial and a tangential line.
    void BuildJointDelimitersLR(double RX1, double RY1, double RX2, double RY2, double TX1, double TY1,
                                double TX2, double TY2, std::int32_t JointColor);
    // Appends one caption; "$vbcrlf$" in Text is a line break.
    void BuildInfoText(double X, double Y, double Width, double Height, const QString& Text,
                       const QString& FontName, double FontSize, bool FontBold, std::int32_t Color);
    // Empties the scene and the captions; keeps the textures.
    void ResetUVMap();

    // ---- Device ------------------------------------------------------------
    // Makes the device for Target, its back buffer of the target's size. The
    // renderer names "Hardware" and "DirectX Reference Renderer" make one;
    // "Software (3rd party plugin required)" shows why it cannot; other
    // names make none, silently. False only without a target.
    bool Initialise(const QString& Renderer, platform::Surface* Target);
    // The same with the target's size given in (possibly fractional) pixels.
    bool Initialise(const QString& Renderer, platform::Surface* Target, double Width, double Height);
    // Releases the device and empties the tile buffers and the element and
    // joint lists (their counts are kept).
    void Destroy();
    // Shows the last frame again in the device's window; the arguments are
    // not used.
    void Refresh(platform::Surface& Target, std::int32_t BackGroundColor);
    // Draws the scene into the back buffer and presents it.
    void Render(bool ShowMesh, bool ComplexMesh, std::int32_t BackGroundColor, bool ShowJoints,
                bool ShowRadialJointDelimiter, bool ShowTangentialJointDelimiter, bool BlendJoints);
    // The index of the texture for TextureFileName (0 for ""), loading it on
    // first use; a new load sets the device's filter from TextureFilterName.
    std::int32_t LoadTexture(const QString& TextureFileName, const QString& TextureFilterName);
    // Appends the engine's rows to a file properties list.
    void LoadProperties(QList<PropertyRow>& Target) const;
    // A document colour (0x00BBGGRR) as a vertex colour 0xFFRRGGBB.
    static std::int32_t BuildDXColor(std::int32_t Color);

    // ---- Inspection --------------------------------------------------------
    const std::vector<RenderItem>& RenderElementList() const { return RenderElements; }
    const std::vector<RenderItem>& RenderJointList() const { return RenderJoints; }
    const std::vector<JointDelimiter>& JointDelimiterList() const { return JointDelimiters; }
    std::int32_t GetJointDelimiterCount() const { return JointDelimiterCount; }
    const std::vector<TextureEntry>& TextureList() const { return Textures; }
    const std::vector<RenderText>& RenderTextList() const { return RenderTexts; }
    const PresentParametersRecord& GetPresentParameters() const { return PresentParameters; }
    // The device; nullptr when none was made or after Destroy.
    const RenderDevice* GetDevice() const { return Device.get(); }

    // ---- Picture output (read-back, picture files) -------------------------
    // Declared and defined with the picture output.
    bool SavePreview(const QString& FileName);
    // ---- End of picture output ---------------------------------------------

private:
    // One vertex; none when a value does not fit a 32-bit float.
    static std::optional<RenderVertex> BuildTLVertex(const RenderPoint& point, double rhw, std::int32_t colour,
                                                     double tu, double tv);
    // Adds an all-zero tile to item Index of List (0 = a new item, whose
    // index Index receives); nullptr, and nothing added, when Index names no
    // item.
    RenderTile* AddTile(std::vector<RenderItem>& List, std::int32_t& Count, std::int32_t& Index,
                        std::int32_t Color, const QString& TextureFileName, const QString& TextureFilterName);
    // Empties the tile buffers.
    void ClearTileBuffers();

    bool Created = false;  // the first stage of Initialise went through
    std::unique_ptr<RenderDevice> Device;
    DisplayModeRecord DisplayMode;
    PresentParametersRecord PresentParameters;

    std::vector<RenderItem> RenderElements;
    std::vector<RenderItem> RenderJoints;
    std::int32_t JointDelimiterCount = 0;
    std::vector<JointDelimiter> JointDelimiters;
    std::vector<TextureEntry> Textures;
    std::vector<RenderText> RenderTexts;

    std::vector<TileBuffer> TileBuffers;
    std::int32_t TileBufferCount = 0;
};
