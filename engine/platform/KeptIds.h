#pragma once
// Identifiers made at random once per installation and kept in a small JSON file of the data
// directory (the device's advertising id, the player id of the game service, ...).

#include <filesystem>
#include <functional>
#include <string>

namespace engine {

class KeptIds {
public:
    explicit KeptIds(std::filesystem::path file);

    // The id kept under the name; made with the generator and kept on first use. Without a
    // file the id lives as long as this object.
    std::string Get(const std::string& name, const std::function<std::string()>& make);

    // A random version-4 UUID in the 36-character hyphenated form.
    static std::string NewUuid();
    // A random text of the given number of decimal digits.
    static std::string NewDigits(int count);

private:
    std::filesystem::path file_;
    std::string memory_;
};

} // namespace engine
