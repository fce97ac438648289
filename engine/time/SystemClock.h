#pragma once
// The real wall clock of the machine.

#include "engine/time/Clock.h"

namespace engine {

class SystemClock : public Clock {
public:
    DateTime UtcNow() const override;
};

} // namespace engine
