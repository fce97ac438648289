#pragma once
// What layouts ask of a child: its minimum, preferred and flexible sizes, computed in two
// passes (widths first, then heights, since wrapped text is taller when narrower).

namespace engine {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;

    // Passes, children before parents
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}

    // Sizes; a negative value means "no opinion" (a flexible size of -1 is none)
    virtual float minWidth() const { return 0; }
    virtual float preferredWidth() const { return 0; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return 0; }
    virtual float preferredHeight() const { return 0; }
    virtual float flexibleHeight() const { return -1; }
    // Where several elements on one object answer, the highest priority wins.
    virtual int layoutPriority() const { return 0; }
};

} // namespace engine
