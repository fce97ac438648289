/*
 * Fills a popup with the gifts in the processor's inbox and passes each claim back to that
 * processor. Opening calls UpdateItem, which throws away the old cells and makes new ones through
 * AddCell; a cell's button leads to OnReceive, whose callback removes the cell once the deletion
 * is confirmed. The cell's object name, built from the gift's Idx, is how the callback finds it
 * again, and claimed_ remembers which gifts were already tapped since the last rebuild.
 */
#include "game/services/UIPostBox.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "game/data/ExceptionLogger.h"
#include "game/data/GameResLoader.h"
#include "game/services/PostBoxProcessor.h"
#include "game/services/SDKInitializer.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {
constexpr const char* kLog = "UIPostBox";
constexpr engine::Vec2 kPanel{600, 760};
constexpr engine::Vec2 kCell{540, 96};
constexpr float kCellGap = 8;
constexpr float kListTop = 250;
const engine::Color kPanelColor = engine::Color::FromRgba8(255, 248, 236);
const engine::Color kCellColor = engine::Color::FromRgba8(246, 232, 210);
const engine::Color kReceiveColor = engine::Color::FromRgba8(110, 170, 120);
const engine::Color kCloseColor = engine::Color::FromRgba8(200, 120, 110);
} // namespace

PostBoxProcessor* UIPostBox::Processor() {
    return SDKInitializer::Instance().PostBoxProcessor();
}

void UIPostBox::OnWillOpen() {
    UpdateItem();
}

void UIPostBox::UpdateItem() {
    // An exception stops the rebuild where it stands and is logged, so it does not reach the code
    // that opens the popup. Cells made up to then stay.
    try {
        if (!rootCell) {
            return;
        }
        auto& cells = rootCell->transform();
        // Going from the last child to the first keeps the remaining indices valid whether or not
        // a destroyed child leaves the list at once.
        for (int i = cells.childCount() - 1; i >= 0; --i) {
            engine::GameObject::Destroy(&cells.GetChild(i)->gameObject());
        }
        // The claims belong to the cells just removed, so a gift that is still in the inbox starts
        // out unclaimed in the new list.
        claimed_.clear();
        auto* processor = Processor();
        int index = 0;
        // Without a processor the index stays 0 and the popup shows the empty text, just as for an
        // empty inbox.
        if (processor != nullptr) {
            for (const auto& post : processor->inBoxData()) {
                AddCell(post, index++);
            }
        }
        if (txtEmpty) {
            txtEmpty->SetActive(index == 0);
        }
    } catch (const std::exception& ex) {
        ExceptionLogger::LogException(ex, "UIPostBox.UpdateItem");
    }
}

void UIPostBox::AddCell(const PostData& post, int index) {
    // Cells stack downward in steps of 96 + 8: index 0 sits at 0, index 1 at -104, index 2 at
    // -208. The name must match the one OnReceive searches for.
    auto* cell = UIFactory::Rect("PostItem_" + std::to_string(post.Idx), &rootCell->transform(),
                                 kCell, {0, -index * (kCell.y + kCellGap)}, {0.5f, 1});
    UIFactory::Panel(cell, kCellColor);
    auto* icon = UIFactory::Rect("itemImage", &cell->transform(), {76, 76}, {-200, 0});
    auto* image = icon->AddComponent<engine::Image>();
    image->SetSprite(GameResLoader::Item(post.ItemType, post.ItemName));
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    const engine::FormatArg args[] = {static_cast<int64_t>(post.Qty)};
    UIFactory::Label("itemQty", &cell->transform(), {200, 60}, {-40, 0}, "", 32)
        ->SetText(engine::Localization::FormatText("X {0}", args));
    auto* receive = UIFactory::Button("btnReceive", &cell->transform(), {160, 72}, {170, 0},
                                      "btn_receive", kReceiveColor);
    engine::Ref<UIPostBox> self(this);
    // The handler runs long after this call, so it captures a copy of the number and not the
    // reference to the gift.
    const int32_t idx = post.Idx;
    clicks_ += receive->onClick.Subscribe([self, idx] {
        if (self) {
            self->OnReceive(idx);
        }
    });
}

void UIPostBox::OnReceive(int32_t idx) {
    // A cell is claimed once, however often its button is entered.
    if (std::ranges::find(claimed_, idx) != claimed_.end()) {
        return;
    }
    auto* processor = Processor();
    if (processor == nullptr) {
        return;
    }
    // The mark is set before the processor is called, so a second tap is turned away even while
    // the first claim is still running. It stays whatever the outcome, until UpdateItem clears it.
    claimed_.push_back(idx);
    engine::Ref<UIPostBox> self(this);
    // The cell goes only when the deletion succeeded; otherwise it stays in view. The search by
    // name also copes with a cell that is already gone. The other cells keep their positions until
    // the next rebuild.
    const bool granted = processor->ReceivePostItem(idx, {}, [self, idx](bool deleted) {
        if (!deleted || !self || !self->rootCell) {
            return;
        }
        if (auto* cell = self->rootCell->transform().Find("PostItem_" + std::to_string(idx))) {
            engine::GameObject::Destroy(&cell->gameObject());
        }
    });
    if (!granted) {
        engine::Log::Warn(kLog, "mail entry {} was not granted", idx);
    }
}

UIPostBox* UIPostBox::Build(engine::Transform* parent) {
    auto* root = UIFactory::Fill("postBox", parent);
    auto* view = root->AddComponent<UIPostBox>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;

    auto* panel = UIFactory::Rect("Panel", &root->transform(), kPanel);
    UIFactory::Panel(panel, kPanelColor, GameArt::kHudPanelPath);
    UIFactory::Label("txtTitle", &panel->transform(), {520, 70}, {0, kPanel.y / 2 - 60},
                     "post_box_title", 40)
        ->SetBold(true);
    view->rootCell = UIFactory::Rect("rootCell", &panel->transform(), {kCell.x, 560}, {0, kListTop},
                                     {0.5f, 0.5f});
    // With the pivot on the top edge, kListTop is where the list begins: it runs from 250 down to
    // -310, inside the panel's lower edge at -380.
    view->rootCell->transform().rectTransform()->SetPivot({0.5f, 1});
    view->txtEmpty =
        &UIFactory::Label("txtEmpty", &panel->transform(), {520, 60}, {0, 0}, "post_box_empty", 28)
             ->gameObject();
    auto* close = UIFactory::CloseButton(&panel->transform(), {76, 76},
                                         {kPanel.x / 2 - 30, kPanel.y / 2 - 30}, kCloseColor);
    view->clicks_ += UIFactory::OnClick(close, view, &UIPostBox::Close);
    root->SetActive(false);
    return view;
}

} // namespace game
