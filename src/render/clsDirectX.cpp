#include "clsDirectX.h"

void clsDirectX::Refresh(platform::Surface& Target, std::int32_t BackGroundColor) {}

void clsDirectX::Destroy() {}

// No picture has been rendered: nothing is written.
bool clsDirectX::SavePreview(const QString& FileName) { return false; }

// The engine's figures come with the engine.
void clsDirectX::LoadProperties(QList<PropertyRow>& List) const {}
