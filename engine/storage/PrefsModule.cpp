/*
 * Ties the store's life to the engine module that owns it.
 */
#include "engine/storage/PrefsModule.h"

namespace engine {
namespace {

std::filesystem::path PrefsPath(const Engine& engine) {
    return engine.dataDir().empty() ? std::filesystem::path() : engine.dataDir() / "prefs.db";
}

} // namespace

PrefsModule::PrefsModule(Engine& engine) : store_(PrefsPath(engine)) {}

PrefsModule::~PrefsModule() {
    // Must happen here: the store's own destructor closes the database without saving.
    if (store_.HasUnsavedChanges()) {
        store_.Save();
    }
}

} // namespace engine
