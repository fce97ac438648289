/*
 * Keeps objects in a parent tree and works out where they stand in the world. A change of
 * placement stamps its transform with a fresh number from one counter; version() takes the highest
 * stamp up the parent chain, and localToWorld() reuses its cached matrix while that number and the
 * screen size stay the same. World setters convert into the parent's space and end in the local
 * ones, so they stamp too. Reparenting moves the owning pointer together with the raw child link,
 * then notifies components.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// One counter serves every transform, so the latest change carries the highest stamp. With a
// counter per object, a parent's move could hide behind a child's larger number.
std::atomic<uint64_t> gVersion{1};
}

// The result applies o first and then this map, so parent * local takes a local point to the
// parent's outer space. The z offsets just add; scale and rotation leave them alone.
Affine Affine::operator*(const Affine& o) const {
    Affine r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    r.tz = tz + o.tz;
    return r;
}

Affine Affine::Inverse() const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) {
        // A map flattened by a zero scale has no inverse, so only the offset is undone: with tx =
        // 2, x = 5 gives 3.
        return Affine{1, 0, 0, 1, -tx, -ty, -tz};
    }
    float inv = 1.f / det;
    Affine r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // The offset goes through the inverted matrix, so r.a to r.d must be set first. Scale 2 with
    // tx = 10 gives r.a = 0.5 and r.tx = -5, which takes 10 back to 0.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    r.tz = -tz;
    return r;
}

// Scales first, then turns, then moves. With scale (2, 1) and 90 degrees, the x axis (1, 0)
// becomes (0, 2), apart from rounding.
Affine Affine::Trs(Vec3 t, float degrees, Vec3 s) {
    float rad = degrees * math::kDeg2Rad;
    // Unturned objects are most of them; sin(+-0) is +-0 itself.
    float cs = 1, sn = rad;
    if (rad != 0) {
        cs = std::cos(rad);
        sn = std::sin(rad);
    }
    return Affine{cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y, t.z};
}

void Transform::Touch() {
    version_ = ++gVersion;
}

// A stamp of 5 under a parent stamped 7 yields 7, so moving a parent outdates its whole subtree
// without visiting it.
uint64_t Transform::version() const {
    uint64_t v = 0;
    for (const Transform* t = this; t; t = t->parent_) {
        v = std::max(v, t->version_);
    }
    return v;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

// An empty path gives this transform, and a trailing slash is ignored. Each step takes the first
// child of that name and never backtracks, so a later sibling with the same name is not searched.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto* c : cur->children_) {
            if (c->go_->name() == part) {
                next = c;
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        cur = next;
        if (slash == std::string_view::npos) {
            break;
        }
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        const auto& list = parent_->children_;
        auto it = std::find(list.begin(), list.end(), this);
        return static_cast<int>(it - list.begin());
    }
    if (auto* scene = go_->scene()) {
        auto roots = scene->roots();
        auto it = std::find(roots.begin(), roots.end(), go_);
        return static_cast<int>(it - roots.begin());
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        if (auto* scene = go_->scene()) {
            auto& roots = scene->roots_;
            auto it = std::find_if(roots.begin(), roots.end(),
                                   [this](const auto& p) { return p.get() == go_; });
            if (it == roots.end()) {
                return;
            }
            // The pointer is moved out before the erase, which would otherwise destroy the object.
            auto owned = std::move(*it);
            roots.erase(it);
            index = std::clamp(index, 0, static_cast<int>(roots.size()));
            roots.insert(roots.begin() + index, std::move(owned));
            GameObject::NoteHierarchyChange();
        }
        return;
    }
    auto& list = parent_->children_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) {
        return;
    }
    list.erase(it);
    // The clamp follows the erase, so the index counts the other siblings: in a list of 3, index 9
    // becomes 2, the end. Only children_ is reordered here; ownedChildren_ keeps its order, so
    // never match the two by index.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    GameObject::NoteHierarchyChange();
    Touch();
    for (auto& c : parent_->go_->components_) {
        Engine::Guard("OnTransformChildrenChanged", [&] { c->OnTransformChildrenChanged(); });
    }
}

void Transform::SetAsLastSibling() {
    // Any index past the end is clamped to the last place.
    SetSiblingIndex(1 << 30);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) {
        t = t->parent_;
    }
    return *t;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) {
        return;
    }
    // This also refuses the object itself as parent. A cycle would make the walks up parent_
    // endless.
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("Transform", "cannot parent {} under its own descendant", go_->name());
        return;
    }
    // These walk the parent chain, so they must be read before parent_ changes.
    Vec3 worldPos = position();
    Vec3 worldScale = lossyScale();
    Vec3 worldEuler = eulerAngles();

    // Take ownership out of the old place.
    std::unique_ptr<GameObject> owned;
    if (parent_) {
        auto& owner = parent_->go_->ownedChildren_;
        auto it =
            std::find_if(owner.begin(), owner.end(), [this](auto& p) { return p.get() == go_; });
        owned = std::move(*it);
        owner.erase(it);
        std::erase(parent_->children_, this);
        for (auto& c : parent_->go_->components_) {
            Engine::Guard("OnTransformChildrenChanged", [&] { c->OnTransformChildrenChanged(); });
        }
    } else if (auto* scene = go_->scene()) {
        auto& roots = scene->roots_;
        auto it =
            std::find_if(roots.begin(), roots.end(), [this](auto& p) { return p.get() == go_; });
        if (it != roots.end()) {
            owned = std::move(*it);
            roots.erase(it);
        }
    }
    if (!owned) {
        return;
    }

    parent_ = newParent;
    GameObject::NoteHierarchyChange();
    if (newParent) {
        newParent->go_->ownedChildren_.push_back(std::move(owned));
        newParent->children_.push_back(this);
        go_->SetSceneRecursive(newParent->go_->scene());
    } else {
        // The object still holds its former scene here, so a detached child becomes the last root
        // of that scene.
        Scene* scene = go_->scene();
        if (scene) {
            scene->roots_.push_back(std::move(owned));
        } else {
            owned.release();
        }
    }

    if (worldPositionStays) {
        // parent_ is already the new one, so the setter converts the saved position into the new
        // parent's space.
        SetPosition(worldPos);
        Vec3 parentScale = newParent ? newParent->lossyScale() : Vec3::One();
        // World scale 3 under a parent scale of 2 gives a local 1.5. Under a parent scale near
        // zero the world value is kept, avoiding a division by almost nothing.
        auto div = [](float a, float b) { return std::fabs(b) < 1e-6f ? a : a / b; };
        localScale_ = {div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                       div(worldScale.z, parentScale.z)};
        SetEulerAngles(worldEuler);
    }
    // Without worldPositionStays no setter has run, yet the new parent chain changes the world
    // matrix, so the cache has to be outdated here.
    Touch();
    for (auto& c : go_->components_) {
        Engine::Guard("OnTransformParentChanged", [&] { c->OnTransformParentChanged(); });
    }
    if (newParent) {
        for (auto& c : newParent->go_->components_) {
            Engine::Guard("OnTransformChildrenChanged", [&] { c->OnTransformChildrenChanged(); });
        }
    }
    go_->RefreshSubtree();
}

// For a rect transform x and y follow from its anchors on each call; only z is read from
// localPosition_.
Vec3 Transform::localPosition() const {
    if (rect_) {
        Vec2 p = rect_->anchorReference() + rect_->anchoredPosition();
        return {p.x, p.y, localPosition_.z};
    }
    return localPosition_;
}

void Transform::SetLocalPosition(Vec3 p) {
    if (rect_) {
        if (p.z != localPosition_.z) {
            localPosition_.z = p.z;
            Touch();
        }
        // The reverse of localPosition(): with the anchor reference at x = 100, a local x of 130
        // is stored as an anchored 30.
        rect_->SetAnchoredPosition(p.xy() - rect_->anchorReference());
        return;
    }
    localPosition_ = p;
    Touch();
}

void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    Touch();
}

void Transform::SetLocalEulerAngles(Vec3 e) {
    localEuler_ = e;
    Touch();
}

Affine Transform::localToWorld() const {
    // The screen counts for rect transforms at the top, which sit in the whole screen.
    Engine* engine = Engine::TryCurrent();
    int screenWidth = engine ? engine->screen().width : 0;
    int screenHeight = engine ? engine->screen().height : 0;
    uint64_t v = version();
    // The version covers the ancestors as well, so no separate check of the parent's cache is
    // needed. A new cache holds version 0, which no transform has, so the first call computes.
    if (world_.version == v && world_.screenWidth == screenWidth &&
        world_.screenHeight == screenHeight) {
        return world_.world;
    }
    Affine local = Affine::Trs(localPosition(), localEuler_.z, localScale_);
    world_ = {v, screenWidth, screenHeight, parent_ ? parent_->localToWorld() * local : local};
    return world_.world;
}

Vec3 Transform::position() const {
    return localToWorld().Apply({0, 0, 0});
}

void Transform::SetPosition(Vec3 p) {
    Vec3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
    SetLocalPosition(local);
}

// Multiplies axis by axis and ignores rotation. Under a parent scaled (2, 1), a child turned by 90
// degrees reports x scale 2, though its own x axis has length 1 in the world.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) {
        s = Vec3::Scale(s, t->localScale_);
    }
    return s;
}

// Angles add up per axis and are not wrapped: 200 under 200 reads 400. SetEulerAngles() subtracts
// the same sum.
Vec3 Transform::eulerAngles() const {
    Vec3 e = localEuler_;
    for (const Transform* t = parent_; t; t = t->parent_) {
        e = e + t->localEuler_;
    }
    return e;
}

void Transform::SetEulerAngles(Vec3 e) {
    Vec3 parentEuler = parent_ ? parent_->eulerAngles() : Vec3{};
    SetLocalEulerAngles(e - parentEuler);
}

} // namespace engine
