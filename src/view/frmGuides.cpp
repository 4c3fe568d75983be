/*
 * Builds the Guides tool window, a two-column list of guide names and positions with add, remove
 * and clear buttons, and sends its actions to the ruler of the active document window. Rows are
 * written only from outside, through ClearRows and AddRow, and the ruler rewrites them when guides
 * are set or removed. CurrentGuideName holds the guide to keep selected across those rewrites.
 * Releases on the list copy the selected row's name into it, and SelectGuide finds that row again
 * and selects the matching guide on the canvas. Instance registers the window with the tool-window
 * registry once, then fetches it from there.
 */
#include "frmGuides.h"

#include "CanvasWindow.h"
#include "GuideHelpers.h"
#include "RulerUnits.h"
#include "clsRuler.h"
#include "frmGuideParameters.h"
#include "platform/DesignLayout.h"
#include "platform/Dialogs.h"
#include "shell/modView.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

using guidehelpers::GuideNumber;

namespace {

// The horizontal or vertical operation of the active document window's
// ruler on the guide the name gives; nothing for an empty name.
void OnNamedGuide(const QString& name, void (clsRuler::*horizontal)(ICanvasWindow*, std::int32_t),
                  void (clsRuler::*vertical)(ICanvasWindow*, std::int32_t))
{
    // A missing window, a window without a ruler, or an empty name (which is how callers pass "no
    // row") all end here.
    ICanvasWindow* window = ICanvasWindow::Active();
    const auto ruler = window ? window->getRuler() : nullptr;
    if (name.isEmpty() || !ruler)
        return;
    // A name is tried as horizontal first, and one containing neither word reaches no ruler call;
    // GuideNumber takes the number from the name.
    if (name.contains(QStringLiteral("HGuide")))
        ((*ruler).*horizontal)(window, GuideNumber(name));
    else if (name.contains(QStringLiteral("VGuide")))
        ((*ruler).*vertical)(window, GuideNumber(name));
}

// The button shows only an icon, so the tip also serves as its accessible name; the parent owns
// the button.
QToolButton* PictureButton(QWidget* parent, const char* name, const QString& tip, QStyle::StandardPixmap icon)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setIcon(QApplication::style()->standardIcon(icon));
    return b;
}

}  // namespace

frmGuides::frmGuides(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmGuides"));
    setWindowTitle(QStringLiteral("Guides"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::CustomizeWindowHint);
    // Taller than a short screen: the controls scroll there.
    QWidget* content = modView::ScrollingContent(this);
    // Controls are placed against this design size, and the layout is applied once, after the last
    // Place.
    platform::DesignLayout layout(content, 2850, 6915);

    auto* frame = new QGroupBox(content);
    frame->setAccessibleName(QStringLiteral("Guides"));
    layout.Place(frame, 0, 0, 2775, 6855);
    ListGuides = new QTreeWidget(frame);
    ListGuides->setObjectName(QStringLiteral("ListGuides"));
    ListGuides->setAccessibleName(QStringLiteral("Guides"));
    ListGuides->setColumnCount(2);
    ListGuides->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Position")});
    ListGuides->setRootIsDecorated(false);
    // One line of text a row: the list sizes every row as the first.
    ListGuides->setUniformRowHeights(true);
    ListGuides->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are never edited in place; a double-click opens the parameters dialog instead.
    ListGuides->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Column widths come only from PrepareWindow, so the last column must not stretch to fill the
    // list.
    ListGuides->header()->setStretchLastSection(false);
    layout.Place(ListGuides, 120, 240, 2535, 6015);
    // ColumnNeed is the need of the wider column, so twice it plus the list's chrome is a width at
    // which both halves fit.
    layout.Need(ListGuides, QSize(2 * ColumnNeed() + platform::DesignLayout::ListChrome(ListGuides), 0));
    // The list takes key events itself, but its mouse events arrive at its viewport, so both are
    // watched; eventFilter tells them apart by watched.
    ListGuides->installEventFilter(this);
    ListGuides->viewport()->installEventFilter(this);

    cmdAdd = PictureButton(frame, "cmdAdd", QStringLiteral("Add Guide"), QStyle::SP_FileDialogNewFolder);
    // Add sits at the left edge, and Remove and Clear sit at the right.
    layout.Place(cmdAdd, 120, 6360, 375, 375);
    cmdDelete = PictureButton(frame, "cmdDelete", QStringLiteral("Remove Guide"), QStyle::SP_TrashIcon);
    layout.Place(cmdDelete, 1920, 6360, 375, 375);
    cmdReset = PictureButton(frame, "cmdReset", QStringLiteral("Clear Guides"), QStyle::SP_DialogResetButton);
    layout.Place(cmdReset, 2280, 6360, 375, 375);
    layout.Apply();
    connect(cmdAdd, &QToolButton::clicked, this, [this] { AddGuide(); });
    connect(cmdDelete, &QToolButton::clicked, this, [this] { DeleteGuide(); });
    connect(cmdReset, &QToolButton::clicked, this, [this] { ClearGuides(); });
    // Column widths depend on the list's width, so they are set after the layout is applied; each
    // activation sets them again.
    PrepareWindow();
}

frmGuides* frmGuides::Instance()
{
    // Made by the tool-window registry; every document window asks for it
    // when it is activated, before its menus and rulers can show it.
    static const bool registered = [] {
        // The static initialiser makes this registration run on the first call only; the registry
        // gets a factory that builds the window and a callback that empties its rows.
        modView::RegisterToolWindow(
            modView::ToolWindow::Guides, [] { return new frmGuides; },
            [](QWidget* w) { static_cast<frmGuides*>(w)->ClearRows(); });
        return true;
    }();
    Q_UNUSED(registered);
    // qobject_cast yields nullptr when the registry returns no window.
    return qobject_cast<frmGuides*>(modView::GetToolWindow(modView::ToolWindow::Guides));
}

// ---- Rows ----------------------------------------------------------------------------

void frmGuides::ClearRows() { ListGuides->clear(); }

void frmGuides::AddRow(const QString& Name, const QString& Position)
{
    // The item is parented to the list, which owns it and appends it as the last top-level row, so
    // rows appear in call order.
    new QTreeWidgetItem(ListGuides, {Name, Position});
}

QString frmGuides::SelectedName() const
{
    // Selection is single, so this holds at most one row; column 0 holds the name.
    const QList<QTreeWidgetItem*> rows = ListGuides->selectedItems();
    return rows.isEmpty() ? QString() : rows.first()->text(0);
}

// ---- Operations ------------------------------------------------------------------------

void frmGuides::SelectGuide()
{
    QString taken;
    // A linear search for the first row named CurrentGuideName; with no such row the list
    // selection stays as it was and taken stays empty, so OnNamedGuide changes nothing on the
    // canvas.
    for (int i = 0; i < ListGuides->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = ListGuides->topLevelItem(i);
        if (row->text(0) == CurrentGuideName) {
            ListGuides->setCurrentItem(row);
            row->setSelected(true);
            ListGuides->scrollToItem(row);
            taken = row->text(0);
            break;
        }
    }
    // The ruler's select operations deselect every other guide and draw the guides again.
    OnNamedGuide(taken, &clsRuler::SelectHGuide, &clsRuler::SelectVGuide);
}

void frmGuides::AddGuide()
{
    frmGuideParameters dialog(this);
    // Index 0 is no guide number, since the ruler numbers its records from 1; Vertical is
    // preselected, and both options stay enabled.
    dialog.SetGuideIndex(0);
    dialog.optV->setChecked(true);
    ShowGuideParameters(dialog);
}

void frmGuides::EditGuide()
{
    const QList<QTreeWidgetItem*> rows = ListGuides->selectedItems();
    if (rows.isEmpty())
        return;
    const QString name = rows.first()->text(0);
    frmGuideParameters dialog(this);
    (name.contains(QStringLiteral("HGuide")) ? dialog.optH : dialog.optV)->setChecked(true);
    // A guide keeps its direction when edited, so both options are locked.
    dialog.optH->setEnabled(false);
    dialog.optV->setEnabled(false);
    // The position is read back from the Position column's text, in the ruler unit that text was
    // written in.
    dialog.SetPosition(clsRuler::ValueFromString(rows.first()->text(1)));
    dialog.SetGuideIndex(GuideNumber(name));
    ShowGuideParameters(dialog);
}

void frmGuides::ShowGuideParameters(frmGuideParameters& Dialog)
{
    // frameGeometry includes the title bar, so the dialog centres over the whole window; exec
    // blocks until the dialog closes.
    modView::PlaceFormCentred(&Dialog, frameGeometry());
    Dialog.exec();
}

void frmGuides::DeleteGuide()
{
    // Without a selected row the name is empty, and nothing is removed.
    OnNamedGuide(SelectedName(), &clsRuler::UnloadHGuide, &clsRuler::UnloadVGuide);
}

void frmGuides::ClearGuides()
{
    // Any answer but Yes returns with the guides kept.
    if (platform::MsgBox(QStringLiteral("Do you really want to clear Guides?"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Exclamation) != platform::MsgResult::Yes)
        return;
    ICanvasWindow* window = ICanvasWindow::Active();
    const auto ruler = window ? window->getRuler() : nullptr;
    if (!ruler)
        return;
    // The ruler's ClearGuides only drops the records and marks the document changed, so the list
    // is rebuilt and the canvas redrawn here.
    ruler->ClearGuides(window);
    ruler->LoadGuideList(window);
    window->RefreshWindow(true);
}

// A column holds the widest name or position a guide is likely to have,
// the Position column 100 twips less than its half.
int frmGuides::ColumnNeed() const
{
    const QFontMetrics fm(ListGuides->font());
    // One focus-frame margin plus one pixel, on each side of the text.
    const int margins = 2 * (ListGuides->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, ListGuides) + 1);
    const QHeaderView* header = ListGuides->header();
    // A sample name with a four-digit number, or the header's own hint if that is wider.
    const int name = std::max(fm.horizontalAdvance(QStringLiteral("HGuide0000")) + margins, header->sectionSizeHint(0));
    int position = header->sectionSizeHint(1);
    // The sample position is measured with each of the four unit words, so switching the ruler
    // unit never needs a wider column.
    for (const rulerunits::Unit unit : {rulerunits::Unit::Pixels, rulerunits::Unit::Cm, rulerunits::Unit::Mm,
                                        rulerunits::Unit::Inch})
        position = std::max(position, fm.horizontalAdvance(QStringLiteral("-0000.00 ") + rulerunits::Word(unit)) + margins);
    // Example: a name need of 80, a position need of 70 and 100 twips of 7 pixels give 80;
    // PrepareWindow's columns for a 160-pixel room are 80 and 73, and both fit.
    return std::max(name, position + rulerunits::TwipsToPixels(100));
}

// The columns share the room beside the vertical scroll bar.
void frmGuides::PrepareWindow()
{
    // Example: a list 200 pixels wide with 20 of chrome leaves 180, so column 0 gets 90 and column
    // 1 gets 90 less the 100 twips; max keeps a very narrow list from a negative width.
    const int room = ListGuides->width() - platform::DesignLayout::ListChrome(ListGuides);
    const int half = room / 2;
    ListGuides->setColumnWidth(0, half);
    ListGuides->setColumnWidth(1, std::max(0, half - rulerunits::TwipsToPixels(100)));
}

// ---- Events ----------------------------------------------------------------------------

bool frmGuides::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) {
        // On activation the column widths are set again, the window is kept above others, and the
        // current guide is selected again in the list and on the canvas.
        PrepareWindow();
        modWindowState::SetTopMostWindow(this, true);
        SelectGuide();
    } else if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        // Del on the window itself removes the guide of the selected row, and the key is consumed.
        DeleteGuide();
        return true;
    }
    return QWidget::event(e);
}

bool frmGuides::eventFilter(QObject* watched, QEvent* e)
{
    switch (e->type()) {
    case QEvent::KeyPress:
        // The window sees Del before the list.
        if (watched == ListGuides && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
            // Consumed, so the list never handles Del itself.
            DeleteGuide();
            return true;
        }
        break;
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
        // Any key or mouse release on the list or its viewport makes the selected row current, so
        // moving with arrow keys also selects the guide on the canvas; with no row selected, the
        // previous current guide is selected again.
        if (const QString name = SelectedName(); !name.isEmpty())
            CurrentGuideName = name;
        SelectGuide();
        break;
    // Only double-clicks on the viewport, where the rows are drawn, open the editor.
    case QEvent::MouseButtonDblClick:
        // The first press of the double-click has chosen the row.
        if (watched == ListGuides->viewport())
            EditGuide();
        break;
    default: break;
    }
    // Every event, handled or not, goes on to the base class.
    return QWidget::eventFilter(watched, e);
}
