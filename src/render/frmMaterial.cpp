/*
 * The Materials tool window shows the active document's materials in a five-column list and sends
 * its buttons either to the document window or to a frmMaterialParameters dialog. Adding and
 * editing each build a new dialog, fill its boxes, run it modally at the pointer, and mark the
 * document changed however it closes; the dialog's OK stores the material and refills this list.
 * Actions that change materials go through EditableDocument, which refuses while the window is
 * busy. Save and load look up the active window again after their file dialog. Each activation
 * reapplies column widths and colours, the caption, and the mesh's getMaterials on this window.
 * List row r in the widget is material r + 1, and 0 means no selection.
 */
#include "frmMaterial.h"

#include "frmMaterialParameters.h"
#include "render/TexturePicture.h"
#include "model/DrawingServices.h"
#include "model/SettingsValues.h"
#include "model/clsMesh.h"
#include "platform/Colour.h"
#include "platform/DesignLayout.h"
#include "platform/Dialogs.h"
#include "platform/NumberText.h"
#include "platform/WaitCursor.h"
#include "shell/ColorBox.h"
#include "shell/MessageLog.h"
#include "shell/frmPattern.h"
#include "shell/modGlobal.h"
#include "shell/modView.h"

#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <functional>

// Registers the render resource bundle so the ":/render/" paths resolve; Q_INIT_RESOURCE cannot be
// used inside a namespace, so it sits in this global function.
static void InitRenderResources() { Q_INIT_RESOURCE(render); }

// Builds ":/render/icons/<name>.svg", so "MaterialAdd" gives ":/render/icons/MaterialAdd.svg"; the
// resources are registered on every call before the lookup.
QIcon frmMaterial::MaterialIcon(const char* name)
{
    InitRenderResources();
    return QIcon(QStringLiteral(":/render/icons/") + QString::fromLatin1(name) + QStringLiteral(".svg"));
}

namespace {

// The file filter shared by the save and load dialogs, offering *.xml files.
const QString MaterialsFilter = QStringLiteral("Corvane | *.xml");

// Converts a design measure in twips to whole device pixels, rounding halves to even: 2.5 pixels
// gives 2 and 3.5 gives 4.
int Px(double twips) { return int(platform::RoundHalfEven(platform::DesignLayout::Pixels(twips))); }

// A double click anywhere on the list is handed to the window.
class MaterialListView : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    // Left empty, double clicks do nothing beyond the tree's own handling.
    std::function<void()> OnDoubleClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        // The tree's handling runs first, so the clicked row is current before the callback reads
        // the selection; other mouse buttons never call it.
        QTreeWidget::mouseDoubleClickEvent(e);
        if (e->button() == Qt::LeftButton && OnDoubleClick)
            OnDoubleClick();
    }
};

// The "Color" column: its swatch text drawn as a bar of ten characters'
// width in the row's text colour.
class MaterialSwatch : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Copies the option and lets initStyleOption fill in the model's text and font, counts that
    // text, then clears it so the standard cell background and selection are drawn without it.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem cell(option);
        initStyleOption(&cell, index);
        const int chars = int(cell.text.size());
        cell.text.clear();
        const QWidget* view = option.widget;
        view->style()->drawControl(QStyle::CE_ItemViewItem, &cell, painter, view);
        const QVariant ink = index.data(Qt::ForegroundRole);
        // No bar for an empty swatch text or for a row without a foreground brush.
        if (chars == 0 || !ink.canConvert<QBrush>())
            return;
        // A 3 pixel inset on every side keeps the bar off the cell border and the selection edge.
        const QRect room = option.rect.adjusted(3, 3, -3, -3);
        // Ten characters at an average width of 7 pixels give a 70 pixel bar, cut down to the
        // inset cell width when the column is narrower.
        const int width = std::min(room.width(), QFontMetrics(cell.font).averageCharWidth() * chars);
        painter->fillRect(QRect(room.topLeft(), QSize(width, room.height())), ink.value<QBrush>().color());
    }
};

// The active document window with its document; both null without one.
std::pair<frmPattern*, std::shared_ptr<clsMesh>> ActiveDocument()
{
    frmPattern* w = frmPattern::ActiveDocumentWindow();
    return {w, w ? w->GetMeshEngine() : nullptr};
}

// The active document when its materials may change now; a busy window
// refuses with its log line.
std::pair<frmPattern*, std::shared_ptr<clsMesh>> EditableDocument()
{
    auto [w, mesh] = ActiveDocument();
    // A null mesh comes back only with a null or busy-free check skipped, so w is dereferenced
    // only when ActiveDocument found a window.
    if (!mesh || w->RefusedWhileBusy())
        return {nullptr, nullptr};
    return {w, mesh};
}

// Shows the dialog modally at the pointer; afterwards, OK or Cancel, the
// document is changed.
void RunDialog(frmMaterialParameters& dialog)
{
    modView::PlaceFormAtCursor(&dialog);
    dialog.exec();
    // The active window is fetched again after exec because events ran during the modal loop and
    // it may have changed.
    if (frmPattern* w = frmPattern::ActiveDocumentWindow())
        w->SetChanged(true);
}

}  // namespace

frmMaterial::frmMaterial(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMaterial"));
    setWindowTitle(QStringLiteral("Materials"));
    setAccessibleName(QStringLiteral("Materials"));
    // The maximize button is removed; CustomizeWindowHint makes the title bar show only the hints
    // listed here.
    setWindowFlags((windowFlags() & ~Qt::WindowMaximizeButtonHint) | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Taller than a short screen: the controls scroll there.
    QWidget* content = modView::ScrollingContent(this);
    // The content is designed at 5520 by 5940 twips; every Place below uses twips and Apply
    // converts them to pixels.
    platform::DesignLayout layout(content, 5520, 5940);

    auto* frame = new QFrame(content);
    frame->setObjectName(QStringLiteral("Frame"));
    frame->setAccessibleName(QStringLiteral("Materials"));
    frame->setFrameShape(QFrame::Box);
    layout.Place(frame, 60, 0, 5415, 5895);

    auto* list = new MaterialListView(frame);
    ListMaterials = list;
    list->setObjectName(QStringLiteral("ListMaterials"));
    list->setAccessibleName(QStringLiteral("Materials"));
    list->setColumnCount(5);
    list->setHeaderLabels({QStringLiteral("Color"), QStringLiteral("Name"), QStringLiteral("U"),
                           QStringLiteral("V"), QStringLiteral("Texture")});
    list->setUniformRowHeights(true);
    list->setItemsExpandable(false);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The last column must not stretch, or the widths set in PrepareWindow would not hold.
    list->header()->setStretchLastSection(false);
    list->header()->setSectionsMovable(false);
    // A minimum section size of 1 lets the U and V columns stay at 25 pixels instead of the
    // style's larger minimum.
    list->header()->setMinimumSectionSize(1);
    list->setItemDelegateForColumn(0, new MaterialSwatch(list));
    list->OnDoubleClick = [this] { EditMaterial(); };
    layout.Place(list, 60, 120, 5295, 5295);

    cmdAssingMaterialToSelection = new QPushButton(QStringLiteral("Assign Material"), frame);
    cmdAssingMaterialToSelection->setObjectName(QStringLiteral("cmdAssingMaterialToSelection"));
    cmdAssingMaterialToSelection->setToolTip(QStringLiteral("Assign Material to selected Element(s)"));
    layout.Place(cmdAssingMaterialToSelection, 60, 5475, 1575, 375);
    // Picture buttons sit 435 twips apart from 1755: slot 5 starts at 3930 and ends at 4305,
    // inside the frame's 5415 width.
    const auto picture = [&](QToolButton*& b, const char* name, const QString& tip, const char* icon, int slot) {
        b = new QToolButton(frame);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        b->setAccessibleName(tip);
        b->setIcon(MaterialIcon(icon));
        layout.Place(b, 1755 + slot * 435, 5475, 375, 375);
    };
    picture(cmdPreview, "cmdPreview", QStringLiteral("Preview Texture"), "MaterialPreview", 0);
    picture(cmdAdd, "cmdAdd", QStringLiteral("Add Material"), "MaterialAdd", 1);
    picture(cmdLoadMaterials, "cmdLoadMaterials", QStringLiteral("Load Materials"), "MaterialLoad", 2);
    picture(cmdSaveMaterial, "cmdSaveMaterial", QStringLiteral("Save Materials"), "MaterialSave", 3);
    picture(cmdDelete, "cmdDelete", QStringLiteral("Remove Material"), "MaterialRemove", 4);
    picture(cmdReset, "cmdReset", QStringLiteral("Clear Materials"), "MaterialClear", 5);
    // Button sizes exist only after Apply, so the icon sizes are set after it.
    layout.Apply();
    for (QToolButton* b : {cmdPreview, cmdAdd, cmdLoadMaterials, cmdSaveMaterial, cmdDelete, cmdReset})
        b->setIconSize(b->size() - QSize(6, 6));

    connect(cmdAdd, &QToolButton::clicked, this, [this] { AddMaterial(); });
    connect(cmdAssingMaterialToSelection, &QPushButton::clicked, this, [this] {
        // Both Assign and Remove need a selected row; SelectedIndex passes the document's 1-based
        // material number.
        if (frmPattern* w = frmPattern::ActiveDocumentWindow(); w && SelectedIndex() > 0)
            w->SetMaterialToElements(SelectedIndex());
    });
    connect(cmdDelete, &QToolButton::clicked, this, [this] {
        if (frmPattern* w = frmPattern::ActiveDocumentWindow(); w && SelectedIndex() > 0)
            w->DeleteMaterials(SelectedIndex());
    });
    connect(cmdReset, &QToolButton::clicked, this, [] {
        if (frmPattern* w = frmPattern::ActiveDocumentWindow())
            w->DeleteMaterials(0);
    });
    connect(cmdPreview, &QToolButton::clicked, this, [this] {
        // Column 4 holds the texture file name, which the preview is given.
        if (const QTreeWidgetItem* row = ListMaterials->currentItem(); row && SelectedIndex() > 0)
            render::PreviewTexture(this, row->text(4));
    });
    connect(cmdSaveMaterial, &QToolButton::clicked, this, [this] { SaveMaterials(); });
    // The document is marked changed once the busy check passes, whether or not a file was then
    // chosen.
    connect(cmdLoadMaterials, &QToolButton::clicked, this, [this] {
        const auto [w, mesh] = EditableDocument();
        if (!w)
            return;
        LoadMaterials();
        w->SetChanged(true);
    });
}

void frmMaterial::Register()
{
    // The factory creates the window; the second callback, given the window, empties the list and
    // refreshes the caption.
    modView::RegisterToolWindow(
        modView::ToolWindow::Materials, [] { return new frmMaterial; },
        [](QWidget* w) {
            if (auto* m = qobject_cast<frmMaterial*>(w)) {
                m->ListMaterials->clear();
                m->ShowCaption();
            }
        });
}

std::int32_t frmMaterial::SelectedIndex() const
{
    const QList<QTreeWidgetItem*> rows = ListMaterials->selectedItems();
    // The selection holds at most one row, so the first is the only one; the third row gives 3.
    return rows.isEmpty() ? 0 : std::int32_t(ListMaterials->indexOfTopLevelItem(rows.first())) + 1;
}

void frmMaterial::SelectRow(std::int32_t Index)
{
    // Only 1 to the row count maps to a row: with 4 rows, Index 0 or 5 clears the selection.
    QTreeWidgetItem* row =
        Index >= 1 && Index <= ListMaterials->topLevelItemCount() ? ListMaterials->topLevelItem(Index - 1) : nullptr;
    if (!row) {
        ListMaterials->clearSelection();
        return;
    }
    ListMaterials->setCurrentItem(row);
    row->setSelected(true);
    ListMaterials->scrollToItem(row);
}

void frmMaterial::EditMaterial()
{
    const std::int32_t index = SelectedIndex();
    if (index == 0)
        return;
    // The selected number is read before the busy check; a busy or missing document leaves the
    // dialog unopened.
    const auto [w, mesh] = EditableDocument();
    if (!mesh)
        return;
    const Material m = mesh->GetMaterial(index);
    frmMaterialParameters dialog(this);
    dialog.txtName->setText(m.Name);
    dialog.txtTextureFileName->setText(m.TextureFileName);
    dialog.picColor->SetColor(m.Color);
    dialog.txtTileU->setText(platform::NumberText(m.TileU));
    dialog.txtTileV->setText(platform::NumberText(m.TileV));
    // A nonzero index makes the dialog's OK edit this material instead of adding one.
    dialog.SetMaterialIndex(index);
    RunDialog(dialog);
}

void frmMaterial::AddMaterial()
{
    const auto [w, mesh] = EditableDocument();
    if (!mesh)
        return;
    frmMaterialParameters dialog(this);
    dialog.SetMaterialIndex(0);
    // With 3 materials the suggested name is "Material 4"; the tile boxes keep the "1" the dialog
    // starts with.
    dialog.txtName->setText(QStringLiteral("Material ") + QString::number(mesh->MaterialCount + 1));
    dialog.picColor->SetColor(modDrawing::GetRandomColor());
    dialog.txtTextureFileName->clear();
    RunDialog(dialog);
}

void frmMaterial::SaveMaterials()
{
    // Saving uses ActiveDocument, not EditableDocument, so it is allowed while the window is busy.
    const auto [w, mesh] = ActiveDocument();
    if (!mesh)
        return;
    const QString file = platform::GetSaveFileName(this, QStringLiteral("Save Materials"), MaterialsFilter);
    // The dialog let events through: the window may have gone meanwhile.
    const auto [now, same] = ActiveDocument();
    // A cancelled dialog gives an empty name; a different active window means the captured mesh no
    // longer belongs to it.
    if (file.isEmpty() || now != w)
        return;
    // The wait cursor stays until the function returns.
    platform::WaitCursor wait;
    modUI::AddMessage(QStringLiteral("Saving Materials"));
    mesh->SaveMaterials(*w, file);
}

void frmMaterial::LoadMaterials()
{
    const auto [w, mesh] = EditableDocument();
    if (!mesh)
        return;
    const QString file = platform::GetOpenFileName(this, QStringLiteral("Load Materials"), MaterialsFilter);
    const auto [now, same] = ActiveDocument();
    // The busy check is repeated because the window may have turned busy while the file dialog was
    // open.
    if (file.isEmpty() || now != w || now->RefusedWhileBusy())
        return;
    platform::WaitCursor wait;
    modUI::AddMessage(QStringLiteral("Loading Materials"));
    w->LoadMaterials(file);
    // The list is refilled from the mesh so the loaded materials show at once.
    mesh->getMaterials(this);
}

void frmMaterial::PrepareWindow()
{
    // For a 600 pixel list: Color 100, Name 200, U and V 25 each, Texture 400 less Px(100), never
    // below 0.
    const int width = ListMaterials->width();
    ListMaterials->setColumnWidth(0, width / 6);
    ListMaterials->setColumnWidth(1, width * 2 / 6);
    ListMaterials->setColumnWidth(2, 25);
    ListMaterials->setColumnWidth(3, 25);
    ListMaterials->setColumnWidth(4, std::max(0, width * 4 / 6 - Px(100)));
    QPalette p = ListMaterials->palette();
    p.setColor(QPalette::Base, platform::ToQColor(modSettings::ColorViewportBG));
    p.setColor(QPalette::Text, platform::ToQColor(modSettings::GuideColor));
    ListMaterials->setPalette(p);
    ShowCaption();
    ListMaterials->setRootIsDecorated(false);
}

void frmMaterial::ShowCaption()
{
    const frmPattern* w = frmPattern::ActiveDocumentWindow();
    // A document named "Part.xml" gives "Materials - [Part.xml]", using whatever
    // BuildFileNameDisplay returns.
    setWindowTitle(w ? QStringLiteral("Materials - [") + w->BuildFileNameDisplay() + QStringLiteral("]")
                     : QStringLiteral("Materials"));
}

void frmMaterial::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // Only gaining activation refreshes; losing it, and every other change, is left to QWidget.
    if (e->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    PrepareWindow();
    modWindowState::SetTopMostWindow(this, true);
    if (const auto [w, mesh] = ActiveDocument(); mesh)
        mesh->getMaterials(this);
}
