/*
 * Checks which toolbar buttons and menu items the shell enables for each output mode of a pattern
 * window. AllKeys lists every defined toolbar key, Enabled narrows that to the buttons now
 * enabled, and ItemsOff reports which of a fixed set of menu items a given window has disabled.
 * The single test runs one ordered sequence: no window, then Pattern, Element and Render windows,
 * switching between them, an empty mode, and closing every window. Each step depends on the
 * windows and active state the previous step left behind.
 */
#include "DocWinFixture.h"
#include "shell/Toolbar.h"
#include "shell/modView.h"

using namespace testsupport;

namespace {

// Keys keep the order of ToolbarButtonDefs, and definitions with an empty key are skipped, so
// every expected list built from this one follows that order.
QStringList AllKeys()
{
    QStringList keys;
    for (const modUI::ToolbarButtonDef& d : modUI::ToolbarButtonDefs()) {
        if (*d.Key)
            keys << QString::fromLatin1(d.Key);
    }
    return keys;
}

// The list is taken by value, so removeAll edits a copy and the caller's list stays intact; the
// remaining keys keep their order.
QStringList Without(QStringList keys, const QStringList& off)
{
    for (const QString& k : off)
        keys.removeAll(k);
    return keys;
}

const QStringList SegmentTools = {"CreateSegment", "SegmentPaint", "SegmentPolygon", "SegmentLine", "SegmentCircle",
                                  "Symmetry",      "Smooth",       "Relax",          "SegmentDivide", "SegmentWeld",
                                  "ReorderPoints", "SegmentReorder", "Sampler"};

// The menu items an output mode disables, and the preview item's state.
const QStringList ElementItemsOff = {
    "mnuEditCreateSegment", "mnuEditPaint",   "mnuEditPolygon",         "mnuEditLine",
    "mnuEditCircle",        "mnuDelete",      "mnuToolsSmooth",         "mnuToolsRelax",
    "mnuToolsDivide",       "mnuToolsWeld",   "mnuToolsReorderSegmentPoints", "mnuToolsSelectSegmentOrder",
    "mnuToolsFlipMeshNormals"};
const QStringList RenderOnlyItemsOff = {"mnuFileSave",         "mnuTransformMove",         "mnuTransformRotate",
                                        "mnuTransformScale",   "mnuTransformFlipHorizontal", "mnuTransformFlipVertical",
                                        "mnuTransformRotate90", "mnuToolsClone",             "mnuToolsCondensePoints"};

}  // namespace

class ToolbarState : public DocWinTest {
protected:
    // Buttons are read in AllKeys order, so an expected list must follow the definition order to
    // compare equal.
    QStringList Enabled() const
    {
        QStringList on;
        for (const QString& k : AllKeys()) {
            if (Frame->ToolbarButton(k)->isEnabled())
                on << k;
        }
        return on;
    }
    frmPattern* Make(OutputMode mode)
    {
        return dynamic_cast<frmPattern*>(modGlobal::CreatePatternWindow(mode, false));
    }
    // A name FindMenuItem cannot find is reported as a failure and left out, so the result holds
    // only found, disabled items, in the order of the joined lists.
    static QStringList ItemsOff(frmPattern* w)
    {
        QStringList off;
        for (const QString& name : ElementItemsOff + RenderOnlyItemsOff +
                                       QStringList{"mnuToolsRenderElementPreview", "mnuEditInfoText", "mnuViewMRS"}) {
            QAction* a = modGlobal::FindMenuItem(w, name);
            if (!a)
                ADD_FAILURE() << name.toStdString();
            else if (!a->isEnabled())
                off << name;
        }
        return off;
    }
};

TEST_F(ToolbarState, EachOutputModeEnablesItsButtonsAndMenuItems)
{
    // No document: New and Open.
    modUI::UpdateToolbarButtons(nullptr);
    EXPECT_EQ(Enabled(), (QStringList{"New", "Open"}));

    // The test expects creating a window to set the toolbar for that window's mode before any
    // Flush.
    frmPattern* drawing = Make(OutputMode::Pattern);
    ASSERT_TRUE(drawing);
    EXPECT_EQ(Enabled(), AllKeys());
    EXPECT_EQ(ItemsOff(drawing), QStringList{"mnuToolsRenderElementPreview"});

    frmPattern* element = Make(OutputMode::Element);
    ASSERT_TRUE(element);
    EXPECT_EQ(Enabled(), Without(AllKeys(), SegmentTools));
    EXPECT_EQ(ItemsOff(element), ElementItemsOff);

    frmPattern* render = Make(OutputMode::Render);
    ASSERT_TRUE(render);
    // Ten keys here; after switching back to this window, only the count of ten is checked.
    EXPECT_EQ(Enabled(), (QStringList{"New", "Open", "Save", "Navigator", "ZoomFitOnScreen", "ZoomSelect", "ZoomIn",
                                      "ZoomOut", "ZoomFitOriginalSize", "Render"}));
    // Its menu's Save is off while the toolbar's stays on.
    EXPECT_EQ(ItemsOff(render), ElementItemsOff + RenderOnlyItemsOff + QStringList{"mnuToolsRenderElementPreview"});

    // Switching windows sets the buttons again; each window keeps its menus.
    QMdiArea* mdi = Frame->MdiArea();
    mdi->setActiveSubWindow(drawing->SubWindow());
    // Flush lets queued activation handling run before the buttons are read.
    Flush();
    EXPECT_EQ(Enabled(), AllKeys());
    EXPECT_EQ(ItemsOff(drawing), QStringList{"mnuToolsRenderElementPreview"});
    mdi->setActiveSubWindow(render->SubWindow());
    Flush();
    EXPECT_EQ(Enabled().size(), 10);
    mdi->setActiveSubWindow(element->SubWindow());
    Flush();
    EXPECT_EQ(Enabled(), Without(AllKeys(), SegmentTools));

    // A mode text of none of the three: the no-window buttons, menus untouched.
    modView::SamplerWindowVisible = true;
    // A default-constructed OutputMode is expected to match none of the three modes.
    drawing->SetOutputMode(OutputMode());
    EXPECT_EQ(Enabled(), (QStringList{"New", "Open"}));
    EXPECT_EQ(ItemsOff(drawing), QStringList{"mnuToolsRenderElementPreview"});
    EXPECT_TRUE(modGlobal::FindMenuItem(drawing, "mnuViewSampler")->isChecked());
    modView::SamplerWindowVisible = false;

    // Closing windows leaves the buttons as the last active one set them.
    mdi->setActiveSubWindow(render->SubWindow());
    Flush();
    mdi->setActiveSubWindow(element->SubWindow());
    Flush();
    // Changes are cleared before each close, and element is left until last so it stays the active
    // window.
    for (frmPattern* w : Windows()) {
        if (w != element) {
            w->SetChanged(false);
            w->CloseWindow();
        }
    }
    Flush();
    ASSERT_EQ(Active(), element);
    element->SetChanged(false);
    element->CloseWindow();
    Flush();
    ASSERT_TRUE(Windows().isEmpty());
    // After the last window closes, the buttons keep element's mode rather than the New/Open set.
    EXPECT_EQ(Enabled(), Without(AllKeys(), SegmentTools));
}
