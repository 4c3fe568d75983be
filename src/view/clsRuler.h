// The rulers of a document window: the ruler origin, the four length units
// and their conversions, the mouse readout, the rulers, grid and origin
// cross, the guides (drawn on the canvas and found there by position) and
// their list, and snapping to guides and to the grid. One per document
// window.
#pragma once

#include "DragSource.h"
#include "model/Guide.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

class IPatternWindow;
class ICanvasWindow;
class QPoint;
class QWidget;
namespace platform {
class PictureBox;
class Surface;
}
namespace modXML { class XmlTree; }

class clsRuler {
public:
    // Thickness of both rulers and the side of the corner box, in pixels.
    static constexpr int RulerThickness = 15;

    float OriginX = 0;  // unzoomed canvas pixels
    float OriginY = 0;
    // Entries 0..count; entry 0 unused. A deleted guide stays as an
    // inactive entry at -1.
    QList<Guide> HGuides;
    QList<Guide> VGuides;
    // The number of the most recently created guide of each direction.
    std::int32_t HGuideCount = 0;
    std::int32_t VGuideCount = 0;

    // ---- Units and origin ------------------------------------------------------
    float getOriginX() const { return OriginX; }
    float getOriginY() const { return OriginY; }
    // A length in canvas pixels in the unit ("Pixels", "cm", "mm", "Inch");
    // 0 for any other word or when the canvas resolution gives no length.
    double PixelToUnit(const ICanvasWindow* Target, double Value, const QString& RulerLikeMode) const;
    // The length to two decimals in the user's locale, a blank and the unit
    // word ("Pixel", "cm", "mm", "Inch"); "0 " for an unknown unit.
    QString PixelToUnitString(const ICanvasWindow* Target, double Value, const QString& RulerLikeMode) const;
    // A length in the unit as canvas pixels; 0 for an unknown unit.
    double UnitToPixel(const ICanvasWindow* Target, const QString& RulerScaleMode, double Value) const;
    // The number of a length text, unit words removed; 0 when it does not
    // convert.
    static double ValueFromString(const QString& Value);
    // Logs the pointer (zoomed canvas pixels) as "X:... Y:..." in the ruler
    // unit and moves the inverting marks on both rulers.
    void RenderMousePosition(ICanvasWindow* Target, float X, float Y);
    // Moves the origin to the canvas picture point (X, Y) and rebuilds the
    // guide list. The canvas click of the set-origin tool calls this.
    void SetOrigin(ICanvasWindow* Target, float X, float Y);

    // ---- Rulers, grid and origin cross -------------------------------------------
    // Lays out and paints both rulers from the origin, and the grid on the
    // canvas when it is switched on.
    void DrawRuler(ICanvasWindow* Target, platform::PictureBox* HRuler, platform::PictureBox* VRuler);
    // The dash-dot origin cross over Width x Height of Target, at the zoom of
    // Source's canvas.
    void DrawOrigin(platform::Surface& Target, double Width, double Height, ICanvasWindow* Source) const;
    // The same cross with the picture at `Scale` pixels per canvas pixel.
    void DrawOriginAtScale(platform::Surface& Target, double Width, double Height, double Scale) const;

    // ---- Guides ------------------------------------------------------------------
    // A new guide at Position (ruler unit, from the origin) when UsePosition,
    // else along the visible canvas's top (left) edge, dragged until dropped.
    void NewHGuide(ICanvasWindow* Target, double Position, bool UsePosition);
    void NewVGuide(ICanvasWindow* Target, double Position, bool UsePosition);
    // Where a guide at Position (ruler unit, from the origin) lies, in zoomed
    // canvas pixels; nothing when it or its unzoomed position is no finite
    // single.
    std::optional<float> GuidePosition(const ICanvasWindow* Target, bool Horizontal, double Position) const;
    // Stores a guide's position given in zoomed canvas pixels, rebuilds the
    // guide list and redraws the window.
    void SetHGuide(ICanvasWindow* Target, std::int32_t Index, float Y);
    void SetVGuide(ICanvasWindow* Target, std::int32_t Index, float X);
    // Deletes a guide: its number stays taken until a later creation. The
    // window is redrawn.
    void UnloadHGuide(ICanvasWindow* Target, std::int32_t Index);
    void UnloadVGuide(ICanvasWindow* Target, std::int32_t Index);
    // Deletes every guide; both counts 0. A document whose file has guides
    // is marked changed. Neither the list nor the canvas is redrawn.
    void ClearGuides(ICanvasWindow* Target);
    // The guides now are those of the document's file (after a save).
    void GuidesSaved();
    // Makes one guide the only selected guide and draws the guides.
    void SelectHGuide(ICanvasWindow* Target, std::int32_t Index);
    void SelectVGuide(ICanvasWindow* Target, std::int32_t Index);
    // Clears every guide's selection, then draws the guides.
    void DelselectGuides(ICanvasWindow* Target);
    // Opens the guide parameters dialog for the guide, at the pointer.
    void EditHGuide(ICanvasWindow* Target, std::int32_t Index);
    void EditVGuide(ICanvasWindow* Target, std::int32_t Index);
    // The stored position of a guide, unzoomed; 0 for a number that is not
    // a guide.
    float getHGuideTop(std::int32_t Index) const;
    float getVGuideLeft(std::int32_t Index) const;
    // Refills the guides window's list with Target's guides and selects the
    // current guide.
    void LoadGuideList(ICanvasWindow* Target);
    // Draws the guide lines on the canvas while guides are shown.
    void DrawGuides(ICanvasWindow* Target);
    // Whether guide Index of the direction exists.
    bool IsGuide(bool Horizontal, std::int32_t Index) const;
    // The canvas row (horizontal guide) or column (vertical guide) where a
    // guide is drawn and taken, in zoomed canvas pixels.
    int GuidePixel(const ICanvasWindow* Target, bool Horizontal, std::int32_t Index) const;
    // The guide that takes the mouse at pixel P of the canvas picture: none
    // while guides are hidden or a drawing tool is active. Horizontal guides
    // lie over vertical ones, a higher number over a lower one.
    DragSource GuideAt(ICanvasWindow* Target, QPoint P) const;

    // ---- Document file ---------------------------------------------------------------
    // Appends an active guide record (no list, no drawing).
    void AddHGuide(float Y);
    void AddVGuide(float X);
    // Writes the origin and the active guides into the ruler section.
    void SaveRuler(modXML::XmlTree& Tree) const;
    // Takes the origin from the ruler section (each keeps its value when the
    // file has none) and replaces the guides with the ones stored, numbered
    // 1..n in file order: the guides of the document's file.
    void LoadRuler(IPatternWindow* Window, const modXML::XmlTree& Tree);

    // ---- Snapping (zoomed canvas pixels) -------------------------------------------
    // Pulls X and Y onto the lowest-numbered guide within the snap radius, in
    // each direction; true when moved.
    bool SnapMouseToGuides(ICanvasWindow* Target, float& X, float& Y) const;
    // Moves X and Y to the nearest grid point when either lies within the
    // snap radius of its grid line; true when moved.
    bool SnapMouseToGrid(ICanvasWindow* Target, float& X, float& Y) const;

private:
    // UnitToPixel without the check: infinite or NaN where the length has no
    // pixel value.
    double UnitToPixelUnchecked(const ICanvasWindow* Target, const QString& RulerScaleMode, double Value) const;
    // What a document file keeps of the guides: the positions of the active
    // guides of each direction, in number order.
    struct FiledGuides {
        QList<float> H;
        QList<float> V;
        bool operator==(const FiledGuides&) const = default;
    };
    FiledGuides Filed() const;
    // Guides are no history step, but the file keeps them: guides that now
    // differ from the file's mark the document changed.
    void MarkIfChanged(ICanvasWindow* Target) const;
    void DropGuides();

    void NewGuide(ICanvasWindow* Target, bool Horizontal, double Position, bool UsePosition);
    void SetGuide(ICanvasWindow* Target, bool Horizontal, std::int32_t Index, float Value);
    void UnloadGuide(ICanvasWindow* Target, bool Horizontal, std::int32_t Index);
    // A guide moved or went: the document may have changed, and the window
    // is drawn again, without the guide where it was.
    void GuidesChanged(ICanvasWindow* Target) const;
    void SelectGuide(ICanvasWindow* Target, bool Horizontal, std::int32_t Index);
    void ClearSelection();
    void EditGuide(ICanvasWindow* Target, bool Horizontal, std::int32_t Index);
    // The number a new guide of the direction takes.
    std::int32_t NextGuideNumber(bool Horizontal) const;
    // Makes the record of guide n active, cutting the array to n.
    void ActivateRecord(bool Horizontal, std::int32_t n);

    // The last mouse marks on the rulers (ruler pixels), while they show.
    std::optional<float> LastMarkH;
    std::optional<float> LastMarkV;
    // The guides of the document's file as of its last save or open.
    FiledGuides InFile;
};
