#pragma once
// Keeping a damaged SQLite file: it is renamed beside itself as "<name>.damaged-<UTC time>",
// with its write-ahead log and index, so a fresh file can start and nothing is deleted.

#include <filesystem>

namespace engine {

// Moves `file` (and its "-wal" and "-shm" companions) aside; the new path, or empty (and a
// log line) when the file could not be moved.
std::filesystem::path SetDamagedFileAside(const std::filesystem::path& file);

} // namespace engine
