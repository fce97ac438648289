/*
 * Supplies what concrete layout groups share: collecting the children that take part, storing size
 * totals per axis, and turning padding and alignment into child positions. Setters and transform
 * events queue a rebuild through SetDirty, while CheckChildren catches other changes by comparing
 * a hash of the children with the last one stored. CalculateLayoutInputHorizontal has to run
 * before rectChildren_ is used in a rebuild, because it refills that list.
 */
#include "engine/ui/LayoutGroup.h"

#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

// A group destroyed while still registered takes itself out of the registry. The engine or the
// registry may already be gone at that point, so both are looked up without being required.
LayoutGroup::~LayoutGroup() {
    if (registered_) {
        if (auto* e = Engine::TryCurrent()) {
            if (auto* r = e->FindModule<CanvasUpdateRegistry>()) {
                r->RemoveLayoutGroup(this);
            }
        }
    }
}

void LayoutGroup::SetPadding(RectOffset p) {
    if (!(p == padding_)) {
        padding_ = p;
        SetDirty();
    }
}

void LayoutGroup::SetChildAlignment(TextAnchor a) {
    if (a != childAlignment_) {
        childAlignment_ = a;
        SetDirty();
    }
}

void LayoutGroup::OnEnable() {
    CanvasUpdateRegistry::Get().AddLayoutGroup(this);
    registered_ = true;
    // Taking the hash now gives CheckChildren a baseline, so it reports only changes made after
    // enabling.
    fingerprint_ = Fingerprint();
    SetDirty();
}

void LayoutGroup::OnDisable() {
    CanvasUpdateRegistry::Get().RemoveLayoutGroup(this);
    registered_ = false;
    // The parent may lay out around this object's new sizes; the children stay put.
    if (auto* rt = transform().rectTransform()) {
        // Calls the rebuilder directly because SetDirty returns early for a component that is not
        // active and enabled.
        LayoutRebuilder::MarkLayoutForRebuild(*rt);
    }
}

void LayoutGroup::OnRectTransformDimensionsChange() {
    if (isActiveAndEnabled()) {
        SetDirty();
    }
}

void LayoutGroup::OnTransformChildrenChanged() {
    if (isActiveAndEnabled()) {
        SetDirty();
    }
}

void LayoutGroup::SetDirty() {
    if (!isActiveAndEnabled()) {
        return;
    }
    if (auto* rt = transform().rectTransform()) {
        LayoutRebuilder::MarkLayoutForRebuild(*rt);
    }
}

uint64_t LayoutGroup::Fingerprint() const {
    // FNV-1a over what decides the layout of the children: who they are, in which order,
    // whether they take part, and the sizes the group does not set itself.
    uint64_t h = 1469598103934665603ull;
    // Multiplying after each xor makes the result depend on order, so swapping two siblings
    // changes the hash.
    auto mix = [&h](uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    const Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) {
        Transform* c = t.GetChild(i);
        mix(reinterpret_cast<uintptr_t>(c));
        mix(c->gameObject().activeSelf() ? 1 : 2);
        if (auto* rt = c->rectTransform()) {
            for (int axis = 0; axis < 2; ++axis) {
                // Sizes this group assigns are left out; otherwise its own layout would look like
                // an outside change and queue another rebuild.
                if (!controlsChildSize(axis)) {
                    float v = axis == 0 ? rt->sizeDelta().x : rt->sizeDelta().y;
                    uint32_t bits;
                    // The exact bits are hashed, so even a tiny change of size counts.
                    std::memcpy(&bits, &v, sizeof bits);
                    mix(bits);
                }
            }
        }
    }
    return h;
}

void LayoutGroup::CheckChildren() {
    uint64_t f = Fingerprint();
    if (f != fingerprint_) {
        // Stored before queuing, so one change is reported once and not again on the next check.
        fingerprint_ = f;
        SetDirty();
    }
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    rectChildren_.clear();
    const Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) {
        Transform* c = t.GetChild(i);
        RectTransform* rt = c->rectTransform();
        // A child waiting to be destroyed is still in the hierarchy but must no longer take up
        // space.
        if (!rt || !c->gameObject().activeInHierarchy() || c->gameObject().destroyPending() ||
            LayoutUtility::IgnoresLayout(*rt)) {
            continue;
        }
        rectChildren_.push_back(rt);
    }
    // The rebuild now reflects the children as they are.
    fingerprint_ = Fingerprint();
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment_);
    // Reads the anchor as a grid of three columns per row, giving 0, 0.5 or 1 on each axis. Value
    // 5 yields 5 % 3 = 2, so 1 horizontally, and 5 / 3 = 1, so 0.5 vertically. This relies on the
    // order of TextAnchor's values.
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding +
                     static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
    Vec2 size = rectTransform().rect().size();
    float available = axis == 0 ? size.x : size.y;
    // With a width of 200, padding of 10 on both sides and content of 100, the surplus is 80, and
    // centred content starts at 10 + 40 = 50. The surplus turns negative when content is too
    // large, so centred content then overflows both sides equally.
    float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding_.left : padding_.top) +
           surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) const {
    // With both anchors on the parent's top-left corner, sizeDelta is the child's actual size and
    // anchoredPosition is its pivot's offset from that corner.
    child.SetAnchors({0, 1}, {0, 1});
    Vec2 p = child.anchoredPosition();
    Vec2 s = child.sizeDelta();
    if (axis == 0) {
        // The pivot is what gets positioned, so a child 40 wide with pivot 0.5 at pos 10 gets x =
        // 30.
        p.x = pos + s.x * child.pivot().x;
    } else {
        // Y points up while pos counts downwards, hence the negation: height 20, pivot 0.5 and pos
        // 10 give y = -20.
        p.y = -pos - s.y * (1 - child.pivot().y);
    }
    child.SetAnchoredPosition(p);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) const {
    child.SetAnchors({0, 1}, {0, 1});
    Vec2 s = child.sizeDelta();
    if (axis == 0) {
        s.x = size;
    } else {
        s.y = size;
    }
    child.SetSizeDelta(s);
    // Positioning comes after the resize because it reads sizeDelta to find the pivot.
    SetChildAlongAxis(child, axis, pos);
}

} // namespace engine
