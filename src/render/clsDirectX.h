// The render engine of a render: the scene of one frame (render elements,
// render joints, joint delimiters, captions), the textures it loaded, and
// the device that draws them. A render window holds the engine that
// rendered it, an element window one after an element preview.
#pragma once

#include "model/PropertyRows.h"
#include "render/BmpBandWriter.h"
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
using BitmapFileHeader = bmp::BITMAPFILEHEADER;
using BitmapInfoHeader = bmp::BITMAPINFOHEADER;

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
    // Starts render element ElementIndex (JointIndex -1) or render joint
    // JointIndex (ElementIndex -1) as its first tile would, without a tile:
    // an index 0 makes the item and receives its index.
    void BuildRenderItem(std::int32_t& ElementIndex, std::int32_t& JointIndex, std::int32_t ElementColor,
                         std::int32_t JointColor, const QString& TextureFileName, const QString& TextureFilterName);
    // Adds one joint delimiter: a radial and a tangential line.
    void BuildJointDelimitersLR(double RX1, double RY1, double RX2, double RY2, double TX1, double TY1,
                                double TX2, double TY2, std::int32_t JointColor);
    // Appends one caption; "$vbcrlf$" in Text is a line break.
    void BuildInfoText(double X, double Y, double Width, double Height, const QString& Text,
                       const QString& FontName, double FontSize, bool FontBold, std::int32_t Color);
    // The font of a caption of FontSize points; Sized is false when the size
    // cannot be drawn (the caption is then not drawn).
    static QFont CaptionFont(const QString& FontName, double FontSize, bool FontBold, bool& Sized);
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
    // Reads the back-buffer rectangle (X, Y) ABX × ABY, shows it in Target
    // and appends it to the tile buffers as 24-bit rows. Without a device
    // the tile has its full size in Target's background colour.
    void BuildByteBuffer(platform::Surface& Target, double OffsetX, double OffsetY, double X, double Y, double ABX,
                         double ABY);
    // Joins tile buffers 1 to NX side by side into one band and appends it
    // to the BMP file FileName, which Initialize begins; empties the tile
    // buffers. The file takes its name after its last band. False when the
    // file cannot be written: a critical message has named the file and
    // the reason, and the file is as it was. A FileType other than
    // BitmapFileType writes nothing.
    static inline const QString BitmapFileType = QStringLiteral("Bitmap | *.bmp");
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
    // Stops the picture file being written; it stays as it was.
    bool FailRenderFile(QString Reason);

    // The picture file a production render is writing, and the memory of
    // the band's tiles for the next band's.
    std::shared_ptr<bmp::BandWriter> RenderOutputFile;
    std::vector<QByteArray> SpareTileBytes;
    // ---- End of picture output ---------------------------------------------

private:
    // One vertex; none when a value does not fit a 32-bit float.
    static std::optional<RenderVertex> BuildTLVertex(const RenderPoint& point, double rhw, std::int32_t colour,
                                                     double tu, double tv);
    // Item Index of List (0 = a new item, whose index Index receives);
    // nullptr when Index names no item.
    RenderItem* OpenItem(std::vector<RenderItem>& List, std::int32_t& Count, std::int32_t& Index,
                         std::int32_t Color, const QString& TextureFileName, const QString& TextureFilterName);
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
