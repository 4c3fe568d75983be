// A disk that refuses bytes only when they are synced: while a FailingSync
// lives, fsync in this test program fails with EIO.
#pragma once

#include "FileSizeLimit.h"

#include <atomic>
#include <optional>

namespace testsupport {

extern std::atomic<bool> SyncFails;

class FailingSync {
public:
    FailingSync() { SyncFails = true; }
    ~FailingSync() { SyncFails = false; }
    FailingSync(const FailingSync&) = delete;
    FailingSync& operator=(const FailingSync&) = delete;
};

// A disk that fails a save: past a file size limit of `bytes`, or at the
// sync.
class FailingDisk {
public:
    FailingDisk(bool syncFails, qint64 bytes)
    {
        if (syncFails)
            m_sync.emplace();
        else
            m_limit.emplace(bytes);
    }
    bool Set() const { return !m_limit || m_limit->Set(); }

private:
    std::optional<FileSizeLimit> m_limit;
    std::optional<FailingSync> m_sync;
};

}  // namespace testsupport
