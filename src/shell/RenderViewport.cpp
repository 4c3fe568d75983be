/*
 * Makes the render viewport child window in the frame's MDI area and hands back its picture
 * through Target. Closing the window deletes it and the picture it holds.
 */
#include "RenderViewport.h"

#include "frmmain.h"
#include "platform/PictureBox.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace modGlobal {

QMdiSubWindow* ShowRenderViewport(platform::PictureBox*& Target)
{
    frmmain* frame = frmmain::Instance();
    if (!frame)
        return nullptr;
    auto* pic = new platform::PictureBox;
    pic->setObjectName(QStringLiteral("PicRenderTarget"));
    pic->setAccessibleName(QStringLiteral("Render Target"));
    // 0xFF0000 in the 0x00BBGGRR form is blue.
    pic->Surface().BackColor = 0xFF0000;
    // A fixed border with a title and nothing to minimise, maximise or close.
    auto* window = new QMdiSubWindow(nullptr, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->setObjectName(QStringLiteral("frmRenderViewport"));
    window->setWindowTitle(QStringLiteral("Render Viewport"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWidget(pic);
    frame->MdiArea()->addSubWindow(window);
    window->show();
    // Target is set only once the window is shown; on the early nullptr return it is left as it
    // was.
    Target = pic;
    return window;
}

}  // namespace modGlobal
