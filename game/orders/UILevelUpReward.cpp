/*
 * Shows one level's rewards with a claim button and leads the player through the unclaimed levels.
 * UpdatePendingRewards lists the reached levels still to be claimed, ShowNextAvailableReward picks
 * the one to display, and OnLevelReward draws it and keeps its row in prop_, from which OnClickBtn
 * pays. The list has to be refreshed before a level is picked, as OnWillOpen and OnClickBtn do.
 * What has been claimed is known to LevelUpRewardManager, and the list is rebuilt from there.
 */
#include "game/orders/UILevelUpReward.h"

#include <algorithm>
#include <string>

#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "game/data/GameAnalytics.h"
#include "game/data/GameEvents.h"
#include "game/data/GameItemProvider.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameSound.h"
#include "game/data/RecordView.h"
#include "game/data/StringUtil.h"
#include "game/data/UserController.h"
#include "game/orders/LevelUpRewardManager.h"
#include "game/orders/OrderArt.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIViews.h"

namespace game {

namespace {

constexpr float kPageWidth = 600;
constexpr float kPageHeight = 640;
constexpr float kCellSize = 120;
const auto kInk = engine::Color::FromRgba8(60, 52, 46);

int32_t Level() {
    return RecordView::GetLevelData().Level;
}

// Without a wallet the current level stands in for the highest one, which leaves
// FindNextRewardLevel an empty range and the result -1.
int32_t MaxLevel() {
    auto* wallet = UserController::Instance();
    return wallet ? wallet->MaxLevel() : Level();
}

} // namespace

void UILevelUpReward::OnWillOpen() {
    UpdateUI();
    UpdatePendingRewards();
    ShowNextAvailableReward();
}

void UILevelUpReward::OnEnable() {
    ViewController::OnEnable();
    engine::Ref<UILevelUpReward> self(this);
    // OnLevelReward raises this same event, so the screen also hears its own announcement. The
    // subscription lasts from OnEnable to OnDisable.
    available_ = GameEvents::OnLevelUpAvailable().Subscribe([self](bool available) {
        if (self) {
            self->UpdateLevelUpButton(available);
        }
    });
}

void UILevelUpReward::OnDisable() {
    available_.Reset();
    ViewController::OnDisable();
}

// Goes upward from level 1, so the front is the oldest unclaimed level. At level 5 with 1 to 3
// claimed, the list is {4, 5}.
void UILevelUpReward::UpdatePendingRewards() {
    pendingRewards_.clear();
    for (int32_t level = 1; level <= Level(); ++level) {
        if (!LevelUpRewardManager::IsRewardReceived(level)) {
            pendingRewards_.push_back(level);
        }
    }
}

void UILevelUpReward::ShowNextAvailableReward() {
    OnLevelReward(pendingRewards_.empty() ? FindNextRewardLevel() : pendingRewards_.front());
}

// Looks above the current level, since the reached ones belong to the pending list. The result -1
// means that nothing is left up to the highest level, and OnLevelReward shows it as "MAX".
int32_t UILevelUpReward::FindNextRewardLevel() const {
    for (int32_t level = Level() + 1; level <= MaxLevel(); ++level) {
        if (!LevelUpRewardManager::IsRewardReceived(level)) {
            return level;
        }
    }
    return -1;
}

void UILevelUpReward::ClearCells() {
    if (!rootRewardCell) {
        return;
    }
    auto& root = rootRewardCell->transform();
    while (root.childCount() > 0) {
        auto* child = root.GetChild(0);
        // Taking the child off the root is what lowers childCount and ends the loop; it does not
        // depend on when Destroy takes effect.
        child->SetParent(nullptr, false);
        engine::GameObject::Destroy(&child->gameObject());
    }
}

void UILevelUpReward::OnLevelReward(int32_t level) {
    displayedLevel_ = level;
    ClearCells();
    auto* rewards = Rewards();
    prop_ = level > 0 && rewards ? rewards->GetPropAtLevel(level) : nullptr;
    // The "MAX" case leaves before the availability event is raised, as there is no level to
    // announce.
    if (level == -1) {
        if (txtReward) {
            txtReward->SetActive(false);
        }
        if (rootRewardCell) {
            rootRewardCell->SetActive(false);
        }
        if (txtRewardLevel) {
            txtRewardLevel->SetText("MAX");
        }
        if (btn) {
            btn->SetInteractable(false);
        }
        UpdateUI();
        return;
    }
    if (txtReward) {
        txtReward->SetActive(true);
    }
    if (rootRewardCell) {
        rootRewardCell->SetActive(true);
    }
    if (prop_ != nullptr && rootRewardCell) {
        // One cell per reward, side by side around the middle.
        std::vector<const LevelUpRewardProperty::Reward*> shown;
        // Empty rewards are sorted out before the cells are placed, so the width is worked out
        // from the visible ones and no gap is left in the row.
        for (const auto& reward : prop_->rewards) {
            if (reward.quantity > 0) {
                shown.push_back(&reward);
            }
        }
        // The step is 120 + 16 = 136. Three cells start at -(3 - 1) * 136 / 2 = -136 and stand at
        // -136, 0 and 136; two stand at -68 and 68.
        float x = -(static_cast<float>(shown.size()) - 1) * (kCellSize + 16) / 2;
        for (const auto* reward : shown) {
            auto* cell = UIFactory::Rect("rewardCell", &rootRewardCell->transform(),
                                         {kCellSize, kCellSize}, {x, 0});
            UIFactory::Panel(cell, engine::Color::FromRgba8(250, 236, 210), OrderArt::kPanel);
            auto* icon = UIFactory::Rect("imgItem", &cell->transform(), {80, 80}, {0, 10});
            auto* image = icon->AddComponent<engine::Image>();
            image->SetSprite(GameResLoader::Item(reward->type, reward->value));
            image->SetPreserveAspect(true);
            UIFactory::Label("txtQuantity", &cell->transform(), {kCellSize, 30}, {0, -44}, "", 24,
                             kInk)
                ->SetText(StringUtil::ToCurrencyUnit(static_cast<int64_t>(reward->quantity)));
            x += kCellSize + 16;
        }
    }
    if (txtRewardLevel) {
        txtRewardLevel->SetText("LV." + std::to_string(level));
    }
    UpdateUI();
    GameEvents::OnLevelUpAvailable().Raise(IsReceivable());
}

// When the next level is shown as a preview the pending list is empty, so this is false and the
// button stays off unless an event says otherwise.
bool UILevelUpReward::IsReceivable() const {
    return !pendingRewards_.empty() && pendingRewards_.front() == displayedLevel_;
}

void UILevelUpReward::UpdateLevelUpButton(bool isAvailable) {
    if (btn) {
        // An event's true turns the button on by itself, which is why OnClickBtn compares the
        // levels again before it pays.
        btn->SetInteractable(isAvailable || IsReceivable());
    }
}

void UILevelUpReward::UpdateUI() {
    auto* wallet = UserController::Instance();
    const auto& data = RecordView::GetLevelData();
    // A missing wallet is treated like the highest level, so the other branch can use the pointer
    // freely.
    bool max = wallet == nullptr || wallet->IsMaxLevel();
    if (max) {
        if (progress) {
            progress->SetFillAmount(1);
        }
        if (txtProgress) {
            txtProgress->SetText("MAX");
        }
    } else {
        // The floor of 1 keeps the division from hitting zero. With 30 of 120 the bar fills to
        // 0.25; with 150 of 120 it stops at 1 while the text still reads "150/120".
        int64_t maxExp = std::max<int64_t>(1, wallet->MaxExp());
        if (progress) {
            progress->SetFillAmount(
                std::min(1.f, static_cast<float>(data.Exp) / static_cast<float>(maxExp)));
        }
        if (txtProgress) {
            txtProgress->SetText(std::to_string(data.Exp) + "/" + std::to_string(maxExp));
        }
    }
    if (txtLevel) {
        txtLevel->SetText(std::to_string(data.Level));
    }
    UpdateLevelUpButton(IsReceivable());
}

bool UILevelUpReward::IsRewardEnable() const {
    return !pendingRewards_.empty() || FindNextRewardLevel() != -1;
}

void UILevelUpReward::OnClickBtn() {
    // The claim raises events and calls OnRewarded before it is finished; a click arriving from
    // inside those calls is dropped here. The flag is cleared at the end on both branches.
    if (claiming_) {
        return;
    }
    claiming_ = true;
    const int32_t level = Level();
    if (btn && btn->IsInteractable() && displayedLevel_ != -1 && level >= displayedLevel_) {
        GameSound::Vibrate(GameSound::VibeOptions::WeekVibe);
        GameSound::PlayEffect("levelReward", 0.5f);
        if (!LevelUpRewardManager::IsRewardReceived(displayedLevel_) && level > 0) {
            // The level is marked as received before the payout and before the listeners run, so
            // one that asks about it finds it claimed.
            LevelUpRewardManager::Receive(displayedLevel_);
            if (prop_ != nullptr) {
                GameItemProvider::ProvideRows(prop_->rewards, [](const auto& reward) {
                    return GameItemProvider::Reward{reward.type, reward.quantity, reward.value};
                });
            }
            // The event carries the player's level, while the analytics name below carries the
            // level just claimed; the two differ when older levels are being caught up on.
            GameEvents::OnUserLevelUp().Raise(level);
            GameAnalytics::CustomEvent("QZ_LevelReward_" + std::to_string(displayedLevel_), true);
            if (OnRewarded) {
                OnRewarded();
            }
        }
        // The list has to be rebuilt before the next level is picked from it. With {4, 5} pending,
        // claiming 4 leaves {5} and shows 5; claiming 5 empties the list and shows the next
        // unclaimed level above the player's, or "MAX".
        UpdatePendingRewards();
        ShowNextAvailableReward();
        UpdateUI();
    } else {
        GameSound::Vibrate(GameSound::VibeOptions::Pop);
        GameSound::PlayEffect("full", 0.5f);
    }
    claiming_ = false;
}

UILevelUpReward* UILevelUpReward::Build(UIViews& views,
                                        std::function<LevelUpRewardManager*()> rewards) {
    // Layout: a card with the level and the bar at the top, the shown level's rewards in the
    // middle and the claim button at the bottom.
    auto* root = UIFactory::Fill(kName, &views.transform());
    auto* view = root->AddComponent<UILevelUpReward>();
    view->rewards_ = std::move(rewards);
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    view->dimClickClose = true;

    auto* page = UIFactory::Rect("Panel", &root->transform(), {kPageWidth, kPageHeight});
    UIFactory::Panel(page, engine::Color::FromRgba8(255, 248, 236), OrderArt::kPanel);
    auto* badge = UIFactory::Rect("level", &page->transform(), {110, 110},
                                  {-kPageWidth / 2 + 90, kPageHeight / 2 - 90});
    UIFactory::Panel(badge, engine::Color::FromRgba8(120, 176, 226), OrderArt::kPanel);
    view->txtLevel = UIFactory::Label("txtLevel", &badge->transform(), {110, 110}, {}, "", 48,
                                      engine::Color::White());
    auto* bar = UIFactory::Rect("bar", &page->transform(), {360, 44}, {60, kPageHeight / 2 - 90});
    UIFactory::Panel(bar, engine::Color::FromRgba8(226, 214, 196), OrderArt::kPanel);
    auto* fillGo = UIFactory::Fill("progress", &bar->transform(), {4, 4}, {-4, -4});
    view->progress =
        UIFactory::Panel(fillGo, engine::Color::FromRgba8(120, 200, 120), OrderArt::kPanel);
    // The Filled type is what makes SetFillAmount in UpdateUI cut the picture from the side
    // instead of stretching it.
    view->progress->SetType(engine::Image::Type::Filled);
    view->progress->SetFillMethod(engine::Image::FillMethod::Horizontal);
    view->progress->SetFillAmount(0);
    view->txtProgress =
        UIFactory::Label("txtProgress", &bar->transform(), {360, 44}, {}, "", 24, kInk);

    view->txtRewardLevel = UIFactory::Label("txtRewardLevel", &page->transform(), {kPageWidth, 50},
                                            {0, 120}, "", 36, kInk);
    view->txtReward = &UIFactory::Label("txtReward", &page->transform(), {kPageWidth, 36}, {0, 76},
                                        "level_reward_caption", 24, kInk)
                           ->gameObject();
    view->rootRewardCell =
        UIFactory::Rect("rootRewardCell", &page->transform(), {kPageWidth, kCellSize}, {0, -40});
    view->btn = OrderArt::Soften(UIFactory::Button("btn", &page->transform(), {260, 84},
                                                   {0, -kPageHeight / 2 + 80}, "level_reward_claim",
                                                   engine::Color::FromRgba8(104, 176, 110)));
    auto* close =
        OrderArt::CloseButton(&page->transform(), {kPageWidth / 2 - 48, kPageHeight / 2 - 48});
    view->clicks_ += UIFactory::OnClick(view->btn, view, &UILevelUpReward::OnClickBtn);
    view->clicks_ += UIFactory::OnClick(close, view, &UILevelUpReward::Close);
    root->SetActive(false);
    views.Add(kName, view);
    return view;
}

} // namespace game
