// Dropping a guide or the symmetry line on the canvas.
#include "GuideHelpers.h"
#include "clsRuler.h"
#include "model/clsMesh.h"
#include "platform/Colour.h"
#include "platform/PictureBox.h"
#include "shell/frmPattern.h"


using guidehelpers::Pixel;

void frmPattern::DragDrop(QWidget* Source, float X, float Y)
{
    if (!Source || !Ruler)
        return;
    if (const qsizetype v = VGuide.indexOf(Source); v >= 1) {
        Source->setGeometry(Pixel(X), Source->y(), Source->width(), picPattern->height());
        Ruler->SetVGuide(this, std::int32_t(v), X);
        return;
    }
    if (const qsizetype h = HGuide.indexOf(Source); h >= 1) {
        Source->setGeometry(Source->x(), Pixel(Y), picPattern->width(), Source->height());
        Ruler->SetHGuide(this, std::int32_t(h), Y);
        return;
    }
    if (Source == SymmetryLine && MeshEngine) {
        MeshEngine->SetSymmetry(picPattern->Surface(), this, X, platform::RGB(255, 0, 0), 1, true);
        // At x 0 there is no axis: its strip goes with it.
        if (MeshEngine->GetSymmetry().X == 0)
            MeshEngine->DeleteSymmetry(this);
    }
}
