#pragma once
// A control that raises onClick when the pointer is pressed and released on it, unless the
// press turned into a drag of a list around it.

#include "engine/event/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    // Raised on a click while the button is active and interactable
    Event<> onClick{"Button.onClick"};

    // Clicks from the pointer
    void OnPointerClick(PointerEventData& e) override;
    // Clicks from code (tests, keyboard), with the same checks as a pointer click.
    void Press();
};

} // namespace engine
