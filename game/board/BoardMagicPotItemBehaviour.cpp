/*
 * Turns a board item into a pot that can be fed, and shows its state. OnInit builds the child
 * objects, makes sure of an id, creates the rules object, then fills the gauge and starts the idle
 * pose. The id has to come before the rules, which load their points by it. Later feeds go through
 * ConsumeItem to the rules, which call back for the floating number and the animations and refresh
 * the gauge through OnAdded.
 */
#include "game/board/BoardMagicPotItemBehaviour.h"

#include <string>

#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweens.h"
#include "game/board/BoardMagicArt.h"
#include "game/data/GameLog.h"
#include "game/data/UserAPI.h"
#include "game/ui/UIOpenInfoView.h"

namespace game {

using engine::Ease;
using engine::Tweens;
using engine::Vec3;

namespace {

// The gauge under the pot and the floating gain above it, in the item's own units.
constexpr float kGaugeY = -0.36f;
// At this width "12/48" takes 0.5 units and fits the 0.62 wide gauge back.
constexpr float kGlyphWidth = 0.1f;
constexpr float kGlyphHeight = 0.15f;
constexpr float kFloatY = 0.25f;
constexpr float kFloatRise = 0.35f;

} // namespace

// Zero stands for no id and draws a new one. Call it before OnInit creates the rules, as they copy
// the id and do not follow a later change.
void BoardMagicPotItemBehaviour::SetOriginId(int64_t id) {
    if (id == 0) {
        CreateOriginId();
        return;
    }
    OriginId = id;
}

// The counter is kept in the board save and raised before use. A missing counter makes the first
// id 1, so 0 stays free to mean none.
void BoardMagicPotItemBehaviour::CreateOriginId() {
    auto& counters = UserAPI::GetBoardData().lastOrigin;
    auto it = counters.find(kPotCounter);
    int64_t id = (it == counters.end() ? 0 : it->second) + 1;
    counters.insert_or_assign(kPotCounter, id);
    OriginId = id;
}

void BoardMagicPotItemBehaviour::BuildViews() {
    auto& t = transform();
    // The picture moves inside its own frame, so a press's squeeze never stops the animation.
    skeleton = engine::GameObject::Create("skeleton", &t);
    if (sprItemObject) {
        sprItemObject->transform().SetParent(&skeleton->transform(), false);
    }
    txtMagicCount = engine::GameObject::Create("txtMagicCount", &t);
    txtMagicCount->transform().SetLocalPosition({0, kGaugeY, -0.045f});
    auto* back = engine::GameObject::Create("back", &txtMagicCount->transform());
    back->transform().SetLocalPosition({0, 0, 0.001f});
    back->AddComponent<engine::SpriteRenderer>(engine::Resources::Load(BoardMagicArt::kGaugeBack))
        ->SetSize({0.62f, 0.2f});
    // Must stay the second child, after the back, because UpdateCountUI finds the label by index
    // 1.
    engine::GameObject::Create("label", &txtMagicCount->transform());
    txtMagicCount->SetActive(false);
    txtFloatingValue = engine::GameObject::Create("txtFloatingValue", &t);
    txtFloatingValue->SetActive(false);
}

void BoardMagicPotItemBehaviour::OnInit() {
    if (!skeleton) {
        BuildViews();
    }
    if (OriginId == 0) {
        CreateOriginId();
    }
    const auto& prop = Prop();
    // A merged pot keeps its rules: a spawn it runs must see the same pot to the end.
    if (!pot_ && !(prop.spawnGroupIds.empty() && prop.spawnItems.empty())) {
        // A row with neither spawn groups nor spawn items gets no rules; its gauge stays hidden
        // and feeding it does nothing.
        pot_ = std::make_unique<BoardMagicPot>(*this, prop.mergeItemType, OriginId);
        added_ = pot_->OnAdded.Subscribe([this] { UpdateCountUI(); });
        OpenMagicPortal();
    }
    UpdateCountUI();
    PlayAnimation("idle");
}

void BoardMagicPotItemBehaviour::OpenMagicPortal() {
    // The first working pot the player gets: the item book shows what it does, once. The daily
    // quest that asks for a cast is offered from then on.
    if (GameLog::IsUsedContent(kPortalContent)) {
        return;
    }
    // Marked as used only if the book really opened; otherwise the next pot set up tries again.
    if (UIOpenInfoView::OpenItemBook(Prop().group, Prop().value, false)) {
        GameLog::UseContent(kPortalContent);
    }
}

void BoardMagicPotItemBehaviour::OnDestroy() {
    // Drops the subscription before the base class tears down, so a change of points no longer
    // reaches this view.
    added_.Reset();
    BoardItemBehaviour::OnDestroy();
}

void BoardMagicPotItemBehaviour::UpdateCountUI() {
    if (!txtMagicCount) {
        return;
    }
    if (!pot_) {
        countText_.clear();
        txtMagicCount->SetActive(false);
        return;
    }
    countText_ = std::to_string(pot_->CurrentPoint()) + "/" + std::to_string(pot_->MaxPoint());
    txtMagicCount->SetActive(true);
    auto& t = txtMagicCount->transform();
    if (t.childCount() > 1) {
        BoardMagicArt::SetLabel(t.GetChild(1)->gameObject(), countText_, kGlyphWidth, kGlyphHeight,
                                kOrderRest);
    }
}

void BoardMagicPotItemBehaviour::ConsumeItem(BoardItemBehaviour& targetItem) {
    if (pot_) {
        pot_->HandleCastingPot(targetItem);
    }
}

void BoardMagicPotItemBehaviour::ShowFloatingValue(int32_t points) {
    if (!txtFloatingValue) {
        return;
    }
    auto& t = txtFloatingValue->transform();
    // A feed during the flight stops the old tween and restarts the number at its lower position
    // and full size.
    Tweens::Kill(&t);
    txtFloatingValue->SetActive(true);
    BoardMagicArt::SetLabel(*txtFloatingValue, "+" + std::to_string(points), kGlyphWidth * 1.3f,
                            kGlyphHeight * 1.3f, kOrderFly);
    t.SetLocalPosition({0, kFloatY, -0.06f});
    t.SetLocalScale({1, 1, 1});
    // The completion callback checks this reference because the label may be gone by the time it
    // runs. The number rises for 0.6 seconds, shrinks for 0.2 and is then hidden.
    engine::Ref<engine::GameObject> ref(txtFloatingValue.get());
    auto seq = Tweens::Sequence();
    seq.Append(Tweens::LocalMoveY(t, kFloatY + kFloatRise, 0.6f).SetEase(Ease::OutQuad));
    seq.Append(Tweens::Scale(t, 0.f, 0.2f).SetEase(Ease::InQuad));
    seq.OnComplete([ref] {
        if (ref) {
            ref->SetActive(false);
        }
    });
}

// Starts a looping pose and returns the length the caller should wait. The loops have no end of
// their own, so another call must replace them, and each call first restores the rest pose. An
// unknown name only does that and returns 0, as does a missing skeleton without touching anything.
float BoardMagicPotItemBehaviour::PlayAnimation(std::string_view name) {
    if (!skeleton) {
        return 0;
    }
    auto& t = skeleton->transform();
    Tweens::Kill(&t);
    t.SetLocalScale({1, 1, 1});
    t.SetLocalEulerAngles({0, 0, 0});
    t.SetLocalPosition({0, 0, 0});
    if (name == "idle") {
        animation_ = "idle";
        Tweens::Scale(t, Vec3{1.04f, 0.96f, 1}, 0.8f)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo);
        return 1.6f;
    }
    if (name == "consume") {
        animation_ = "consume";
        Tweens::Scale(t, Vec3{1.15f, 0.85f, 1}, 0.15f)
            .SetEase(Ease::OutQuad)
            .SetLoops(-1, engine::LoopType::Yoyo);
        // Four strokes of 0.15 seconds, so the wait ends with the squeeze back at rest.
        return 0.6f;
    }
    if (name == "reward") {
        animation_ = "reward";
        Tweens::LocalRotate(t, {0, 0, 10}, 0.125f)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo);
        // Eight strokes of 0.125 seconds, or four swings out and back.
        return 1.0f;
    }
    return 0;
}

} // namespace game
