/*
 * Reads, replaces and appends to whole files, each call opening the file afresh and sharing
 * nothing with the next. A replacement is built in a temporary file beside the target, synced,
 * then renamed over it, so a reader meets either the old content or the new. An append writes
 * straight to the target, without a temporary copy or a sync.
 */
#include "engine/platform/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace engine {

namespace {
bool Fail(std::string* error, std::string text) {
    if (error) {
        *error = std::move(text);
    }
    return false;
}
} // namespace

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes,
                       std::string* error) {
    std::error_code ec;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) {
            // Said as it is (a read-only disk, a full one), not as the missing folder after it.
            return Fail(error, "cannot make the folder " + path.parent_path().string() + ": " +
                                   ec.message());
        }
    }
    // The temporary file shares the target's folder because a rename replaces atomically only
    // within one file system; the process id keeps two processes from writing the same one.
    auto temp = path;
    temp += ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return Fail(error, std::strerror(errno));
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Copied before the clean-up, whose own system calls can change errno.
            std::string reason = std::strerror(errno);
            ::close(fd);
            std::filesystem::remove(temp, ec);
            return Fail(error, reason);
        }
        // One call may take fewer bytes than asked: after 4096 of 10000, the next round starts at
        // byte 4096 and asks for 5904.
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        std::string reason = std::strerror(errno);
        std::filesystem::remove(temp, ec);
        return Fail(error, reason);
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::string reason = ec.message();
        std::filesystem::remove(temp, ec);
        return Fail(error, reason);
    }
    return true;
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) {
        return std::nullopt;
    }
    return out.str();
}

bool AtomicFile::AppendLine(const std::filesystem::path& path, std::string_view line) {
    std::error_code ec;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out) {
        return false;
    }
    out << line << '\n';
    out.flush();
    return static_cast<bool>(out);
}

} // namespace engine
