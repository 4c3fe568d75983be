/*
 * Keeps the toolbar's button table, the click action for each key, and the rules that enable
 * buttons by output mode. Every update walks the frame's key-to-QAction map. UpdateToolbarButtons
 * enables each button unless DisabledKeys lists its key for the active window's mode, and
 * LoadToolbarImages builds each icon from three image lists by the same key. Clicks go through
 * ToolbarButtonClick to the callback stored under the key in Actions.
 */
#include "Toolbar.h"

#include "DocumentWindowHost.h"
#include "ImageLists.h"
#include "frmmain.h"
#include "modView.h"

#include <QAction>
#include <QHash>

namespace modUI {
namespace {
using S = ButtonStyle;

// Built on first use, so actions can be set before any click; it starts with New, Open and the
// tool-window toggles.
QHash<QString, std::function<void()>>& Actions()
{
    static QHash<QString, std::function<void()>> actions = {
        {QStringLiteral("New"), &frmmain::FileNew},
        {QStringLiteral("Open"), &frmmain::FileOpen},
        {QStringLiteral("Navigator"), &modView::ToggleNavigatorWindow},
        {QStringLiteral("CreateSegment"), &modView::ToggleSegmentPrimitivesWindow},
        {QStringLiteral("Sampler"), &modView::ToggleSamplerWindow},
        {QStringLiteral("Mesh"), &modView::ToggleMeshOptionsWindow},
        {QStringLiteral("Render"), &modView::ToggleRenderingOptionsWindow},
    };
    return actions;
}

// The buttons disabled for an output mode; a drawing window disables none.
QString DisabledKeys(const IDocumentWindow* window)
{
    // A null window gets OutputMode's value-initialised mode and is handled by whichever branch
    // below that mode matches.
    const OutputMode mode = window ? window->getOutputMode() : OutputMode();
    if (mode == OutputMode::Pattern)
        return QString();
    // A render window keeps only New, Open, Save, Navigator, the zoom buttons and Render.
    if (mode == OutputMode::Render)
        return QStringLiteral(
            "Undo;Redo;MouseSelect;SelectWholeObject;CreateSegment;SegmentPaint;SegmentPolygon;"
            "SegmentLine;SegmentCircle;Symmetry;PointMove;PointRotate;PointScale;FlipHorizontal;"
            "FlipVertical;Rotate90CW;Smooth;Relax;Clone;SegmentDivide;SegmentWeld;ReorderPoints;"
            "SegmentReorder;Sampler;Mesh");
    // An element window loses the segment drawing and editing tools, Smooth, Relax and Sampler,
    // but keeps undo, selection, the transforms, Clone, Mesh and Render.
    if (mode == OutputMode::Element)
        return QStringLiteral(
            "CreateSegment;SegmentPaint;SegmentPolygon;SegmentLine;SegmentCircle;Symmetry;Smooth;"
            "Relax;SegmentDivide;SegmentWeld;ReorderPoints;SegmentReorder;Sampler");
    // Any other mode disables every keyed button except New and Open.
    return QStringLiteral(
        "Save;Undo;Redo;MouseSelect;SelectWholeObject;Navigator;ZoomFitOnScreen;ZoomSelect;ZoomIn;"
        "ZoomOut;ZoomFitOriginalSize;CreateSegment;SegmentPaint;SegmentPolygon;SegmentLine;"
        "SegmentCircle;Symmetry;PointMove;PointRotate;PointScale;FlipHorizontal;FlipVertical;"
        "Rotate90CW;Smooth;Relax;Clone;SegmentDivide;SegmentWeld;ReorderPoints;SegmentReorder;"
        "Sampler;Mesh;Render");
}
}  // namespace

// There are 42 entries, 7 of them separators with empty keys. The other keys are the ones
// DisabledKeys lists, Actions maps and the image lists are searched by.
const QList<ToolbarButtonDef>& ToolbarButtonDefs()
{
    static const QList<ToolbarButtonDef> defs = {
        {"New", S::Push, "New File"},
        {"Open", S::Push, "Open File"},
        {"Save", S::Push, "Save File"},
        {"", S::Separator, ""},
        {"Undo", S::DropDown, "Undo (Ctrl+Z)"},
        {"Redo", S::Push, "Redo (Ctrl+Y)"},
        {"", S::Separator, ""},
        {"MouseSelect", S::Check, "Select Mode (Space)"},
        {"SelectWholeObject", S::Push, "Select Whole Object (Enter)"},
        {"", S::Separator, ""},
        {"Navigator", S::Push, "Show/Hide Navigator"},
        {"ZoomFitOnScreen", S::Push, "Fit on Screen  (Ctrl +Enter)"},
        {"ZoomSelect", S::Check, "Zoom Selection"},
        {"ZoomIn", S::Push, "Zoom In (Ctrl ++)"},
        {"ZoomOut", S::Push, "Zoom Out (Ctrl+-)"},
        {"ZoomFitOriginalSize", S::Push, "Orginal Size (Ctrl+0)"},
        {"", S::Separator, ""},
        {"CreateSegment", S::Push, "Create Segment"},
        {"SegmentPaint", S::Check, "Freehand Segment Paint (F)"},
        {"SegmentPolygon", S::Check, "Polygon Segment Paint (P)"},
        {"SegmentLine", S::Check, "Line Segment Paint Mode (L)"},
        {"SegmentCircle", S::Check, "Circle and NGon Segment Drawing"},
        {"Symmetry", S::Check, "Set Symmetry Axis Mode"},
        {"", S::Separator, ""},
        {"PointMove", S::Check, "Move Mode (M)"},
        {"PointRotate", S::Check, "Rotate Mode (R)"},
        {"PointScale", S::Check, "Scale Mode (S)"},
        {"FlipHorizontal", S::Push, "Flip Horizontal (H)"},
        {"FlipVertical", S::Push, "Flip Vertical (V)"},
        {"Rotate90CW", S::Push, "Rotate 90\u00B0 Clockwise (Down Arrow)"},
        {"", S::Separator, ""},
        {"Smooth", S::Push, "Smooth Selected Objects"},
        {"Relax", S::Push, "Relax Selected Objects"},
        {"Clone", S::Push, "Clone Selected Objects (Ctrl +C)"},
        {"SegmentDivide", S::Push, "Divide Selected Segments (D)"},
        {"SegmentWeld", S::Check, "Weld Segment Mode (W)"},
        {"", S::Separator, ""},
        {"ReorderPoints", S::Push, "Re-Order Vertices (O)"},
        {"SegmentReorder", S::Check, "Re-Order Segments Mode (G)"},
        {"Sampler", S::Push, "Show/Hide Segment Sampler (Ctrl + P)"},
        {"Mesh", S::Push, "Show/Hide Mesh Options (Ctrl + M)"},
        {"Render", S::Push, "Show/Hide Rendering Options (Ctrl +R)"},
    };
    return defs;
}

void UpdateToolbarButtons(const IDocumentWindow* window)
{
    frmmain* frame = frmmain::Instance();
    if (!frame)
        return;
    // SkipEmptyParts makes the Pattern mode's empty string an empty list, instead of a list
    // holding one empty key.
    const QStringList off = DisabledKeys(window).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // Each button in the frame's map is set both ways, so switching modes re-enables what the
    // previous mode disabled.
    for (auto it = frame->ToolbarButtons().cbegin(); it != frame->ToolbarButtons().cend(); ++it)
        it.value()->setEnabled(!off.contains(it.key()));
}

void LoadToolbarImages()
{
    frmmain* frame = frmmain::Instance();
    if (!frame)
        return;
    const ImageList& normal = ImageLists::Toolbar();
    const ImageList& pressed = ImageLists::ToolbarPressed();
    const ImageList& disabled = ImageLists::ToolbarDisabled();
    const QSize size(ImageLists::ToolbarImageSize, ImageLists::ToolbarImageSize);
    for (auto it = frame->ToolbarButtons().cbegin(); it != frame->ToolbarButtons().cend(); ++it) {
        // By key in every list: the pressed list lacks "CreateSegment", so
        // its indexes differ from the others.
        QIcon icon;
        icon.addPixmap(normal.Icon(it.key()).pixmap(size), QIcon::Normal);
        icon.addPixmap(disabled.Icon(it.key()).pixmap(size), QIcon::Disabled);
        const QPixmap over = pressed.Icon(it.key()).pixmap(size);
        // A key missing from the pressed list gives a null pixmap. No Active picture is added
        // then, and QIcon falls back to the Normal one.
        if (!over.isNull())
            icon.addPixmap(over, QIcon::Active);
        it.value()->setIcon(icon);
    }
}

QAction* ToolbarButton(const QString& key)
{
    frmmain* frame = frmmain::Instance();
    return frame ? frame->ToolbarButton(key) : nullptr;
}

void SetToolbarAction(const QString& key, std::function<void()> action)
{
    // insert replaces whatever was stored under the key, so the last setter wins.
    Actions().insert(key, std::move(action));
}

void ToolbarButtonClick(const QString& key)
{
    const auto it = Actions().constFind(key);
    // Unknown keys and empty functions are skipped, so a click before its action is set does
    // nothing.
    if (it != Actions().cend() && *it)
        (*it)();
}

}  // namespace modUI
