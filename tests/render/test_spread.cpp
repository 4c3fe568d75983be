// Work spread over the helper threads.
#include "render/Spread.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Runs `f` on a thread of its own; a run that does not end in 20 s is a
// deadlock, which no test can come back from.
void EndsInTime(const char* what, std::function<void()> f)
{
    std::packaged_task<void()> task(std::move(f));
    std::future<void> done = task.get_future();
    std::thread(std::move(task)).detach();
    if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        std::fprintf(stderr, "%s: never ends\n", what);
        std::fflush(stderr);
        std::_Exit(1);
    }
    done.get();
}

}  // namespace

// A part may spread work of its own, start it for later or wait for work
// started later, on whichever thread it runs: each part's work is all done
// when the outer work returns.
TEST(Spread, APartMaySpreadWorkOfItsOwn)
{
    for (const int outer : {1, 8}) {
        SCOPED_TRACE(outer);
        std::atomic<int> inner{0}, later{0};
        EndsInTime("spread within a part", [&] {
            render::Spread(outer, [&](int) {
                render::Spread(4, [&](int) { ++inner; });
                render::SpreadLater(4, [&](int) { ++later; });
                render::WaitLater();
            });
        });
        EXPECT_EQ(inner, 4 * outer);
        EXPECT_EQ(later, 4 * outer);

        std::atomic<int> parts{0};
        EndsInTime("spread within a part of work started later", [&] {
            render::SpreadLater(outer, [&](int) {
                render::Spread(4, [&](int) { ++parts; });
                render::WaitLater();
            });
            render::WaitLater();
        });
        EXPECT_EQ(parts, 4 * outer);
    }
}
