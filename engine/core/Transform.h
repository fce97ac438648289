#pragma once
// Position, rotation and scale of a GameObject, and its place in the hierarchy. Rotation is
// kept as Euler angles; drawing uses the z angle only.

#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class RectTransform;

// A 2D affine map with a z offset carried along (z orders world sprites).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0;
    Vec3 Apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine operator*(const Affine& o) const;
    Affine Inverse() const;
    static Affine Trs(Vec3 t, float degrees, Vec3 s);
};

class Transform {
public:
    explicit Transform(GameObject& owner) : go_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *go_; }
    RectTransform* rectTransform() const { return rect_; }

    // Hierarchy
    Transform* parent() const { return parent_; }
    // Moves this object under another parent (nullptr: a root of its scene). With
    // worldPositionStays the object keeps its place on screen.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // Finds a descendant by names joined with '/', active or not.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& other) const;
    Transform& root();

    // Local placement
    Vec3 localPosition() const;
    void SetLocalPosition(Vec3 p);
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);
    Vec3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vec3 e);

    // World placement
    Vec3 position() const;
    void SetPosition(Vec3 p);
    Vec3 lossyScale() const;
    Vec3 eulerAngles() const;
    void SetEulerAngles(Vec3 e);

    Affine localToWorld() const;
    Affine worldToLocal() const { return localToWorld().Inverse(); }
    Vec3 TransformPoint(Vec3 local) const { return localToWorld().Apply(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return worldToLocal().Apply(world); }

    // Bumped whenever this transform or one above it moves, for caches further down.
    uint64_t version() const;

private:
    friend class GameObject;
    friend class RectTransform;
    friend class Engine;

    void Touch();

    GameObject* go_;
    RectTransform* rect_ = nullptr;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    Vec3 localScale_{1, 1, 1};
    Vec3 localEuler_{};
    uint64_t version_ = 1;

    // localToWorld() as last computed, for the version() and screen it was computed at.
    struct WorldCache {
        uint64_t version = 0;
        int screenWidth = 0;
        int screenHeight = 0;
        Affine world;
    };
    mutable WorldCache world_;
};

} // namespace engine
