#pragma once
// A weak handle to one tween, safe to keep after the tween ended.

#include "engine/tween/TweenSettings.h"

namespace engine {

class TweenHandle : public TweenSettings<TweenHandle> {
public:
    using TweenSettings::TweenSettings;
};

} // namespace engine
