#pragma once
// One running game per data folder: the run holds an exclusive lock on "quillory.lock" in the
// folder for as long as it lives, so a second start on the same folder can refuse instead of
// saving over the first one's progress.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace quillory {

class InstanceLock {
public:
    static constexpr const char* kFileName = "quillory.lock";

    // The lock, or nothing when another process holds it; `error` says what else went wrong
    // when the lock file cannot be opened at all (the run then goes on without a lock).
    static std::optional<InstanceLock> Acquire(const std::filesystem::path& dataDir,
                                               std::string* error);

    InstanceLock(InstanceLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    InstanceLock& operator=(InstanceLock&&) = delete;
    InstanceLock(const InstanceLock&) = delete;
    ~InstanceLock();

private:
    explicit InstanceLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

} // namespace quillory
