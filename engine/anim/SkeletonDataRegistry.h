#pragma once
// The skeletons the game knows, by name: registered in code or read from JSON files under the
// assets folder. Lives with the engine, so every test starts empty.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/SkeletonData.h"
#include "engine/core/Engine.h"

namespace engine {

class SkeletonDataRegistry : public EngineModule {
public:
    // The module of the running engine.
    explicit SkeletonDataRegistry(Engine& engine) {}
    static SkeletonDataRegistry& Get();

    // Replaces a skeleton of the same name.
    static SkeletonDataPtr Register(SkeletonData data);
    // nullptr (logged) when unknown.
    static SkeletonDataPtr Find(std::string_view name);
    // Reads one skeleton or an array of them from a JSON file ("Data/Skeletons.json" under the
    // assets folder); a broken file is logged and adds nothing. Returns how many were added.
    static int LoadFile(std::string_view path);

private:
    std::map<std::string, SkeletonDataPtr, std::less<>> skeletons_;
};

} // namespace engine
