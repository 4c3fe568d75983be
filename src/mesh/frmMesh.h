// The "Mesh" tool window. The window itself is still to come; what the
// document window's commands read of it is here.
#pragma once

class frmMesh {
public:
    // The slice spacing typed in txtElementSliceSpacing (default "2"), in
    // canvas pixels; 0 when it is not a number.
    static double getElementSliceSpacing();
};
