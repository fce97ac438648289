#pragma once
// The one call through which a game starts inside the app: it registers its scenes and loads
// the first. The app has made the engine and its back ends by then.

#include "app/AppOptions.h"

namespace engine {
class Engine;
}

namespace quillory {

using GameEntry = void (*)(engine::Engine& engine, const AppOptions& options);

} // namespace quillory
