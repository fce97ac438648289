#pragma once
// SHA-256 of a text, as lower-case hex: how secrets that a build carries are compared without
// the secret itself being in the build.

#include <string>
#include <string_view>

namespace game {

std::string Sha256Hex(std::string_view text);

} // namespace game
