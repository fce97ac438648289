/*
 * Shows one daily quest as a row with its picture, title, progress, reward and a claim button that
 * gives way to a done mark. Build makes the row and wires its references and its click; SetQuest
 * then binds it to a quest, fills in what stays fixed for that quest and subscribes to updates.
 * UpdateUI redraws what changes, after an update of the quest's action type or a claim. The cell
 * keeps plain pointers to the quest and the manager, so both must outlive the binding; with a null
 * quest, refreshes and clicks do nothing.
 */
#include "game/orders/UIDailyQuestCell.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/core/RectTransform.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweens.h"
#include "game/data/GameEvents.h"
#include "game/data/GameResLoader.h"
#include "game/data/StringUtil.h"
#include "game/orders/OrderArt.h"
#include "game/orders/Quest.h"
#include "game/orders/QuestManager.h"
#include "game/ui/StringTables.h"
#include "game/ui/UICellTemplate.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UILocalizationRefreshHub.h"

namespace game {

namespace {

// The picture beside each quest of the table, by quest id; none keeps the cell's own.
engine::SpritePtr QuestIcon(int32_t id) {
    // Quests 5, 8 and 9 share a picture. For 5 it is set but not seen, since SetQuest hides this
    // image and shows the bubble. An id outside 1 to 10 gives null, which leaves the former
    // picture in place.
    switch (id) {
    case 1:
        return GameResLoader::Dia();
    case 2:
        return GameResLoader::Energy();
    case 3:
        return GameResLoader::Star();
    case 4:
        return GameResLoader::BoardItem(501, 5);
    case 5:
    case 8:
    case 9:
        return GameResLoader::BoardItem(2, 8);
    case 6:
        return GameResLoader::BoardItem(6666, 1);
    case 7:
        return GameResLoader::MagicItem();
    case 10:
        return GameResLoader::DailyBonus();
    default:
        return nullptr;
    }
}

// The quest whose picture is a bubble, and the bubble's picture (drawn in place without one).
constexpr int32_t kBubbleQuestId = 5;
constexpr std::string_view kBubblePicture = "Img/Quest/Bubble";

void TweenFill(engine::Image* image, float to) {
    if (!image) {
        return;
    }
    // Ends a tween still running on this image, so that two don't write it at once; the new one
    // starts from the amount now shown. The callbacks test their Ref in case the image goes before
    // the tween ends.
    engine::Tweens::Kill(image);
    engine::Ref<engine::Image> fill(image);
    engine::Tweens::To(
        *image, [fill] { return fill ? fill->fillAmount() : 0.f; },
        [fill](float v) {
            if (fill) {
                fill->SetFillAmount(v);
            }
        },
        to, 0.3f)
        .SetEase(engine::Ease::OutQuad);
}

} // namespace

void UIDailyQuestCell::OnEnable() {
    // Set at once, because a disabled cell isn't registered with the hub and would have missed a
    // language change.
    SetTitle();
    UILocalizationRefreshHub::OnRegister(this, [this] { SetTitle(); });
}

void UIDailyQuestCell::OnDisable() {
    // Pairs with OnEnable; the registered callback holds a bare this.
    UILocalizationRefreshHub::OnUnregister(this);
}

void UIDailyQuestCell::SetTitle() {
    if (quest_ && txtTitle) {
        // The key is built from the action type's number, so type 3 reads action_name_3;
        // renumbering the enum would change which titles are shown.
        txtTitle->SetText(StringTables::Current().Get(
            fmt::format("action_name_{}", static_cast<int32_t>(quest_->Prop().actionType))));
    }
}

void UIDailyQuestCell::SetQuest(Quest* quest, QuestManager* mgr) {
    quest_ = quest;
    mgr_ = mgr;
    // A null quest detaches the cell: the subscription is dropped, and the widgets keep what they
    // last showed.
    if (!quest_) {
        updates_ = {};
        return;
    }
    SetTitle();
    if (imgRewardIcon) {
        imgRewardIcon->SetSprite(GameResLoader::Item(quest_->RewardType(), quest_->RewardValue()));
    }
    if (txtRewardQty) {
        txtRewardQty->SetText(StringUtil::ToCurrencyUnit(quest_->RewardQty()));
    }
    int32_t id = quest_->Prop().id;
    if (bubbleObject) {
        bubbleObject->SetActive(id == kBubbleQuestId);
    }
    if (imgQuestIcon) {
        imgQuestIcon->gameObject().SetActive(id != kBubbleQuestId);
        if (auto icon = QuestIcon(id)) {
            imgQuestIcon->SetSprite(icon);
        }
    }
    auto type = quest_->Prop().actionType;
    // Assigning replaces the subscription for an earlier quest, so a reused cell answers only to
    // the action type of its present one.
    updates_ = GameEvents::OnUpdateQuest().Subscribe([this, type](GameActionType changed) {
        if (changed == type) {
            UpdateUI();
        }
    });
    UpdateUI();
}

void UIDailyQuestCell::UpdateUI() {
    if (!quest_) {
        return;
    }
    bool claimed = quest_->QuestComplete();
    int32_t goal = quest_->Goal();
    if (txtProgress) {
        // The count is capped at the goal, so 13 of 10 shows as 10/10. A claimed quest shows its
        // goal twice, whatever its value is.
        txtProgress->SetText(claimed ? fmt::format("{} / {}", goal, goal)
                                     : fmt::format("{}/{}", std::min(quest_->Value(), goal), goal));
    }
    // The cast avoids an integer division: 3 of 4 gives 0.75, not 0. A goal of 0 counts as full
    // instead of dividing by zero.
    float ratio = goal > 0 ? std::min(static_cast<float>(quest_->Value()) / goal, 1.f) : 1.f;
    TweenFill(fill.get(), claimed ? 1.f : ratio);
    bool possible = quest_->IsCompletePossible();
    if (btnStates[0]) {
        btnStates[0]->SetActive(possible);
    }
    if (btnStates[1]) {
        btnStates[1]->SetActive(!possible && !claimed);
    }
    if (btnClaim) {
        btnClaim->SetInteractable(possible);
    }
    if (goCompleteMark) {
        goCompleteMark->SetActive(claimed);
    }
    // Hides the icon's parent, so the amount beside it goes too; the done mark overlaps that area.
    if (imgRewardIcon && imgRewardIcon->transform().parent()) {
        imgRewardIcon->transform().parent()->gameObject().SetActive(!claimed);
    }
}

void UIDailyQuestCell::OnClickComplete() {
    // The manager decides; on a refusal nothing is redrawn and the screen isn't told. After a
    // payment the cell redraws itself before the callback lets the screen update its bar.
    if (!quest_ || !mgr_ || !mgr_->ReceiveReward(*quest_)) {
        return;
    }
    UpdateUI();
    if (OnReceiveComplete) {
        OnReceiveComplete();
    }
}

UIDailyQuestCell* UIDailyQuestCell::Build(engine::Transform* parent) {
    // Layout (620 x 138): the quest's picture at the left, its title and progress bar in the
    // middle, the reward above the claim button at the right.
    constexpr engine::Vec2 kIcon{96, 96};
    constexpr engine::Vec2 kBar{280, 26};
    constexpr engine::Vec2 kButton{140, 56};
    const auto kInk = engine::Color::FromRgba8(60, 52, 46);

    auto* go = UIFactory::Rect("cell", parent, {kWidth, kHeight});
    UIFactory::Panel(go, engine::Color::FromRgba8(250, 242, 228), OrderArt::kPanel);
    auto* cell = go->AddComponent<UIDailyQuestCell>();
    // Leaves a recipe for further cells with the object. It calls Build again, so each cell made
    // by it has its own references and click handler.
    UICellTemplate::Mark(*go, [](engine::Transform* p) { return &Build(p)->gameObject(); });

    auto* iconBack = UIFactory::Rect("iconBack", &go->transform(), {112, 112}, {70, 0}, {0, 0.5f});
    UIFactory::Panel(iconBack, engine::Color::FromRgba8(232, 222, 204), OrderArt::kPanel);
    auto* icon = UIFactory::Rect("imgQuestIcon", &iconBack->transform(), kIcon);
    cell->imgQuestIcon = icon->AddComponent<engine::Image>();
    cell->imgQuestIcon->SetPreserveAspect(true);
    auto* bubble = UIFactory::Rect("bubbleObject", &iconBack->transform(), kIcon);
    // Without the picture file a tinted panel with a circle glyph takes its place, so bubbleObject
    // is set either way.
    if (engine::Resources::HasFile(kBubblePicture)) {
        auto* picture = bubble->AddComponent<engine::Image>();
        picture->SetSprite(engine::Resources::Load(kBubblePicture));
        picture->SetPreserveAspect(true);
    } else {
        UIFactory::Panel(bubble, engine::Color::FromRgba8(176, 214, 240, 200), OrderArt::kPanel);
        UIFactory::Label("txtBubble", &bubble->transform(), kIcon, {}, "", 40,
                         engine::Color::FromRgba8(255, 255, 255))
            ->SetText("\u25CB");
    }
    cell->bubbleObject = bubble;

    cell->txtTitle =
        UIFactory::Label("txtTitle", &go->transform(), {300, 40}, {-20, 28}, "", 26, kInk);
    cell->txtTitle->SetAlignment(engine::TextAnchor::MiddleLeft);
    auto* bar = UIFactory::Rect("bar", &go->transform(), kBar, {-20, -22});
    UIFactory::Panel(bar, engine::Color::FromRgba8(226, 214, 196), OrderArt::kPanel);
    auto* fillGo = UIFactory::Fill("fill", &bar->transform(), {3, 3}, {-3, -3});
    cell->fill =
        UIFactory::Panel(fillGo, engine::Color::FromRgba8(120, 190, 110), OrderArt::kPanel);
    cell->fill->SetType(engine::Image::Type::Filled);
    cell->fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    cell->fill->SetFillAmount(0);
    cell->txtProgress = UIFactory::Label("txtProgress", &bar->transform(), kBar, {}, "", 20, kInk);

    auto* reward = UIFactory::Rect("reward", &go->transform(), {140, 44}, {-90, 34}, {1, 0.5f});
    auto* rewardIcon = UIFactory::Rect("imgRewardIcon", &reward->transform(), {40, 40}, {-40, 0});
    cell->imgRewardIcon = rewardIcon->AddComponent<engine::Image>();
    cell->imgRewardIcon->SetPreserveAspect(true);
    cell->txtRewardQty =
        UIFactory::Label("txtRewardQty", &reward->transform(), {90, 40}, {24, 0}, "", 24, kInk);

    auto* claim = OrderArt::Soften(UIFactory::Button("btnClaim", &go->transform(), kButton,
                                                     {-90, -28}, "daily_quest_btn_claim",
                                                     engine::Color::FromRgba8(104, 176, 110)));
    // The button is moved to the right edge after it is made, so its position is given again, now
    // measured from that edge.
    claim->transform().rectTransform()->SetAnchors({1, 0.5f}, {1, 0.5f});
    claim->transform().rectTransform()->SetAnchoredPosition({-90, -28});
    cell->btnClaim = claim;
    cell->btnStates[0] = &claim->gameObject();
    // Has the size and place of the claim button, since UpdateUI shows it while the quest can't be
    // claimed yet. No click handler is attached to it.
    auto* waiting = UIFactory::Rect("btnWaiting", &go->transform(), kButton, {-90, -28}, {1, 0.5f});
    UIFactory::Panel(waiting, engine::Color::FromRgba8(214, 206, 194), OrderArt::kPanel);
    UIFactory::Label("txtWaiting", &waiting->transform(), kButton, {}, "daily_quest_btn_claim", 22,
                     engine::Color::FromRgba8(150, 140, 128));
    cell->btnStates[1] = waiting;
    auto* done =
        UIFactory::Rect("goCompleteMark", &go->transform(), {140, 70}, {-90, 0}, {1, 0.5f});
    UIFactory::Label("txtDone", &done->transform(), {140, 70}, {}, "daily_quest_done", 26,
                     engine::Color::FromRgba8(84, 160, 92));
    cell->goCompleteMark = done;
    done->SetActive(false);

    cell->click_ = UIFactory::OnClick(claim, cell, &UIDailyQuestCell::OnClickComplete);
    return cell;
}

} // namespace game
