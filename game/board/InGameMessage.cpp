/*
 * Turns each board event into a call to the base class's ShowLocalized with its string id, icon
 * flag, colour, place and sorting. Callers either use a named operation directly or pass a string
 * id to ShowForBoard, which picks the operation for them. Most operations differ only in those
 * arguments, so a new message needs its own operation just when its style or place is not covered
 * by CustomInGameMessage.
 */
#include "game/board/InGameMessage.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/board/CommandShowNoEmptyCell.h"
#include "game/data/GameResLoader.h"

namespace game {

namespace {

constexpr const char* kDefault = "Default";
constexpr const char* kPopup = "Popup-1";
// The canvas's own order, and the order of the messages that do not name another.
constexpr int kOrder = 100;
// Above a position: messages about an item, and the pot's narrower hint.
constexpr engine::Vec3 kAbove{0, 0.4f, 0};
constexpr engine::Vec3 kJustAbove{0, 0.1f, 0};
constexpr engine::Vec3 kLow{0, -1.5f, 0};

} // namespace

InGameMessage* InGameMessage::Build(engine::Transform* parent) {
    auto* root = engine::GameObject::CreateUI("InGameMessage", parent);
    auto* canvas = root->AddComponent<engine::Canvas>();
    // Gives the message its own place in the drawing order instead of its parent's.
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(kOrder);
    auto* message = root->AddComponent<InGameMessage>();
    BuildInto(*message, *root);
    // The energy picture is set once here; later calls only say whether the icon shows, and of the
    // fixed messages ShowChargeEnergy alone asks for it.
    if (message->imgItem) {
        message->imgItem->SetSprite(GameResLoader::Energy());
    }
    return message;
}

// The caller picks the order and layer, so the same text can appear over whichever screen is open.
void InGameMessage::ShowNotEmptyCell(int sort, const std::string& layerName) {
    ShowLocalized("game_msg_full", false, Gold, kGridPosition, sort, layerName);
}

void InGameMessage::ShowNotEmptyInventoryCell(int sort) {
    ShowLocalized("game_msg_inventory_full", false, Gold, kGridPosition, sort, kDefault);
}

void InGameMessage::ShowChargeBattery(engine::Vec3 position) {
    ShowLocalized("game_msg_charge_battery", false, Red, position + kAbove, kOrder, kDefault);
}

void InGameMessage::ShowChargeEnergy(engine::Vec3 position) {
    ShowLocalized("game_msg_charge_energy", true, Green, position + kAbove, kOrder, kDefault);
}

void InGameMessage::ShowUnlockItem(engine::Vec3 position) {
    ShowLocalized("game_unlock_item", false, Gold, position + kAbove, kOrder, kDefault);
}

void InGameMessage::ShowBubbleItem(engine::Vec3 position) {
    ShowLocalized("game_bubble_item", false, Gold, position + kAbove, kOrder, kDefault);
}

void InGameMessage::Lucky(engine::Vec3 position) {
    ShowLocalized("game_msg_lucky", false, Green, position + kAbove, kOrder, kDefault);
}

void InGameMessage::AlreadyProcessingUnlock() {
    ShowLocalized("already_unlock_processing", false, Gold, kFixedPosition, kOrder, kDefault);
}

void InGameMessage::NotAddPackageBox() {
    ShowLocalized("inventory_setbox", false, Gold, kFixedPosition, kOrder, kDefault);
}

// The one message on the popup layer, with order 11 there instead of the board's 100.
void InGameMessage::HomeGuideText() {
    ShowLocalized("setting_guide_home", false, Gold, kFixedPosition, 11, kPopup);
}

// isOn is the mode being left, so the text is the opposite: true shows "power_mode_off".
void InGameMessage::OnOffPowerMode(bool isOn) {
    ShowLocalized(isOn ? "power_mode_off" : "power_mode_on", false, Gold, kLow, kOrder, kDefault);
}

void InGameMessage::UnlockingOriginItem() {
    ShowLocalized("inven_unlocking_guide", false, Gold, kLow, kOrder, kDefault);
}

void InGameMessage::UnlockedOriginItem() {
    ShowLocalized("inven_unlocked_guide", false, Gold, kLow, kOrder, kDefault);
}

void InGameMessage::ShowUnavailablePotItem(engine::Vec3 position) {
    ShowLocalized("unavailable_pot_item", false, Green, position + kJustAbove, kOrder, kDefault);
}

void InGameMessage::CustomInGameMessage(int colorCode, const std::string& localizeKey,
                                        engine::Vec3 startPos, int order, bool imgEnabled,
                                        const std::function<void()>& addAction) {
    if (addAction) {
        addAction();
    }
    ShowLocalized(localizeKey, imgEnabled, colorCode, startPos + kJustAbove, order, kDefault);
}

// Some ids have an alias that leads to the same operation. Position handling varies: for a
// worldPos at y = 1 the battery message stands at 1.4 and an unlisted id at 1.1, while the
// full-board and already-unlocking messages ignore worldPos.
void InGameMessage::ShowForBoard(const std::string& stringId, engine::Vec3 worldPos) {
    if (stringId == "game_msg_charge_battery") {
        ShowChargeBattery(worldPos);
    } else if (stringId == "game_msg_charge_energy") {
        ShowChargeEnergy(worldPos);
    } else if (stringId == "game_unlock_item") {
        ShowUnlockItem(worldPos);
    } else if (stringId == "ShowBubbleItem" || stringId == "game_bubble_item") {
        ShowBubbleItem(worldPos);
    } else if (stringId == "Lucky" || stringId == "game_msg_lucky") {
        Lucky(worldPos);
    } else if (stringId == "no_empty_cell" || stringId == "game_msg_full") {
        // Goes through the command rather than calling ShowNotEmptyCell here, and passes it the
        // usual order of 100.
        CommandShowNoEmptyCell(this).Execute(kOrder);
    } else if (stringId == "unavailable_pot_item") {
        ShowUnavailablePotItem(worldPos);
    } else if (stringId == "already_unlock_processing") {
        AlreadyProcessingUnlock();
    } else if (stringId == "board_block_msg") {
        // Order 101 puts this one above the ordinary messages at 100.
        CustomInGameMessage(Gold, stringId, worldPos, 101, false, {});
    } else if (stringId == "vl_doubleClick") {
        // Green and at order 320, so it also draws above the power-mode banner's 102.
        CustomInGameMessage(Green, stringId, worldPos, 320, false, {});
    } else {
        CustomInGameMessage(Gold, stringId, worldPos, kOrder, false, {});
    }
}

} // namespace game
