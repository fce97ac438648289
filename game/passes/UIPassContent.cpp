/*
 * Fills one tab with a pass's title, heading and milestone rows, and keeps the list scrolled to
 * something claimable. SetPass builds the rows once from the pass's reward table; after that
 * UpdateUI refreshes them and then picks the scroll target from their fresh state. The scroll runs
 * as a tween whose handle is kept, so a newer one can replace it.
 */
#include "game/passes/UIPassContent.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "game/passes/PassManager.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"

namespace game {

void UIPassContent::SetPass(PassManager& manager, Pass& pass) {
    pass_ = &pass;
    if (txtTitle) {
        // "pass_name_1" to "pass_name_4".
        const std::string title = fmt::format("pass_name_{}", pass.ID());
        txtTitle->SetText(StringTables::Current().Get(title));
    }
    if (goPaidMenus) {
        goPaidMenus->SetActive(pass.Prop().paidType == PaidType::IAP);
    }
    // Rows are built for the first pass only. A later call changes the title, the heading and
    // pass_ but leaves the existing rows bound as they are.
    if (!rootCell || !cells_.empty()) {
        return;
    }
    const auto& rows = pass.Rewards();
    for (size_t i = 0; i < rows.size(); ++i) {
        auto* cell = UIPassCell::Build(&rootCell->transform());
        cell->gameObject().SetName("passRow_" + std::to_string(i + 1));
        auto& rect = *cell->transform().rectTransform();
        rect.SetAnchors({0.5f, 1}, {0.5f, 1});
        // Anchored to the top edge, row i has its centre half a row plus i rows below it: with a
        // height of 110, row 0 is at -55 and row 2 at -275.
        rect.SetAnchoredPosition(
            {0, -UIPassCell::kHeight / 2 - UIPassCell::kHeight * static_cast<float>(i)});
        cell->SetPassReward(manager, pass, static_cast<int32_t>(i + 1), rows[i]);
        cells_.emplace_back(cell);
    }
    rootCell->transform().rectTransform()->SetSizeDelta(
        {0, UIPassCell::kHeight * static_cast<float>(rows.size())});
}

void UIPassContent::UpdateUI() {
    for (auto& cell : cells_) {
        if (cell) {
            cell->UpdateUI();
        }
    }
    // Must follow the loop: the search asks IsOpened, which reads the dims just updated.
    UpdateReceivableCell();
}

void UIPassContent::UpdateReceivableCell() {
    if (!rootCell) {
        return;
    }
    // With nothing to claim the list goes back to the top.
    float target = 0;
    for (size_t i = 0; i < cells_.size(); ++i) {
        const auto& cell = cells_[i];
        if (cell && cell->IsOpened() &&
            (cell->IsFreeReceivedPossible() || cell->IsPaidReceivedPossible())) {
            // Rows after the first are scrolled 5 further, so row 3 gives 3 * 110 + 5 = 335.
            target = static_cast<float>(i) * UIPassCell::kHeight + (i > 0 ? 5.f : 0.f);
            break;
        }
    }
    auto* content = rootCell->transform().rectTransform();
    auto* viewport = rootCell->transform().parent()->rectTransform();
    // Keeps the target inside the list. Ten rows are 1100 high, so a viewport of 660 allows at
    // most 440; a list shorter than its viewport gives a negative limit, which the outer max turns
    // into 0.
    target = std::max(0.f, std::min(target, content->sizeDelta().y - viewport->sizeDelta().y));
    // Two running tweens would both write the list's position, so the old one ends first.
    scroll_.Kill();
    engine::Ref<engine::GameObject> root = rootCell;
    scroll_ =
        engine::Tweens::To(
            *this,
            [root] { return root ? root->transform().rectTransform()->anchoredPosition().y : 0.f; },
            [root](float y) {
                if (root) {
                    auto* rect = root->transform().rectTransform();
                    rect->SetAnchoredPosition({rect->anchoredPosition().x, y});
                }
            },
            target, 0.3f)
            .SetEase(engine::Ease::OutQuad);
}

// The index goes into the object's name only; the pass is bound later by SetPass.
UIPassContent* UIPassContent::Build(engine::Transform* parent, int index) {
    // Layout: the tab's title and the paid line's heading over a masked list of rows.
    auto* go = UIFactory::Fill("content_" + std::to_string(index), parent);
    auto* content = go->AddComponent<UIPassContent>();
    content->txtTitle = UIFactory::Label("txtTitle", &go->transform(), {600, 44}, {0, 390}, "", 30);
    auto* heading = UIFactory::Rect("goPaidMenus", &go->transform(), {240, 30}, {190, 350});
    UIFactory::Label("txtPaid", &heading->transform(), {240, 30}, {}, "pass_paid_line", 20);
    content->goPaidMenus = heading;
    auto* rows =
        UIFactory::VerticalScrollList("scroll", &go->transform(), {660, 660}, {0, 0}, "rows")
            .content;
    content->rootCell = rows;
    return content;
}

} // namespace game
