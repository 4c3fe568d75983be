// A recording picture and small elements with joints for the element
// layout drawers.
#pragma once

#include "elements/ElementRecords.h"
#include "meshdraw/MeshDrawFixture.h"

#include <QStringList>

namespace elementdraw {

using meshdraw::Call;
using meshdraw::RecordingSurface;
using meshdraw::kBlue;
using meshdraw::kGreen;
using meshdraw::kRed;
using meshdraw::kWhite;

// A line as "x1,y1-x2,y2".
inline QString Text(const Call& c)
{
    return QStringLiteral("%1,%2-%3,%4").arg(c.x1).arg(c.y1).arg(c.x2).arg(c.y2);
}
// The lines of one kind (pen or picture method), in order.
inline QStringList Lines(const RecordingSurface& pic, Call::Kind kind)
{
    QStringList out;
    for (const Call& c : pic.Of(kind))
        out << Text(c);
    return out;
}
inline QStringList Texts(const RecordingSurface& pic)
{
    QStringList out;
    for (const Call& c : pic.Of(Call::Text))
        out << c.text;
    return out;
}

inline Material MaterialOf(const QString& name, std::int32_t colour)
{
    Material m;
    m.Name = name;
    m.Color = colour;
    return m;
}

// A joint quad with corners 1..4.
inline JointTile Joint(std::initializer_list<std::pair<double, double>> corners)
{
    return JointTile{elementtest::Corners(corners)};
}

// A list of joints with entry 0 empty.
inline QList<JointTile> JointList(std::initializer_list<JointTile> joints)
{
    QList<JointTile> list{JointTile{}};
    for (const JointTile& j : joints)
        list.append(j);
    return list;
}

// The mesh drawers' picture and document, holding elements.
class ElementDrawTest : public meshdraw::MeshDrawTest {
protected:
    // The document's elements and materials become these; its draw area
    // the whole picture.
    void Use(const QList<Element>& elements, const QList<Material>& materials = {})
    {
        CowList<Element> list{Element{}};
        for (const Element& e : elements)
            list.append(e);
        doc.CopyElements(list);
        doc.ElementCount = std::int32_t(elements.size());
        QList<Material> m{Material{}};
        m.append(materials);
        doc.CopyMaterials(m);
        doc.MaterialCount = std::int32_t(materials.size());
        doc.DrawSetArea(0, 0, 399, 299);
    }
};

}  // namespace elementdraw
