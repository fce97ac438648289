#pragma once
// The game screen's UI root. Over both the board and the street it holds the top bar (the
// HUD) and two columns of side buttons that lead to features and offers; on the board view it
// holds the order bar with the event box's cell at its left end, the floating message, the
// power-mode banner and the bottom bar. The side buttons start hidden: the feature unlocks and
// the offers show and hide them. The street's floating message hangs under the street view.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace game {

class InGameMain;
class InGameMessage;
class InGamePowerMode;
class OutGameMessage;
class UIGameBottom;
class UIGameHud;
class UIOrderList;
class UIOrderListEventCell;
class EventCellSlider;

class InGameUI : public engine::Component {
public:
    // The root's sort order: above both views, below the screens.
    static constexpr int kSortingOrder = 100;
    // The side buttons' size and their columns' first row, below the order bar.
    static constexpr float kButtonSize = 84;
    static constexpr float kColumnsTop = 250;
    // The room the columns leave above the screen's bottom edge (the bottom bar).
    static constexpr float kColumnsBottom = 140;
    // On the street they stop higher, above the banner on the pavement at the left.
    static constexpr float kStreetColumnsBottom = 240;

    // The registered instance, or nullptr outside the game scene.
    static InGameUI* Instance();
    // A side button's face: an icon and a label, once.
    static void DecorateSideButton(engine::GameObject* button, engine::SpritePtr icon,
                                   std::string_view labelId);

    // Scene references.
    engine::Ref<UIOrderList> orderList;
    engine::Ref<UIGameHud> hud;
    engine::Ref<engine::GameObject> inventory;
    engine::Ref<InGameMain> board;
    engine::Ref<OutGameMessage> outGameMsg;
    // The event box's holder at the order bar's left end; its first child is the cell.
    engine::Ref<engine::GameObject> eventCell;
    engine::Ref<UIOrderListEventCell> eventItemCell;
    // Over both views and every screen: catches the board items of rewards that do not fly to
    // the cell.
    engine::Ref<EventCellSlider> eventCellSlider;
    engine::Ref<engine::GameObject> leftButtons;
    engine::Ref<engine::GameObject> rightButtons;

    // The side buttons.
    engine::Ref<engine::GameObject> btnCollection, btnShop, btnPass, btnInven, btnDailyGift,
        btnStarGift, btnDimsumGift, btnPowerMode, btnDailyBonusTrack, btnDiaDouble, btnNPayAppeal,
        btnPostBox, btnEvent, btnStartPack, btnFreeDia, btnRoulette, btnAutoCat, btnOnlyOneChance,
        btnSeasonPass, btnValentinePackage, btnLunarNewYearPackage, btnCrazyPackage,
        btnThreeCandiPackage, btnOnePlusTwoPackage, btnSamePriceBiggerPackage, btnFreeCash;

    UIOrderList* OrderList() const { return orderList.get(); }
    UIGameHud* Hud() const { return hud.get(); }
    engine::GameObject* Inventory() const { return inventory.get(); }
    UIGameBottom* Bottom() const;
    InGameMessage* GameMsg() const;
    InGamePowerMode* PowerMode() const;
    OutGameMessage* OutGameMsg() const { return outGameMsg.get(); }

    // Builds the root and the board view's order bar and event cell into the game scene, over
    // the board view `inGame` and the street view `outGame` (either may be missing).
    static InGameUI* Build(engine::GameObject* inGame, engine::GameObject* outGame);
    // Builds the top bar under the root once the wallet is up; the existing one when built.
    UIGameHud* BuildHud();

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace game
