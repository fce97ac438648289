#pragma once
// What a component implements to hear about trigger overlaps of its object's colliders. Both
// objects of a pair are told, each with the other's collider.

namespace engine {

class Collider2D;

class ITriggerHandler2D {
public:
    // Both default to doing nothing, so a handler overrides only what it needs.
    virtual ~ITriggerHandler2D() = default;
    // An overlap with `other` began (also when either side was enabled while overlapping).
    virtual void OnTriggerEnter2D(Collider2D* other) {}
    // An overlap ended, or one side was disabled or destroyed while overlapping.
    virtual void OnTriggerExit2D(Collider2D* other) {}
};

} // namespace engine
