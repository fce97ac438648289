/*
 * Turns a colour text into a colour: one starting with # goes through the engine's HTML parser,
 * anything else is looked up by name in a fixed table, ignoring case. A text that fails either way
 * gives the same result as the name clear, so a caller cannot tell them apart.
 */
#include "game/data/ColorUtil.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace game {

namespace {

// The colour names layouts may write instead of digits.
constexpr std::array<std::pair<std::string_view, engine::Color>, 11> kNamedColors{{
    {"red", {1, 0, 0, 1}},
    {"green", {0, 1, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"white", {1, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"yellow", {1, 0.92156863f, 0.015686275f, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"clear", {0, 0, 0, 0}},
}};

} // namespace

engine::Color ColorUtil::HexToColor(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') {
        engine::Color color;
        if (engine::Color::TryParseHtml(std::string(hex).c_str(), color)) {
            return color;
        }
        return engine::Color::Clear();
    }
    std::string lower(hex);
    // std::tolower must not be given a negative char value, so each character passes through
    // unsigned char first.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [name, color] : kNamedColors) {
        if (name == lower) {
            return color;
        }
    }
    return engine::Color::Clear();
}

} // namespace game
