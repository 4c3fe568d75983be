// The guides of a document window: records, controls, selection, the
// guides window's list, drawing and the ruler section of the document file.
#include "clsRuler.h"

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
#include "platform/Numeric.h"
#include "platform/PictureBox.h"
#include "shell/frmPattern.h"
#include "shell/modView.h"
#include "view/clsView.h"

#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

using guidehelpers::GuideName;
using guidehelpers::OuterSize;
using guidehelpers::Pixel;

namespace {

constexpr std::int32_t SelectedGuideColor = platform::RGB(0, 0, 255);

double ZoomOf(const frmPattern* target)
{
    const auto sampler = target ? target->GetPatternSamplerShared() : nullptr;
    return sampler ? sampler->ZoomFactor : 0;
}

void SetFill(QWidget* control, std::int32_t colour)
{
    QPalette p = control->palette();
    const QColor c = platform::ToQColor(colour);
    if (p.color(QPalette::Window) != c) {
        p.setColor(QPalette::Window, c);
        control->setPalette(p);
    }
}

// The highest number whose control is loaded, 0 when none.
std::int32_t HighestLoaded(const QList<QWidget*>& controls)
{
    for (qsizetype i = controls.size() - 1; i >= 1; --i) {
        if (controls.at(i))
            return std::int32_t(i);
    }
    return 0;
}

// Loads control n of the direction as a copy of the template, in the guide
// colour, and shows it.
QWidget* LoadControl(frmPattern* target, bool horizontal, std::int32_t n)
{
    QList<QWidget*>& controls = target->GuideControls(horizontal);
    if (n < 1 || n >= 1000000)
        return nullptr;
    if (controls.size() <= n)
        controls.resize(n + 1, nullptr);
    if (QWidget* old = controls.at(n)) {
        old->hide();
        old->deleteLater();
    }
    auto* c = new QWidget(target->CanvasPicture());
    c->setObjectName(horizontal ? QStringLiteral("HGuide") : QStringLiteral("VGuide"));
    c->setAccessibleName(GuideName(horizontal, n));
    c->setAutoFillBackground(true);
    c->setFocusPolicy(Qt::NoFocus);
    c->setMouseTracking(true);
    c->setCursor(horizontal ? Qt::SizeVerCursor : Qt::SizeHorCursor);
    c->setGeometry(0, 0, horizontal ? 0 : 1, horizontal ? 1 : 0);
    SetFill(c, modSettings::GuideColor);
    controls[n] = c;
    modRulerInput::AttachGuide(target, c);
    c->show();
    return c;
}

void UnloadControl(frmPattern* target, bool horizontal, std::int32_t n)
{
    QList<QWidget*>& controls = target->GuideControls(horizontal);
    if (n < 1 || n >= controls.size() || !controls.at(n))
        return;
    QWidget* c = controls.at(n);
    controls[n] = nullptr;
    // It may be the receiver of the event being handled.
    c->hide();
    c->deleteLater();
    // The list ends at the highest loaded control.
    controls.resize(std::max<qsizetype>(HighestLoaded(controls) + 1, 1));
}

}  // namespace

// ---- Records ----------------------------------------------------------------------

std::int32_t clsRuler::NextGuideNumber(bool Horizontal) const
{
    const QList<Guide>& records = Horizontal ? HGuides : VGuides;
    const std::int32_t count = Horizontal ? HGuideCount : VGuideCount;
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
    records[n].Active = true;
    (Horizontal ? HGuideCount : VGuideCount) = n;
}

void clsRuler::AddHGuide(float Y)
{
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

void clsRuler::NewHGuide(frmPattern* Target, double Position, bool UsePosition)
{
    NewGuide(Target, true, Position, UsePosition);
}

void clsRuler::NewVGuide(frmPattern* Target, double Position, bool UsePosition)
{
    NewGuide(Target, false, Position, UsePosition);
}

void clsRuler::NewGuide(frmPattern* Target, bool Horizontal, double Position, bool UsePosition)
{
    if (!Target)
        return;
    const platform::PictureBox* canvas = Target->CanvasPicture();
    double at = 0;
    if (UsePosition) {
        const double origin = Horizontal ? OriginY : OriginX;
        at = (origin + UnitToPixel(Target, modSettings::RulerMode, Position)) * ZoomOf(Target);
    } else {
        at = std::abs(Horizontal ? canvas->y() : canvas->x());
    }

    const std::int32_t n = NextGuideNumber(Horizontal);
    QWidget* control = LoadControl(Target, Horizontal, n);
    if (!control)
        return;
    const QSize outer = OuterSize(Target);
    if (Horizontal)
        control->setGeometry(std::abs(canvas->x()), Pixel(at), outer.width(), 1);
    else
        control->setGeometry(Pixel(at), std::abs(canvas->y()), 1, outer.height());
    ActivateRecord(Horizontal, n);

    if (frmGuides* list = frmGuides::Instance()) {
        list->SetCurrentGuideName(GuideName(Horizontal, n));
        list->SelectGuide();
    }
    if (UsePosition)
        SetGuide(Target, Horizontal, n, float(at));
    else
        modRulerInput::BeginDrag(Target, control, true);
}

void clsRuler::SetHGuide(frmPattern* Target, std::int32_t Index, float Y) { SetGuide(Target, true, Index, Y); }

void clsRuler::SetVGuide(frmPattern* Target, std::int32_t Index, float X) { SetGuide(Target, false, Index, X); }

void clsRuler::SetGuide(frmPattern* Target, bool Horizontal, std::int32_t Index, float Value)
{
    QList<Guide>& records = Horizontal ? HGuides : VGuides;
    const std::int32_t count = Horizontal ? HGuideCount : VGuideCount;
    const double v = Value / ZoomOf(Target);
    if (recs::Valid(records, count, Index) && std::isfinite(v))
        (Horizontal ? records[Index].Y : records[Index].X) = float(v);
    LoadGuideList(Target);
}

void clsRuler::UnloadHGuide(frmPattern* Target, std::int32_t Index) { UnloadGuide(Target, true, Index); }

void clsRuler::UnloadVGuide(frmPattern* Target, std::int32_t Index) { UnloadGuide(Target, false, Index); }

void clsRuler::UnloadGuide(frmPattern* Target, bool Horizontal, std::int32_t Index)
{
    QList<Guide>& records = Horizontal ? HGuides : VGuides;
    if (recs::Valid(records, Horizontal ? HGuideCount : VGuideCount, Index)) {
        (Horizontal ? records[Index].Y : records[Index].X) = -1;
        records[Index].Active = false;
    }
    if (Target)
        UnloadControl(Target, Horizontal, Index);
    LoadGuideList(Target);
}

void clsRuler::ClearGuides(frmPattern* Target)
{
    if (Target) {
        for (const bool horizontal : {true, false}) {
            QList<QWidget*>& controls = Target->GuideControls(horizontal);
            for (qsizetype i = controls.size() - 1; i >= 1; --i)
                UnloadControl(Target, horizontal, std::int32_t(i));
        }
    }
    HGuides.clear();
    VGuides.clear();
    HGuideCount = VGuideCount = 0;
}

// ---- Selection and editing ---------------------------------------------------------------

void clsRuler::DelselectGuides(frmPattern* Target)
{
    for (std::int32_t i = 1; i <= recs::Bound(VGuides, VGuideCount); ++i)
        VGuides[i].Selected = false;
    for (std::int32_t i = 1; i <= recs::Bound(HGuides, HGuideCount); ++i)
        HGuides[i].Selected = false;
    DrawGuides(Target);
}

void clsRuler::SelectHGuide(frmPattern* Target, std::int32_t Index) { SelectGuide(Target, true, Index); }

void clsRuler::SelectVGuide(frmPattern* Target, std::int32_t Index) { SelectGuide(Target, false, Index); }

void clsRuler::SelectGuide(frmPattern* Target, bool Horizontal, std::int32_t Index)
{
    DelselectGuides(Target);
    QList<Guide>& records = Horizontal ? HGuides : VGuides;
    for (std::int32_t i = 1; i <= recs::Bound(records, Horizontal ? HGuideCount : VGuideCount); ++i)
        records[i].Selected = i == Index;
    DrawGuides(Target);
}

void clsRuler::EditHGuide(frmPattern* Target, std::int32_t Index) { EditGuide(Target, true, Index); }

void clsRuler::EditVGuide(frmPattern* Target, std::int32_t Index) { EditGuide(Target, false, Index); }

void clsRuler::EditGuide(frmPattern* Target, bool Horizontal, std::int32_t Index)
{
    frmGuideParameters dialog;
    modView::PlaceFormAtCursor(&dialog);
    (Horizontal ? dialog.optH : dialog.optV)->setChecked(true);
    dialog.optH->setEnabled(false);
    dialog.optV->setEnabled(false);
    const double distance = Horizontal ? getHGuideTop(Index) - OriginY : getVGuideLeft(Index) - OriginX;
    dialog.txtPosition->setText(
        rulerunits::LocaleNumber(rulerunits::TwoDecimals(PixelToUnit(Target, distance, modSettings::RulerMode))));
    dialog.SetGuideIndex(Index);
    dialog.exec();
}

// ---- The list and the drawing -----------------------------------------------------------

void clsRuler::LoadGuideList(frmPattern* Target)
{
    frmGuides* window = frmGuides::Instance();
    if (!window)
        return;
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
    window->SelectGuide();
}

void clsRuler::DrawGuides(frmPattern* Target)
{
    if (!Target)
        return;
    const auto view = Target->GetView();
    const bool shown = view && view->ViewGuides();
    const double z = ZoomOf(Target);
    platform::PictureBox* canvas = Target->CanvasPicture();
    canvas->Surface().DrawWidth = 1;
    canvas->Surface().DrawStyle = platform::LineStyle::Solid;

    for (const bool horizontal : {false, true}) {
        const QList<QWidget*>& controls = Target->GuideControls(horizontal);
        const QList<Guide>& records = horizontal ? HGuides : VGuides;
        const std::int32_t count = horizontal ? HGuideCount : VGuideCount;
        for (qsizetype i = 1; i < controls.size(); ++i) {
            QWidget* control = controls.at(i);
            if (!control)
                continue;
            const Guide g = recs::Get(records, count, std::int32_t(i));
            const std::int32_t colour = g.Selected ? SelectedGuideColor : modSettings::GuideColor;
            canvas->Surface().ForeColor = colour;
            SetFill(control, colour);
            if (horizontal)
                control->setGeometry(0, Pixel(g.Y * z), canvas->width(), 1);
            else
                control->setGeometry(Pixel(g.X * z), 0, 1, canvas->height());
            control->setVisible(shown && !modUI::DrawingToolLatch);
            control->raise();
            if (!shown)
                continue;
            if (horizontal)
                canvas->Surface().Line(0, control->y(), control->width(), control->y());
            else
                canvas->Surface().Line(control->x(), 0, control->x(), control->height());
        }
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
    modXML::ReadRulerSection(Tree, h, hCount, v, vCount, OriginX, OriginY);

    frmPattern* target = dynamic_cast<frmPattern*>(Window);
    ClearGuides(target);
    for (std::int32_t i = 1; i <= recs::Bound(h, hCount); ++i)
        AddHGuide(h.at(i).Y);
    for (std::int32_t i = 1; i <= recs::Bound(v, vCount); ++i)
        AddVGuide(v.at(i).X);
    if (!target)
        return;
    for (std::int32_t i = 1; i <= HGuideCount; ++i)
        LoadControl(target, true, i);
    for (std::int32_t i = 1; i <= VGuideCount; ++i)
        LoadControl(target, false, i);
    // The last guide created becomes the current one; the list's selection
    // lays the controls out at their positions.
    if (frmGuides* list = frmGuides::Instance(); list && (HGuideCount > 0 || VGuideCount > 0))
        list->SetCurrentGuideName(VGuideCount > 0 ? GuideName(false, VGuideCount) : GuideName(true, HGuideCount));
    LoadGuideList(target);
    DrawGuides(target);
}
