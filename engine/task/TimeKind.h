#pragma once
// Which clock a wait or a tween runs on: game time follows Time::timeScale (and stops at 0),
// real time does not.

namespace engine {

enum class TimeKind { Game, Real };

} // namespace engine
