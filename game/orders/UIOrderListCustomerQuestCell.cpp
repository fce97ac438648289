/*
 * Ties a cell on the order bar to one character's quest and keeps its count, bar and badge
 * current. SetCustomerQuest looks the quest up, hooks its change callback and draws the fixed
 * parts; from then on the quest itself drives UpdateProgress. OnDestroy unhooks the callback,
 * since the quest can outlive the cell. Taps are passed on to whatever onClick holds at that
 * moment.
 */
#include "game/orders/UIOrderListCustomerQuestCell.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutElement.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameString.h"
#include "game/orders/CustomerQuestManager.h"
#include "game/orders/OrderArt.h"
#include "game/orders/UIOrderListCell.h"
#include "game/ui/Localize_TMP.h"
#include "game/ui/UIFactory.h"

namespace game {

// Returns false when there is no manager or no quest for the character. The cell then keeps its
// former name and looks, and UpdateProgress does nothing because quest_ is null.
bool UIOrderListCustomerQuestCell::SetCustomerQuest(int32_t characterId) {
    characterId_ = characterId;
    auto* mgr = CustomerQuestManager::Current();
    quest_ = mgr ? mgr->GetQuestAtCharacter(characterId) : nullptr;
    if (!quest_) {
        engine::Log::Error("CustomQuest",
                           "[CustomQuest] UIOrderListCustomerQuestCell_SetCustomerQuest_{}",
                           characterId);
        return false;
    }
    gameObject().SetName(fmt::format("customerQuest_{}", characterId));
    engine::Ref<UIOrderListCustomerQuestCell> self(this);
    // The quest has a single callback, so this assignment replaces any listener it had before. The
    // Ref keeps a late call from reaching a destroyed cell.
    quest_->OnChangedItemCount = [self] {
        if (self) {
            self->UpdateProgress();
        }
    };
    if (imgMergeItem) {
        int32_t group = quest_->Prop.mergeItemGroup;
        int32_t top = 0;
        // Finds the group's highest item by counting up from 1 until a lookup fails. With values 1
        // to 8 defined, top ends at 8; values must be contiguous, as a gap ends the search.
        for (int32_t v = 1; GameResLoader::FindItem(group, v) != nullptr; ++v) {
            top = v;
        }
        imgMergeItem->SetSprite(
            GameResLoader::BoardItem(GameResLoader::FindItem(group, top), false));
    }
    if (txtQuestName) {
        // Looked up again when the language changes.
        Localize_TMP::Localize(*txtQuestName,
                               characterId <= CustomerQuestManager::kStoryCharacterBase
                                   ? fmt::format("character_name_{}", characterId)
                                   : fmt::format("customer_quest_{}", characterId));
    }
    UpdateProgress();
    return true;
}

// Called once on binding and then on each count change, so it reads everything afresh from the
// quest.
void UIOrderListCustomerQuestCell::UpdateProgress() {
    if (!quest_) {
        return;
    }
    int32_t count = quest_->ItemCount();
    int32_t total = quest_->CompleteCount();
    if (txtProgress) {
        txtProgress->SetText(fmt::format("{} / {}", count, total));
    }
    if (progressSlider) {
        // The fill is capped at 1 while the text is not: 3 of 10 fills 0.3, and 12 of 10 fills the
        // bar but still reads "12 / 10". A total of zero gives an empty bar instead of a division
        // by zero.
        progressSlider->SetFillAmount(
            total > 0 ? std::min(1.f, static_cast<float>(count) / static_cast<float>(total)) : 0.f);
    }
    if (goIndicator) {
        goIndicator->SetActive(quest_->IsReceivePossible());
    }
}

// Swells the whole cell to 1.1 in 0.2 seconds, then settles it back to 1 in another 0.1. The
// second tween starts from the first one's completion, so the Ref is tested again in case the cell
// went away meanwhile.
void UIOrderListCustomerQuestCell::Bump() {
    auto& t = transform();
    // Earlier scale tweens end first, so that quick successive bumps don't compete.
    engine::Tweens::Kill(&t, true);
    engine::Ref<UIOrderListCustomerQuestCell> self(this);
    engine::Tweens::Scale(t, 1.1f, 0.2f).SetEase(engine::Ease::OutBack).OnComplete([self] {
        if (self) {
            engine::Tweens::Scale(self->transform(), 1.f, 0.1f);
        }
    });
}

// Clears the callback before dropping quest_, which is the only way back to it.
void UIOrderListCustomerQuestCell::OnDestroy() {
    if (quest_) {
        quest_->OnChangedItemCount = {};
        quest_ = nullptr;
    }
}

UIOrderListCustomerQuestCell* UIOrderListCustomerQuestCell::Build(engine::Transform* parent) {
    // Layout (112 x the order cells' height): the quest's name along the top of a lilac panel,
    // the quest item in the middle, the count over a thin progress bar at the bottom and a red
    // badge in the top right corner.
    constexpr float kHeight = UIOrderListCell::kHeight;
    // The component goes on the frame's root while the visible parts hang under its button, so
    // Bump scales them all together.
    auto frame = OrderArt::BuildSideCell("customerQuest", "btnQuest", parent, {kWidth, kHeight},
                                         engine::Color::FromRgba8(214, 196, 240));
    auto* cell = frame.root->AddComponent<UIOrderListCustomerQuestCell>();
    auto* button = frame.button;
    // With a height of 112 the name sits at 112 / 2 - 16 = 40 points above the middle, its
    // 22-point box ending 5 points below the top edge.
    cell->txtQuestName = UIFactory::Label("txtQuestName", &button->transform(), {kWidth - 8, 22},
                                          {0, kHeight / 2 - 16}, "", 14);
    auto* icon = UIFactory::Rect("imgMergeItem", &button->transform(), {52, 52}, {0, 4});
    cell->imgMergeItem = icon->AddComponent<engine::Image>();
    cell->imgMergeItem->SetPreserveAspect(true);
    cell->txtProgress =
        UIFactory::Label("txtProgress", &button->transform(), {kWidth - 8, 22}, {0, -30}, "", 16);
    cell->progressSlider = OrderArt::ProgressBar(&button->transform(), kWidth - 24, -46,
                                                 engine::Color::FromRgba8(90, 60, 120, 90),
                                                 engine::Color::FromRgba8(150, 110, 220));
    cell->goIndicator =
        OrderArt::AlertBadge("goIndicator", &button->transform(), {kWidth, kHeight});
    engine::Ref<UIOrderListCustomerQuestCell> self(cell);
    cell->click_ = button->onClick.Subscribe([self] {
        // onClick is tested at tap time, so the owner may set it after Build; until then taps are
        // ignored.
        if (self && self->onClick) {
            self->onClick(*self);
        }
    });
    return cell;
}

} // namespace game
