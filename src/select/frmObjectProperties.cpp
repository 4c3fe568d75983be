/*
 * Builds the object list tool window. It is a four-column tree: a hidden index column, then type,
 * name and a colour swatch. Clicks and double clicks go to the active document window's selection
 * engine. The rows are refilled from that window's mesh engine each time this window is shown or
 * activated. PrepareWindow sets the column widths from the current width and the colours from the
 * settings, and it reruns on show, activation and resize. Key releases other than Esc go on to the
 * active document window, and Register gives modView a factory and a callback that clears the
 * list.
 */
#include "frmObjectProperties.h"

#include "clsSelection.h"
#include "model/SettingsValues.h"
#include "model/clsMesh.h"
#include "platform/Colour.h"
#include "platform/ControlNames.h"
#include "platform/DesignLayout.h"
#include "platform/KeyPresses.h"
#include "shell/frmPattern.h"
#include "shell/modView.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <memory>

// The list view: a click (a released left button) and a double click are
// handed to the window.
class ObjectListView : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    // These callbacks are set by frmObjectProperties. While one is empty, the event gets only the
    // tree's own handling.
    std::function<void()> OnClick;
    std::function<void()> OnDoubleClick;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The base handler runs first, so the view has finished its own handling of the release
        // before the callback reads the list.
        QTreeWidget::mouseReleaseEvent(e);
        // Only a left-button release counts. Right and middle releases reach the tree but not the
        // window.
        if (e->button() == Qt::LeftButton && OnClick)
            OnClick();
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        // As with the click, the base handler runs before the callback, and only the left button
        // counts.
        QTreeWidget::mouseDoubleClickEvent(e);
        if (e->button() == Qt::LeftButton && OnDoubleClick)
            OnDoubleClick();
    }
};

namespace {

// This is the index of the "Color" header set up in the constructor; the delegate is installed on
// this column only.
constexpr int kSwatchColumn = 3;

// The swatch column shows a bar in the row's colour in place of its text.
class SwatchDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Draws the cell as usual with its text removed, then draws a bar in the colour of the item's
    // ForegroundRole.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem plain(option);
        initStyleOption(&plain, index);
        // Clearing the text keeps the item's text from showing under the bar, while the selection
        // highlight and background are still drawn.
        plain.text.clear();
        const QWidget* view = option.widget;
        (view ? view->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &plain, painter, view);
        const QVariant colour = index.data(Qt::ForegroundRole);
        // A row with no foreground brush keeps only the plain cell background.
        if (!colour.canConvert<QBrush>())
            return;
        const QRect bar = option.rect.adjusted(3, 3, -3, -3);
        // The bar is inset 3 pixels on each side and is at most ten average character widths long.
        // For example, with a 200-pixel cell and 7-pixel characters the bar is 70 pixels long; in
        // a 50-pixel cell it is 44.
        const int width = std::min(bar.width(), option.fontMetrics.averageCharWidth() * 10);
        painter->fillRect(QRect(bar.topLeft(), QSize(width, bar.height())), colour.value<QBrush>().color());
    }
};

}  // namespace

frmObjectProperties::frmObjectProperties(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmObjectProperties"));
    setWindowTitle(QStringLiteral("Object Properties"));
    setAccessibleName(QStringLiteral("Object Properties"));
    setWindowFlags((windowFlags() & ~Qt::WindowMaximizeButtonHint) | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The starting size is 4800 design units square, turned into pixels by DesignLayout.
    resize(int(platform::DesignLayout::Pixels(4800)), int(platform::DesignLayout::Pixels(4800)));
    platform::WatchKeyPresses();

    List = new ObjectListView(this);
    List->setObjectName(QString::fromLatin1(ControlNames::ListObjects));
    List->setAccessibleName(QStringLiteral("Objects"));
    List->setColumnCount(4);
    List->setHeaderLabels({QString(), QStringLiteral("Type"), QStringLiteral("Name"), QStringLiteral("Color")});
    List->setRootIsDecorated(false);
    List->setUniformRowHeights(true);
    List->setItemsExpandable(false);
    List->setAllColumnsShowFocus(true);
    List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows are never edited in place; a double click sends edits through EditObjectByName instead.
    List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List->header()->setStretchLastSection(false);
    List->header()->setSectionsMovable(false);
    // The delegate is parented to List, so it is destroyed with the list.
    List->setItemDelegateForColumn(kSwatchColumn, new SwatchDelegate(List));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(List);

    // Each click looks up the active document window again. With no window, or no selection
    // engine, the click does nothing.
    List->OnClick = [this] {
        if (frmPattern* w = frmPattern::ActiveDocumentWindow()) {
            if (const std::shared_ptr<clsSelection> selection = w->GetSelectionEngine())
                selection->SelectByName(List, w);
        }
    };
    // The list is refilled after the edit so that a changed name or colour shows. This happens
    // only while there is an active window.
    List->OnDoubleClick = [this] {
        if (frmPattern* w = frmPattern::ActiveDocumentWindow()) {
            if (const std::shared_ptr<clsSelection> selection = w->GetSelectionEngine())
                selection->EditObjectByName(List, w);
            Refill();
        }
    };
    PrepareWindow();
}

void frmObjectProperties::Register()
{
    // The registry calls the second lambda with a widget made by the factory; the static_cast
    // depends on that.
    modView::RegisterToolWindow(
        modView::ToolWindow::ObjectProperties, [] { return new frmObjectProperties; },
        [](QWidget* w) { static_cast<frmObjectProperties*>(w)->ListObjects()->clear(); });
}

QTreeWidget* frmObjectProperties::ListObjects() const { return List; }

void frmObjectProperties::PrepareWindow()
{
    // The index column is there for the selection engine only.
    const int room = List->width() - platform::DesignLayout::ListChrome(List);
    List->setColumnWidth(0, 0);
    List->setColumnHidden(0, true);
    // The visible room is split in thirds, and the colour column is Pixels(100) narrower, never
    // below 0. For example, with room 300 and Pixels(100) equal to 40, the widths are 100, 100 and
    // 60.
    List->setColumnWidth(1, room / 3);
    List->setColumnWidth(2, room / 3);
    List->setColumnWidth(3, std::max(0, room / 3 - int(platform::DesignLayout::Pixels(100))));
    QPalette p = List->palette();
    p.setColor(QPalette::Base, platform::ToQColor(modSettings::ColorViewportBG));
    p.setColor(QPalette::Text, platform::ToQColor(modSettings::GuideColor));
    List->setPalette(p);
}

void frmObjectProperties::Refill()
{
    // With no active window or no mesh engine, the list keeps its current rows.
    frmPattern* w = frmPattern::ActiveDocumentWindow();
    if (const std::shared_ptr<clsMesh> mesh = w ? w->GetMeshEngine() : nullptr)
        mesh->getObjectProperties(List, w);
}

bool frmObjectProperties::event(QEvent* e)
{
    // A list that was hidden is filled when it shows.
    if (e->type() == QEvent::Show || e->type() == QEvent::WindowActivate) {
        PrepareWindow();
        Refill();
        // Both events recompute widths and refill the list, but only activation marks the window
        // as top-most.
        if (e->type() == QEvent::WindowActivate)
            modWindowState::SetTopMostWindow(this, true);
    }
    return QWidget::event(e);
}

void frmObjectProperties::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Widths are recomputed after the base resize, so they use the new width.
    PrepareWindow();
}

void frmObjectProperties::keyReleaseEvent(QKeyEvent* e)
{
    // Esc hides the list when pressed; another key reaches the document
    // window on its last release, when it was pressed here.
    if (e->key() == Qt::Key_Escape)
        return;
    platform::OnLastKeyRelease(this, e, [e] {
        if (frmPattern* w = frmPattern::ActiveDocumentWindow())
            w->HandleKey(e);
    });
}
