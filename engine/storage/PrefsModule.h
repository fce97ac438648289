#pragma once
// The engine's one persistent key-value store: prefs.db in the data directory, opened on first
// use (in memory when the engine has no data directory). Pending writes are saved when the
// engine goes down, as the phone platforms do when an application quits.

#include "engine/core/Engine.h"
#include "engine/storage/PrefsStore.h"

namespace engine {

class PrefsModule : public EngineModule {
public:
    explicit PrefsModule(Engine& engine);
    ~PrefsModule() override;

    // The store itself, for callers that hold on to the module.
    PrefsStore& store() { return store_; }

private:
    PrefsStore store_;
};

} // namespace engine
