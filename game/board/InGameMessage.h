#pragma once
// The board's one-line floating message. Each operation below sets the text of its string id,
// the icon and the style, places the message and shows it; a new message replaces the one
// showing. Positions are world positions of the board view.

#include <functional>
#include <string>

#include "game/ui/UIFloatingMessage.h"

namespace game {

class InGameMessage : public UIFloatingMessage {
public:
    // Where the board's full-board messages appear (the grid's centre), and the place of the
    // messages that have no position of their own.
    static constexpr engine::Vec3 kGridPosition{0, -0.3f, 0};
    static constexpr engine::Vec3 kFixedPosition{0, -1, 0};

    void ShowNotEmptyCell(int sort, const std::string& layerName);
    void ShowNotEmptyInventoryCell(int sort);
    void ShowChargeBattery(engine::Vec3 position);
    void ShowChargeEnergy(engine::Vec3 position);
    void ShowUnlockItem(engine::Vec3 position);
    void ShowBubbleItem(engine::Vec3 position);
    void Lucky(engine::Vec3 position);
    void AlreadyProcessingUnlock();
    void NotAddPackageBox();
    void HomeGuideText();
    // The power-mode switch's confirmation, with the mode before the switch.
    void OnOffPowerMode(bool isOn);
    void UnlockingOriginItem();
    void UnlockedOriginItem();
    void ShowUnavailablePotItem(engine::Vec3 position);
    void CustomInGameMessage(int colorCode, const std::string& localizeKey, engine::Vec3 startPos,
                             int order, bool imgEnabled, const std::function<void()>& addAction);

    // The board's own messages by string id: the ids above go to their operation, any other id
    // shows gold over the position.
    void ShowForBoard(const std::string& stringId, engine::Vec3 worldPos);

    // Builds the message's own canvas under the parent.
    static InGameMessage* Build(engine::Transform* parent);
};

} // namespace game
