// Saving and loading documents and materials files.
#include "PatternWindow.h"
#include "clsMesh.h"
#include "clsSampler.h"
#include "modXML.h"
#include "platform/WaitCursor.h"

namespace {

// Starts writing the file with the window's canvas and output mode.
std::unique_ptr<modXML::XmlTree> NewTreeFor(IPatternWindow& target, const QString& path)
{
    const clsSampler* sampler = target.GetPatternSampler();
    return modXML::NewXmlDocument(path, sampler ? sampler->GetCanvas() : CanvasRecord{},
                                  target.getOutputMode());
}

}  // namespace

bool clsMesh::Save(IPatternWindow& Target, const QString& FileName) const
{
    platform::WaitCursor wait;
    auto tree = NewTreeFor(Target, FileName);
    Target.SaveRuler(*tree);
    modXML::WriteSymmetrySection(*tree, Symmetry);
    modXML::WriteUserPointsSection(*tree, UserPoints, UserPointCount);
    modXML::WriteSegmentsSection(*tree, Segments, SegmentCount);
    modXML::WriteMeshSection(*tree, Meshes, MeshCount);
    modXML::WriteInfoTextSection(*tree, InfoTexts, InfoTextCount);
    modXML::WriteElementsSection(*tree, Elements, ElementCount, ElementMatrix, ElementMatrixNX,
                                 ElementMatrixNY);
    modXML::WriteMaterialsSection(*tree, Materials, MaterialCount);
    const bool saved = modXML::SaveXmlDocument(*tree);
    tree.reset();
    Target.RefreshWindow(true);
    return saved;
}

bool clsMesh::Load(IPatternWindow& Target, const QString& FileName)
{
    platform::WaitCursor wait;
    auto tree = modXML::OpenXmlDocument(FileName);
    if (!tree)
        return false;
    Reset(&Target);
    if (clsSampler* sampler = Target.GetPatternSampler())
        sampler->LoadCanvas(&Target, *tree);
    Target.LoadRuler(*tree);
    modXML::ReadSymmetrySection(*tree, Symmetry);
    modXML::ReadUserPointsSection(*tree, UserPoints, UserPointCount);
    modXML::ReadSegmentsSection(*tree, Segments, SegmentCount);
    modXML::ReadMeshSection(*tree, Meshes, MeshCount);
    modXML::ReadMaterialsSection(*tree, Materials, MaterialCount);
    modXML::ReadInfoTextSection(*tree, InfoTexts, InfoTextCount);
    modXML::ReadElementsSection(*tree, Elements, ElementCount, ElementMatrix, ElementMatrixNX,
                                ElementMatrixNY);

    // Joints are not stored: rebuild them from the flags, with the size of
    // the last element that had joints.
    const std::int32_t n = recs::Bound(Elements, ElementCount);
    bool leftRight = false;
    bool topBottom = false;
    double jointSize = 0;
    for (std::int32_t i = 1; i <= n; ++i) {
        ElementGridInitialize(i);
        const Element& e = Elements.at(i);
        leftRight = leftRight || e.JointsLeftRightCreated;
        topBottom = topBottom || e.JointsTopBottomCreated;
        if (e.JointsLeftRightCreated || e.JointsTopBottomCreated)
            jointSize = e.JointSize;
    }
    if (leftRight)
        CreateJointsLeftRight(&Target, jointSize, 1.0);
    if (topBottom)
        CreateJointsTopBottom(&Target, jointSize, 1.0);
    for (std::int32_t i = 1; i <= n; ++i)
        ElementGridInitialize(i);

    tree.reset();
    Target.RefreshWindow(true);
    return true;
}

bool clsMesh::SaveMaterials(IPatternWindow& Target, const QString& FileName) const
{
    platform::WaitCursor wait;
    auto tree = NewTreeFor(Target, FileName);
    modXML::WriteMaterialsSection(*tree, Materials, MaterialCount);
    return modXML::SaveXmlDocument(*tree);
}

bool clsMesh::LoadMaterials(const QString& FileName)
{
    platform::WaitCursor wait;
    const auto tree = modXML::OpenXmlDocument(FileName);
    if (!tree)
        return false;
    QList<Material> read;
    std::int32_t count = 0;
    modXML::ReadMaterialsSection(*tree, read, count);
    const std::int32_t n = recs::Bound(read, count);
    for (std::int32_t i = 1; i <= n; ++i)
        recs::Append(Materials, MaterialCount, read.at(i));
    return true;
}
