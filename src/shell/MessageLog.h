// The message log of the main frame, which is also the status line.
#pragma once

#include <QString>

namespace modUI {

// The log holds at most this many characters; it is emptied first when full.
constexpr int MessageLogCapacity = 65535;

// Appends CR LF and the message to the log and shows the last line.
// Does nothing while there is no main frame.
void AddMessage(const QString& Message);

}  // namespace modUI
