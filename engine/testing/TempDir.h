#pragma once
// A fresh, empty folder for one test, removed with everything in it when the test ends.

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace engine::testing {

struct TempDir {
    std::filesystem::path path;

    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quillory-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            throw std::filesystem::filesystem_error(
                "cannot make a test folder", pattern,
                std::error_code(errno, std::generic_category()));
        }
        path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    // Writes a file of the folder, creating what lies between.
    void Write(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories((path / name).parent_path());
        std::ofstream(path / name, std::ios::binary) << text;
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
};

} // namespace engine::testing
