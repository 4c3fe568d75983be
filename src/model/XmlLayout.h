// The sections under a file's root, in file order.
#pragma once

namespace modXML {

enum SectionId {
    kHeader,
    kCanvas,
    kRuler,
    kSymmetry,
    kUserPoints,
    kSegments,
    kMesh,
    kInfoText,
    kElements,
    kMaterials,
    kSectionCount
};

constexpr const char* kSectionNames[kSectionCount] = {
    "Header", "Canvas", "Ruler", "Symmetry", "UserPoints", "Segments", "Mesh", "InfoText",
    "Elements", "Materials"};

}  // namespace modXML
