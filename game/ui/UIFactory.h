#pragma once
// The small pieces screens are built from in code: rects placed by anchors, panels, labels
// whose text comes from a string id, and buttons with a label. Each names its object, so that
// tests and scripts find it by path.

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/data/art/GameArt.h"

namespace game {

class UIFactory {
public:
    // A rect at `position` (its pivot's place relative to the anchor) with a size.
    static engine::GameObject* Rect(std::string name, engine::Transform* parent, engine::Vec2 size,
                                    engine::Vec2 position = {}, engine::Vec2 anchor = {0.5f, 0.5f});
    // A rect that fills its parent, inset by the margins.
    static engine::GameObject* Fill(std::string name, engine::Transform* parent,
                                    engine::Vec2 offsetMin = {}, engine::Vec2 offsetMax = {});
    // A rounded panel from the placeholder art, tinted.
    static engine::Image* Panel(engine::GameObject* go, engine::Color color,
                                std::string_view sprite = GameArt::kUiPanelPath);
    // A picture that keeps its aspect and lets taps through to what lies under it.
    static engine::Image* Picture(engine::GameObject* go, engine::SpritePtr sprite = nullptr);
    // A label; with a string id it is localised and refreshed on a language change.
    static engine::Text* Label(std::string name, engine::Transform* parent, engine::Vec2 size,
                               engine::Vec2 position, std::string_view stringId, int fontSize,
                               engine::Color color = engine::Color::FromRgba8(60, 52, 46));
    // A label whose text may be longer in some languages than its rect: it keeps its font
    // size while the text fits and shrinks down to `minSize` when it does not.
    static engine::Text* ShrinkToFit(engine::Text* label, int minSize);
    // A button with a panel and a centred label (found as "<name>/txtLabel") that shrinks to
    // fit its text.
    static engine::Button* Button(std::string name, engine::Transform* parent, engine::Vec2 size,
                                  engine::Vec2 position, std::string_view stringId,
                                  engine::Color color);
    // A screen's close button, "btnClose", marked with a cross.
    static engine::Button* CloseButton(engine::Transform* parent, engine::Vec2 size,
                                       engine::Vec2 position, engine::Color color);
    // A vertical list in a masked viewport rect: its content object spans the viewport's
    // width and grows down from its top.
    struct ScrollList {
        engine::ScrollRect* scroll;
        engine::GameObject* content;
    };
    static ScrollList VerticalScrollList(std::string name, engine::Transform* parent,
                                         engine::Vec2 size, engine::Vec2 position,
                                         std::string contentName);
    // Calls the view's handler on each click for as long as the view lives; a click that
    // comes after the view is gone does nothing. The button is a pointer or a Ref to one.
    template <class ButtonPtr, class View, class R, class Owner>
    [[nodiscard]] static engine::Subscription OnClick(const ButtonPtr& button, View* view,
                                                      R (Owner::*handler)()) {
        engine::Ref<View> self(view);
        return button->onClick.Subscribe([self, handler] {
            if (self) {
                (self.get()->*handler)();
            }
        });
    }
};

} // namespace game
