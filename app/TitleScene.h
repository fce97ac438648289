#pragma once
// A plain scene with the game's name in large letters: what the app shows until the game
// provides its own entry.

#include "app/GameEntry.h"

namespace quillory {

class TitleScene {
public:
    static constexpr const char* kName = "Title";
    // A GameEntry: registers the scene and loads it.
    static void Start(engine::Engine& engine, const AppOptions& options);
};

} // namespace quillory
