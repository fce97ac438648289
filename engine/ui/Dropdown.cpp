/*
 * Keeps a chosen index into a list of options, mirrors it in a caption and builds a temporary
 * popup list to change it. Changes to the options, the value or the caption parts end in
 * RefreshShownValue, so the caption follows the data. Show creates a blocker and a list under the
 * root canvas; a click on the blocker or an item leads to Hide, which drops the subscriptions and
 * destroys both objects. IsExpanded goes by list_ alone.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// In front of anything a screen uses.
constexpr int kListOrder = 30000;
} // namespace

void Dropdown::SetOptions(std::vector<OptionData> options) {
    options_ = std::move(options);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) {
        options_.push_back({t, nullptr});
    }
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::SetValue(int v) {
    Set(v, true);
}

void Dropdown::SetValueWithoutNotify(int v) {
    Set(v, false);
}

void Dropdown::Set(int v, bool notify) {
    // Clamped to the options: with three of them 7 becomes 2 and -1 becomes 0. With none the value
    // is 0, and std::clamp is not called with an upper bound of -1.
    v = options_.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options_.size()) - 1);
    if (v == value_) {
        RefreshShownValue();
        return;
    }
    value_ = v;
    RefreshShownValue();
    if (notify) {
        onValueChanged.Raise(value_);
    }
}

void Dropdown::SetCaptionText(Text* t) {
    captionText_ = t;
    RefreshShownValue();
}

void Dropdown::SetCaptionImage(Image* i) {
    captionImage_ = i;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // An index outside the options gives null, which empties the caption text and turns the
    // caption image off.
    const OptionData* o =
        value_ >= 0 && value_ < static_cast<int>(options_.size()) ? &options_[value_] : nullptr;
    if (Text* t = captionText_.get()) {
        t->SetText(o ? o->text : std::string());
    }
    if (Image* i = captionImage_.get()) {
        i->SetSprite(o ? o->image : nullptr);
        i->SetEnabled(o && o->image);
    }
}

void Dropdown::OnPointerClick(PointerEventData& e) {
    if (!IsInteractable()) {
        return;
    }
    if (IsExpanded()) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::Show() {
    if (IsExpanded() || !isActiveAndEnabled() || !IsInteractable() || options_.empty()) {
        return;
    }
    Canvas* parentCanvas = gameObject().GetComponentInParent<Canvas>();
    if (!parentCanvas) {
        return;
    }
    Canvas& root = parentCanvas->rootCanvas();
    const Canvas& drawing = parentCanvas->drawingCanvas();

    // The blocker covers the screen just behind the list; a press on it closes the list.
    GameObject* blocker = GameObject::CreateUI("Blocker", &root.transform());
    blocker->transform().rectTransform()->Stretch();
    auto* blockerCanvas = blocker->AddComponent<Canvas>();
    blockerCanvas->SetOverrideSorting(true);
    blockerCanvas->SetSortingLayerName(drawing.sortingLayerName());
    // Order 29999 against the list's 30000, so the items get the pointer before the blocker does.
    blockerCanvas->SetSortingOrder(kListOrder - 1);
    blocker->AddComponent<Image>()->SetColor(Color::Clear());
    listSubs_ += blocker->AddComponent<Button>()->onClick.Subscribe([this] { Hide(); });
    blocker_ = blocker;

    // The list hangs under the root canvas, so masks around the dropdown do not cut it off;
    // it sits below the dropdown, or above it when there is no room below.
    Rect own = transform().rectTransform()->worldRect();
    float h = itemHeight > 0 ? itemHeight : own.height;
    int n = static_cast<int>(options_.size());
    GameObject* list = GameObject::CreateUI("Dropdown List", &root.transform());
    RectTransform& lrt = *list->transform().rectTransform();
    lrt.SetAnchors({0, 0}, {0, 0});
    lrt.SetSizeDelta({own.width, h * static_cast<float>(n)});
    // Measured from the root's lower left corner, y upwards. Four items of 30 need 120: with own.y
    // at 150 the list hangs from the dropdown's lower edge down to 30; with own.y at 100 it would
    // reach -20, so it stands on the upper edge instead.
    if (own.y - h * static_cast<float>(n) >= 0) {
        lrt.SetPivot({0, 1});
        lrt.SetAnchoredPosition({own.x, own.y});
    } else {
        lrt.SetPivot({0, 0});
        lrt.SetAnchoredPosition({own.x, own.yMax()});
    }
    auto* listCanvas = list->AddComponent<Canvas>();
    listCanvas->SetOverrideSorting(true);
    listCanvas->SetSortingLayerName(drawing.sortingLayerName());
    listCanvas->SetSortingOrder(kListOrder);
    list->AddComponent<Image>()->SetColor(listColor);
    int fontSize = itemFontSize > 0 ? itemFontSize : (captionText_ ? captionText_->fontSize() : 24);
    for (int i = 0; i < n; ++i) {
        GameObject* item = GameObject::CreateUI("Item " + std::to_string(i), &list->transform());
        RectTransform& irt = *item->transform().rectTransform();
        // Stretched across the list's width and hung from its top edge; with a height of 30, item
        // 2 sits at -60.
        irt.SetAnchors({0, 1}, {1, 1});
        irt.SetPivot({0.5f, 1});
        irt.SetSizeDelta({0, h});
        irt.SetAnchoredPosition({0, -h * static_cast<float>(i)});
        auto* bg = item->AddComponent<Image>();
        bg->SetColor(i == value_ ? selectedItemColor : itemColor);
        auto* button = item->AddComponent<Button>();
        GameObject* label = GameObject::CreateUI("Item Label", &item->transform());
        label->transform().rectTransform()->Stretch({12, 0}, {-12, 0});
        auto* text = label->AddComponent<Text>();
        text->SetText(options_[static_cast<size_t>(i)].text);
        text->SetFontSize(fontSize);
        text->SetColor(itemTextColor);
        text->SetAlignment(TextAnchor::MiddleLeft);
        // The label leaves the pointer to the item's background, which is on the same object as
        // the button.
        text->SetRaycastTarget(false);
        listSubs_ += button->onClick.Subscribe([this, i] {
            // A changed value raises onValueChanged while the list is still open; picking the
            // current option just closes it.
            SetValue(i);
            Hide();
        });
    }
    list_ = list;
}

void Dropdown::Hide() {
    // Safe from inside an item's click: events raise from a snapshot of their handlers.
    listSubs_.Clear();
    for (Ref<GameObject>* r : {&list_, &blocker_}) {
        if (GameObject* go = r->get()) {
            // Turned off first, so it stops drawing and taking the pointer no matter when the
            // destruction completes.
            go->SetActive(false);
            GameObject::Destroy(go);
        }
        r->reset();
    }
}

// The list and the blocker hang under the root canvas, not under this object, so they would stay
// on screen if they were not closed here.
void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::OnDestroy() {
    Hide();
}

} // namespace engine
