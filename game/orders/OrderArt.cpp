/*
 * Paints simple pictures in code and builds the small widgets that wear them. Register hands two
 * painters to the resource loader under kPanel and kCharacterPrefix; the widget builders then ask
 * for kPanel by name, so Register belongs before the first widget. Soften swaps a button's sprite
 * for the panel, and both the side cells and the close button go through it.
 */
#include "game/orders/OrderArt.h"

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/resources/BitmapPainter.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {

using engine::Color;

Color Hue(size_t hash) {
    // A calm palette of skin, hair and shirt tones for the faces.
    static const Color kTones[] = {
        Color::FromRgba8(246, 200, 160), Color::FromRgba8(224, 172, 130),
        Color::FromRgba8(196, 140, 100), Color::FromRgba8(250, 214, 180),
        Color::FromRgba8(170, 120, 90),  Color::FromRgba8(238, 190, 150),
    };
    return kTones[hash % std::size(kTones)];
}

Color Hair(size_t hash) {
    static const Color kHair[] = {
        Color::FromRgba8(92, 60, 40),    Color::FromRgba8(40, 32, 30),
        Color::FromRgba8(200, 150, 80),  Color::FromRgba8(150, 70, 50),
        Color::FromRgba8(120, 110, 110),
    };
    // Dividing by 7 first lets the hair vary apart from the skin tone. For hash 30 the skin is
    // entry 30 % 6 = 0 and the hair is entry (30 / 7) % 5 = 4.
    return kHair[(hash / 7) % std::size(kHair)];
}

} // namespace

void OrderArt::Register() {
    engine::Resources::Placeholder panel;
    panel.width = 48;
    panel.height = 48;
    panel.border = {16, 16, 16, 16};
    panel.paint = [](std::string_view, engine::Bitmap& bitmap) {
        engine::BitmapPainter p(bitmap);
        p.Clear(Color::Clear());
        // The corner radius of 14 fits inside the 16 unit border, so stretching the middle of the
        // nine-slice leaves the curves undistorted.
        p.FillRoundedRect({0, 0, 48, 48}, 14, Color::White());
        return true;
    };
    engine::Resources::RegisterPlaceholder(std::string(kPanel), std::move(panel));

    engine::Resources::Placeholder face;
    face.width = 96;
    face.height = 96;
    face.paint = [](std::string_view path, engine::Bitmap& bitmap) {
        // The path alone decides the colours, so a customer keeps the same face through one run;
        // std::hash makes no promise across runs.
        size_t hash = std::hash<std::string_view>{}(path);
        engine::BitmapPainter p(bitmap);
        p.Clear(Color::Clear());
        // Shapes are painted back to front: the face circle covers the lower hair, then the fringe
        // starts at the circle's top edge, 50 - 32 = 18.
        p.FillEllipse({48, 34}, {40, 30}, Hair(hash));
        p.FillCircle({48, 50}, 32, Hue(hash));
        p.FillRect({20, 18, 56, 14}, Hair(hash));
        Color eye = Color::FromRgba8(60, 44, 40);
        p.FillCircle({36, 50}, 4.5f, eye);
        p.FillCircle({60, 50}, 4.5f, eye);
        p.FillEllipse({28, 62}, {6, 4}, Color::FromRgba8(240, 150, 140, 160));
        p.FillEllipse({68, 62}, {6, 4}, Color::FromRgba8(240, 150, 140, 160));
        p.DrawLine({38, 68}, {48, 73}, 3, eye);
        p.DrawLine({48, 73}, {58, 68}, 3, eye);
        return true;
    };
    engine::Resources::RegisterPlaceholder(std::string(kCharacterPrefix), std::move(face));
}

engine::Button* OrderArt::Soften(engine::Button* button) {
    // A null button passes through and a button without an Image keeps its look, so a UIFactory
    // call can be wrapped directly.
    if (auto* image = button ? button->gameObject().GetComponent<engine::Image>() : nullptr) {
        image->SetSprite(engine::Resources::Load(kPanel));
    }
    return button;
}

OrderArt::SideCell OrderArt::BuildSideCell(std::string_view name, std::string_view buttonName,
                                           engine::Transform* parent, engine::Vec2 size,
                                           engine::Color tint) {
    auto* go = UIFactory::Rect(std::string(name), parent, size);
    auto* element = go->AddComponent<engine::LayoutElement>();
    element->SetPreferredWidth(size.x);
    element->SetPreferredHeight(size.y);
    // The button is 4 units smaller than the cell each way: a 100 by 80 cell holds a 96 by 76
    // button.
    auto* button = Soften(UIFactory::Button(std::string(buttonName), &go->transform(),
                                            size - engine::Vec2{4, 4}, {}, "", tint));
    return {go, button};
}

engine::Image* OrderArt::ProgressBar(engine::Transform* parent, float width, float y,
                                     engine::Color track, engine::Color fill) {
    auto* bar = UIFactory::Rect("progress", parent, {width, 8}, {0, y});
    UIFactory::Panel(bar, track, kPanel);
    auto* filled = UIFactory::Rect("fill", &bar->transform(), {width, 8}, {});
    auto* image = UIFactory::Panel(filled, fill);
    // The fill rect stays as wide as the track; progress shows as the filled part of the image,
    // which the caller sets.
    image->SetType(engine::Image::Type::Filled);
    image->SetFillMethod(engine::Image::FillMethod::Horizontal);
    return image;
}

engine::GameObject* OrderArt::AlertBadge(std::string_view name, engine::Transform* parent,
                                         engine::Vec2 cellSize) {
    // The offset counts from the cell's centre. In a 100 by 80 cell it is (34, 24), and with a
    // half size of 13 the badge ends 3 units inside the right and top edges.
    auto* badge = UIFactory::Rect(std::string(name), parent, {26, 26},
                                  {cellSize.x / 2 - 16, cellSize.y / 2 - 16});
    UIFactory::Panel(badge, engine::Color::FromRgba8(220, 70, 60), kPanel);
    UIFactory::Label("txtBadge", &badge->transform(), {26, 26}, {}, "", 16, engine::Color::White())
        ->SetText("!");
    badge->SetActive(false);
    return badge;
}

engine::Button* OrderArt::CloseButton(engine::Transform* parent, engine::Vec2 position) {
    auto* close = Soften(UIFactory::Button("btnClose", parent, {64, 64}, position, "",
                                           engine::Color::FromRgba8(200, 120, 110)));
    if (auto* label = close->transform().Find("txtLabel")) {
        auto* text = label->gameObject().GetComponent<engine::Text>();
        text->SetText("\u2715");
        text->SetColor(engine::Color::White());
    }
    return close;
}

} // namespace game
