// The guides of a document window: records, selection, the guides window's
// list, drawing and finding them on the canvas, and the ruler section of the
// document file.
#include "clsRuler.h"

#include "CanvasArea.h"
#include "CanvasWindow.h"
#include "GuideHelpers.h"
#include "RulerInput.h"
#include "RulerUnits.h"
#include "draw/DrawingToolLatch.h"
#include "frmGuideParameters.h"
#include "frmGuides.h"
#include "model/SettingsValues.h"
#include "model/clsSampler.h"
#include "model/modXML.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/Numeric.h"
#include "platform/PictureBox.h"
#include "platform/SurfaceRun.h"
#include "shell/modView.h"
#include "view/clsView.h"

#include <QRadioButton>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

using guidehelpers::GuideName;
using guidehelpers::Pixel;

namespace {

// Selected guides are drawn in this blue, the rest in the settings' guide colour.
constexpr std::int32_t SelectedGuideColor = platform::RGB(0, 0, 255);

double ZoomOf(const ICanvasWindow* target)
{
    // Without a window or sampler the zoom is 0; positions multiplied by it become 0, and
    // SetGuide's division by it gives a non-finite value that SetGuide refuses to store.
    const auto sampler = target ? target->GetPatternSamplerShared() : nullptr;
    return sampler ? sampler->ZoomFactor : 0;
}

std::int32_t ColourOf(const Guide& g) { return g.Selected ? SelectedGuideColor : modSettings::GuideColor; }

// The positions of the active guides, in number order.
QList<float> ActivePositions(const QList<Guide>& guides, std::int32_t count, float Guide::*position)
{
    // Records are numbered from 1, and index 0 is never read.
    QList<float> out;
    for (std::int32_t i = 1; i <= recs::Bound(guides, count); ++i) {
        if (guides.at(i).Active)
            out.append(guides.at(i).*position);
    }
    return out;
}

}  // namespace

// ---- Records ----------------------------------------------------------------------

std::int32_t clsRuler::NextGuideNumber(bool Horizontal) const
{
    const QList<Guide>& records = Horizontal ? HGuides : VGuides;
    const std::int32_t count = Horizontal ? HGuideCount : VGuideCount;
    // Scans down from the top record for the highest active one and returns one above it. Example:
    // with 1 active and 2 and 3 inactive the answer is 2, so an inactive tail is reused while a
    // gap below an active guide never is; with none active the answer is 1.
    for (std::int32_t i = recs::Bound(records, count); i >= 1; --i) {
        if (records.at(i).Active)
            return i + 1;
    }
    return 1;
}

void clsRuler::ActivateRecord(bool Horizontal, std::int32_t n)
{
    QList<Guide>& records = Horizontal ? HGuides : VGuides;
    // Records above n go; a record that did not exist starts at 0.
    recs::ResizeTo(records, n);
    // The count becomes n, so a guide numbered by NextGuideNumber always ends the list.
    records[n].Active = true;
    (Horizontal ? HGuideCount : VGuideCount) = n;
}

void clsRuler::AddHGuide(float Y)
{
    // Only the guide's own coordinate is set, and the appended guide is active.
    Guide g;
    g.Y = Y;
    g.Active = true;
    recs::Append(HGuides, HGuideCount, g);
}

void clsRuler::AddVGuide(float X)
{
    Guide g;
    g.X = X;
    g.Active = true;
    recs::Append(VGuides, VGuideCount, g);
}

float clsRuler::getHGuideTop(std::int32_t Index) const { return recs::Get(HGuides, HGuideCount, Index).Y; }

float clsRuler::getVGuideLeft(std::int32_t Index) const { return recs::Get(VGuides, VGuideCount, Index).X; }

// ---- Creating, moving and deleting ----------------------------------------------------

void clsRuler::NewHGuide(ICanvasWindow* Target, double Position, bool UsePosition)
{
    NewGuide(Target, true, Position, UsePosition);
}

void clsRuler::NewVGuide(ICanvasWindow* Target, double Position, bool UsePosition)
{
    NewGuide(Target, false, Position, UsePosition);
}

void clsRuler::NewGuide(ICanvasWindow* Target, bool Horizontal, double Position, bool UsePosition)
{
    // Without a window nothing is created.
    if (!Target)
        return;
    // A position that is no pixel creates nothing.
    const std::optional<float> at = UsePosition ? GuidePosition(Target, Horizontal, Position) : std::nullopt;
    // When GuidePosition rejects the given position, nothing is created and no record is touched.
    if (UsePosition && !at)
        return;
    const std::int32_t n = NextGuideNumber(Horizontal);
    ActivateRecord(Horizontal, n);

    // The name is set first, so that the next list reload selects the new guide; SetGuide does
    // such a reload at once.
    if (frmGuides* list = frmGuides::Instance()) {
        list->SetCurrentGuideName(GuideName(Horizontal, n));
        list->SelectGuide();
    }
    if (at) {
        SetGuide(Target, Horizontal, n, *at);
    } else {
        // Without a position, the guide is handed to modRulerInput as a drag source, to be placed
        // by the drag.
        modRulerInput::BeginDrag(Target, DragSource::Guide(Horizontal, n), true);
    }
}

std::optional<float> clsRuler::GuidePosition(const ICanvasWindow* Target, bool Horizontal, double Position) const
{
    // The position counts from the ruler origin in the ruler unit, and the unzoomed pixel is then
    // scaled by the zoom. Example: origin 10 and a unit value of 90 pixels give 100, which is 200
    // at zoom 2.
    const double unzoomed = (Horizontal ? OriginY : OriginX)
                            + UnitToPixelUnchecked(Target, modSettings::RulerMode, Position);
    const double at = unzoomed * ZoomOf(Target);
    constexpr double most = std::numeric_limits<float>::max();
    // The negated test also rejects NaN, because any comparison with NaN is false; both values
    // must fit a float.
    if (!(std::abs(unzoomed) <= most && std::abs(at) <= most))
        return std::nullopt;
    return float(at);
}

void clsRuler::SetHGuide(ICanvasWindow* Target, std::int32_t Index, float Y) { SetGuide(Target, true, Index, Y); }

void clsRuler::SetVGuide(ICanvasWindow* Target, std::int32_t Index, float X) { SetGuide(Target, false, Index, X); }

void clsRuler::SetGuide(ICanvasWindow* Target, bool Horizontal, std::int32_t Index, float Value)
{
    QList<Guide>& records = Horizontal ? HGuides : VGuides;
    const std::int32_t count = Horizontal ? HGuideCount : VGuideCount;
    // Positions are stored unzoomed, so 200 at zoom 2 is stored as 100.
    const double v = Value / ZoomOf(Target);
    if (recs::Valid(records, count, Index) && std::isfinite(v))
        (Horizontal ? records[Index].Y : records[Index].X) = float(v);
    // The list and the canvas are refreshed even when the index was invalid or the value not
    // finite.
    LoadGuideList(Target);
    GuidesChanged(Target);
}

void clsRuler::UnloadHGuide(ICanvasWindow* Target, std::int32_t Index) { UnloadGuide(Target, true, Index); }

void clsRuler::UnloadVGuide(ICanvasWindow* Target, std::int32_t Index) { UnloadGuide(Target, false, Index); }

void clsRuler::UnloadGuide(ICanvasWindow* Target, bool Horizontal, std::int32_t Index)
{
    QList<Guide>& records = Horizontal ? HGuides : VGuides;
    // The record stays, so other guides keep their numbers; only its coordinate becomes -1, and it
    // is made inactive.
    if (recs::Valid(records, Horizontal ? HGuideCount : VGuideCount, Index)) {
        (Horizontal ? records[Index].Y : records[Index].X) = -1;
        records[Index].Active = false;
    }
    LoadGuideList(Target);
    GuidesChanged(Target);
}

void clsRuler::GuidesChanged(ICanvasWindow* Target) const
{
    MarkIfChanged(Target);
    if (Target)
        Target->RefreshWindow(true);
}

void clsRuler::ClearGuides(ICanvasWindow* Target)
{
    // No list reload or redraw happens here; callers such as the Guides window do both.
    DropGuides();
    MarkIfChanged(Target);
}

void clsRuler::DropGuides()
{
    HGuides.clear();
    VGuides.clear();
    HGuideCount = VGuideCount = 0;
}

// ---- The guides of the document's file --------------------------------------------------

clsRuler::FiledGuides clsRuler::Filed() const
{
    // Only active positions, in number order, are compared, so numbering and inactive records
    // never count as a change.
    return {ActivePositions(HGuides, HGuideCount, &Guide::Y), ActivePositions(VGuides, VGuideCount, &Guide::X)};
}

// Against the file, not the guides before: a guide dragged out of a ruler
// and dropped back marks nothing.
void clsRuler::MarkIfChanged(ICanvasWindow* Target) const
{
    // The flag is only ever set here; coming back to the filed guides after a change does not
    // clear it.
    if (Target && Filed() != InFile)
        Target->SetChanged(true);
}

// Makes the current guides the filed ones; LoadRuler calls it after rebuilding.
void clsRuler::GuidesSaved() { InFile = Filed(); }

// ---- Selection and editing ---------------------------------------------------------------

void clsRuler::DelselectGuides(ICanvasWindow* Target)
{
    ClearSelection();
    DrawGuides(Target);
}

void clsRuler::ClearSelection()
{
    // Selection is cleared in both directions, with index 0 skipped as everywhere else.
    for (std::int32_t i = 1; i <= recs::Bound(VGuides, VGuideCount); ++i)
        VGuides[i].Selected = false;
    for (std::int32_t i = 1; i <= recs::Bound(HGuides, HGuideCount); ++i)
        HGuides[i].Selected = false;
}

void clsRuler::SelectHGuide(ICanvasWindow* Target, std::int32_t Index) { SelectGuide(Target, true, Index); }

void clsRuler::SelectVGuide(ICanvasWindow* Target, std::int32_t Index) { SelectGuide(Target, false, Index); }

void clsRuler::SelectGuide(ICanvasWindow* Target, bool Horizontal, std::int32_t Index)
{
    // Every guide is drawn again below, over the same pixels: one drawing
    // serves for the deselection and the selection.
    ClearSelection();
    QList<Guide>& records = Horizontal ? HGuides : VGuides;
    // An Index outside the records, such as 0, leaves every guide deselected.
    for (std::int32_t i = 1; i <= recs::Bound(records, Horizontal ? HGuideCount : VGuideCount); ++i)
        records[i].Selected = i == Index;
    DrawGuides(Target);
}

void clsRuler::EditHGuide(ICanvasWindow* Target, std::int32_t Index) { EditGuide(Target, true, Index); }

void clsRuler::EditVGuide(ICanvasWindow* Target, std::int32_t Index) { EditGuide(Target, false, Index); }

void clsRuler::EditGuide(ICanvasWindow* Target, bool Horizontal, std::int32_t Index)
{
    // The dialog is owned by the canvas area's window, or by none without a target.
    frmGuideParameters dialog(platform::DialogOwner(Target ? Target->Area() : nullptr));
    modView::PlaceFormAtCursor(&dialog);
    (Horizontal ? dialog.optH : dialog.optV)->setChecked(true);
    dialog.optH->setEnabled(false);
    dialog.optV->setEnabled(false);
    // The position shown is the distance from the ruler origin, converted to the ruler unit and
    // rounded to two decimals.
    const double distance = Horizontal ? getHGuideTop(Index) - OriginY : getVGuideLeft(Index) - OriginX;
    dialog.SetPosition(rulerunits::TwoDecimals(PixelToUnit(Target, distance, modSettings::RulerMode)));
    dialog.SetGuideIndex(Index);
    // exec blocks until the dialog is closed.
    dialog.exec();
}

// ---- The list and the drawing -----------------------------------------------------------

void clsRuler::LoadGuideList(ICanvasWindow* Target)
{
    frmGuides* window = frmGuides::Instance();
    if (!window)
        return;
    // The list is rebuilt from scratch: vertical guides first, then horizontal ones, each in
    // number order, with positions counted from the origin in the ruler unit; inactive records get
    // no row.
    window->ClearRows();
    for (std::int32_t i = 1; i <= recs::Bound(VGuides, VGuideCount); ++i) {
        if (VGuides.at(i).Active)
            window->AddRow(GuideName(false, i),
                           PixelToUnitString(Target, VGuides.at(i).X - OriginX, modSettings::RulerMode));
    }
    for (std::int32_t i = 1; i <= recs::Bound(HGuides, HGuideCount); ++i) {
        if (HGuides.at(i).Active)
            window->AddRow(GuideName(true, i),
                           PixelToUnitString(Target, HGuides.at(i).Y - OriginY, modSettings::RulerMode));
    }
    // Rebuilding drops the selection, so the current guide is selected again in the list and on
    // the canvas.
    window->SelectGuide();
}

bool clsRuler::IsGuide(bool Horizontal, std::int32_t Index) const
{
    const QList<Guide>& records = Horizontal ? HGuides : VGuides;
    return recs::Valid(records, Horizontal ? HGuideCount : VGuideCount, Index) && records.at(Index).Active;
}

int clsRuler::GuidePixel(const ICanvasWindow* Target, bool Horizontal, std::int32_t Index) const
{
    const Guide g = recs::Get(Horizontal ? HGuides : VGuides, Horizontal ? HGuideCount : VGuideCount, Index);
    // Stored positions are unzoomed; this gives the canvas pixel at the current zoom.
    return Pixel((Horizontal ? g.Y : g.X) * ZoomOf(Target));
}

DragSource clsRuler::GuideAt(ICanvasWindow* Target, QPoint P) const
{
    const auto view = Target ? Target->GetView() : nullptr;
    // No guide is hit while guides are hidden, while a drawing tool is latched, or when P lies
    // outside the canvas.
    if (!view || !view->ViewGuides() || modUI::DrawingToolLatch)
        return {};
    const QWidget* canvas = Target->Area()->picPattern();
    if (!canvas->rect().contains(P))
        return {};
    const double z = ZoomOf(Target);
    // Horizontal guides are tried first, and each direction from the highest number down. This
    // matches DrawGuides, which draws rows over columns and later numbers over earlier ones, so
    // the hit is the guide seen on top.
    for (const bool horizontal : {true, false}) {
        const QList<Guide>& records = horizontal ? HGuides : VGuides;
        const int at = horizontal ? P.y() : P.x();
        for (std::int32_t i = recs::Bound(records, horizontal ? HGuideCount : VGuideCount); i >= 1; --i) {
            const Guide& g = records.at(i);
            // The hit must fall on the exact pixel, with no tolerance.
            if (g.Active && Pixel((horizontal ? g.Y : g.X) * z) == at)
                return DragSource::Guide(horizontal, i);
        }
    }
    return {};
}

void clsRuler::DrawGuides(ICanvasWindow* Target)
{
    // Nothing is drawn while the window holds its redraws.
    if (!Target || Target->RedrawHeld())
        return;
    const auto view = Target->GetView();
    const bool shown = view && view->ViewGuides();
    const double z = ZoomOf(Target);
    platform::PictureBox* canvas = Target->Area()->picPattern();
    canvas->Surface().DrawWidth = 1;
    canvas->Surface().DrawStyle = platform::LineStyle::Solid;

    // The vertical guides are drawn first, each direction in number order;
    // a guide covers the guides drawn before it on its column (row), so each
    // column and row of the visible part is drawn once, in the colour of the
    // last guide on it.
    const QRect visible = canvas->Surface().VisibleRect();
    // One slot for each visible column and row, -1 meaning none. With guides hidden both are
    // empty, so no line is drawn, though the colour of the last active guide is still kept.
    std::vector<std::int32_t> columns(shown ? std::size_t(visible.width()) : 0, -1);
    std::vector<std::int32_t> rows(shown ? std::size_t(visible.height()) : 0, -1);
    std::optional<std::int32_t> last;
    for (const bool horizontal : {false, true}) {
        const QList<Guide>& records = horizontal ? HGuides : VGuides;
        std::vector<std::int32_t>& lines = horizontal ? rows : columns;
        const int first = horizontal ? visible.top() : visible.left();
        for (std::int32_t i = 1; i <= recs::Bound(records, horizontal ? HGuideCount : VGuideCount); ++i) {
            const Guide& g = records.at(i);
            if (!g.Active)
                continue;
            last = ColourOf(g);
            // Wide arithmetic keeps far-off guides from overflowing. Example: X 50 at zoom 2 is
            // pixel 100, so with the visible part starting at 80 it fills column slot 20; guides
            // outside the visible part are skipped.
            const long long at = (long long)Pixel((horizontal ? g.Y : g.X) * z) - first;
            if (at >= 0 && at < (long long)lines.size())
                lines[std::size_t(at)] = *last;
        }
    }
    // Each line is a one-pixel run across the picture, end pixel left out,
    // written straight into the back store; the columns of one colour
    // together, row by row.
    std::optional<platform::PixelPoint> end;
    {
        // The run writes into the back store and ends at the close of this block, before the pen
        // state below is set.
        platform::Surface::Run run(canvas->Surface());
        const std::int64_t w = canvas->width(), h = canvas->height();
        // Columns are grouped by colour, so each colour is written in one Columns call.
        std::vector<std::pair<std::int32_t, std::vector<std::int64_t>>> byColour;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i] < 0)
                continue;
            auto group = std::find_if(byColour.begin(), byColour.end(),
                                      [&](const auto& g) { return g.first == columns[i]; });
            if (group == byColour.end())
                group = byColour.insert(byColour.end(), {columns[i], {}});
            // A slot becomes a canvas x by adding the visible left.
            const std::int64_t x = visible.left() + std::int64_t(i);
            group->second.push_back(x);
            // Columns are visited left to right, so end lands on the rightmost column unless a row
            // follows.
            end = platform::PixelPoint{x, h};
        }
        for (const auto& [colour, xs] : byColour)
            run.Columns(xs, 0, h, colour);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i] >= 0) {
                const std::int64_t y = visible.top() + std::int64_t(i);
                end = platform::PixelPoint{w, y};
                // Each row is a separate line, from x 0 to the canvas width.
                run.Line({0, y}, *end, rows[i]);
            }
        }
    }
    // The canvas keeps the colour of the last guide and the end of the last
    // line drawn.
    if (last)
        canvas->Surface().ForeColor = *last;
    // end is the last row drawn if there is one, otherwise the rightmost column.
    if (end) {
        canvas->Surface().CurrentX = double(end->x);
        canvas->Surface().CurrentY = double(end->y);
    }
}

// ---- Document file ------------------------------------------------------------------------

void clsRuler::SaveRuler(modXML::XmlTree& Tree) const
{
    modXML::WriteRulerSection(Tree, HGuides, HGuideCount, VGuides, VGuideCount, OriginX, OriginY);
}

void clsRuler::LoadRuler(IPatternWindow* Window, const modXML::XmlTree& Tree)
{
    // The counts come back bounded by the positions present, never negative.
    QList<Guide> h;
    QList<Guide> v;
    std::int32_t hCount = 0;
    std::int32_t vCount = 0;
    // Records are read into temporaries, and the origin goes straight into the ruler.
    modXML::ReadRulerSection(Tree, h, hCount, v, vCount, OriginX, OriginY);

    ICanvasWindow* target = dynamic_cast<ICanvasWindow*>(Window);
    // Each read position becomes a new active guide, appended in read order, so every guide that
    // was there before is gone.
    DropGuides();
    for (std::int32_t i = 1; i <= recs::Bound(h, hCount); ++i)
        AddHGuide(h.at(i).Y);
    for (std::int32_t i = 1; i <= recs::Bound(v, vCount); ++i)
        AddVGuide(v.at(i).X);
    // The rebuilt guides are the filed ones, so loading never marks the document changed.
    GuidesSaved();
    // A window that is not a canvas window gets its guides but no list update. Otherwise, because
    // vertical guides are appended after horizontal ones, the highest vertical guide is the last
    // one created when there is one.
    if (!target)
        return;
    // The last guide created becomes the current one.
    if (frmGuides* list = frmGuides::Instance(); list && (HGuideCount > 0 || VGuideCount > 0))
        list->SetCurrentGuideName(VGuideCount > 0 ? GuideName(false, VGuideCount) : GuideName(true, HGuideCount));
    LoadGuideList(target);
}
