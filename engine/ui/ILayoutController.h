#pragma once
// Components that set sizes and positions during a layout rebuild: widths first (parents
// before children), then heights. A self controller sizes its own rect and runs before the
// other controllers of its object; a layout group also places its children.

namespace engine {

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    // Whether this controller is a self controller (sizes its own rect).
    virtual bool controlsSelf() const { return false; }
    // Whether this controller places its children (a layout root reaches up through these).
    virtual bool isLayoutGroup() const { return false; }
};

} // namespace engine
