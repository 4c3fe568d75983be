#include "clsDirectX.h"

void clsDirectX::Refresh(platform::Surface& Target, std::int32_t BackGroundColor) {}

void clsDirectX::Destroy() {}

// The engine's figures come with the engine.
void clsDirectX::LoadProperties(QList<PropertyRow>& List) const {}
