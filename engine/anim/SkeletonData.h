#pragma once
// What a skeleton offers, as data: its animations (name, duration, timeline events), its
// skins, and how its stand-in is drawn (a sprite path from Resources and a size). Animation
// state is not here: SkeletonAnimation plays it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"

namespace engine {

// A keyed moment of an animation's timeline.
struct AnimationEvent {
    std::string name;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

// One named animation; events sorted by time.
struct AnimationData {
    std::string name;
    float duration = 0;
    std::vector<AnimationEvent> events;
};

class SkeletonData {
public:
    // Identity and content
    std::string name;
    std::vector<AnimationData> animations;
    std::vector<std::string> skins; // "default" is always known
    // The stand-in's look: Resources path (the skin, when set, is appended as "/<skin>") and
    // size in world units (in pixels for objects inside a UI canvas).
    std::string spritePath;
    Vec2 size{1, 1};

    const AnimationData* FindAnimation(std::string_view animation) const;
    bool HasSkin(std::string_view skin) const;

    // From JSON: {"name", "sprite", "size": [w, h], "skins": [...], "animations":
    // [{"name", "duration", "events": [{"name", "time", "int", "float", "string"}]}]}.
    // Throws nlohmann::json::exception on a malformed document.
    static SkeletonData FromJson(const nlohmann::json& json);
};

using SkeletonDataPtr = std::shared_ptr<const SkeletonData>;

} // namespace engine
