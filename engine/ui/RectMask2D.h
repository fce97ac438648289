#pragma once
// Clips the children to this object's rectangle; it needs no graphic of its own.

#include "engine/ui/MaskBase.h"

namespace engine {

class RectMask2D : public MaskBase {};

} // namespace engine
