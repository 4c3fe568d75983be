// What the main frame and the shell services need of a document window.
// The document window derives from QWidget and from IDocumentWindow; the
// frame shows it in its MDI area (frmmain::AddDocumentWindow).
#pragma once

#include "model/OutputMode.h"

#include <QList>
#include <QString>
#include <cstdint>

class QAction;
class QMenu;

class IDocumentWindow {
public:
    // Clears ActiveDocumentWindow when it is this window.
    virtual ~IDocumentWindow();

    virtual OutputMode getOutputMode() const = 0;
    // The menus the frame's menu bar shows while this window is active.
    virtual QList<QMenu*> WindowMenus() const = 0;
    // The close check: may ask to save; false stops the close. The frame
    // asks every window before it destroys any of them.
    virtual bool QueryClose() = 0;
    // Asks for a document file and loads it into this window. False when
    // the file chosen could not be read: the window is then as it was.
    virtual bool LoadFile() = 0;
    virtual void RefreshWindow(bool RefreshNow) = 0;
    // The background colour of the canvas picture.
    virtual void SetCanvasBackColor(std::int32_t Colour) = 0;
    // Rebuilds the guide list of the window's ruler (the unit may have changed).
    virtual void LoadGuideList() = 0;
};

namespace modGlobal {

// The document window the user works in, or nullptr. The document window
// sets it when it is activated or gets the focus.
IDocumentWindow* ActiveDocumentWindow();
void SetActiveDocumentWindow(IDocumentWindow* window);

// A new, shown document window; nullptr while there is no document window.
IDocumentWindow* CreatePatternWindow(const OutputMode& Mode, bool ShowCanvasDialog);
// Open: a new drawing window that asks for a document file and loads it;
// gives the window. A file that cannot be read takes the new window away
// again, and the window active before is active again as it was (nullptr).
IDocumentWindow* OpenPatternFile();

// The menu item of the window's menus with the given object name, or nullptr.
QAction* FindMenuItem(const IDocumentWindow* window, const QString& name);

}  // namespace modGlobal
