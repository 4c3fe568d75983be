// The tree of one saving or loading operation.
#include "modXML.h"
#include "XmlIndex.h"
#include "XmlStream.h"
#include "XmlWriter.h"

#include <cstring>

namespace modXML {
namespace {

// True when the root holds one of the sections of a document.
bool HoldsASection(const XmlTree& tree)
{
    // Only the root's direct children are compared with each name in kSectionNames, so a section
    // nested deeper does not count and an empty root gives false.
    for (Node c = Node::Root(tree).FirstChild(); c; c = c.Next()) {
        for (const char* name : kSectionNames) {
            if (std::strcmp(c.Name(), name) == 0)
                return true;
        }
    }
    return false;
}

}  // namespace

XmlTree::XmlTree() = default;
XmlTree::~XmlTree() = default;

// A tree opened for saving has no reader, so these give false or 0, and ReleaseListsAsRead then
// does nothing.
bool XmlTree::ReadPieceByPiece() const { return In && In->PieceByPiece; }

std::size_t XmlTree::LargestPiece() const { return In ? In->LargestPiece : 0; }

void XmlTree::ReleaseListsAsRead()
{
    if (In)
        In->ReleaseAsRead = true;
}

std::uint64_t XmlTree::ReleasedBytes() const { return In ? In->Released : 0; }

std::unique_ptr<XmlTree> NewXmlDocument(const QString& path, const CanvasRecord& canvas,
                                        const QString& outputMode)
{
    auto tree = std::make_unique<XmlTree>();
    tree->Out = std::make_unique<XmlTree::Writer>(path);
    // The declaration and the opened root come before Header and Canvas, and the root is left open
    // for the section writers that follow.
    tree->Out->Put("<?xml version=\"1.0\"?>");
    tree->Out->Start("File");
    WriteHeaderSection(*tree);
    WriteCanvasNode(canvas, outputMode, *tree);
    return tree;
}

std::unique_ptr<XmlTree> OpenXmlDocument(const QString& path,
                                         std::span<const SectionId> counted)
{
    // The lists are counted before IndexFile runs, so a refused file never has its text or index
    // in memory; the message is the same refusal ListsWithinLimit shows.
    if (ListsPassLimit(path, counted)) {
        ShowError(limits::FileRefusal(path));
        return nullptr;
    }
    auto tree = std::make_unique<XmlTree>();
    tree->In = IndexFile(path);
    if (!tree->In)
        return nullptr;
    // A well-formed file with no known section under its root is refused, and the tree is dropped
    // on return.
    if (HoldsASection(*tree))
        return tree;
    ShowError(QStringLiteral("\"%1\" is not a Corvane file: it holds none of the sections of one.")
                  .arg(path));
    return nullptr;
}

bool ListsWithinLimit(const XmlTree& tree)
{
    // A tree being saved has no reader and passes, as does one whose lists stayed within the
    // limit.
    if (!tree.In || !tree.In->OverLimit)
        return true;
    ShowError(limits::FileRefusal(tree.In->Path));
    return false;
}

bool SaveXmlDocument(XmlTree& tree)
{
    // A tree opened for loading has no writer; it gives false without a message.
    if (!tree.Out)
        return false;
    XmlTree::Writer& w = *tree.Out;
    if (w.Finish())
        return true;
    ShowError(w.File.FailureText());
    return false;
}

}  // namespace modXML
