/*
 * Assembles the game scene's UI tree in code. Build creates the root inactive, fills the two
 * button columns, adds the order bar and event box to the board view, and activates the root last.
 * BuildHud has to come after it, because it hands the event cell and the right column on to the
 * top bar. Each column carries a component that rescales it when its visible buttons, the screen
 * height or the view change. The getters for the bottom bar, message and power mode forward to the
 * board and give null without one.
 */
#include "game/hud/InGameUI.h"

#include <utility>

#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/board/BoardController.h"
#include "game/board/InGameMain.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameRun.h"
#include "game/data/art/GameArt.h"
#include "game/hud/UIGameHud.h"
#include "game/orders/EventCellSlider.h"
#include "game/orders/UIOrderList.h"
#include "game/orders/UIOrderListEventCell.h"
#include "game/outgame/OutGameMessage.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {

constexpr float kColumnGap = 10;
constexpr float kEdge = 8;
// A button's outer edge lies 8 + 84 = 92 pixels in from the screen's edge. Growing either constant
// past the board's side column stops the build instead of covering board cells.
static_assert(kEdge + InGameUI::kButtonSize <= BoardController::kSideColumnPixels,
              "the side buttons stand beside the board, never over it");
// The event box's cell beside the order bar.
constexpr engine::Vec2 kEventCellSize{92, 104};
// One above the order bar, so the cell draws over the bar's left end where the two overlap.
constexpr int kEventCellOrder = UIOrderList::kSortingOrder + 1;
const engine::Color kButtonColor = engine::Color::FromRgba8(255, 250, 240);

// A column of side buttons down one edge of the screen, under the order bar.
// Keeps a column of side buttons above the bottom bar: a column with more buttons than fit
// shrinks as a whole, from its top.
class ColumnFit : public engine::Component {
public:
    // The street's view, while it shows the columns end higher.
    engine::Ref<engine::GameObject> street;

    // Compares the room between the column's top and bottom limits with the height its active
    // buttons need, and scales the whole column down when they do not fit. On a screen 1280 high
    // the board view leaves 1280 - 250 - 140 = 890, while twelve buttons need 12 * 84 + 11 * 10 =
    // 1118, so the scale is about 0.80. On the street only 790 is left and it drops to about 0.71.
    void LateUpdate() override {
        // Only a button shown or hidden, a switch of view (or the screen's size) changes the fit.
        auto& t = transform();
        auto* screen = t.parent() ? t.parent()->rectTransform() : nullptr;
        const uint64_t version = engine::GameObject::hierarchyVersion();
        const float height = screen ? screen->rect().height : 0;
        const bool onStreet = street && street->activeInHierarchy();
        if (version == seenVersion_ && height == seenHeight_ && onStreet == seenStreet_) {
            return;
        }
        // Stored before the early return below, so a column with nothing to show is not counted
        // again every frame.
        seenVersion_ = version;
        seenHeight_ = height;
        seenStreet_ = onStreet;
        int shown = 0;
        for (int i = 0; i < t.childCount(); ++i) {
            // Counts each button's own active flag, not activeInHierarchy, so the result does not
            // depend on whether the column's parents are shown.
            shown += t.GetChild(i)->gameObject().activeSelf() ? 1 : 0;
        }
        if (shown == 0 || screen == nullptr) {
            return;
        }
        float room = height - InGameUI::kColumnsTop -
                     (onStreet ? InGameUI::kStreetColumnsBottom : InGameUI::kColumnsBottom);
        float needed = static_cast<float>(shown) * InGameUI::kButtonSize +
                       static_cast<float>(shown - 1) * kColumnGap;
        // The scale never exceeds 1. With zero or negative room it also stays 1, since the
        // division would collapse the column or flip it over.
        float scale = needed > room && room > 0 ? room / needed : 1.f;
        // Writes only on a change. This also brings a shrunken column back to full size once
        // enough buttons are hidden.
        if (t.localScale().x != scale) {
            t.SetLocalScale({scale, scale, 1});
        }
    }

private:
    uint64_t seenVersion_ = 0;
    // No real height is negative, so the first LateUpdate always finds a difference and computes
    // the fit.
    float seenHeight_ = -1;
    bool seenStreet_ = false;
};

// Makes an empty column anchored to the top left or top right corner. Its centre line lies 8 + 84
// / 2 = 50 in from the edge, negative on the right because x is measured from that side's anchor.
// `street` may be null; the column then uses the board view's bottom limit throughout.
engine::GameObject* MakeColumn(const char* name, engine::Transform* parent, bool left,
                               engine::GameObject* street) {
    float x = left ? kEdge + InGameUI::kButtonSize / 2 : -kEdge - InGameUI::kButtonSize / 2;
    auto* column =
        UIFactory::Rect(name, parent, {InGameUI::kButtonSize, 900}, {x, 0}, {left ? 0.f : 1.f, 1});
    auto& rt = *column->transform().rectTransform();
    // The pivot at the top edge makes ColumnFit's scaling pull the lower buttons up while the
    // first row stays put. The position is set again afterwards so that it places this top edge,
    // 250 below the screen's top.
    rt.SetPivot({0.5f, 1});
    rt.SetAnchoredPosition({x, -InGameUI::kColumnsTop});
    auto* layout = column->AddComponent<engine::VerticalLayoutGroup>();
    layout->SetSpacing(kColumnGap);
    layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
    // The layout only places the buttons and leaves their size alone. ColumnFit counts on each one
    // being kButtonSize high with kColumnGap between them.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    column->AddComponent<ColumnFit>()->street = street;
    return column;
}

// The button starts without icon or label; DecorateSideButton adds those. It is inactive until a
// feature shows it, and so takes no part in ColumnFit's count.
engine::GameObject* MakeSideButton(const char* name, engine::GameObject* column) {
    auto* go =
        UIFactory::Rect(name, &column->transform(), {InGameUI::kButtonSize, InGameUI::kButtonSize});
    auto* image = UIFactory::Panel(go, kButtonColor, GameArt::kHudPanelPath);
    go->AddComponent<engine::Button>()->SetTargetGraphic(image);
    go->SetActive(false);
    return go;
}

} // namespace

InGameUI* InGameUI::Instance() {
    return GameRun::Registered<InGameUI>();
}

void InGameUI::DecorateSideButton(engine::GameObject* button, engine::SpritePtr icon,
                                  std::string_view labelId) {
    // The label doubles as the mark of a finished button, so a repeated call adds no second icon
    // or label. Renaming "txtLabel" here means renaming it below as well.
    if (button == nullptr || button->transform().Find("txtLabel")) {
        return;
    }
    UIFactory::Picture(UIFactory::Rect("imgIcon", &button->transform(), {52, 52}, {0, 10}),
                       std::move(icon));
    // One line under the icon; a longer name shrinks.
    UIFactory::ShrinkToFit(UIFactory::Label("txtLabel", &button->transform(),
                                            {kButtonSize + 16, 26}, {0, -30}, labelId, 17),
                           11);
}

void InGameUI::Awake() {
    GameRun::Replace(this);
}

void InGameUI::OnDestroy() {
    GameRun::Unregister(this);
}

UIGameBottom* InGameUI::Bottom() const {
    return board ? board->Bottom() : nullptr;
}

InGameMessage* InGameUI::GameMsg() const {
    return board ? board->Msg() : nullptr;
}

InGamePowerMode* InGameUI::PowerMode() const {
    return board ? board->PowerMode() : nullptr;
}

// Either view may be null. Without `inGame` the board, order bar and event cell references stay
// empty; without `outGame` there is no street message and the columns keep the board view's limit.
InGameUI* InGameUI::Build(engine::GameObject* inGame, engine::GameObject* outGame) {
    auto* root = engine::GameObject::CreateUI("InGameUI");
    // Kept inactive while the tree is put together and activated at the very end, when the
    // references are filled in.
    root->SetActive(false);
    auto& rt = *root->transform().rectTransform();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.Stretch();
    root->AddComponent<engine::Canvas>()->SetSortingOrder(kSortingOrder);
    auto* ui = root->AddComponent<InGameUI>();

    // The side buttons: the features down the left edge, the offers down the right.
    auto* left = MakeColumn("leftButtons", &root->transform(), true, outGame);
    auto* right = MakeColumn("rightButtons", &root->transform(), false, outGame);
    ui->leftButtons = left;
    ui->rightButtons = right;
    // Each entry pairs an object name with the member that receives the button. The list order is
    // the order of the children, and so the order from the top of the column down.
    const std::pair<const char*, engine::Ref<engine::GameObject> InGameUI::*> leftSide[] = {
        {"btnCollection", &InGameUI::btnCollection},
        {"btnInven", &InGameUI::btnInven},
        {"btnPowerMode", &InGameUI::btnPowerMode},
        {"btnPass", &InGameUI::btnPass},
        {"btnDailyBonusTrack", &InGameUI::btnDailyBonusTrack},
        {"btnDailyGift", &InGameUI::btnDailyGift},
        {"btnStarGift", &InGameUI::btnStarGift},
        {"btnDimsumGift", &InGameUI::btnDimsumGift},
        {"btnEvent", &InGameUI::btnEvent},
        {"btnRoulette", &InGameUI::btnRoulette},
        {"btnAutoCat", &InGameUI::btnAutoCat},
        {"btnPostBox", &InGameUI::btnPostBox},
    };
    const std::pair<const char*, engine::Ref<engine::GameObject> InGameUI::*> rightSide[] = {
        {"btnShop", &InGameUI::btnShop},
        {"btnStartPack", &InGameUI::btnStartPack},
        {"btnFreeDia", &InGameUI::btnFreeDia},
        {"btnDiaDouble", &InGameUI::btnDiaDouble},
        {"btnOnlyOneChance", &InGameUI::btnOnlyOneChance},
        {"btnSeasonPass", &InGameUI::btnSeasonPass},
        {"btnValentinePackage", &InGameUI::btnValentinePackage},
        {"btnLunarNewYearPackage", &InGameUI::btnLunarNewYearPackage},
        {"btnCrazyPackage", &InGameUI::btnCrazyPackage},
        {"btnThreeCandiPackage", &InGameUI::btnThreeCandiPackage},
        {"btnOnePlusTwoPackage", &InGameUI::btnOnePlusTwoPackage},
        {"btnSamePriceBiggerPackage", &InGameUI::btnSamePriceBiggerPackage},
        {"btnNPayAppeal", &InGameUI::btnNPayAppeal},
        {"btnFreeCash", &InGameUI::btnFreeCash},
    };
    for (const auto& [name, field] : leftSide) {
        ui->*field = MakeSideButton(name, left);
    }
    for (const auto& [name, field] : rightSide) {
        ui->*field = MakeSideButton(name, right);
    }

    // On the board view: the order bar, and the event box's cell at its left end.
    if (auto* view = inGame) {
        ui->board = view->GetComponent<InGameMain>();
        ui->orderList = UIOrderList::Build(&view->transform());
        auto* holder = UIFactory::Fill("eventBox", &view->transform());
        auto* canvas = holder->AddComponent<engine::Canvas>();
        // The event box sits inside the board view but needs a sort order of its own to come out
        // above the order bar.
        canvas->SetOverrideSorting(true);
        canvas->SetSortingOrder(kEventCellOrder);
        // Centres the cell on the order bar's height. Anchored to the top left corner, its centre
        // is 8 + 92 / 2 = 54 from the left edge.
        float y = -UIOrderList::kTopOffset - UIOrderList::kHeight / 2;
        auto* cellHolder = UIFactory::Rect("eventCell", &holder->transform(), kEventCellSize,
                                           {kEdge + kEventCellSize.x / 2, y}, {0, 1});
        auto* cell = UIFactory::Rect("EventCell", &cellHolder->transform(), kEventCellSize);
        UIFactory::Panel(cell, kButtonColor, GameArt::kHudPanelPath);
        auto* icon = UIFactory::Rect("imgItem", &cell->transform(), {60, 60}, {0, 10});
        auto* iconImage = icon->AddComponent<engine::Image>();
        iconImage->SetPreserveAspect(true);
        iconImage->SetRaycastTarget(false);
        auto* count =
            UIFactory::Label("txtEventCount", &cell->transform(), {84, 28}, {0, -34}, "", 22);
        count->SetBold(true);
        ui->eventItemCell = UIOrderListEventCell::Attach(*cell, iconImage, count);
        // Hidden until the box holds something.
        cell->SetActive(false);
        // The reference goes to the holder, which stays active, and not to the cell inside it,
        // which is shown and hidden.
        ui->eventCell = cellHolder;
    }
    // Once out it covers the event box's cell, over both views.
    ui->eventCellSlider = EventCellSlider::Build(
        &root->transform(), kEventCellSize,
        {kEdge + kEventCellSize.x / 2, -UIOrderList::kTopOffset - UIOrderList::kHeight / 2});
    engine::Ref<InGameUI> self(ui);
    // Captures a reference, not a raw pointer, since the landing may come after the UI is gone.
    // The HUD is looked up at landing time because it does not exist yet when this callback is
    // set.
    ui->eventCellSlider->OnLanded = [self] {
        if (!self) {
            return;
        }
        if (self->hud) {
            self->hud->HoldEventItemCell(false);
        }
        if (self->eventItemCell) {
            self->eventItemCell->UpdateEventItemCell();
        }
    };
    if (auto* street = outGame) {
        ui->outGameMsg = OutGameMessage::Build(&street->transform());
    }
    root->SetActive(true);
    return ui;
}

// Repeated calls return the bar built first. Call it after Build: the places are read once here,
// and the event cell is null when there was no board view.
UIGameHud* InGameUI::BuildHud() {
    if (hud) {
        return hud.get();
    }
    UIGameHud::Places places;
    places.eventCell = eventCell.get();
    places.starterPackColumn = rightButtons ? &rightButtons->transform() : nullptr;
    hud = UIGameHud::Build(&transform(), places);
    // Under the side buttons, so a tall column never hides behind the bar.
    hud->transform().SetAsFirstSibling();
    return hud.get();
}

} // namespace game
