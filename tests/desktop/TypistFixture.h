// A drawing window on the X server's screen, and the X server's keyboard in
// a typist's hands: each key let go at once, so that no key repeats.
#pragma once

#include "ToolWindowFlags.h"
#include "XDesktop.h"
#include "commands/CommandsFixture.h"

namespace testsupport {

class TypistTest : public CommandTest {
protected:
    desktop::XDesktop X;

    bool RepeatWas = false;

    // A typist lets go of each key at once: however late the typing hand
    // runs, the server makes no repeats.
    void SetUp() override
    {
        ASSERT_TRUE(X.Connected());
        RepeatWas = X.AutoRepeat();
        X.SetAutoRepeat(false);
        CommandTest::SetUp();
        ActivateAndWait(Frame.get());
    }
    void TearDown() override
    {
        X.SetAutoRepeat(RepeatWas);
        ClearToolWindowFlags();
        CommandTest::TearDown();
    }
    static desktop::Window Id(QWidget* w) { return desktop::XDesktop::Of(w); }
    static bool Wait(const std::function<bool()>& condition, int ms = 30000)
    {
        return desktop::XDesktop::WaitFor(condition, ms);
    }

    // The window up, active and holding the keyboard, as the user's click
    // leaves it.
    void ActivateAndWait(QWidget* window)
    {
        ASSERT_TRUE(X.ActivateAndWait(window, Frame.get(), true)) << window->windowTitle().toStdString() << " is not active"
                                                      << X.Describe();
    }
};

}  // namespace testsupport
