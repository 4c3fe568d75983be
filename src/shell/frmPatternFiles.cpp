// New, Open, Load, Save and the close check of a document window.
#include "MessageLog.h"
#include "Toolbar.h"
#include "ToolModes.h"
#include "clsHistory.h"
#include "frmPattern.h"
#include "modProgress.h"
#include "model/clsMesh.h"
#include "modView.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "render/clsDirectX.h"
#include "view/clsRuler.h"
#include "view/modNavigator.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {
const QString DocumentFilter = QStringLiteral("Corvane | *.xml");
const QString PictureFilter = QStringLiteral("Bitmap | *.bmp");
}  // namespace

// File Properties follows the active window's file and caption.
void frmPattern::ShowFileProperties()
{
    if (modGlobal::ActiveDocumentWindow() == this)
        modView::LoadFileProperties(this);
}

// The tool windows stay under a file dialog while it is open (platform::Dialogs).
bool frmPattern::LoadFile()
{
    const QString file = platform::GetOpenFileName(this, QStringLiteral("Open"), DocumentFilter, LastDialogFileName);
    // The window is drawn once, when the document is in place and fitted.
    const RedrawHold hold(this);
    if (!file.isEmpty()) {
        LastDialogFileName = file;
        bool loaded = false;
        {
            platform::WaitCursor wait;
            RefreshWindow(true);
            modUI::AddMessage(QStringLiteral("Loading File"));
            const std::shared_ptr<clsMesh> mesh = MeshEngine;
            loaded = mesh && mesh->Load(*this, file);
        }
        // A file that cannot be read has shown its message and changed
        // nothing: the window stays as it was made, without a step.
        if (!loaded)
            return false;
        modUI::UpdatePatternMenus(this);
        modUI::UpdateToolbarButtons(this);
        // Undoing back to the window's start shows the opened document, not
        // the empty one the window was made with.
        if (const auto history = HistoryEngine) {
            history->ReplaceFirstStep(this);
            history->Add(this, QStringLiteral("Open File"), QStringLiteral("Open"));
        }
        Changed = false;
        FileName = file;
    }
    BuildWindowName();
    modNavigator::ZoomFitOnScreen(this);
    ShowFileProperties();
    return true;
}

bool frmPattern::Save(bool SaveAs)
{
    bool saved = false;
    if (OutputMode == OutputMode::Pattern || OutputMode == OutputMode::Element) {
        QString file = FileName;
        if (file.isEmpty() || SaveAs) {
            // Offered in the document's own folder.
            file = platform::GetSaveFileName(this, QStringLiteral("Save As"), DocumentFilter,
                                             LastDialogFileName.isEmpty() ? FileName : LastDialogFileName);
            if (!file.isEmpty())
                LastDialogFileName = file;
        }
        if (!file.isEmpty()) {
            platform::WaitCursor wait;
            modUI::AddMessage(QStringLiteral("Saving File"));
            RefreshWindow(true);
            // A failed write has shown its message: the window keeps its
            // file name and stays changed.
            const std::shared_ptr<clsMesh> mesh = MeshEngine;
            saved = mesh && mesh->Save(*this, file);
            if (saved) {
                FileName = file;
                Changed = false;
                if (Ruler)
                    Ruler->GuidesSaved();
            }
        }
    } else if (OutputMode == OutputMode::Render) {
        const QString file = platform::GetSaveFileName(this, QStringLiteral("Save As"), PictureFilter, LastDialogFileName);
        if (!file.isEmpty()) {
            LastDialogFileName = file;
            platform::WaitCursor wait;
            modUI::AddMessage(QStringLiteral("Saving File"));
            const std::shared_ptr<clsDirectX> engine = RenderEngine;
            saved = engine && engine->SavePreview(file);
            if (saved)
                Changed = false;
        }
    }
    BuildWindowName();
    ShowFileProperties();
    return saved;
}

bool frmPattern::QueryClose()
{
    // A window waits for its running operation to end before it closes; a
    // trace is ended first and closes the window afterwards.
    if (Sampling && !CloseAfterSample) {
        CloseAfterSample = true;
        modProgress::CancelProgress();
    }
    if (RefusedWhileBusy())
        return false;
    if (OutputMode == OutputMode::Render || !Changed)
        return true;
    if (QMdiSubWindow* sub = SubWindow()) {
        if (QMdiArea* mdi = sub->mdiArea())
            mdi->setActiveSubWindow(sub);
    }
    setFocus();
    QCoreApplication::processEvents();
    switch (platform::MsgBox(QStringLiteral("The File has been changed. Do you want to save changes?"),
                             platform::MsgButtons::YesNoCancel, platform::MsgIcon::Exclamation)) {
    case platform::MsgResult::Yes: return Save(false);
    case platform::MsgResult::No: QCoreApplication::processEvents(); return true;
    default: return false;
    }
}
