// The materials window's list, filled from a document.
#include "frmMaterial.h"
#include "model/clsMesh.h"
#include "platform/Colour.h"
#include "platform/NumberText.h"
#include "shell/modGlobal.h"

#include <QTreeWidget>

void clsMesh::getMaterials(QWidget* MaterialWindow) const
{
    auto* window = qobject_cast<frmMaterial*>(MaterialWindow);
    if (!window)
        return;
    QTreeWidget* list = window->ListMaterials;
    // The selected row is read before clear() and put back after the refill, so a reload keeps the
    // user's choice. An index of 0 means no row is selected, and then nothing is restored.
    const std::int32_t selected = window->SelectedIndex();
    list->clear();
    // Rows run from index 1 through n, so entry 0 of Materials is never listed. An n below 1
    // leaves the list empty.
    const std::int32_t n = recs::Bound(Materials, MaterialCount);
    // All rows are built first and then added in one call.
    QList<QTreeWidgetItem*> rows;
    rows.reserve(n);
    for (std::int32_t i = 1; i <= n; ++i) {
        const Material& m = Materials.at(i);
        auto* row = new QTreeWidgetItem({modGlobal::GetColorSwatchText(), m.Name, platform::NumberText(m.TileU),
                                         platform::NumberText(m.TileV), m.TextureFileName});
        QFont bold = list->font();
        bold.setBold(true);
        row->setFont(0, bold);
        // Column 0 shows the swatch text in bold, drawn in the material's own colour.
        row->setForeground(0, platform::ToQColor(m.Color));
        rows.append(row);
    }
    list->addTopLevelItems(rows);
    if (selected != 0)
        window->SelectRow(selected);
}
