/*
 * Looks up animations and skins by name and builds a skeleton from JSON. The parser puts events in
 * time order, which playback relies on because it walks them in stored order.
 */
#include "engine/anim/SkeletonData.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace engine {

// The first match wins if names repeat. The pointer leads into the animations vector, so it is
// valid only while the skeleton lives and that vector is unchanged.
const AnimationData* SkeletonData::FindAnimation(std::string_view animation) const {
    for (const auto& a : animations) {
        if (a.name == animation) {
            return &a;
        }
    }
    return nullptr;
}

bool SkeletonData::HasSkin(std::string_view skin) const {
    return skin == "default" || std::find(skins.begin(), skins.end(), skin) != skins.end();
}

SkeletonData SkeletonData::FromJson(const nlohmann::json& json) {
    SkeletonData data;
    // The name is required, and a missing one throws; most other fields fall back to defaults.
    data.name = json.at("name").get<std::string>();
    data.spritePath = json.value("sprite", std::string("Img/Skeleton/") + data.name);
    if (json.contains("size")) {
        data.size = {json["size"].at(0).get<float>(), json["size"].at(1).get<float>()};
    }
    for (const auto& s : json.value("skins", nlohmann::json::array())) {
        data.skins.push_back(s.get<std::string>());
    }
    for (const auto& a : json.value("animations", nlohmann::json::array())) {
        AnimationData anim;
        anim.name = a.at("name").get<std::string>();
        // A negative duration becomes 0, which playback treats as an empty animation.
        anim.duration = std::max(0.f, a.value("duration", 0.f));
        for (const auto& e : a.value("events", nlohmann::json::array())) {
            anim.events.push_back({e.at("name").get<std::string>(), e.value("time", 0.f),
                                   e.value("int", 0), e.value("float", 0.f),
                                   e.value("string", std::string())});
        }
        // Stable, so events at the same time fire in the order of the file.
        std::stable_sort(anim.events.begin(), anim.events.end(),
                         [](const auto& x, const auto& y) { return x.time < y.time; });
        data.animations.push_back(std::move(anim));
    }
    return data;
}

} // namespace engine
