/*
 * Plays a scripted conversation as a growing list of speech bubbles. SetSequence has to come
 * before opening, because opening rewinds the position and empties the list but keeps the stored
 * lines. Once the screen is open, the first bubble is added at the end of that frame, and each tap
 * then moves idx_ on and adds the next one. idx_ picks both the line and its text key, while
 * contentHeight_ holds the height used so far and places the next bubble. Running past the last
 * line, or skipping, records the cutscene as finished and closes the screen, and closing hands
 * control back through onFinish.
 */
#include "game/outgame/UICutscene.h"
#include "game/outgame/Cutscene.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/task/Tasks.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/data/GameAnalytics.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameSound.h"
#include "game/data/RecordView.h"
#include "game/data/tables/GameTables.h"
#include "game/orders/CharacterManager.h"
#include "game/ui/Localize_TMP.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIViews.h"

namespace game {

using engine::Color;

namespace {

// Measured from the screen's centre: the scroll area runs from y 460 down to 460 - 860 = -400, and
// the title sits 90 above its top edge.
constexpr float kScrollTop = 460;
constexpr float kScrollHeight = 860;
constexpr float kPortrait = 96;
constexpr float kGap = 24;
const Color kInk = Color::FromRgba8(60, 52, 46);

// The side of a line: 2 right, 1 left.
int SideOf(const ScriptInfo& line, bool containMain, int32_t firstSpeaker) {
    // With character 0 in the scene, everyone else goes to the left, even if one of them speaks
    // first. Without character 0, the first speaker takes the right and all others share the left.
    if (containMain) {
        return line.characterId == 0 ? 2 : 1;
    }
    return line.characterId == firstSpeaker ? 2 : 1;
}

} // namespace

UICutscene* UICutscene::SetSequence(int32_t id, std::vector<ScriptInfo> lines) {
    seq_ = std::move(lines);
    id_ = id;
    if (txtTitle) {
        txtTitle->SetText(StringTables::Current().Get(fmt::format("cutscene_{}", id)));
    }
    GameAnalytics::CustomEvent(fmt::format("cutscene_{}", id), false);
    return this;
}

std::vector<UICutsceneCell*> UICutscene::Cells() const {
    std::vector<UICutsceneCell*> out;
    if (!rootCell) {
        return out;
    }
    auto& list = rootCell->transform();
    for (int i = 0; i < list.childCount(); ++i) {
        auto* child = list.GetChild(i);
        // Bubbles of an earlier run stay children until the end of the frame in which they were
        // hidden, so inactive ones are left out.
        if (auto* cell = child->gameObject().GetComponent<UICutsceneCell>();
            cell && child->gameObject().activeSelf()) {
            out.push_back(cell);
        }
    }
    return out;
}

void UICutscene::OnWillOpen() {
    if (rootCell) {
        // Destroyed at the end of the frame; hidden at once so they are gone from view.
        auto& list = rootCell->transform();
        // Walking forward by index relies on Destroy being deferred: the child count stays the
        // same during the loop.
        for (int i = 0; i < list.childCount(); ++i) {
            auto& child = list.GetChild(i)->gameObject();
            child.SetActive(false);
            engine::GameObject::Destroy(&child);
        }
        // An earlier long conversation may have left the list scrolled up, which would put the
        // first new bubble out of view.
        rootCell->transform().rectTransform()->SetAnchoredPosition({0, 0});
    }
    contentHeight_ = 0;
    finish_ = false;
    idx_ = 0;
}

void UICutscene::OnDidOpen() {
    Cutscene::MarkSeenBefore(id_);
    // Worked out once for the whole sequence, so a speaker keeps the same side even before
    // character 0 has said anything.
    containMainCharacter_ = std::any_of(seq_.begin(), seq_.end(),
                                        [](const ScriptInfo& l) { return l.characterId == 0; });
    // The screen is passed as a parameter, not captured: a coroutine keeps its parameters in its
    // own frame, while captures would die with the temporary lambda. The reference is tested after
    // the wait because the screen may be destroyed in the meantime.
    StartTask(*this, [](engine::Ref<UICutscene> self) -> engine::Task<> {
        co_await engine::Tasks::EndOfFrame();
        if (self) {
            self->ProgressCutscene();
        }
    }(engine::Ref<UICutscene>(this)));
}

void UICutscene::OnClose() {
    // Closing puts the game back to normal speed, whatever the scale was while the scene played.
    engine::Time::Get().timeScale = 1;
    // The callback is taken out and the member cleared before the call, so a callback that sets a
    // new onFinish, for example to chain another cutscene, does not have it wiped afterwards.
    if (auto finish = std::move(onFinish)) {
        onFinish = {};
        finish();
    }
}

void UICutscene::OnTap() {
    // A tap during the opening would move idx_ on before the first bubble exists, and that line
    // would be lost.
    if (!isDidOpen()) {
        return;
    }
    if (finish_) {
        Close();
        return;
    }
    GameSound::PlayEffect("cutScene", 0.5f);
    ++idx_;
    ProgressCutscene();
}

void UICutscene::Skip() {
    if (!finish_) {
        GameAnalytics::CustomEvent(fmt::format("cutscene_skip_{}", id_), false);
        Cutscene::MarkFinished(id_);
        OfferRating();
    }
    Close();
}

void UICutscene::ProgressCutscene() {
    // An empty sequence ends here at once, so the code below can rely on seq_ having a front
    // element.
    if (idx_ >= static_cast<int>(seq_.size())) {
        Finish(false);
        return;
    }
    auto& line = seq_[static_cast<size_t>(idx_)];
    line.pos = SideOf(line, containMainCharacter_, seq_.front().characterId);
    auto* cell = AddCell(line.pos, line);
    // Pop in, on real time so a paused game still shows it.
    cell->transform().SetLocalScale({0, 0, 1});
    engine::Tweens::Scale(cell->transform(), 1.f, kPopSeconds)
        .SetEase(engine::Ease::OutBack)
        .SetUpdate(engine::TimeKind::Real);
    // A bubble with the minimum text height of 40 takes 40 + 100 + 24 = 164. Five of them use 820
    // of the 860 available and nothing moves; the sixth makes 984, so the list slides up to y 124.
    const float overflow = contentHeight_ - scrollHeight;
    if (overflow > 0 && rootCell) {
        // Quick taps can start a scroll while the last one still runs, and two tweens would fight
        // over the same position. The target is absolute, so stopping the old one loses no
        // distance.
        scroll_.Kill();
        scroll_ = engine::Tweens::AnchorPosY(*rootCell->transform().rectTransform(), overflow,
                                             kScrollSeconds)
                      .SetUpdate(engine::TimeKind::Real);
    }
}

UICutsceneCell* UICutscene::AddCell(int pos, const ScriptInfo& line) {
    auto& strings = StringTables::Current();
    // Text keys count lines from 1: idx_ 0 of cutscene 2 reads "cutscene_2_1".
    auto text = strings.Get(fmt::format("cutscene_{}_{}", id_, idx_ + 1));
    auto name = strings.Get(fmt::format("character_name_{}", line.characterId));
    const bool right = pos == 2;
    const float side = right ? 1.f : -1.f;

    auto* go = UIFactory::Rect("cell_" + std::to_string(idx_ + 1), &rootCell->transform(),
                               {kBubbleWidth + kPortrait + 20, 100});
    auto& rt = *go->transform().rectTransform();
    // Anchored and pivoted at the top centre, so a y of -contentHeight_ puts the top edge right
    // below everything added before.
    rt.SetAnchors({0.5f, 1}, {0.5f, 1});
    rt.SetPivot({0.5f, 1});
    auto* cell = go->AddComponent<UICutsceneCell>();

    // The text first, to size the bubble by it.
    auto* panel = UIFactory::Rect("imgScriptPanel", &go->transform(), {kBubbleWidth, 100});
    UIFactory::Panel(panel,
                     right ? Color::FromRgba8(255, 236, 200) : Color::FromRgba8(236, 244, 255));
    auto* script = UIFactory::Label("txtScript", &panel->transform(), {kBubbleWidth - 40, 60},
                                    {0, -10}, "", 26, kInk);
    script->SetText(text);
    script->SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
    // The minimum of 40 keeps an empty or very short line from collapsing the bubble. A text 90
    // high gives a bubble of 190, and the next one starts 214 further down.
    const float textHeight = std::max(40.f, script->preferredHeight());
    const float height = textHeight + kBubblePadding;
    script->transform().rectTransform()->SetSizeDelta({kBubbleWidth - 40, textHeight});
    panel->transform().rectTransform()->SetSizeDelta({kBubbleWidth, height});
    // Bubble and portrait shift in opposite directions to fill a row 636 wide. For a right-hand
    // speaker the bubble moves left by 58 and spans -318 to 202, and the portrait moves right by
    // 270 and spans 222 to 318, leaving a gap of 20.
    panel->transform().rectTransform()->SetAnchoredPosition({-side * (kPortrait + 20) / 2, 0});
    auto* label = UIFactory::Label("txtName", &panel->transform(), {kBubbleWidth - 40, 32},
                                   {0, height / 2 - 26}, "", 22, Color::FromRgba8(150, 110, 70));
    // The name follows a change of language while the scene plays.
    Localize_TMP::Localize(*label, fmt::format("character_name_{}", line.characterId));

    // The portrait beside the bubble, facing it.
    auto* portrait = UIFactory::Rect("imgCharacter", &go->transform(), {kPortrait, kPortrait},
                                     {side * (kBubbleWidth + 20) / 2, height / 2 - kPortrait / 2});
    auto* image = portrait->AddComponent<engine::Image>();
    image->SetSprite(GameResLoader::Character(line.characterId));
    image->SetPreserveAspect(true);
    CharacterManager(GameTables::Get().characterData)
        .ConvertTransformDirection(portrait->transform(), right ? -1 : 1, line.characterId);

    rt.SetSizeDelta({kBubbleWidth + kPortrait + 20, height});
    // The position uses the height before this bubble is added to it; swapping this with the next
    // line would leave a hole the size of the bubble.
    rt.SetAnchoredPosition({0, -contentHeight_});
    contentHeight_ += height + kGap;

    cell->imgCharacter = portrait;
    cell->txtName = label;
    cell->txtScript = script;
    cell->imgScriptPanel = panel;
    return cell;
}

void UICutscene::Finish(bool skipped) {
    finish_ = true;
    // Recorded before closing, so whatever onFinish starts already finds this cutscene marked as
    // finished.
    Cutscene::MarkFinished(id_);
    if (!skipped) {
        OfferRating();
    }
    Close();
}

void UICutscene::OfferRating() {
    if (id_ != 2 && id_ != 3) {
        return;
    }
    if (RecordView::GetLogData(kRatedKey, 0) != 0) {
        return;
    }
    // The rate prompt is a screen of its own; where the registry has one, it is offered.
    auto* views = UIViews::Instance();
    if (!views) {
        return;
    }
    // The registry is the task's owner because this screen is closing while the delay runs. It is
    // looked up again after the wait, since it may be gone by then.
    StartTask(*views, []() -> engine::Task<> {
        co_await engine::Tasks::Delay(0.5);
        if (auto* v = UIViews::Instance()) {
            if (auto* rate = v->Find("rateApp")) {
                rate->Open();
            }
        }
    }());
}

UICutscene* UICutscene::Build(UIViews& views) {
    auto* root = UIFactory::Fill(kName, &views.transform());
    auto* view = root->AddComponent<UICutscene>();
    view->tweenType = TweenType::None;
    view->showDim = true;
    // A tap anywhere advances.
    auto* catcher = UIFactory::Fill("tapArea", &root->transform());
    auto* catcherImage = catcher->AddComponent<engine::Image>();
    catcherImage->SetColor(Color(0, 0, 0, 0.35f));
    auto* tap = catcher->AddComponent<engine::Button>();
    tap->SetTargetGraphic(catcherImage);
    view->clicks_ += UIFactory::OnClick(tap, view, &UICutscene::OnTap);

    auto* head = UIFactory::Rect("title", &root->transform(), {600, 80}, {0, kScrollTop + 90});
    UIFactory::Panel(head, Color::FromRgba8(255, 248, 236));
    view->txtTitle = UIFactory::Label("txtTitle", &head->transform(), {560, 70}, {}, "", 34, kInk);
    auto* skip = UIFactory::Button("btnClose", &root->transform(), {120, 56}, {260, -580}, "",
                                   Color::FromRgba8(200, 120, 110));
    skip->transform().Find("txtLabel")->gameObject().GetComponent<engine::Text>()->SetText("Skip");
    view->clicks_ += UIFactory::OnClick(skip, view, &UICutscene::Skip);

    // The list of bubbles, growing downwards from the top of the scroll area.
    auto* area = UIFactory::Rect("scrollView", &root->transform(), {720, kScrollHeight},
                                 {0, kScrollTop - kScrollHeight / 2});
    auto* list = UIFactory::Rect("rootCell", &area->transform(), {720, kScrollHeight});
    auto& lr = *list->transform().rectTransform();
    // With the pivot at the top, the list's y equals the distance scrolled, which is what
    // ProgressCutscene animates.
    lr.SetAnchors({0.5f, 1}, {0.5f, 1});
    lr.SetPivot({0.5f, 1});
    lr.SetAnchoredPosition({0, 0});
    // The chat never takes a tap: every tap anywhere advances it.
    list->AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);
    view->rootCell = list;
    view->scrollHeight = kScrollHeight;

    root->SetActive(false);
    views.Add(kName, view);
    return view;
}

} // namespace game
