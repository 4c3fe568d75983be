/*
 * Tests for the materials file. SaveMaterials writes a full document layout in which only the
 * Header, Canvas and Materials sections have content, and it does not refresh the window.
 * LoadMaterials appends the file's materials after the ones already held, each time it is called,
 * and takes nothing else even from a full document. A materials file opened as an ordinary
 * document gives its materials, output mode and canvas.
 */
#include "SampleDocument.h"
#include "TestSupport.h"
#include "TestWindow.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

using namespace testsupport;

namespace {
// Index 0 is an empty placeholder, so the list is 1-based: Wood is material 1 and Stone is
// material 2, which matches a MaterialCount of 2.
QList<Material> TwoMaterials()
{
    return {Material{},
            Material{QStringLiteral("Wood"), 0x00AA00, QStringLiteral("wood.bmp"), 1, 0},
            Material{QStringLiteral("Stone"), 0x808080, {}, 2.5, 3}};
}
}  // namespace

TEST(MaterialsFile, OnlyHeaderCanvasAndMaterialsCarryContent)
{
    QTemporaryDir dir;
    TestWindow w;
    // Starting from a full document shows that SaveMaterials leaves out segments, points and the
    // other sections even when the mesh holds them.
    w.Mesh = *MakeFullDocument()->Clone();
    w.Mesh.MaterialCount = 2;
    w.Mesh.CopyMaterials(TwoMaterials());
    const QString path = dir.filePath("materials.xml");
    ASSERT_TRUE(w.Mesh.SaveMaterials(w, path));
    EXPECT_EQ(w.Refreshes, 0);

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(path.toLocal8Bit().constData()));
    QStringList filled;
    QStringList empty;
    for (pugi::xml_node s : doc.document_element().children())
        (s.first_child() ? filled : empty) << QString::fromUtf8(s.name());
    EXPECT_EQ(filled.join(' '), QStringLiteral("Header Canvas Materials"));
    EXPECT_EQ(empty.join(' '),
              QStringLiteral("Ruler Symmetry UserPoints Segments Mesh InfoText Elements"));
    EXPECT_STREQ(doc.document_element().child("Materials").child("Material2").child_value("Name"),
                 "Stone");
}

TEST(MaterialsFile, LoadingAppendsEveryTime)
{
    QTemporaryDir dir;
    TestWindow source;
    source.Mesh.MaterialCount = 2;
    source.Mesh.CopyMaterials(TwoMaterials());
    const QString path = dir.filePath("materials.xml");
    ASSERT_TRUE(source.Mesh.SaveMaterials(source, path));

    clsMesh target;
    target.MaterialCount = 1;
    target.CopyMaterials({Material{}, Material{QStringLiteral("Own"), 1, {}, 1, 1}});
    target.ElementCount = 1;
    Element e = MakeElement(1, 1, 0, 0);
    e.MaterialIndex = 1;
    target.CopyElements({Element{}, e});
    ASSERT_TRUE(target.LoadMaterials(path));
    ASSERT_TRUE(target.LoadMaterials(path));
    // The target holds 1 material, and each of the two loads appends the file's 2, so 1 + 2 + 2 =
    // 5; the first loaded copy sits at 2..3 and the second at 4..5.
    ASSERT_EQ(target.MaterialCount, 5);
    const auto& m = target.MaterialList();
    EXPECT_EQ(m.at(1).Name, QStringLiteral("Own"));
    EXPECT_EQ(m.at(2).Name, QStringLiteral("Wood"));
    EXPECT_EQ(m.at(2).TileV, 1.0);  // 0 comes back as 1
    EXPECT_EQ(m.at(3).Name, QStringLiteral("Stone"));
    EXPECT_EQ(m.at(4), m.at(2));
    EXPECT_EQ(m.at(5), m.at(3));
    // Element 1 still points at material 1, so appending does not renumber the materials that are
    // already referenced.
    EXPECT_EQ(target.GetElement(1).MaterialIndex, 1);
}

TEST(MaterialsFile, AFullDocumentAddsOnlyItsMaterials)
{
    clsMesh target;
    ASSERT_TRUE(target.LoadMaterials(FixturePath("document.xml")));
    EXPECT_EQ(target.MaterialCount, 1);
    EXPECT_EQ(target.MaterialList().at(1).Name, QStringLiteral("Wood"));
    EXPECT_EQ(target.MaterialList().at(1).TileU, 1.0);
    // The fixture is a whole document, but every other list count stays 0 and the symmetry point
    // stays default.
    EXPECT_EQ(target.SegmentCount + target.UserPointCount + target.ElementCount
                  + target.InfoTextCount + target.MeshCount,
              0);
    EXPECT_EQ(target.SymmetryPoint(), Vertex{});
}

TEST(MaterialsFile, OpenedAsADocumentGivesItsMaterialsAndCanvas)
{
    QTemporaryDir dir;
    TestWindow source(OutputMode::Element, 320, 200);
    source.Mesh.MaterialCount = 2;
    source.Mesh.CopyMaterials(TwoMaterials());
    ASSERT_TRUE(source.Mesh.SaveMaterials(source, dir.filePath("m.xml")));
    TestWindow w;
    ASSERT_TRUE(w.Load(dir.filePath("m.xml")));
    EXPECT_EQ(w.Mesh.MaterialCount, 2);
    EXPECT_EQ(w.Mesh.SegmentCount, 0);
    // The output mode and the 320-wide canvas come from the source window through the file's
    // Canvas section.
    EXPECT_EQ(w.Mode.Text(), QStringLiteral("ElementOutput"));
    EXPECT_EQ(w.Sampler.GetCanvasWidth(), 320);
}
