#include "clsRuler.h"

#include "model/modXML.h"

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

void clsRuler::RemoveGuides()
{
    HGuides.clear();
    VGuides.clear();
    HGuideCount = VGuideCount = 0;
}

void clsRuler::SaveRuler(modXML::XmlTree& Tree) const
{
    modXML::WriteRulerSection(Tree, HGuides, HGuideCount, VGuides, VGuideCount, OriginX, OriginY);
}

void clsRuler::LoadRuler(IPatternWindow* Window, const modXML::XmlTree& Tree)
{
    QList<Guide> h;
    QList<Guide> v;
    std::int32_t hCount = 0;
    std::int32_t vCount = 0;
    modXML::ReadRulerSection(Tree, h, hCount, v, vCount, OriginX, OriginY);
    RemoveGuides();
    for (std::int32_t i = 1; i <= recs::Bound(h, hCount); ++i)
        AddHGuide(h.at(i).Y);
    for (std::int32_t i = 1; i <= recs::Bound(v, vCount); ++i)
        AddVGuide(v.at(i).X);
}

void clsRuler::DrawRuler(frmPattern* Window, platform::PictureBox* HRuler, platform::PictureBox* VRuler) {}

void clsRuler::DrawGuides(frmPattern* Window) {}

void clsRuler::DrawOrigin(platform::PictureBox* Target, double Width, double Height, frmPattern* Window) {}

void clsRuler::DelselectGuides(frmPattern* Window)
{
    for (Guide& g : HGuides)
        g.Selected = false;
    for (Guide& g : VGuides)
        g.Selected = false;
    DrawGuides(Window);
}

void clsRuler::LoadGuideList(frmPattern* Window) {}

// The position read-out and the origin tool are still to come.
void clsRuler::RenderMousePosition(frmPattern* Window, float X, float Y) {}
void clsRuler::SetOrigin(frmPattern* Window, float X, float Y) {}
