// The main frame's toolbar: its buttons by key, their state by the output
// mode of the active document window, and what a click on each does.
#pragma once

#include <QList>
#include <QString>
#include <functional>

class IDocumentWindow;
class QAction;

namespace modUI {

enum class ButtonStyle { Push, Check, Separator, DropDown };

struct ToolbarButtonDef {
    const char* Key;  // empty for a separator
    ButtonStyle Style;
    const char* ToolTip;
};
// The 42 buttons in order.
const QList<ToolbarButtonDef>& ToolbarButtonDefs();

// Enables the buttons for the window's output mode; nullptr = no window.
void UpdateToolbarButtons(const IDocumentWindow* window);
// Gives every button the picture of its key.
void LoadToolbarImages();
// The button's action, or nullptr when there is no frame or no such key.
QAction* ToolbarButton(const QString& key);
// What a click on the button does. The frame sets New, Open and the
// tool-window buttons; the document window and the tool modes set the rest.
void SetToolbarAction(const QString& key, std::function<void()> action);
// Runs the button's action, as a click does.
void ToolbarButtonClick(const QString& key);

}  // namespace modUI
