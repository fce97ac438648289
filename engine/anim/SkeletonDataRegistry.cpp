/*
 * Keeps skeletons by name in a module of the current engine and fills it from code or JSON files.
 * Skeletons are shared and constant, so any number of animations can play one.
 */
#include "engine/anim/SkeletonDataRegistry.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

SkeletonDataRegistry& SkeletonDataRegistry::Get() {
    return Engine::Current().Module<SkeletonDataRegistry>();
}

SkeletonDataPtr SkeletonDataRegistry::Register(SkeletonData data) {
    auto ptr = std::make_shared<const SkeletonData>(std::move(data));
    // The key is read from the new object, since data has been moved from. Holders of a replaced
    // skeleton keep the old one alive.
    Get().skeletons_[ptr->name] = ptr;
    return ptr;
}

SkeletonDataPtr SkeletonDataRegistry::Find(std::string_view name) {
    auto& map = Get().skeletons_;
    auto it = map.find(name);
    if (it == map.end()) {
        Log::Warn("SkeletonDataRegistry", "no skeleton named \"{}\"", name);
        return nullptr;
    }
    return it->second;
}

int SkeletonDataRegistry::LoadFile(std::string_view path) {
    static constexpr std::string_view kJson[] = {".json"};
    auto file = Resources::FindFile(path, kJson);
    if (!file) {
        Log::Warn("SkeletonDataRegistry", "no skeleton file \"{}\"", path);
        return 0;
    }
    try {
        std::ifstream in(*file);
        nlohmann::json json = nlohmann::json::parse(in);
        // Everything is parsed before anything is registered, so if the third skeleton of an array
        // is malformed, the first two are not added either.
        std::vector<SkeletonData> read;
        if (json.is_array()) {
            for (const auto& j : json) {
                read.push_back(SkeletonData::FromJson(j));
            }
        } else {
            read.push_back(SkeletonData::FromJson(json));
        }
        for (auto& d : read) {
            Register(std::move(d));
        }
        // Moving the elements out leaves the vector's size as it was. Two skeletons of one name
        // count as two, though the later replaces the earlier.
        return static_cast<int>(read.size());
    } catch (const std::exception& e) {
        Log::Error("SkeletonDataRegistry", "skeleton file \"{}\" is broken: {}", path, e.what());
        return 0;
    }
}

} // namespace engine
