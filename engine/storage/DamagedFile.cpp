/*
 * Renames a damaged database to an unused, time-stamped name in the same folder, then its
 * companions to match. The main file goes first, so if that rename fails the whole set stays where
 * it was.
 */
#include "engine/storage/DamagedFile.h"

#include <chrono>
#include <string>
#include <string_view>
#include <system_error>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Appends after the extension, so prefs.db gives prefs.db-wal, the name SQLite looks for.
std::filesystem::path WithSuffix(const std::filesystem::path& p, std::string_view suffix) {
    return std::filesystem::path(p.string() + std::string(suffix));
}

} // namespace

std::filesystem::path SetDamagedFileAside(const std::filesystem::path& file) {
    auto stamp = fmt::format("{:%Y%m%d-%H%M%S}", fmt::gmtime(std::chrono::system_clock::to_time_t(
                                                     std::chrono::system_clock::now())));
    std::filesystem::path target = WithSuffix(file, ".damaged-" + stamp);
    // The stamp counts whole seconds: a second file set aside within one gets -2, then -3, and
    // cannot replace the first.
    for (int n = 2; std::filesystem::exists(target); ++n) {
        target = WithSuffix(file, fmt::format(".damaged-{}-{}", stamp, n));
    }
    std::error_code ec;
    std::filesystem::rename(file, target, ec);
    if (ec) {
        Log::Error("Storage", "cannot move {} to {}: {}", file.string(), target.string(),
                   ec.message());
        return {};
    }
    // The log and index travel with their file: without them its last commits are unreadable.
    for (const char* side : {"-wal", "-shm"}) {
        auto from = WithSuffix(file, side);
        if (std::filesystem::exists(from)) {
            std::filesystem::rename(from, WithSuffix(target, side), ec);
            // A companion left behind is only logged; the caller still gets the new path.
            if (ec) {
                Log::Error("Storage", "cannot move {} aside: {}", from.string(), ec.message());
            }
        }
    }
    return target;
}

} // namespace engine
