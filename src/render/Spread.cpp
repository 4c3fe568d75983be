#include "render/Spread.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace render {

namespace {

std::atomic<int> MaxParts{0};

// Rows a part holds at least.
constexpr std::int64_t MinPartRows = 32;
// How long a helper keeps looking for the next piece of work before it
// sleeps (waking a sleeping thread can take longer than a part's work), and
// how long once roused for work on its way.
constexpr auto Watch = std::chrono::microseconds(600);
constexpr auto RousedWatch = std::chrono::microseconds(1000);

// Set on a thread while it does a part: work spread from within a part is
// done there and then, since the threads it would wait for may be waiting
// for this one.
thread_local bool InPart = false;

void DoPart(const std::function<void(int)>& work, int part)
{
    InPart = true;
    work(part);
    InPart = false;
}

inline void Pause()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

// A few helper threads. A job's parts are taken one at a time by whoever
// comes first, the caller included, so the caller never waits for a helper
// that is late to wake; it waits only for parts a helper has begun. A ticket
// holds the job's number (high half) and its next part (low half): a part is
// taken by stepping the ticket of the job one believes current, so a helper
// late for one job can never take a part of the next.
class Helpers {
public:
    explicit Helpers(int count)
    {
        for (int i = 0; i < count; ++i)
            m_threads.emplace_back([this] { Serve(); });
    }
    ~Helpers()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }
    Helpers(const Helpers&) = delete;
    Helpers& operator=(const Helpers&) = delete;

    int Count() const { return int(m_threads.size()); }

    void Rouse()
    {
        m_rouse.fetch_add(1, std::memory_order_release);
        WakeOne();
    }

    // Offers a job's parts to the helpers; its number.
    std::uint64_t Start(int parts, const std::function<void(int)>& work)
    {
        m_work.store(&work, std::memory_order_relaxed);
        m_parts.store(parts, std::memory_order_relaxed);
        m_done.store(0, std::memory_order_relaxed);
        const std::uint64_t job = (m_ticket.load(std::memory_order_relaxed) >> 32) + 1;
        m_ticket.store(job << 32, std::memory_order_release);
        WakeOne();
        return job;
    }
    // Takes the parts of the job no helper has begun; returns when all are done.
    void Finish(std::uint64_t job, const std::function<void(int)>& work, int parts)
    {
        Take(job << 32, work, parts);
        while (m_done.load(std::memory_order_acquire) < parts)
            Pause();
    }

private:
    // Wakes one sleeping helper, which wakes the next: waking a thread costs
    // its waker more than a little, so the caller pays for one.
    void WakeOne()
    {
        {
            const std::lock_guard lock(m_mutex);
        }
        m_wake.notify_one();
    }

    // Takes and does parts of the job whose ticket began at `start` while
    // there are any.
    void Take(std::uint64_t start, const std::function<void(int)>& work, int parts)
    {
        std::uint64_t t = m_ticket.load(std::memory_order_acquire);
        while ((t >> 32) == (start >> 32) && std::int64_t(t & 0xFFFFFFFFu) < parts) {
            if (!m_ticket.compare_exchange_weak(t, t + 1, std::memory_order_acq_rel, std::memory_order_acquire))
                continue;
            DoPart(work, int(t & 0xFFFFFFFFu));
            m_done.fetch_add(1, std::memory_order_release);
            t = m_ticket.load(std::memory_order_acquire);
        }
    }

    void Serve()
    {
        std::uint64_t seen = 0;  // the last job looked at
        auto watch = Watch;
        for (;;) {
            // Watch for a new job a while, then sleep until one comes or
            // the helpers are roused.
            const auto until = std::chrono::steady_clock::now() + watch;
            std::uint64_t t = m_ticket.load(std::memory_order_acquire);
            while ((t >> 32) == seen && std::chrono::steady_clock::now() < until) {
                for (int i = 0; i < 64 && (t >> 32) == seen; ++i) {
                    Pause();
                    t = m_ticket.load(std::memory_order_acquire);
                }
            }
            watch = Watch;
            if ((t >> 32) == seen) {
                const std::uint64_t rouse = m_rouse.load(std::memory_order_acquire);
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [&] {
                    return m_stop || (m_ticket.load(std::memory_order_acquire) >> 32) != seen ||
                           m_rouse.load(std::memory_order_acquire) != rouse;
                });
                if (m_stop)
                    return;
                lock.unlock();
                m_wake.notify_one();
                t = m_ticket.load(std::memory_order_acquire);
                if ((t >> 32) == seen) {
                    watch = RousedWatch;
                    continue;
                }
            }
            seen = t >> 32;
            // Read after the ticket: a job that has moved on since makes
            // every take fail, whatever was read.
            const std::function<void(int)>* work = m_work.load(std::memory_order_relaxed);
            const int parts = m_parts.load(std::memory_order_relaxed);
            if (work)
                Take(seen << 32, *work, parts);
        }
    }

    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::atomic<std::uint64_t> m_ticket{0};
    std::atomic<std::uint64_t> m_rouse{0};
    std::atomic<const std::function<void(int)>*> m_work{nullptr};
    std::atomic<int> m_parts{0};
    std::atomic<int> m_done{0};
};

// The threads work is spread over, this one included.
int Threads() { return std::clamp(QThread::idealThreadCount(), 1, 4); }

Helpers& Pool()
{
    static Helpers helpers(Threads() - 1);
    return helpers;
}

}  // namespace

void Rouse()
{
    if (Pool().Count() > 0)
        Pool().Rouse();
}

void SetMaxParts(int parts) { MaxParts = std::max(parts, 0); }

int SpreadParts(std::int64_t rows)
{
    int parts = MaxParts.load();
    if (parts == 0)
        parts = 2 * Threads();
    return int(std::clamp<std::int64_t>(std::min<std::int64_t>(parts, rows / MinPartRows), 1, 64));
}

namespace {

// One job at a time: work is spread from one thread. A job started to go
// on while the caller does other things is finished before the next.
std::mutex One;
struct Pending {
    std::function<void(int)> Work;
    int Parts = 0;
    std::uint64_t Job = 0;
    bool Open = false;
} Later;

void FinishLater()
{
    if (!Later.Open)
        return;
    Pool().Finish(Later.Job, Later.Work, Later.Parts);
    Later.Open = false;
    Later.Work = nullptr;
}

// Does the parts here when there is nothing to spread them over; false
// when they are left to be spread.
bool DoneHere(int parts, const std::function<void(int)>& work)
{
    FinishLater();
    if (parts > 1 && Pool().Count() > 0)
        return false;
    for (int part = 0; part < parts; ++part)
        DoPart(work, part);
    return true;
}

}  // namespace

void Spread(int parts, const std::function<void(int)>& work)
{
    if (InPart) {
        for (int part = 0; part < parts; ++part)
            work(part);
        return;
    }
    const std::lock_guard lock(One);
    if (!DoneHere(parts, work))
        Pool().Finish(Pool().Start(parts, work), work, parts);
}

void SpreadLater(int parts, std::function<void(int)> work)
{
    if (InPart) {
        Spread(parts, work);
        return;
    }
    const std::lock_guard lock(One);
    if (DoneHere(parts, work))
        return;
    Later.Work = std::move(work);
    Later.Parts = parts;
    Later.Job = Pool().Start(parts, Later.Work);
    Later.Open = true;
}

void WaitLater()
{
    // Within a part there is nothing of its own to wait for.
    if (InPart)
        return;
    const std::lock_guard lock(One);
    FinishLater();
}

}  // namespace render
