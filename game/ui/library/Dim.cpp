/*
 * Builds a full-size shade with a button and sets it up for each use. Build makes the inactive
 * template and marks it with a function that builds another one. SetDim then places a backdrop and
 * stores its action, which a click runs through OnClickDim.
 */
#include "game/ui/library/Dim.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/ui/UICellTemplate.h"
#include "game/ui/UIFactory.h"

namespace game {

void Dim::SetDim(const std::string& sortingLayer, int sortOrder, std::function<void()> onClick) {
    auto* canvas = gameObject().GetOrAddComponent<engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingLayerName(sortingLayer);
    canvas->SetSortingOrder(sortOrder);
    auto& t = transform();
    if (auto* rect = t.rectTransform()) {
        rect->SetPivot({0.5f, 0.5f});
        rect->SetAnchors({0, 0}, {1, 1});
        rect->Stretch();
    }
    // A backdrop used before may carry another scale or offset, so both are reset.
    t.SetLocalScale({1, 1, 1});
    t.SetLocalPosition({0, 0, 0});
    OnClick = std::move(onClick);
}

void Dim::OnClickDim() {
    // Taken out before it runs, so a second click finds nothing and the action may store a new
    // one.
    auto action = std::exchange(OnClick, nullptr);
    if (action) {
        action();
    }
}

Dim* Dim::Build(engine::Transform* parent) {
    auto* go = UIFactory::Fill("Dim", parent);
    go->AddComponent<engine::Canvas>()->SetOverrideSorting(true);
    auto* shade = go->AddComponent<engine::Image>();
    // An alpha of 204 out of 255 is 80 percent opaque.
    shade->SetColor(engine::Color::FromRgba8(0, 0, 0, 204));
    auto* button = go->AddComponent<engine::Button>();
    button->SetTransition(engine::Selectable::Transition::None);
    auto* dim = go->AddComponent<Dim>();
    dim->click_ = UIFactory::OnClick(button, dim, &Dim::OnClickDim);
    UICellTemplate::Mark(*go, [](engine::Transform* p) { return &Build(p)->gameObject(); });
    go->SetActive(false);
    return dim;
}

} // namespace game
