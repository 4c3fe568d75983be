#include "render/Spread.h"

#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <latch>

namespace render {

namespace {

std::atomic<int> MaxParts{0};

// Rows a part holds at least.
constexpr std::int64_t MinPartRows = 32;

}  // namespace

void SetMaxParts(int parts) { MaxParts = std::max(parts, 0); }

int SpreadParts(std::int64_t rows)
{
    int parts = MaxParts.load();
    if (parts == 0)
        parts = std::min(QThread::idealThreadCount(), 4);
    return int(std::clamp<std::int64_t>(std::min<std::int64_t>(parts, rows / MinPartRows), 1, 64));
}

void Spread(int parts, const std::function<void(int)>& work)
{
    if (parts <= 1) {
        if (parts == 1)
            work(0);
        return;
    }
    std::latch done(parts - 1);
    for (int part = 1; part < parts; ++part)
        QThreadPool::globalInstance()->start([&work, &done, part] {
            work(part);
            done.count_down();
        });
    work(0);
    done.wait();
}

}  // namespace render
