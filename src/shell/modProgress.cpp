#include "modProgress.h"

#include "MessageLog.h"
#include "frmmain.h"
#include "platform/Clock.h"

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>

namespace modUI {

void AddMessage(const QString& Message)
{
    if (frmmain* frame = frmmain::Instance())
        frame->AppendMessage(Message);
}

}  // namespace modUI

namespace modProgress {

bool ProgressCancelled = false;

namespace {
bool g_waitCursor = false;
bool g_running = false;
bool g_quit = false;

// Steps let events through (and so repaint the bar and the log) at most
// every EventGate::Interval; Cancel pressed in between is still seen at the
// next step.
platform::EventGate g_events;

void LetEventsThrough(bool always)
{
    if (!always && !g_events.Due())
        return;
    if (frmmain* frame = frmmain::Instance())
        frame->ShowHeldMessages();
    QApplication::processEvents();
    g_events.Ran();
}

// The bar's value, painted when events next run: at once it would paint
// the whole frame, the render viewport with it, at each visible change.
void SetValue(QProgressBar* bar, int v)
{
    if (v == bar->value())
        return;
    bar->setUpdatesEnabled(false);
    bar->setValue(v);  // a value out of range is ignored
    bar->setUpdatesEnabled(true);
}

// The bar takes a minimum only below its maximum and a maximum only above
// its minimum; a refused value leaves the earlier one.
void SetMinimum(QProgressBar* bar, int v)
{
    if (v < bar->maximum())
        bar->setMinimum(v);
}
void SetMaximum(QProgressBar* bar, int v)
{
    if (v > bar->minimum())
        bar->setMaximum(v);
}
}  // namespace

void StartProgress(const QString& Message, std::int32_t Minimum, std::int32_t Maximum, bool AllowCancel)
{
    if (!g_waitCursor) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        g_waitCursor = true;
    }
    ProgressCancelled = g_quit;
    g_running = true;
    if (frmmain* frame = frmmain::Instance()) {
        frame->ProgressFrame()->show();
        frame->CancelProgressButton()->setEnabled(AllowCancel);
        modUI::AddMessage(Message);
        QProgressBar* bar = frame->ProgressBar();
        SetMinimum(bar, 1);
        SetMinimum(bar, Minimum);
        SetMaximum(bar, 2);
        SetMaximum(bar, Maximum);
    }
    LetEventsThrough(true);
}

bool UpdateProgress(std::int32_t Value, const QString& Message)
{
    bool result = false;
    if (!ProgressCancelled) {
        if (frmmain* frame = frmmain::Instance()) {
            SetValue(frame->ProgressBar(), Value);
            // Shown with the next events, with the lines since.
            frame->AppendMessage(Message, true);
        }
        result = true;
    }
    LetEventsThrough(false);
    return result;
}

void CancelProgress() { ProgressCancelled = true; }

void RequestQuit()
{
    if (!g_running)
        return;
    g_quit = true;
    ProgressCancelled = true;
}

bool QuitRequested() { return g_quit; }

void ClearQuitRequest() { g_quit = false; }

void EndProgress()
{
    g_running = false;
    if (g_waitCursor) {
        QApplication::restoreOverrideCursor();
        g_waitCursor = false;
    }
    if (frmmain* frame = frmmain::Instance())
        frame->ProgressFrame()->hide();
    LetEventsThrough(true);
    modUI::AddMessage(QStringLiteral("Application Ready"));
}

}  // namespace modProgress
