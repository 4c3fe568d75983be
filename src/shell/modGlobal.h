// The start procedure, the drawing-style values and the small helpers that
// many windows share.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class ColorBox;
class QComboBox;
class QLineEdit;

namespace modGlobal {

// Drawing-style values; Main sets them once.
extern std::int32_t UserPointSize;
extern std::int32_t UserPointColor;
extern bool UserPointLabelled;
extern std::int32_t SymmetryLineSize;
extern std::int32_t SymmetryLineColor;
extern bool SymmetryLineLabelled;
extern std::int32_t SamplerTraceSize;
extern std::int32_t SamplerTraceColor;
void SetStyleValues();

// Start-up: the splash, then StartMainFrame. The caller then runs the
// event loop.
void Main();
// Everything Main does after the splash: the frame, the style values, the
// settings, the toolbar state and "Application Ready". Tests start here.
void StartMainFrame();

// Ten characters of code 2: a small bar in the colour of its list item.
QString GetColorSwatchText();
// Warns and puts the default back when the box's text is not a number in
// [Minimum, Maximum] (the user's locale).
void ValidateNumericTextBox(QLineEdit* box, double Default, double Minimum, double Maximum);
// The DirectX diagnostic tool has no counterpart here: does nothing.
void RunDirectXDiagnostics();
QString ZeroPad4(const QString& text);
// The text with `pad` appended (TotalLength - length of text) times.
QString PadRight(const QString& text, std::int32_t TotalLength, const QString& pad);
// Opens a local file or folder with its associated program. The text is only
// ever a file name; nothing is run through a shell.
void ShellOpenFile(const QString& file);
// Ends the program at once: no window is asked or closed. During a long
// operation the operation is told to stop at its next step first.
void QuitApplication();
// Tests replace the end of the program; an empty handler restores it.
void SetQuitHandler(std::function<void()> handler);
// Asks for a colour; OK makes it the box's colour, Cancel changes nothing.
void ShowColorDialog(ColorBox* box);
// Asks for a picture file; OK puts its full name into the box and gives
// true, Cancel leaves the box and gives false.
bool BrowseImageFile(QLineEdit* box);
void SelectAllText(QLineEdit* box);
// Makes the box select its whole text when the focus comes to it from
// elsewhere (Tab, a click, a shortcut, its window opening, the program
// putting it back) and on the first click after its window opened anew;
// never when the focus only comes back to it from its own popup or with its
// window active again (after another window, or the program's putting the
// window aside), and never over a key typed after the focus came.
void SelectAllOnFocus(QLineEdit* box);
// Puts the list on the item with the text, or on none where no item has
// it, and shows the text: a list whose text can be typed shows it anyway.
void SetListText(QComboBox* list, const QString& text);
// Shows the user manual in the help window.
void OpenUserManual();

}  // namespace modGlobal
