// Message boxes and file dialogs. Every caller goes through these functions,
// so tests can answer them: an installed handler replaces the real dialog.
#pragma once

#include <QEvent>
#include <QFont>
#include <QList>
#include <QMargins>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

namespace platform {

enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { OK, OKCancel, YesNo, YesNoCancel };
enum class MsgResult { OK, Cancel, Yes, No };

struct MsgCall {
    QString Text;
    MsgButtons Buttons = MsgButtons::OK;
    MsgIcon Icon = MsgIcon::None;
    QString Caption;
};

// The window that owns a dialog asked from `asked`: its window or that
// window's nearest shown owner; asked by no window, the active window; else
// the main window. A window manager takes a dialog down and brings it back
// with its owner.
QWidget* DialogOwner(QWidget* asked = nullptr);

// Whether an open dialog belongs to the window, or to a dialog that does,
// for the window manager. Such a window must not be withdrawn: window
// managers keep a dialog down while the window it belongs to is withdrawn.
bool OwnsOpenDialog(const QWidget* window);

// Whether the window is minimised as the window manager has it now: the
// window system's reports of it may be taken in well after.
bool MinimisedNow(const QWidget* window);

// The windows bottom to top, as the X server stacks them now; off X, as
// they are.
QList<QWidget*> BottomToTop(QList<QWidget*> windows);

// Tells a window manager that keeps the older layer hints (icewm) that the
// window has left the band of windows kept on top: there a window mapped in
// that band stays in it, whatever its state is changed to later, until its
// layer is told. Nothing elsewhere.
void LeaveLayerOnTop(const QWidget* window);

// The frame the window manager has told for the shown window, in the
// window's own pixels, once Qt has taken it in; nothing before. Until then
// Qt's frame may be its own guess from the window tree, made while the
// window manager was framing the window, and Qt places the window with the
// frame it holds. Where the window manager tells no frames, Qt's.
std::optional<QMargins> ToldFrame(const QWidget* window);

// The type of the event posted to a window's widget whenever the window
// manager tells the window's frame, after Qt has taken in the frame: Qt
// itself tells the widget nothing then. Posting starts with the first call.
QEvent::Type FrameToldEvent();

// Brings every open dialog back from minimised, in the state it had before
// (a maximised one maximised), above its owner and under the dialogs it
// opened, and activates the top one. A window manager may have minimised
// them, and may not restore them with the main window. While the main window
// that KeepDialogsInSight watches is minimised, as the window manager has it
// now, the top one is not activated: a window manager restores the windows
// an activated dialog belongs to.
void ShowDialogsAgain();

// Keeps the program's modal dialogs in sight, however a window manager
// minimises them: a modal dialog minimised while the main window or another
// dialog is up comes back at once, and a dialog restored alone brings the
// others back; either way with ShowDialogsAgain. The main window is left as
// it is: what the window system reported before a minimise of it, taken in
// after, never asks to activate a window. Lasts as long as `main`.
void KeepDialogsInSight(QWidget* main);

// Gives a dialog shown modally a title bar with its caption and the close
// button only. Call it before the dialog is shown.
void ModalTitleBar(QWidget* dialog);

// Shows a modal message box; the caption is "Corvane" unless given.
MsgResult MsgBox(const QString& text, MsgButtons buttons = MsgButtons::OK,
                 MsgIcon icon = MsgIcon::None, const QString& caption = QString());

using MsgHandler = std::function<MsgResult(const MsgCall&)>;
// Replaces the real message box; an empty handler restores it.
void SetMsgBoxHandler(MsgHandler handler);

struct FileDialogCall {
    bool Save = false;
    QString Caption;
    QString Filter;  // "Corvane | *.xml" style: description | pattern
    QString InitialPath;  // where the dialog opens: a file or a folder, or empty
};
using FileDialogHandler = std::function<QString(const FileDialogCall&)>;
void SetFileDialogHandler(FileDialogHandler handler);
// Run before and after every file dialog, also one a handler answers: the
// shell keeps its tool windows under the dialog meanwhile.
void SetFileDialogSteps(std::function<void()> before, std::function<void()> after);

// Run on every real file dialog before it shows: the shell fits it into
// the screen's room. Empty: Qt places it.
void SetFileDialogPlacement(std::function<void(QWidget* dialog)> place);

// The chosen path, or an empty text when cancelled. A dialog opens on the
// initial path; without one, or with a bare file name, in the folder of the
// file last chosen in any file dialog. A save dialog gives a name typed
// without an extension the extension of its filter.
QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& filter,
                        const QString& initialPath = QString());
QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& filter,
                        const QString& initialPath = QString());

// The path with the extension of the filter's first pattern ("plan" with
// "Corvane | *.xml" gives "plan.xml") when its file name has none; an empty
// path, and a name with an extension, come back as they are.
QString WithFilterExtension(const QString& path, const QString& filter);
// Sets the folder the file dialogs fall back on (see GetOpenFileName).
void SetLastFileFolder(const QString& folder);

struct ColorDialogCall {
    std::int32_t Initial = 0;  // 0x00BBGGRR
};
using ColorDialogHandler = std::function<std::optional<std::int32_t>(const ColorDialogCall&)>;
void SetColorDialogHandler(ColorDialogHandler handler);
// The chosen colour (0x00BBGGRR), or nothing when cancelled.
std::optional<std::int32_t> ChooseColor(QWidget* parent, std::int32_t initial);

struct FontDialogCall {
    QFont Initial;
};
using FontDialogHandler = std::function<std::optional<QFont>(const FontDialogCall&)>;
void SetFontDialogHandler(FontDialogHandler handler);
// The chosen font, or nothing when cancelled.
std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial);

}  // namespace platform
