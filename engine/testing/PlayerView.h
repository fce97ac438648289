#pragma once
// What a player sees of an object: whether it shows, its text, where it is on the screen, and
// the whole scene as a JSON snapshot for scripts and failing tests.

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace engine::testing {

class PlayerView {
public:
    // The object's own text label, if it has one.
    static std::optional<std::string> TextOf(const GameObject& go);

    // Where a tap on the object lands, in screen coordinates (origin bottom-left): the centre
    // of its rect for UI, else its position as the main camera shows it.
    static Vec2 ScreenPoint(const GameObject& go);
    // Whether a player can touch the point: inside the game view.
    static bool OnScreen(Vec2 point);
    // Its extent in screen coordinates (origin bottom-left): the UI rect, else the drawn or
    // collider bounds, else a zero-size rect at its screen point.
    static Rect ScreenRect(const GameObject& go);
    // The same rect with the origin at the top-left, as rows of a screenshot run.
    static Rect ScreenRectTopLeft(const GameObject& go);

    // In this order: {"scene", "frame", "screens" (front last), "objects": [{"path", "active",
    // "text", "rect": [x, y, w, h] from the top-left]}] for every object, active scene first,
    // "state": the game's StateReport sections by name}.
    static nlohmann::ordered_json Dump();
    // Writes Dump() to a file, creating its folder; false (and a log line) when it cannot.
    static bool WriteDump(const std::filesystem::path& file);
};

} // namespace engine::testing
