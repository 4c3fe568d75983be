// Dropping a guide or the symmetry line on the canvas.
#include "clsRuler.h"
#include "model/clsMesh.h"
#include "platform/Colour.h"
#include "platform/PictureBox.h"
#include "shell/frmPattern.h"

void frmPattern::DragDrop(const DragSource& Source, float X, float Y)
{
    if (!Ruler)
        return;
    switch (Source.What) {
    case DragSource::VGuide: Ruler->SetVGuide(this, Source.Index, X); break;
    case DragSource::HGuide: Ruler->SetHGuide(this, Source.Index, Y); break;
    case DragSource::SymmetryLine:
        if (!MeshEngine)
            break;
        MeshEngine->SetSymmetry(picPattern->Surface(), this, X, platform::RGB(255, 0, 0), 1, true);
        // At x 0 there is no axis: its strip goes with it.
        if (MeshEngine->GetSymmetry().X == 0)
            MeshEngine->DeleteSymmetry(this);
        break;
    case DragSource::None: break;
    }
}
