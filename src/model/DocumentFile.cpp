// Saving and loading documents and materials files.
#include "DocumentLimits.h"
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
                                  target.getOutputMode().Text());
}

// The sections a document's load reads, in the order it reads them. A
// file read through its index has the lists of these counted first, so
// reading and counting go by this one list.
constexpr modXML::SectionId kDocumentSections[] = {
    modXML::kRuler,    modXML::kSymmetry, modXML::kUserPoints, modXML::kSegments,
    modXML::kMesh,     modXML::kInfoText, modXML::kElements,   modXML::kMaterials};

// A materials file: its one section read.
constexpr modXML::SectionId kMaterialsSections[] = {modXML::kMaterials};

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
    // The file is read whole before anything changes, so that a file whose
    // lists pass the limit changes nothing. Reading starts from the info
    // texts and the element matrix's size, which the reset below leaves as
    // they are.
    clsMesh read;
    const auto readFile = [&](const modXML::XmlTree& tree) {
        read.InfoTexts = InfoTexts;
        read.InfoTextCount = InfoTextCount;
        read.ElementMatrixNX = ElementMatrixNX;
        read.ElementMatrixNY = ElementMatrixNY;
        using namespace modXML;
        for (const SectionId section : kDocumentSections) {
            switch (section) {
            case kRuler: {
                // The guides count as well; the window's ruler takes them
                // from the file itself below.
                QList<Guide> h;
                QList<Guide> v;
                std::int32_t hCount = 0;
                std::int32_t vCount = 0;
                float originX = 0;
                float originY = 0;
                ReadRulerSection(tree, h, hCount, v, vCount, originX, originY);
                break;
            }
            case kSymmetry:
                ReadSymmetrySection(tree, read.Symmetry);
                break;
            case kUserPoints:
                ReadUserPointsSection(tree, read.UserPoints, read.UserPointCount);
                break;
            case kSegments:
                ReadSegmentsSection(tree, read.Segments, read.SegmentCount);
                break;
            case kMesh:
                ReadMeshSection(tree, read.Meshes, read.MeshCount);
                break;
            case kInfoText:
                ReadInfoTextSection(tree, read.InfoTexts, read.InfoTextCount);
                break;
            case kElements:
                ReadElementsSection(tree, read.Elements, read.ElementCount, read.ElementMatrix,
                                    read.ElementMatrixNX, read.ElementMatrixNY);
                break;
            case kMaterials:
                ReadMaterialsSection(tree, read.Materials, read.MaterialCount);
                break;
            default:
                break;
            }
        }
    };
    // A file as this program writes it is read as a stream; any other, and
    // one that turns out not to be, through the index of the whole file,
    // whose lists' text goes as they are read. Either refuses a file whose
    // lists pass the limit as soon as it finds them so.
    auto tree = modXML::StreamXmlDocument(FileName);
    if (tree) {
        readFile(*tree);
        if (!modXML::StreamedWhole(*tree)) {
            // What the stream read goes before the index takes its room.
            tree.reset();
            read = clsMesh();
        }
    }
    if (!tree) {
        tree = modXML::OpenXmlDocument(FileName, kDocumentSections);
        if (!tree)
            return false;
        tree->ReleaseListsAsRead();
        readFile(*tree);
    }
    if (!modXML::ListsWithinLimit(*tree))
        return false;

    Reset(&Target);
    if (clsSampler* sampler = Target.GetPatternSampler())
        sampler->LoadCanvas(&Target, *tree);
    Target.LoadRuler(*tree);
    // All is read: the file's text goes before the joints take their room.
    tree.reset();
    // The file's content replaces the document's; what files do not hold
    // stays.
    read.SegmentPaintRadius = SegmentPaintRadius;
    read.ZoomFactor = ZoomFactor;
    read.DrawArea = DrawArea;
    *this = std::move(read);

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
    ElementGridInitializeAll();
    // An element window's layout lies whole inside its canvas, as after a
    // build or a joint command; a canvas that holds it stays as saved.
    ElementLayoutCover(&Target, true);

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
    const auto tree = modXML::OpenXmlDocument(FileName, kMaterialsSections);
    if (!tree)
        return false;
    CowList<Material> read;
    std::int32_t count = 0;
    modXML::ReadMaterialsSection(*tree, read, count);
    if (!modXML::ListsWithinLimit(*tree))
        return false;
    const std::int32_t n = recs::Bound(read, count);
    if (!limits::GrowthAllowed(*this, {0, n}, QStringLiteral("load Materials")))
        return false;
    for (std::int32_t i = 1; i <= n; ++i)
        recs::Append(Materials, MaterialCount, read.at(i));
    return true;
}
