/*
 * Takes a non-blocking exclusive flock on a file in the data folder and ties it to the object's
 * open descriptor.
 */
#include "app/InstanceLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace quillory {

std::optional<InstanceLock> InstanceLock::Acquire(const std::filesystem::path& dataDir,
                                                  std::string* error) {
    auto file = dataDir / kFileName;
    // O_CLOEXEC drops the descriptor on exec, so a run that replaces itself is not locked out by
    // itself.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) {
            *error = "cannot open " + file.string() + ": " + std::strerror(errno);
        }
        return InstanceLock(-1);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close() may change errno.
        int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) {
            return std::nullopt;
        }
        if (error) {
            *error = "cannot lock " + file.string() + ": " + std::strerror(why);
        }
        return InstanceLock(-1);
    }
    return InstanceLock(fd);
}

InstanceLock::~InstanceLock() {
    // Negative after a move or a lockless start.
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

} // namespace quillory
