// The test program's own fsync: the save code is linked in statically, so
// this one is called. It fails while testsupport::SyncFails is set.
#include "FailingSync.h"

#include <cerrno>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {
std::atomic<bool> SyncFails{false};
}

extern "C" int fsync(int fd)
{
    if (testsupport::SyncFails) {
        errno = EIO;
        return -1;
    }
    return int(syscall(SYS_fsync, fd));
}
