// The render viewport: a small child window of the frame that the production
// render draws its tiles into.
#pragma once

class QMdiSubWindow;
namespace platform { class PictureBox; }

namespace modGlobal {

// A new, shown "Render Viewport" window holding the blue picture
// PicRenderTarget, which Target receives. The caller sizes the window and
// closes it. Without a main frame nothing is made and nullptr is returned.
QMdiSubWindow* ShowRenderViewport(platform::PictureBox*& Target);

}  // namespace modGlobal
