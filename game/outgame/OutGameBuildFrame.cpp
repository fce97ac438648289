/*
 * Builds a floor's shop front out of UI objects and keeps it in step with the floor's model. Build
 * creates the fixed parts; SetBuild must then bind a model, which adds the manager and the
 * decoration slots, subscribes to taps and to gold and diamond changes, and draws the first state.
 * Taps leave through the callbacks in actions_, while Refresh reads the model again for the slots,
 * work items and buttons. Update redraws only the two work items, about four times a second, while
 * a manager is hired.
 */
#include "game/outgame/OutGameBuildFrame.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "game/board/BoardController.h"
#include "game/data/GameEvents.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameSound.h"
#include "game/data/RecordView.h"
#include "game/data/StringUtil.h"
#include "game/data/art/GameArt.h"
#include "game/outgame/OutGameArt.h"
#include "game/outgame/OutGameBuild.h"
#include "game/outgame/OutGameController.h"
#include "game/outgame/RewindCutScene_Btn.h"
#include "game/outgame/StreetCharacters.h"
#include "game/ui/Localize_TMP.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"
#include "game/ui/anim/Anim_MoveXYZ.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

// The HUD's columns of side buttons stand down both edges of the street as they do beside the
// board; below the sign everything of the shop keeps within the band between them.
constexpr float kFreeHalfWidth =
    OutGameController::kFrameWidth / 2 - BoardController::kSideColumnPixels;
constexpr float kAwningWidth = 520;
constexpr float kFrontWidth = 500;
constexpr float kBarWidth = 520;
// Three spots a row inside the shop's front.
constexpr float kSlotWidth = 148;
constexpr float kSlotHeight = 122;
// Distance between the centres of neighbouring spots, which leaves 160 - 148 = 12 pixels between
// them.
constexpr float kSlotGapX = 160;
static_assert(kAwningWidth / 2 <= kFreeHalfWidth && kFrontWidth <= kAwningWidth &&
                  kBarWidth / 2 <= kFreeHalfWidth,
              "the side buttons cover no part of the shop front");
// The outer spot reaches 160 + 74 = 234 from the middle; with a margin of 12 that is 246, within
// the front's half width of 250.
static_assert(kSlotGapX + kSlotWidth / 2 + 12 <= kFrontWidth / 2,
              "the spots stand inside the shop's front");
// Distance between row centres. With slots 122 high, 14 pixels stay free between two rows.
constexpr float kRowGap = 136;
// The bottom row's centre; rows go up from the pavement, group 1 first.
constexpr float kFirstRowY = -150;
// The front is 600 high, so it spans -245 to 355. The four rows take up -211 to 319 and fit inside
// it.
constexpr float kFrontY = 55;

const Color kInk = Color::FromRgba8(60, 52, 46);
const Color kCream = Color::FromRgba8(0xFF, 0xF6, 0xE3);
// Colour of a price above the player's gold.
const Color kShort = Color::FromRgba8(0xD9, 0x4A, 0x3A);
const Color kGreen = Color::FromRgba8(0x3F, 0xA3, 0x4D);

// A label whose text the frame sets itself.
engine::Text* Plain(std::string name, engine::Transform* parent, Vec2 size, Vec2 at, int font,
                    Color color = kInk) {
    return UIFactory::Label(std::move(name), parent, size, at, "", font, color);
}

// The manager's name as its string id: the labels look it up in each language.
std::string ManagerNameId(const OutGameBuild& build) {
    return fmt::format("character_name_{}", build.Prop().characterId);
}

// A text without a Localize_TMP component is left as it is.
void Localize(engine::Text* text, std::string_view id, std::vector<std::string> args = {}) {
    if (auto* localized = text->GetComponent<Localize_TMP>()) {
        // Kept as the label's own id, so its first start and a language change say the same.
        localized->stringId = std::string(id);
        localized->stringIndex = args;
        localized->ManualLocalizeMessage(id, args);
    }
}

engine::Button* PlainButton(std::string name, engine::Transform* parent, Vec2 size, Vec2 at,
                            Color color) {
    auto* go = UIFactory::Rect(std::move(name), parent, size, at);
    auto* image = UIFactory::Panel(go, color, GameArt::kHudPanelPath);
    auto* button = go->AddComponent<engine::Button>();
    button->SetTargetGraphic(image);
    return button;
}

} // namespace

// Leaves build_ null, so Refresh and Update return at once until SetBuild has been called.
OutGameBuildFrame* OutGameBuildFrame::Build(engine::Transform* parent, int32_t id) {
    auto* root = GameObject::CreateUI(fmt::format("Frame_{}", id), parent);
    auto* frame = root->AddComponent<OutGameBuildFrame>();
    frame->id_ = id;
    auto& t = root->transform();
    Color floor = OutGameArt::FloorColor(id);

    // The shop's body with its awning and sign above.
    auto* front = UIFactory::Rect("front", &t, {kFrontWidth, 600}, {0, kFrontY});
    UIFactory::Panel(front, Color::Lerp(kCream, floor, 0.18f), GameArt::kHudPanelPath);
    // The awning is centred at 373 and its lower edge is at 335, so it covers the top 20 pixels of
    // the front.
    auto* awning = UIFactory::Rect("awning", &t, {kAwningWidth, 76}, {0, kFrontY + 318});
    UIFactory::Panel(awning, floor, GameArt::kHudPanelPath);
    auto* stripes = UIFactory::Fill("stripes", &awning->transform(), {6, 4}, {-6, -4});
    auto* stripeImage = UIFactory::Picture(stripes, engine::Resources::Load(OutGameArt::kAwning));
    stripeImage->SetPreserveAspect(false);
    stripeImage->SetColor(Color::White().WithAlpha(0.55f));
    // The sign between the cutscene's button and the level badge.
    auto* sign = UIFactory::Rect("sign", &t, {480, 84}, {-14, kFrontY + 408});
    UIFactory::Panel(sign, Color::Lerp(floor, Color::Black(), 0.25f), GameArt::kHudPanelPath);
    frame->txtName = UIFactory::Label("txtName", &sign->transform(), {460, 72}, {0, 0},
                                      fmt::format("meta_build_name_{}", id), 38, Color::White());
    UIFactory::ShrinkToFit(frame->txtName.get(), 24);
    frame->txtName->SetBold(true);
    // The floor's cutscene, to play again.
    RewindCutScene_Btn::Build(&t, -300, kFrontY + 408)->SetCutScene(id);
    // Level with the sign, clear of the settings gear above it.
    auto* badge = UIFactory::Rect("level", &t, {100, 96}, {286, kFrontY + 404});
    UIFactory::Panel(badge, Color::FromRgba8(0xF2, 0xC1, 0x4E), GameArt::kHudPanelPath);
    UIFactory::ShrinkToFit(UIFactory::Label("txtLevelCaption", &badge->transform(), {92, 28},
                                            {0, 26}, "outgame_level", 22, kInk),
                           14);
    frame->txtLevel = Plain("txtLevel", &badge->transform(), {92, 56}, {0, -10}, 46);
    frame->txtLevel->SetBold(true);

    // Under the shop: how far the decorating is, the manager and the finished shop's reward.
    frame->progress = UIFactory::Rect("progress", &t, {kBarWidth, 70}, {0, -330});
    UIFactory::Panel(frame->progress.get(), Color::FromRgba8(0xE9, 0xD3, 0xB0),
                     GameArt::kHudPanelPath);
    auto* fill = UIFactory::Fill("fill", &frame->progress->transform(), {6, 6}, {-6, -6});
    frame->progressFill = fill->AddComponent<engine::Image>();
    frame->progressFill->SetColor(Color::Lerp(floor, Color::White(), 0.2f));
    // The filled type lets Refresh show the share of placed decorations through the fill amount
    // alone, without resizing the bar.
    frame->progressFill->SetType(engine::Image::Type::Filled);
    frame->progressFill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    frame->progressFill->SetRaycastTarget(false);
    frame->txtProgress = UIFactory::Label("txtProgress", &frame->progress->transform(),
                                          {kBarWidth - 20, 60}, {0, 0}, "", 28);

    // Shares the progress bar's place. Refresh shows the bar until the floor is finished and this
    // button only afterwards, so the two are never up together.
    frame->btnHire = PlainButton("btnHire", &t, {420, 96}, {0, -330}, kGreen);
    // SetBuild finds this label by its name to write the manager's name into it, so the name has
    // to be the same in both places.
    UIFactory::Label("txtLabel", &frame->btnHire->transform(), {300, 80}, {-50, 0}, "", 32,
                     Color::White());
    auto* dia = UIFactory::Rect("icon", &frame->btnHire->transform(), {44, 44}, {120, 0});
    UIFactory::Picture(dia, GameResLoader::Dia());
    frame->txtHireCost =
        Plain("txtCost", &frame->btnHire->transform(), {80, 60}, {172, 0}, 30, Color::White());

    frame->txtManager = Plain("txtManager", &t, {kBarWidth, 40}, {0, -268}, 26);
    // At 256 wide and centred 132 to either side, the boxes leave 8 pixels between them and end
    // 260 from the middle, level with the progress bar.
    for (auto* work : {&frame->gold_, &frame->energy_}) {
        bool gold = work == &frame->gold_;
        // Item compares this type with kWorkTypeGold to pick the model's work item, so gold's 0
        // has to equal that constant.
        work->type = gold ? 0 : 1;
        // Two boxes side by side between the side buttons' columns.
        auto* box = UIFactory::Rect(gold ? "goldWork" : "energyWork", &t, {256, 110},
                                    {gold ? -132.f : 132.f, -342});
        // The box is a button in its own right, apart from the collect button inside it; SetBuild
        // ties the two to different actions.
        work->box = box->AddComponent<engine::Button>();
        work->box->SetTargetGraphic(UIFactory::Panel(box, kCream, GameArt::kHudPanelPath));
        work->root = box;
        auto* icon = UIFactory::Rect("icon", &box->transform(), {56, 56}, {-94, 0});
        UIFactory::Picture(icon, gold ? GameResLoader::Gold() : GameResLoader::Energy());
        work->value = Plain("txtValue", &box->transform(), {84, 50}, {-36, 0}, 30);
        work->value->SetBold(true);
        // The countdown and the collect button take the same half of the box; RefreshWork shows
        // one or the other.
        work->timer = Plain("txtTimer", &box->transform(), {124, 50}, {62, 0}, 22);
        work->button = PlainButton(gold ? "btnGold" : "btnEnergy", &box->transform(), {124, 76},
                                   {60, 0}, kGreen);
        UIFactory::Label("txtLabel", &work->button->transform(), {120, 60}, {}, "outgame_collect",
                         26, Color::White());
    }

    // The top edge is at -404, just under the work boxes, which end at -397, so the reward and the
    // manager's work can show together.
    frame->btnReward =
        PlainButton("btnReward", &t, {460, 88}, {0, -448}, Color::FromRgba8(0xE0, 0x8A, 0x2E));
    UIFactory::Label("txtLabel", &frame->btnReward->transform(), {440, 80}, {},
                     "outgame_complete_reward", 32, Color::White());
    if (id == StreetCharacters::kRiderFloor) {
        StreetCharacters::AddRider(t);
    }
    return frame;
}

// The frame keeps plain pointers to the floor and its decorations, so the model has to outlive the
// frame's use of them.
void OutGameBuildFrame::SetBuild(OutGameBuild& build, Actions actions) {
    build_ = &build;
    actions_ = std::move(actions);
    // The manager needs the model's character id, so it is made here and not in Build. One that
    // exists already is kept.
    if (!manager_) {
        manager_ = StreetCharacters::AddManager(transform(), id_, build.Prop().characterId);
    }
    // The hire price is written once; Refresh changes only its colour.
    txtHireCost->SetText(std::to_string(build.Character().CostDia()));
    if (auto* label = btnHire->transform().Find("txtLabel")) {
        if (auto* text = label->gameObject().GetComponent<engine::Text>()) {
            Localize_TMP::Localize(*text, "outgame_hire", {ManagerNameId(build)});
        }
    }
    // The slots have to exist before the Refresh below, which draws them and takes its progress
    // count from them.
    BuildSlots();
    // The manager walks in front of the decorations.
    if (manager_) {
        // The slots were added after the manager, and later siblings draw over earlier ones, so it
        // has to be moved to the end again.
        manager_->transform().SetAsLastSibling();
    }
    // The handlers test their action before calling it, so a tap with no action supplied does
    // nothing.
    hireClick_ = btnHire->onClick.Subscribe([this] {
        if (actions_.hireManager) {
            actions_.hireManager(*this);
        }
    });
    rewardClick_ = btnReward->onClick.Subscribe([this] {
        if (actions_.completeReward) {
            actions_.completeReward(*this);
        }
    });
    for (auto* work : {&gold_, &energy_}) {
        // The type is copied into the handler because the loop's own variable no longer exists
        // when the tap comes.
        work->click = work->button->onClick.Subscribe([this, type = work->type] {
            if (actions_.collectWork) {
                actions_.collectWork(*this, type);
            }
        });
        work->boxClick = work->box->onClick.Subscribe([this, type = work->type] {
            if (actions_.openWork) {
                actions_.openWork(*this, type);
            }
        });
    }
    // Price colours depend on the balance, so either currency changing redraws the frame. The
    // amount passed in is ignored, as Refresh reads the balance itself.
    goldChanged_ = GameEvents::OnChangedGold().Subscribe([this](int64_t) { Refresh(); });
    diaChanged_ = GameEvents::OnChangedDia().Subscribe([this](int64_t) { Refresh(); });
    Refresh();
}

void OutGameBuildFrame::BuildSlots() {
    slots_.clear();
    auto& t = transform();
    // Groups count from 1, which is why the row height below uses group - 1: group 1 sits at -150
    // and group 4 at -150 + 3 * 136 = 258.
    for (int group = 1; group <= OutGameBuild::kGroupCount; ++group) {
        auto items = build_->GetDecoItems(group);
        float y = kFirstRowY + kRowGap * static_cast<float>(group - 1);
        // The column comes from i % 3: items 0, 1 and 2 stand at x = -160, 0 and 160.
        for (size_t i = 0; i < items.size(); ++i) {
            // A row holds three; a longer group wraps onto the same row's spots.
            float x = kSlotGapX * (static_cast<float>(i % 3) - 1);
            auto* item = items[i];
            Slot slot;
            slot.item = item;
            auto* go = UIFactory::Rect(fmt::format("deco_{}", item->Idx), &t,
                                       {kSlotWidth, kSlotHeight}, {x, y});
            slot.back = UIFactory::Panel(go, kCream, GameArt::kHudPanelPath);
            slot.button = go->AddComponent<engine::Button>();
            slot.button->SetTargetGraphic(slot.back.get());
            auto* picture = UIFactory::Rect("picture", &go->transform(), {104, 104}, {0, 6});
            // The picture is chosen by the item's position within its group, counted from one,
            // while the slot's object is named after the item's Idx.
            slot.picture = UIFactory::Picture(
                picture, engine::Resources::Load(OutGameArt::Deco(group, static_cast<int>(i) + 1)));
            auto* lock = UIFactory::Rect("lock", &go->transform(), {64, 64}, {0, 0});
            UIFactory::Picture(lock, engine::Resources::Load(GameArt::kLockPath));
            slot.lock = lock;
            auto* bubble = UIFactory::Rect("bubble", &go->transform(), {140, 46}, {0, -44});
            UIFactory::Panel(bubble, Color::White(), GameArt::kHudPanelPath);
            auto* coin = UIFactory::Rect("icon", &bubble->transform(), {34, 34}, {-48, 0});
            UIFactory::Picture(coin, GameResLoader::Gold());
            slot.cost = Plain("txtCost", &bubble->transform(), {96, 40}, {14, 0}, 26);
            slot.cost->SetBold(true);
            // The price text is set once here; RefreshSlot only recolours it.
            slot.cost->SetText(StringUtil::ToCurrencyUnit(static_cast<int64_t>(item->Cost)));
            slot.bubble = bubble;
            // The price bubble of a decoration the player can buy breathes while it shows.
            auto* breathe = bubble->AddComponent<Anim_ScaleXYZ>();
            breathe->tweenType = TweenAxisType::Type_XYZ;
            breathe->targetVector = {1.08f, 1.08f, 1};
            breathe->Duration = 0.6f;
            breathe->EaseType = engine::Ease::InOutSine;
            // Captures the item and not the slot, because the slot is a local that is moved into
            // slots_ just below.
            slot.click = slot.button->onClick.Subscribe([this, item] {
                if (actions_.purchaseDeco) {
                    actions_.purchaseDeco(*this, *item);
                }
            });
            slots_.push_back(std::move(slot));
        }
    }
}

// Draws one of three states: placed, open to buy, or locked. Placed is tested first, so a placed
// item looks placed even if its group is marked unavailable.
void OutGameBuildFrame::RefreshSlot(Slot& slot, int64_t gold) {
    auto& item = *slot.item;
    bool open = item.IsAvailable && !item.Equipped;
    Color floor = OutGameArt::FloorColor(id_);
    if (item.Equipped) {
        slot.back->SetColor(Color::Lerp(kCream, floor, 0.45f));
        slot.picture->SetColor(Color::White());
    } else if (open) {
        slot.back->SetColor(Color::White().WithAlpha(0.75f));
        // An alpha of 70 out of 255, about 27 percent, gives the faint outline.
        slot.picture->SetColor(Color::FromRgba8(90, 80, 70, 70));
    } else {
        // The picture needs no colour here, since it is hidden while the slot is locked.
        slot.back->SetColor(Color::FromRgba8(0xB9, 0xAF, 0xA3));
    }
    slot.picture->gameObject().SetActive(item.IsAvailable || item.Equipped);
    // The exact opposite of the picture's condition, so a slot shows either its picture or its
    // padlock.
    slot.lock->SetActive(!item.IsAvailable && !item.Equipped);
    bool showBubble = open;
    // The bubble carries a running animation, so its active state is touched only when it really
    // changes.
    if (slot.bubble->activeSelf() != showBubble) {
        slot.bubble->SetActive(showBubble);
    }
    // Gold equal to the price is enough, the same limit that Purchase uses.
    slot.cost->SetColor(gold >= item.Cost ? kInk : kShort);
    // A price the player cannot pay does not disable the button: the tap still reaches
    // purchaseDeco, and Purchase checks the gold itself.
    slot.button->SetInteractable(open);
}

// Needs a bound model. A type other than gold yields the energy item.
OutGameBuildWorkItem& OutGameBuildFrame::Item(const Work& work) const {
    return work.type == OutGameBuildWorkItem::kWorkTypeGold ? build_->GoldItem()
                                                            : build_->EnergyItem();
}

void OutGameBuildFrame::RefreshWork(Work& work) {
    auto& item = Item(work);
    bool shown = IsCharacterPurchased();
    work.root->SetActive(shown);
    // Without a manager the whole box is hidden, so its contents are left as they were.
    if (!shown) {
        return;
    }
    work.value->SetText("+" + StringUtil::ToCurrencyUnit(static_cast<int64_t>(item.RewardValue())));
    bool ready = item.Finish;
    work.button->gameObject().SetActive(ready);
    work.timer->gameObject().SetActive(!ready);
    if (!ready) {
        // A running cycle shows the time it has left; an idle one shows the full length of a
        // charge.
        work.timer->SetText(
            StringUtil::ConvertToTimeStr(item.Working ? item.RemainChargeSec : item.ChargeSec()));
    }
}

bool OutGameBuildFrame::IsDecoFinished() const {
    return build_ != nullptr && build_->IsFullCompleted();
}

bool OutGameBuildFrame::IsCharacterPurchased() const {
    return build_ != nullptr && build_->Character().IsPurchased;
}

int OutGameBuildFrame::ReadyWorkCount() const {
    if (!IsDecoFinished() || !IsCharacterPurchased()) {
        return 0;
    }
    // Gives 0, 1 or 2, one for each finished work item.
    return (build_->GoldItem().Finish ? 1 : 0) + (build_->EnergyItem().Finish ? 1 : 0);
}

void OutGameBuildFrame::Refresh() {
    if (build_ == nullptr) {
        return;
    }
    int64_t gold = RecordView::GetAssetData().Gold;
    int equipped = 0;
    // Redraws the slots and counts the placed ones in the same pass, so the progress text always
    // agrees with the slots.
    for (auto& slot : slots_) {
        RefreshSlot(slot, gold);
        equipped += slot.item->Equipped ? 1 : 0;
    }
    txtLevel->SetText(std::to_string(build_->Level()));
    int total = static_cast<int>(slots_.size());
    bool finished = IsDecoFinished();
    bool hired = IsCharacterPurchased();
    progress->SetActive(!finished);
    if (!finished) {
        Localize(txtProgress.get(), "outgame_deco_progress",
                 {std::to_string(equipped), std::to_string(total)});
        // With 3 of 12 decorations placed the bar fills to 0.25. A total of zero gives a full bar
        // instead of a division by zero.
        progressFill->SetFillAmount(
            total > 0 ? static_cast<float>(equipped) / static_cast<float>(total) : 1.f);
    }
    btnHire->gameObject().SetActive(finished && !hired);
    // The price turns pale red while the diamonds fall short; an exact balance stays white.
    txtHireCost->SetColor(RecordView::GetAssetData().Dia >= build_->Character().CostDia()
                              ? Color::White()
                              : Color::FromRgba8(0xFF, 0xD0, 0xC8));
    txtManager->gameObject().SetActive(hired);
    // The manager's object may be absent, and its active state is set only when the hire state
    // differs from it.
    if (manager_ && manager_->activeSelf() != hired) {
        manager_->SetActive(hired);
    }
    if (hired) {
        Localize_TMP::Localize(*txtManager, "outgame_manager_working", {ManagerNameId(*build_)});
    }
    RefreshWork(gold_);
    RefreshWork(energy_);
    bool reward = finished && !build_->IsCompleteReward();
    btnReward->gameObject().SetActive(reward);
    // Refresh also runs on each gold or diamond change. rewardShown_ limits the celebration to the
    // moment the button appears; without it every such change would start the pulse again.
    if (reward && !rewardShown_) {
        PlayParticles();
    }
    rewardShown_ = reward;
}

std::string OutGameBuildFrame::ConfettiKey(int32_t id) {
    return fmt::format("Build_Confetti_{}", id);
}

void OutGameBuildFrame::PlayParticles() {
    auto& button = btnReward->transform();
    // A tween still on the button is ended first, so that two of them do not drive its scale at
    // once.
    engine::Tweens::Kill(&button, true);
    // Swells to 1.06 and back without end, as -1 loops means forever.
    engine::Tweens::Scale(button, 1.06f, 0.6f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
    auto key = ConfettiKey(id_);
    // This check comes after the pulse, so the button still pulses when the confetti has been
    // shown before.
    if (engine::PlayerPrefs::HasKey(key)) {
        return;
    }
    // The mark is saved before the confetti starts, so leaving halfway through does not bring it
    // back next time.
    engine::PlayerPrefs::SetInt(key, 1);
    engine::PlayerPrefs::Save();
    GameSound::PlayEffect("buildComplete", 0.5f);
    // Three bursts of confetti around the finished shop, twice.
    static constexpr Vec2 kBursts[] = {{-109, 375}, {303, 901}, {-448, 836}};
    auto& t = transform();
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 3; ++i) {
            // The burst points are laid out for a width of 1080 and scaled to the frame's width.
            // At exactly 1080 the first one lands at (-109, -45) after the shift of 420 down.
            auto at = kBursts[i] * (OutGameController::kFrameWidth / 1080.f);
            auto* piece = UIFactory::Rect(fmt::format("confetti{}_{}", pass, i), &t, {36, 36},
                                          {at.x, at.y - 420});
            auto* image = piece->AddComponent<engine::Image>();
            // Takes the colours of the next three ids: floor 2 uses those of 3, 4 and 5.
            image->SetColor(OutGameArt::FloorColor(id_ + i + 1));
            image->SetRaycastTarget(false);
            engine::Ref<engine::GameObject> ref(piece);
            // The first pass starts at 0, 0.2 and 0.4 seconds, the second at 2.1, 2.3 and 2.5.
            float delay = 0.2f * static_cast<float>(i) + 2.1f * static_cast<float>(pass);
            // All six pieces are created at once, so each is kept at zero size until its delay has
            // passed.
            piece->transform().SetLocalScale({0, 0, 1});
            engine::Tweens::Scale(piece->transform(), 1.4f, 0.5f)
                .SetDelay(delay)
                .SetEase(engine::Ease::OutBack)
                .OnStart([i] { GameSound::PlayEffect(fmt::format("confetti{}", i), 0.5f); })
                .OnComplete([ref] {
                    // The piece may already be gone, for example together with the frame, when its
                    // tween ends.
                    if (ref) {
                        GameObject::Destroy(ref.get());
                    }
                });
        }
    }
}

void OutGameBuildFrame::Update() {
    if (build_ == nullptr || !IsCharacterPurchased()) {
        return;
    }
    // The countdowns tick; a cycle that ends shows its collect button.
    double now = engine::Time::Get().unscaledTime;
    // Unscaled time keeps the countdown display going while game time is slowed or stopped.
    if (now < nextTimerRefresh_) {
        return;
    }
    // Counted from now and not from the missed moment, so a long stall leads to one redraw and not
    // a burst of them.
    nextTimerRefresh_ = now + 0.25;
    // This only redraws; the work items themselves are advanced by the floor's own Update.
    RefreshWork(gold_);
    RefreshWork(energy_);
}

// Null when the gold box does not exist, so callers have to check the result.
engine::Transform* OutGameBuildFrame::GoldItemTransform() const {
    return gold_.root ? &gold_.root->transform() : nullptr;
}

void OutGameBuildFrame::Refuse(engine::Transform& what) {
    // A shake still running is ended first, so quick repeated taps do not add their offsets
    // together.
    engine::Tweens::Kill(&what, true);
    engine::Tweens::PunchPosition(what, {12, 0, 0}, 0.35f);
}

} // namespace game
