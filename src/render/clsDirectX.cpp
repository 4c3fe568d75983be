#include "clsDirectX.h"

void clsDirectX::Refresh(platform::PictureBox* Target, std::int32_t BackGroundColor) {}

void clsDirectX::Destroy() {}

// No picture has been rendered: nothing is written.
bool clsDirectX::SavePreview(const QString& FileName) { return false; }
