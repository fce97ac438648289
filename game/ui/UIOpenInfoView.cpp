/*
 * Looks screens up by registered name and reaches them through small interfaces, so openers need
 * not know the concrete screen classes. The info button takes the same path: its tap parses the
 * stored identity and calls OpenItemBook.
 */
#include "game/ui/UIOpenInfoView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/data/GameResLoader.h"
#include "game/ui/UIViews.h"

namespace game {

namespace {
constexpr const char* kSource = "UIOpenInfoView";
}

bool UIOpenInfoView::OpenItemBook(int32_t group, int32_t value, bool immediate) {
    auto* views = UIViews::Instance();
    auto* view = views ? views->Find(kBookName) : nullptr;
    // A dynamic_cast of null gives null, so the one test below covers a missing registry, a
    // missing screen and a screen of another type.
    auto* book = dynamic_cast<IItemBook*>(view);
    if (!book) {
        engine::Log::Warn(kSource, "no item book to open for {}_{}", group, value);
        return false;
    }
    auto& screen = book->SetItem(group, value);
    if (immediate) {
        screen.OpenImmediate();
    } else {
        screen.Open();
    }
    return true;
}

void UIOpenInfoView::OpenNewOriginItem(const BoardItemProperty& generator) {
    auto* views = UIViews::Instance();
    if (auto* popup =
            dynamic_cast<INewItemPopups*>(views ? views->Find(kNewOriginName) : nullptr)) {
        popup->ShowNewOrigin(generator);
    }
}

void UIOpenInfoView::OpenNewMagicItem(const BoardItemProperty& tool) {
    auto* views = UIViews::Instance();
    if (auto* popup =
            dynamic_cast<INewMagicToolPopup*>(views ? views->Find(kNewMagicName) : nullptr)) {
        popup->ShowNewMagicTool(tool);
    }
}

void UIOpenInfoView::OnClick() {
    // For example, "3_12" opens the book on group 3, value 12, at once, since `immediate` defaults
    // to true.
    auto identity = GameResLoader::ParseIdentity(itemValue_);
    if (!identity) {
        return;
    }
    OpenItemBook(identity->first, identity->second);
}

void UIOpenInfoView::Awake() {
    if (auto* button = gameObject().GetComponent<engine::Button>()) {
        click_ = button->onClick.Subscribe([this] { OnClick(); });
    }
}

} // namespace game
