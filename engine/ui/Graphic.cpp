#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"

namespace engine {

Graphic::~Graphic() = default;

void Graphic::SetColor(Color c) {
    color_ = c;
}

RectTransform& Graphic::rectTransform() const {
    return *transform().rectTransform();
}

bool Graphic::Raycast(Vec2 screenPoint) const {
    return rectTransform().worldRect().Contains(screenPoint);
}

void Graphic::OnEnable() {}
void Graphic::OnDisable() {}

} // namespace engine
