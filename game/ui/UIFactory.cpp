/*
 * Assembles the common UI pieces that screens are built from in code. Rect and Fill create the
 * bare objects, fixed in size or stretched; Panel and Picture put an image on an existing object,
 * while Label and Button start from Rect and add their components. Button is itself made of Rect,
 * Panel, Label and ShrinkToFit, so a change to one of these shows in the buttons as well. The
 * returned pointers refer to objects placed under the given parent.
 */
#include "game/ui/UIFactory.h"

#include "engine/core/RectTransform.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RectMask2D.h"
#include "game/ui/Localize_TMP.h"

namespace game {

engine::GameObject* UIFactory::Rect(std::string name, engine::Transform* parent, engine::Vec2 size,
                                    engine::Vec2 position, engine::Vec2 anchor) {
    auto* go = engine::GameObject::CreateUI(std::move(name), parent);
    auto& rt = *go->transform().rectTransform();
    // Both anchors share one point, so the size delta is the actual size and does not follow the
    // parent's.
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return go;
}

engine::GameObject* UIFactory::Fill(std::string name, engine::Transform* parent,
                                    engine::Vec2 offsetMin, engine::Vec2 offsetMax) {
    auto* go = engine::GameObject::CreateUI(std::move(name), parent);
    auto& rt = *go->transform().rectTransform();
    // The anchors span the parent, so the object resizes with it and the offsets set the margins.
    rt.SetAnchors({0, 0}, {1, 1});
    rt.Stretch(offsetMin, offsetMax);
    return go;
}

engine::Image* UIFactory::Panel(engine::GameObject* go, engine::Color color,
                                std::string_view sprite) {
    auto* image = go->AddComponent<engine::Image>();
    image->SetSprite(engine::Resources::Load(sprite));
    // Sliced drawing keeps the sprite's borders unstretched, so one small picture can serve panels
    // of many sizes.
    image->SetType(engine::Image::Type::Sliced);
    image->SetColor(color);
    return image;
}

engine::Image* UIFactory::Picture(engine::GameObject* go, engine::SpritePtr sprite) {
    auto* image = go->AddComponent<engine::Image>();
    // Without a sprite the image component is still added, and a picture can be set later.
    if (sprite) {
        image->SetSprite(std::move(sprite));
    }
    image->SetPreserveAspect(true);
    // A picture lets presses through to whatever lies behind it.
    image->SetRaycastTarget(false);
    return image;
}

engine::Text* UIFactory::Label(std::string name, engine::Transform* parent, engine::Vec2 size,
                               engine::Vec2 position, std::string_view stringId, int fontSize,
                               engine::Color color) {
    auto* go = Rect(std::move(name), parent, size, position);
    auto* text = go->AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    text->SetColor(color);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    auto* localized = go->AddComponent<Localize_TMP>();
    // No text is set here, just the id; the words are left to the Localize_TMP component.
    localized->stringId = std::string(stringId);
    return text;
}

engine::Text* UIFactory::ShrinkToFit(engine::Text* label, int minSize) {
    // The current font size becomes the upper limit, so the size must be set before this call. A
    // button label starts at 34 and may shrink to 18.
    label->SetResizeTextMaxSize(label->fontSize());
    label->SetResizeTextMinSize(minSize);
    label->SetResizeTextForBestFit(true);
    return label;
}

engine::Button* UIFactory::Button(std::string name, engine::Transform* parent, engine::Vec2 size,
                                  engine::Vec2 position, std::string_view stringId,
                                  engine::Color color) {
    auto* go = Rect(std::move(name), parent, size, position);
    auto* image = Panel(go, color, GameArt::kUiButtonPath);
    auto* button = go->AddComponent<engine::Button>();
    // The panel image is the button's target graphic. The label on top ignores raycasts, so it
    // does not take the presses.
    button->SetTargetGraphic(image);
    // A longer word in another language shrinks rather than losing its end.
    ShrinkToFit(Label("txtLabel", &go->transform(), size, {}, stringId, 34, engine::Color::White()),
                18);
    return button;
}

engine::Button* UIFactory::CloseButton(engine::Transform* parent, engine::Vec2 size,
                                       engine::Vec2 position, engine::Color color) {
    auto* button = Button("btnClose", parent, size, position, "", color);
    // The chain needs no null checks because Button has just created the "txtLabel" child with its
    // text component.
    button->transform()
        .Find("txtLabel")
        ->gameObject()
        .GetComponent<engine::Text>()
        ->SetText("\u2715");
    return button;
}

UIFactory::ScrollList UIFactory::VerticalScrollList(std::string name, engine::Transform* parent,
                                                    engine::Vec2 size, engine::Vec2 position,
                                                    std::string contentName) {
    auto* viewport = Rect(std::move(name), parent, size, position);
    // Invisible with an alpha of 0, but unlike in Picture the raycast target is not switched off.
    viewport->AddComponent<engine::Image>()->SetColor(engine::Color::FromRgba8(0, 0, 0, 0));
    // Clips the cells to the viewport's rectangle.
    viewport->AddComponent<engine::RectMask2D>();
    auto* scroll = viewport->AddComponent<engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    scroll->SetViewport(viewport->transform().rectTransform());
    auto* content = engine::GameObject::CreateUI(std::move(contentName), &viewport->transform());
    auto& rect = *content->transform().rectTransform();
    // Anchored along the viewport's top edge with the pivot at the top, so the content grows
    // downwards: a height of 900 reaches 900 below that edge.
    rect.SetAnchors({0, 1}, {1, 1});
    rect.SetPivot({0.5f, 1});
    // A width delta of 0 means the viewport's full width. The height starts at 0 and has to be set
    // as cells are added.
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
    scroll->SetContent(&rect);
    // Both parts are returned: the scroll to control the list, and the content as the parent for
    // its cells.
    return {scroll, content};
}

} // namespace game
