/*
 * Reads and sets controls in the tool windows by object name; each getter returns its Default
 * whenever the window is missing or holds no control of that name and type.
 */
#include "ToolWindowControls.h"

#include "ColorBox.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QLineEdit>
#include <QWidget>

namespace modView {
namespace {

// findChild searches all descendants, so the control may sit inside frames; a widget of that name
// but of another type counts as absent.
template <class T>
T* Control(ToolWindow which, const char* name)
{
    QWidget* w = GetToolWindow(which);
    return w ? w->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

}  // namespace

QString ControlText(ToolWindow which, const char* name, const QString& Default)
{
    const QLineEdit* box = Control<QLineEdit>(which, name);
    return box ? box->text() : Default;
}

bool ControlChecked(ToolWindow which, const char* name, bool Default)
{
    const QAbstractButton* box = Control<QAbstractButton>(which, name);
    return box ? box->isChecked() : Default;
}

int ControlValue(ToolWindow which, const char* name, int Default)
{
    const QAbstractSlider* slider = Control<QAbstractSlider>(which, name);
    return slider ? slider->value() : Default;
}

std::int32_t ControlColor(ToolWindow which, const char* name, std::int32_t Default)
{
    const ColorBox* box = Control<ColorBox>(which, name);
    return box ? box->Color() : Default;
}

void SetControlColor(ToolWindow which, const char* name, std::int32_t Colour)
{
    // Without the window or the box the call does nothing.
    if (ColorBox* box = Control<ColorBox>(which, name))
        box->SetColor(Colour);
}

}  // namespace modView
