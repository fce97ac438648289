#pragma once
// A scrolling list: the content moves inside the viewport when dragged, horizontally and/or
// vertically, keeps moving with inertia after a release (slowing by the deceleration rate)
// and, when elastic, springs back inside its bounds; clamped lists never leave them. Drags that
// start on buttons inside reach the list and cancel those buttons' clicks.

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    // Parts
    RectTransform* content() const { return content_.get(); }
    void SetContent(RectTransform* r) { content_ = r; }
    // The viewport; this object's rect when none is set.
    RectTransform* viewport() const { return viewport_.get(); }
    void SetViewport(RectTransform* r) { viewport_ = r; }
    RectTransform& viewRect() const;

    // Behaviour
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool v) { horizontal_ = v; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool v) { vertical_ = v; }
    MovementType movementType() const { return movementType_; }
    void SetMovementType(MovementType m) { movementType_ = m; }
    float elasticity() const { return elasticity_; }
    void SetElasticity(float v) { elasticity_ = v; }
    bool inertia() const { return inertia_; }
    void SetInertia(bool v) { inertia_ = v; }
    // The share of velocity kept after one second.
    float decelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float v) { decelerationRate_ = v; }

    // State
    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    bool isDragging() const { return dragging_; }
    void StopMovement() { velocity_ = {}; }
    // 0 shows the content's left / bottom edge, 1 its right / top edge.
    Vec2 normalizedPosition() const {
        return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
    }
    void SetNormalizedPosition(Vec2 v);
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

    // Events: the position moved (normalised position), and a drag of the list began or ended.
    Event<Vec2> onValueChanged{"ScrollRect.onValueChanged"};
    Event<> onBeginDrag{"ScrollRect.onBeginDrag"};
    Event<> onEndDrag{"ScrollRect.onEndDrag"};

    // Drag events; public so that handlers on cells can pass them on to the list
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    // The content's bounds and the view's, in the view's local space (for snapping and tests).
    Rect contentBounds() const;
    Rect viewBounds() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Moves the content to a position (clamped to the enabled axes); subclasses may watch it.
    virtual void SetContentAnchoredPosition(Vec2 position);

private:
    void UpdateBounds();
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetNormalizedPosition(float value, int axis);
    void UpdatePrevData();
    static float RubberDelta(float overStretching, float viewSize);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;

    Vec2 velocity_;
    bool dragging_ = false;
    Vec2 pointerStartLocalCursor_;
    Vec2 contentStartPosition_;
    Rect contentBounds_;
    Rect viewBounds_;
    Rect prevContentBounds_;
    Rect prevViewBounds_;
    Vec2 prevPosition_;
    bool hasPrev_ = false;
};

} // namespace engine
