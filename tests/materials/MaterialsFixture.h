// A drawing window with elements and materials, the materials window shown
// through its menu item, and helpers that work the parameters dialog.
#pragma once

#include "SampleDocument.h"
#include "commands/CommandsFixture.h"
#include "render/frmMaterial.h"
#include "render/frmMaterialParameters.h"
#include "shell/ColorBox.h"
#include "shell/DocumentWindowHost.h"
#include "shell/MessageLog.h"
#include "shell/modView.h"

#include <QAction>
#include <QDesktopServices>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <functional>

namespace testsupport {

// Takes the URLs that QDesktopServices would open.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    // The constructor registers this object as the handler for "file" URLs, so
    // QDesktopServices::openUrl on a local path calls Open instead of starting an outside program.
    // The destructor takes the handler back. Tests then check that Urls is still empty, which
    // shows the desktop was never asked.
    OpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> Urls;
public slots:
    // This has to be a slot, because setUrlHandler calls it by the name "Open".
    void Open(const QUrl& url) { Urls.append(url); }
};

class MaterialsTest : public CommandTest {
protected:
    // The base setup runs first because MenuItem reads W. Triggering the item shows the materials
    // window, and the cast fails if the tool window is not a frmMaterial. ASSERT_TRUE then ends
    // the setup, so no test runs with a null Win.
    void SetUp() override
    {
        CommandTest::SetUp();
        MenuItem()->trigger();
        Win = qobject_cast<frmMaterial*>(modView::GetToolWindow(modView::ToolWindow::Materials));
        ASSERT_TRUE(Win);
    }
    void TearDown() override
    {
        // The window is toggled only while it is visible, so it ends up hidden before the base
        // teardown. An unconditional toggle would show a hidden window again.
        if (modView::MaterialsWindowVisible)
            modView::ToggleMaterialsWindow();  // the flag outlives the frame
        CommandTest::TearDown();
    }
    // With no window given, this uses the fixture's document window W. Doc and Names do the same.
    QAction* MenuItem(frmPattern* w = nullptr) const
    {
        return modGlobal::FindMenuItem(w ? w : W, QStringLiteral("mnuWindowMaterial"));
    }
    std::shared_ptr<clsMesh> Doc(frmPattern* w = nullptr) const { return (w ? w : W)->GetMeshEngine(); }
    QTreeWidget* List() const { return Win->ListMaterials; }

    // Materials "M1".."Mn" (tiles i and 2i) and the list refilled.
    void AddMaterials(int n, frmPattern* w = nullptr)
    {
        // With n = 2 this gives M1 with colour 0x10, texture t1.bmp and tiles 1 and 2, and M2 with
        // colour 0x20, texture t2.bmp and tiles 2 and 4. The edit test expects exactly these
        // values.
        for (int i = 1; i <= n; ++i)
            Doc(w)->NewMaterial(QStringLiteral("M%1").arg(i), 0x10 * i, QStringLiteral("t%1.bmp").arg(i), i, 2 * i);
        // The list is refilled from the document, so rows exist for the materials just added.
        Doc(w)->getMaterials(Win);
    }
    // Elements using the given materials; those in `selected` are selected.
    void SetElements(std::initializer_list<std::int32_t> materials, std::initializer_list<int> selected = {})
    {
        // A default Element leads the list, so the elements built here sit at indexes 1 to n,
        // which match the 1-based GetElement.
        QList<Element> els{Element{}};
        int i = 0;
        for (std::int32_t m : materials) {
            // Each element starts 10 units further along x than the one before it.
            Element e = MakeElement(1, 1, 10.0 * i, 0);
            e.MaterialIndex = m;
            // i is incremented before the lookup, so `selected` holds 1-based positions. For
            // example, {0, 1, 0} with {1, 3} selects the first and third elements. Selecting means
            // marking points 1 to 4 of tile (1, 1).
            if (std::find(selected.begin(), selected.end(), ++i) != selected.end()) {
                Tile t = e.Tiles.At(1, 1);
                for (int c = 1; c <= 4; ++c)
                    t.Points[c].Selected = true;
                e.Tiles.Set(1, 1, t);
            }
            els << e;
        }
        // This always writes into W's document, whatever window the other helpers were given.
        Doc()->CopyElements(els);
        // The count excludes the leading default element.
        Doc()->ElementCount = std::int32_t(materials.size());
    }
    std::vector<std::int32_t> ElementMaterials() const
    {
        std::vector<std::int32_t> out;
        for (std::int32_t i = 1; i <= Doc()->ElementCount; ++i)
            out.push_back(Doc()->GetElement(i).MaterialIndex);
        return out;
    }
    QStringList Names(frmPattern* w = nullptr) const
    {
        QStringList out;
        for (std::int32_t i = 1; i <= Doc(w)->MaterialCount; ++i)
            out << Doc(w)->GetMaterial(i).Name;
        return out;
    }
    // The "Name" column, the selected row marked with "*".
    QStringList Rows() const
    {
        QStringList out;
        for (int i = 0; i < List()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* r = List()->topLevelItem(i);
            // Column 1 is "Name". For two rows with the second selected, the result is {"M1",
            // "*M2"}.
            out << (r->isSelected() ? "*" : "") + r->text(1);
        }
        return out;
    }
    void ClickRow(int i)
    {
        const QPoint at = List()->visualItemRect(List()->topLevelItem(i)).center();
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, at);
    }
    // Clicks `opener`; `work` then works the dialog that opens, which is
    // closed with Esc if still open. False when no dialog opened.
    static bool WithDialog(const std::function<void()>& opener, const std::function<void(frmMaterialParameters*)>& work)
    {
        bool opened = false;
        // The timer is queued before opener runs, because opener may enter the dialog's modal loop
        // and not return until the dialog closes. The zero-delay callback runs inside that loop.
        // Esc is sent only if the same dialog is still current and visible, so work that already
        // pressed OK or Cancel gets no stray key.
        QTimer::singleShot(0, [&opened, work] {
            frmMaterialParameters* d = frmMaterialParameters::Current();
            if (!d)
                return;
            opened = true;
            QApplication::setActiveWindow(d);
            work(d);
            if (frmMaterialParameters::Current() == d && d->isVisible())
                QTest::keyClick(d, Qt::Key_Escape);
        });
        opener();
        // Flush runs pending events, including the timer when no modal loop started. opened then
        // stays false if no dialog was current.
        Flush();
        return opened;
    }
    bool Add(const std::function<void(frmMaterialParameters*)>& work)
    {
        return WithDialog([this] { QTest::mouseClick(Win->cmdAdd, Qt::LeftButton); }, work);
    }
    QString Log() const
    {
        auto* log = Frame->findChild<QPlainTextEdit*>(QStringLiteral("txtMessages"));
        // Returns an empty string when the frame has no message box.
        return log ? log->toPlainText() : QString();
    }

    // Set in SetUp.
    frmMaterial* Win = nullptr;
};

}  // namespace testsupport
