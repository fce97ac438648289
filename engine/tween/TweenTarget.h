#pragma once
// The id a tween is registered under, so that killing by a transform, its RectTransform or its
// GameObject all reach the same tweens, and the life token that tells when the target is gone.

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"

namespace engine {

class TweenTarget {
public:
    static const void* Id(const Transform* t) { return t; }
    static const void* Id(const RectTransform* r) { return r ? &r->transform() : nullptr; }
    static const void* Id(const GameObject* g) { return g ? &g->transform() : nullptr; }
    static const void* Id(const Object* o) { return o; }
    static const void* Id(const void* p) { return p; }

    static std::weak_ptr<const void> Life(const Transform& t) { return t.gameObject().lifeToken(); }
    static std::weak_ptr<const void> Life(const Object& o) { return o.lifeToken(); }
};

} // namespace engine
