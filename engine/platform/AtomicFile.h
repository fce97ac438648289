#pragma once
// Whole-file reads and crash-safe writes (temporary file, flush, rename) for the files the local
// services keep in the data directory.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
public:
    // Replaces the file with the bytes, creating the folders; the old content stays intact
    // until the new one is complete on disk. False (with a reason) when the disk refused.
    static bool Write(const std::filesystem::path& path, std::string_view bytes,
                      std::string* error = nullptr);
    // The whole file, or nothing when it does not exist or cannot be read.
    static std::optional<std::string> Read(const std::filesystem::path& path);
    // Appends one line, creating the folders; for journals such as analytics.
    static bool AppendLine(const std::filesystem::path& path, std::string_view line);
};

} // namespace engine
