/*
 * Works out an object's minimum, preferred and flexible size on an axis from its enabled layout
 * elements, and tells whether it opts out of layout. The element with the highest priority that
 * has an opinion decides, and the larger value wins among equals.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

namespace {
enum class Which { Min, Preferred, Flexible };

float Read(const ILayoutElement& e, int axis, Which w) {
    switch (w) {
    case Which::Min:
        return axis == 0 ? e.minWidth() : e.minHeight();
    case Which::Preferred:
        return axis == 0 ? e.preferredWidth() : e.preferredHeight();
    case Which::Flexible:
        return axis == 0 ? e.flexibleWidth() : e.flexibleHeight();
    }
    return 0;
}

float Query(const RectTransform& rect, int axis, Which w, float fallback) {
    float value = fallback;
    // Starts far below ordinary priorities, so the first usable value replaces the fallback
    // instead of being compared with it.
    int priority = -(1 << 30);
    for (const auto& c : rect.gameObject().components()) {
        if (!c->enabled() || c->destroyPending()) {
            continue;
        }
        auto* e = dynamic_cast<const ILayoutElement*>(c.get());
        if (!e) {
            continue;
        }
        if (auto* le = dynamic_cast<const LayoutElement*>(c.get()); le && le->ignoreLayout()) {
            continue;
        }
        int p = e->layoutPriority();
        if (p < priority) {
            continue;
        }
        float v = Read(*e, axis, w);
        // A negative value is skipped before the priority is raised, so a lower one can still
        // answer: -1 at priority 1 and 80 at priority 0 give 80, in either order.
        if (v < 0) {
            continue;
        }
        if (p > priority) {
            priority = p;
            value = v;
        } else {
            value = std::max(value, v);
        }
    }
    return value;
}
} // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return Query(rect, axis, Which::Min, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    // The preferred size is never below the minimum: a minimum of 50 and a preferred size of 30
    // give 50.
    return std::max(Query(rect, axis, Which::Min, 0), Query(rect, axis, Which::Preferred, 0));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return Query(rect, axis, Which::Flexible, 0);
}

bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
    for (const auto& c : rect.gameObject().components()) {
        // A disabled LayoutElement does not count, so switching it off brings the object back into
        // its group.
        if (auto* le = dynamic_cast<const LayoutElement*>(c.get());
            le && le->enabled() && le->ignoreLayout()) {
            return true;
        }
    }
    return false;
}

} // namespace engine
