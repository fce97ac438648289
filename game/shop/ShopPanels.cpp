/*
 * Assembles the shop popups' common parts out of UIFactory pieces. Popup nests a panel in a filled
 * root, hangs the title and close button on the panel and returns plain pointers to them, while
 * LabelOf looks a button's text up by child name.
 */
#include "game/shop/ShopPanels.h"

#include "game/data/art/GameArt.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {
const engine::Color kPanelColor = engine::Color::FromRgba8(250, 240, 226);
const engine::Color kCloseColor = engine::Color::FromRgba8(200, 120, 110);
const engine::Color kActionColor = engine::Color::FromRgba8(120, 190, 120);
} // namespace

ShopPanels::Frame ShopPanels::Popup(std::string name, engine::Transform* parent, engine::Vec2 size,
                                    std::string_view titleId) {
    Frame frame;
    frame.root = UIFactory::Fill(std::move(name), parent);
    frame.panel = UIFactory::Rect("Panel", &frame.root->transform(), size);
    UIFactory::Panel(frame.panel, kPanelColor, GameArt::kHudPanelPath);
    // Positions count from half the panel's size: at 800 by 600 the title is 660 wide at (0, 250)
    // and the close button sits at (355, 255).
    frame.title = UIFactory::ShrinkToFit(UIFactory::Label("txtTitle", &frame.panel->transform(),
                                                          {size.x - 140, 60}, {0, size.y / 2 - 50},
                                                          titleId, 36),
                                         24);
    frame.title->SetBold(true);
    frame.close = UIFactory::Button("btnClose", &frame.panel->transform(), {70, 70},
                                    {size.x / 2 - 45, size.y / 2 - 45}, "", kCloseColor);
    // The X is written as text, not looked up as a string id.
    LabelOf(frame.close)->SetText("X");
    return frame;
}

engine::Button* ShopPanels::Action(std::string name, engine::Transform* parent,
                                   engine::Vec2 position, std::string_view labelId,
                                   engine::Vec2 size) {
    return UIFactory::Button(std::move(name), parent, size, position, labelId, kActionColor);
}

// Gives null when the button has no child called txtLabel.
engine::Text* ShopPanels::LabelOf(engine::Button* button) {
    auto* label = button->transform().Find("txtLabel");
    return label ? label->gameObject().GetComponent<engine::Text>() : nullptr;
}

} // namespace game
