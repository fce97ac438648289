/*
 * Builds the power-mode banner in code and plays it each time the mode is switched. Build creates
 * everything hidden and fills in the references; SetPowerMode then restarts two sequences, one for
 * the banner and one for its mark, and stores the mode. Each sequence is killed before it is
 * replaced, so quick repeated switches show the latest mode from the start.
 */
#include "game/board/InGamePowerMode.h"

#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/board/PowerMode.h"
#include "game/data/GameResLoader.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {

// Over the board, below the screens.
constexpr int kSortOrder = 102;
constexpr engine::Vec2 kSize{500, 150};

// Looks the title up in the current string table at each call; the result is kept in strTitle_.
std::string TitleText() {
    return StringTables::Current().Get("power_mode");
}

} // namespace

InGamePowerMode* InGamePowerMode::Build(engine::Transform* parent) {
    auto* go = engine::GameObject::CreateUI("InGamePowerMode", parent);
    auto& rt = *go->transform().rectTransform();
    // The root fills its parent, so the banner is placed relative to the whole screen area.
    rt.SetAnchors({0, 0}, {1, 1});
    rt.Stretch();
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(kSortOrder);
    auto* power = go->AddComponent<InGamePowerMode>();

    auto* banner = UIFactory::Rect("root", &go->transform(), kSize, {0, 90});
    UIFactory::Panel(banner, engine::Color::FromRgba8(0x3B, 0x2F, 0x28, 235));
    // The x offset works out at -500 / 2 + 56 = -194, near the left end; the marks sit at 500 / 2
    // - 52 = 198, near the right.
    auto* bolt = UIFactory::Rect("icon", &banner->transform(), {64, 64}, {-kSize.x / 2 + 56, 0});
    auto* boltImage = bolt->AddComponent<engine::Image>();
    boltImage->SetSprite(GameResLoader::Energy());
    boltImage->SetPreserveAspect(true);
    boltImage->SetRaycastTarget(false);
    auto* title = UIFactory::Rect("txtTitle", &banner->transform(), {310, 80}, {-4, 0})
                      ->AddComponent<engine::Text>();
    title->SetFontSize(34);
    title->SetBold(true);
    title->SetColor(engine::Color::White());
    title->SetGradient(engine::Color::FromRgba8(0xFF, 0xD7, 0x99),
                       engine::Color::FromRgba8(0xFF, 0xCF, 0x00));
    title->SetAlignment(engine::TextAnchor::MiddleCenter);
    title->SetResizeTextForBestFit(true);
    title->SetResizeTextMinSize(18);
    title->SetResizeTextMaxSize(34);
    title->SetRaycastTarget(false);
    power->txtTitle = title;

    // The marks: a grey cross for off, a green tick for on.
    const struct {
        const char* name;
        const char* glyph;
        engine::Color color;
    } marks[] = {
        {"markOff", "\u2715", engine::Color::FromRgba8(0x9A, 0x8E, 0x84)},
        {"markOn", "\u2713", engine::Color::FromRgba8(0x4C, 0xC2, 0x3A)},
    };
    // The order of marks matters: index 0 becomes checkMarks[0], the off mark, and index 1 the on
    // mark. Both share one position, so at most one may be active at a time.
    for (size_t i = 0; i < 2; ++i) {
        auto* mark =
            UIFactory::Rect(marks[i].name, &banner->transform(), {64, 64}, {kSize.x / 2 - 52, 0});
        UIFactory::Panel(mark, marks[i].color);
        auto* glyph =
            UIFactory::Rect("glyph", &mark->transform(), {60, 60})->AddComponent<engine::Text>();
        glyph->SetText(marks[i].glyph);
        glyph->SetFontSize(40);
        glyph->SetBold(true);
        glyph->SetColor(engine::Color::White());
        glyph->SetAlignment(engine::TextAnchor::MiddleCenter);
        glyph->SetRaycastTarget(false);
        mark->SetActive(false);
        power->checkMarks[i] = mark;
    }
    // Only the banner is hidden; the object that carries this component stays active.
    banner->SetActive(false);
    power->root = banner;
    return power;
}

void InGamePowerMode::Start() {
    strTitle_ = TitleText();
}

// Killing the sequences also stops the callback that would hide the banner, so it is hidden here
// directly. Otherwise a banner interrupted halfway would still be there on the next enable.
void InGamePowerMode::OnDisable() {
    banner_.Kill();
    mark_.Kill();
    if (root) {
        root->SetActive(false);
    }
}

void InGamePowerMode::SetPowerMode(bool value) {
    // The first switch can come before Start has run, so the title is fetched here if it is still
    // missing.
    if (strTitle_.empty()) {
        strTitle_ = TitleText();
    }
    if (root) {
        root->SetActive(true);
        // The pop starts from nothing; without this reset a banner caught mid-animation would grow
        // from its current size.
        root->transform().SetLocalScale({0, 0, 1});
        // The old run must end first, or its closing callback would hide the banner in the middle
        // of the new one.
        banner_.Kill();
        engine::Tweens::Kill(&root->transform());
        // The callback holds its own reference and checks it, so it does not depend on this
        // component or on the banner still existing. The run lasts 0.3 + 1 + 0.2 = 1.5 seconds.
        engine::Ref<engine::GameObject> banner = root;
        banner_ = engine::Tweens::Sequence();
        banner_
            .Append(engine::Tweens::Scale(root->transform(), 1.f, kPopSeconds)
                        .SetEase(engine::Ease::OutBack))
            .AppendInterval(kStaySeconds)
            .Append(engine::Tweens::Scale(root->transform(), 0.f, kShrinkSeconds))
            .AppendCallback([banner] {
                if (banner) {
                    banner->SetActive(false);
                }
            });
        banner_.SetTarget(*this);
    }
    if (txtTitle) {
        txtTitle->SetText(strTitle_ + " " + (value ? "ON" : "OFF"));
    }
    // For true, slot 1 is shown and slot 0 hidden; for false, the reverse.
    auto& shown = checkMarks[value ? 1 : 0];
    auto& hidden = checkMarks[value ? 0 : 1];
    if (hidden) {
        hidden->SetActive(false);
    }
    if (shown) {
        shown->SetActive(true);
        shown->transform().SetLocalScale({0, 0, 1});
        mark_.Kill();
        engine::Tweens::Kill(&shown->transform());
        mark_ = engine::Tweens::Sequence();
        // The wait equals the banner's own pop, so the mark grows from 0.3 to 0.6 seconds, once
        // the banner is at full size.
        mark_.AppendInterval(kPopSeconds)
            .Append(engine::Tweens::Scale(shown->transform(), 1.f, kPopSeconds)
                        .SetEase(engine::Ease::OutBack));
        mark_.SetTarget(*this);
    }
    // Stored outside the checks above, so the mode is kept even when the banner's objects are
    // gone.
    PowerMode::Store(value);
}

} // namespace game
