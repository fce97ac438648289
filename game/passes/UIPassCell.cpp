/*
 * Builds and refreshes one milestone row, which holds a list of reward items for the free line and
 * another for the paid line. Build makes the empty row, SetPassReward then fills it and remembers
 * the pass and milestone number, and UpdateUI later redraws the dim and the items from the pass's
 * current state. The row decides nothing about claims; it passes the question on to its items.
 */
#include "game/passes/UIPassCell.h"

#include "game/data/StringUtil.h"
#include "game/orders/OrderArt.h"
#include "game/passes/PassManager.h"
#include "game/ui/UIFactory.h"

namespace game {

// Call it once per row: the items are appended, and earlier ones are not removed. The manager and
// the pass are kept as plain pointers, so both must outlive the row.
void UIPassCell::SetPassReward(PassManager& manager, Pass& pass, int32_t num,
                               const PassRewardProperty& row) {
    manager_ = &manager;
    pass_ = &pass;
    num_ = num;
    if (txtNum) {
        // The merge and sales passes label a row with the count to reach, the others with the
        // row's own number.
        const bool counter =
            pass.ID() == PassManager::kMergePass || pass.ID() == PassManager::kSalesPass;
        txtNum->SetText(counter ? StringUtil::ToCurrencyUnit(static_cast<int64_t>(row.value))
                                : std::to_string(row.num));
    }
    auto fill = [&](engine::GameObject* root, std::vector<engine::Ref<UIPassCellItem>>& cells,
                    const std::vector<PassRewardProperty::RewardInfo>& rewards, int32_t line) {
        const float step = UIPassCellItem::kSize + 8;
        // Centres the items around 0. With two rewards the step is 84 + 8 = 92 and first is -46,
        // so they sit at -46 and 46; a single reward sits at 0.
        const float first = -(static_cast<float>(rewards.size()) - 1) * step / 2;
        for (size_t i = 0; i < rewards.size(); ++i) {
            auto* item = UIPassCellItem::Build(&root->transform(),
                                               {first + step * static_cast<float>(i), 0});
            item->gameObject().SetName("passItem_" + std::to_string(i));
            item->SetReward(manager, pass, line, num, static_cast<int32_t>(i), rewards[i]);
            cells.emplace_back(item);
        }
    };
    if (rootLeftItem) {
        fill(rootLeftItem.get(), freeCells_, row.free, Pass::kFree);
    }
    if (rootRightItem) {
        fill(rootRightItem.get(), paidCells_, row.paid, Pass::kPaid);
    }
    UpdateDim();
}

// One claimable reward is enough, and an empty line gives false.
bool UIPassCell::IsFreeReceivedPossible() const {
    for (const auto& cell : freeCells_) {
        if (cell && cell->IsReceivePossible()) {
            return true;
        }
    }
    return false;
}

bool UIPassCell::IsPaidReceivedPossible() const {
    for (const auto& cell : paidCells_) {
        if (cell && cell->IsReceivePossible()) {
            return true;
        }
    }
    return false;
}

// IsOpened reads the dim's active state, so it answers for the moment of the last call here.
void UIPassCell::UpdateDim() {
    if (goDim && manager_ && pass_) {
        goDim->SetActive(!manager_->IsReached(*pass_, num_));
    }
}

// Redraws the free items as well as the paid ones.
void UIPassCell::UpdatePaidCells() {
    for (auto& cell : freeCells_) {
        if (cell) {
            cell->UpdateUI();
        }
    }
    for (auto& cell : paidCells_) {
        if (cell) {
            cell->UpdateUI();
        }
    }
}

void UIPassCell::UpdateUI() {
    UpdateDim();
    UpdatePaidCells();
}

UIPassCell* UIPassCell::Build(engine::Transform* parent) {
    // Layout: the milestone's label on the left, the free rewards in the middle, the paid ones
    // on the right; the dim lies over all of it while the row is not reached.
    auto* go = UIFactory::Rect("passCell", parent, {kWidth, kHeight});
    auto* cell = go->AddComponent<UIPassCell>();
    UIFactory::Panel(UIFactory::Rect("bg", &go->transform(), {kWidth, kHeight - 8}),
                     engine::Color::FromRgba8(255, 250, 240), OrderArt::kPanel);
    // Across the 640 wide row the label covers -310 to -200, the free rewards -170 to 50 and the
    // paid ones 70 to 310.
    auto* badge = UIFactory::Rect("num", &go->transform(), {110, 60}, {-255, 0});
    UIFactory::Panel(badge, engine::Color::FromRgba8(120, 176, 226), OrderArt::kPanel);
    cell->txtNum = UIFactory::Label("txtNum", &badge->transform(), {110, 60}, {}, "", 26,
                                    engine::Color::White());
    cell->rootLeftItem = UIFactory::Rect("rootLeftItem", &go->transform(), {220, 100}, {-60, 0});
    cell->rootRightItem = UIFactory::Rect("rootRightItem", &go->transform(), {240, 100}, {190, 0});
    auto* dim = UIFactory::Rect("goDim", &go->transform(), {kWidth, kHeight - 8});
    UIFactory::Panel(dim, engine::Color::FromRgba8(60, 52, 46, 110), OrderArt::kPanel);
    cell->goDim = dim;
    return cell;
}

} // namespace game
