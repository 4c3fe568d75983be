// The progress strip of the main frame. Long operations call StartProgress
// once per phase, UpdateProgress at each step (stopping when it returns
// false) and EndProgress once at the end, also after a stop. These three let
// pending events through so that Cancel can be pressed: StartProgress and
// EndProgress always, UpdateProgress at most every 50 ms.
#pragma once

#include <QString>
#include <cstdint>

namespace modProgress {

// True once Cancel was pressed during the current operation.
extern bool ProgressCancelled;

void StartProgress(const QString& Message, std::int32_t Minimum, std::int32_t Maximum, bool AllowCancel);
// False once Cancel has been pressed (the bar and the log then stay as they are).
bool UpdateProgress(std::int32_t Value, const QString& Message);
void CancelProgress();
// The program is ending: the running operation, and any phase it starts
// after this, stops at its next step.
void RequestQuit();
bool QuitRequested();
// Forgets a quit request (a test that goes on after a quit).
void ClearQuitRequest();
void EndProgress();

}  // namespace modProgress
