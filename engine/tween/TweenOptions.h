#pragma once
// How a tween repeats and how a rotation tween reads its target angles.

namespace engine {

// Restart: every loop runs from the start again. Yoyo: every other loop runs backwards.
// Incremental: every loop continues from where the last one ended.
enum class LoopType { Restart, Yoyo, Incremental };

// Shortest: the shortest way round to the target angles. Beyond360: to the angles as given,
// turning more than once if they say so. WorldAxisAdd, LocalAxisAdd: by the given angles.
enum class RotateMode { Shortest, Beyond360, WorldAxisAdd, LocalAxisAdd };

} // namespace engine
