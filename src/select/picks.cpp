// The object list of a document window.
#include "model/OutputMode.h"
#include "model/PatternWindow.h"
#include "model/SettingsValues.h"
#include "model/clsMesh.h"
#include "platform/Colour.h"
#include "shell/modGlobal.h"

#include <QItemSelection>
#include <QTreeWidget>

void clsMesh::getObjectProperties(QTreeWidget* ListObjects, IPatternWindow* Window) const
{
    if (!ListObjects)
        return;
    ListObjects->clear();
    if (!Window)
        return;
    const OutputMode mode = Window->getOutputMode();
    const QString swatch = modGlobal::GetColorSwatchText();
    QList<QTreeWidgetItem*> rows;
    QList<bool> selected;
    const auto add = [&](std::int32_t i, const QString& type, const QString& name, const QString& letter,
                         Colour colour, bool isSelected) {
        auto* row = new QTreeWidgetItem(
            QStringList{QString::number(i), type, name.isEmpty() ? letter + QString::number(i) : name, swatch});
        row->setForeground(3, platform::ToQColor(colour));
        rows.append(row);
        selected.append(isSelected);
    };
    if (mode == OutputMode::Pattern) {
        for (std::int32_t i = 1; i <= recs::Bound(Segments, SegmentCount); ++i)
            add(i, QStringLiteral("Segment"), Segments.at(i).Name, QStringLiteral("S"), Segments.at(i).Color,
                SegmentSelected(i));
        for (std::int32_t i = 1; i <= recs::Bound(Meshes, MeshCount); ++i)
            add(i, QStringLiteral("Mesh"), Meshes.at(i).Name, QStringLiteral("M"), modSettings::ColorMesh,
                MeshSelected(i));
    } else if (mode == OutputMode::Element) {
        for (std::int32_t i = 1; i <= recs::Bound(Elements, ElementCount); ++i)
            add(i, QStringLiteral("Element"), Elements.at(i).Name, QStringLiteral("E"), modSettings::ColorElement,
                ElementSelected(i));
    }
    ListObjects->addTopLevelItems(rows);

    // The selected rows in one go, a range for each run of them.
    QItemSelection selection;
    QAbstractItemModel* model = ListObjects->model();
    const int last = model->columnCount() - 1;
    for (int r = 0; r < selected.size();) {
        if (!selected.at(r)) {
            ++r;
            continue;
        }
        int end = r;
        while (end + 1 < selected.size() && selected.at(end + 1))
            ++end;
        selection.select(model->index(r, 0), model->index(end, last));
        r = end + 1;
    }
    if (!selection.isEmpty())
        ListObjects->selectionModel()->select(selection, QItemSelectionModel::Select);
}
