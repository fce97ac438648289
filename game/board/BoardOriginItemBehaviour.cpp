/*
 * Runs a generator on the board: its battery display, its taps, its power-mode badge and the timed
 * unlock of a locked box. OnInit builds the views once, gives the item an id and then builds the
 * battery, whose saved keys depend on that id. A tap checks charges and energy, asks the click
 * handler to spawn, and pays only when that worked. An unlock is an absolute finish time, watched
 * by a once-a-second task and saved with the cell; the shared UnlockSlot lets one box at a time
 * count down. OnDestroy gives back the slot and forgets the battery's keys if the generator is
 * recorded nowhere.
 */
#include "game/board/BoardOriginItemBehaviour.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/task/Tasks.h"
#include "engine/tween/Tweens.h"
#include "game/board/BoardCellBehaviour.h"
#include "game/board/BoardController.h"
#include "game/board/BoardItemClickHandler.h"
#include "game/board/BoardManager.h"
#include "game/board/EventPassParticles.h"
#include "game/board/GeneratorArt.h"
#include "game/data/BoardLinks.h"
#include "game/data/GameActionType.h"
#include "game/data/GameEvents.h"
#include "game/data/GameRun.h"
#include "game/data/GameSound.h"
#include "game/data/GameString.h"
#include "game/data/TimeProvider.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"

namespace game {

using engine::Ease;
using engine::Tweens;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr const char* kSource = "BoardOriginItemBehaviour";
// Groups above this are season boxes: their glow shows whenever they are open.
constexpr int32_t kSeasonBoxGroup = 20200;
constexpr float kLockMessageDelay = 0.15f;
// Gauge geometry in the item's own units.
constexpr float kGaugeWidth = 0.72f;
constexpr float kGaugeHeight = 0.1f;
constexpr float kGaugeY = -0.4f;
// A time such as "05:30" has five glyphs and takes 5 * 0.11 = 0.55, inside the 0.66 wide text
// back.
constexpr float kGlyphWidth = 0.11f;
constexpr float kGlyphHeight = 0.17f;

int64_t NowTicks() {
    return TimeProvider::Now().Ticks();
}

// The layer starts hidden; whoever needs it switches it on.
engine::GameObject* Layer(engine::Transform& parent, const char* name, std::string_view sprite,
                          Vec2 size, Vec2 at, float z) {
    auto* go = engine::GameObject::Create(name, &parent);
    go->transform().SetLocalPosition({at.x, at.y, z});
    auto* renderer = go->AddComponent<engine::SpriteRenderer>(engine::Resources::Load(sprite));
    renderer->SetSize(size);
    go->SetActive(false);
    return go;
}

// Minutes do not roll over into hours, so two hours read "120:00". A negative span reads "00:00".
std::string MinutesSeconds(engine::TimeSpan span) {
    int64_t seconds = std::max<int64_t>(0, span.Ticks() / engine::TimeSpan::TicksPerSecond);
    return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

} // namespace

BoardOriginItemBehaviour* BoardOriginItemBehaviour::UnlockProcessingItem() {
    auto* slot = GameRun::FindCurrent<UnlockSlot>();
    return slot ? slot->item.get() : nullptr;
}

// Releasing works only for the holder. Without that test, a generator that is destroyed or reset
// would free the slot under another one that is still counting down. Taking the slot does not
// check for a holder; StartUnlock does that before it gets here.
void BoardOriginItemBehaviour::HoldUnlockSlot(bool hold) {
    auto* slot = GameRun::FindCurrent<UnlockSlot>();
    if (slot == nullptr) {
        return;
    }
    if (hold) {
        slot->item = this;
    } else if (slot->item.get() == this) {
        slot->item.reset();
    }
}

int32_t BoardOriginItemBehaviour::BatteryChargeDiaCost() const {
    return Prop().isFixedItem ? 5 : 15;
}

// --- set-up --------------------------------------------------------------------------------

void BoardOriginItemBehaviour::OnInit() {
    // goGauge doubles as the sign that the views exist, so a second OnInit on the same item reuses
    // them.
    if (!goGauge) {
        BuildViews();
    }
    if (OriginId == 0) {
        SetOriginId(0);
    }
    for (auto* view : {goGauge.get(), goLock.get(), effUnlock.get(), goRemainTime.get()}) {
        if (view != nullptr) {
            view->SetActive(false);
        }
    }
    // Forgetting the last shown texts makes the next one count as changed, so its glyphs are drawn
    // afresh.
    shownText_.clear();
    shownTime_.clear();
    BuildBattery();
    if (Prop().unlockDuration > 0) {
        SetLockItem(true);
        UpdateBatteryUI();
    }
    UpdatePowerMode();
    ComputeUnlockDiaCost();
    powerMode_ = GameEvents::OnChangedPowerMode().Subscribe([this](bool) { UpdatePowerMode(); });
    // The task ends itself on its first pass when no finish time is set, so a box that is merely
    // locked costs nothing further. StartUnlock registers it again.
    if (LockItem) {
        RegisterLockTick();
    }
}

void BoardOriginItemBehaviour::BuildBattery() {
    // The subscription hangs on an event inside the battery, so it is dropped before the battery
    // is.
    batteryCharged_.Reset();
    battery_.reset();
    const auto& prop = Prop();
    // A row with neither chains nor fixed items has nothing to spawn and gets no battery; the
    // other methods read a null battery_ as "not a working generator".
    if (prop.spawnGroupIds.empty() && prop.spawnItems.empty()) {
        UpdateBatteryUI();
        return;
    }
    battery_ = std::make_unique<BoardOriginItemBattery>(prop, std::to_string(OriginId), prop.group,
                                                        prop.value);
    battery_->StartUpdate(*this);
    batteryCharged_ = battery_->onCharged.Subscribe([this] { UpdateBatteryUI(); });
    UpdateBatteryUI();
}

// Zero asks for a new id: the saved counter plus one, so a counter of 41 gives 42 and a missing
// one gives 1. Zero itself is therefore never handed out and can stand for "no id yet". Any other
// value is taken as it is and leaves the counter alone.
void BoardOriginItemBehaviour::SetOriginId(int64_t id) {
    if (id == 0) {
        auto& counters = UserAPI::GetBoardData().lastOrigin;
        auto it = counters.find(kOriginCounter);
        id = (it == counters.end() ? 0 : it->second) + 1;
        counters.insert_or_assign(kOriginCounter, id);
    }
    OriginId = id;
}

void BoardOriginItemBehaviour::ComputeUnlockDiaCost() {
    unlockDiaCost_ = Value() == 1 ? 10 : Value() == 2 ? 20 : 30;
}

void BoardOriginItemBehaviour::Start() {
    BoardItemBehaviour::Start();
    // A loaded cell sets the saved lock and unlock time directly; show them now.
    SetLockItem(LockItem);
    // Picks up an unlock from an earlier run: it takes the slot again and restarts the task. If
    // the finish time passed while the game was closed, the first pass opens the box.
    if (FinishUnLockTime > 0 && LockItem) {
        SetUnlockFinishTime(FinishUnLockTime);
        RegisterLockTick();
    }
    UpdateBatteryUI();
}

void BoardOriginItemBehaviour::OnLevelUpStart() {
    // The merged generator is a new one: the old id's battery goes before the new row builds
    // the one battery of a fresh id (a battery built for the old id first would take the very
    // first battery's extra charges and lose them at once).
    std::string oldId = std::to_string(OriginId);
    batteryCharged_.Reset();
    battery_.reset();
    BoardOriginItemBattery::DeleteSavedKeys(oldId);
    // From here until BuildBattery runs again battery_ is null, which taps, the display and the
    // power-mode test all check for.
    SetOriginId(0);
}

void BoardOriginItemBehaviour::OnUpgrade() {
    if (battery_) {
        battery_->UpdateChargeFullCount();
        // Adds nothing, but clamps the count to the size just read and sets the charging state to
        // match.
        battery_->AddCount(0);
    }
    // The cost follows the item's level, which has just changed.
    ComputeUnlockDiaCost();
    if (WrappedCell && Board) {
        Board->SaveData(WrappedCell->X(), WrappedCell->Y(), false);
    }
}

// --- the views -----------------------------------------------------------------------------

void BoardOriginItemBehaviour::BuildViews() {
    auto& t = transform();
    goGauge = Layer(t, "goGauge", GeneratorArt::kGaugeTrack, {kGaugeWidth, kGaugeHeight},
                    {0, kGaugeY}, -0.07f);
    // The fill and over-charge bars hang on the gauge, so it has to be made before them and their
    // positions are relative to it.
    gaugeFill = Layer(goGauge->transform(), "gaugeFill", GeneratorArt::kGaugeFill,
                      {kGaugeWidth, kGaugeHeight}, {0, 0}, -0.001f);
    gaugeOver = Layer(goGauge->transform(), "gaugeOver", GeneratorArt::kGaugeOver,
                      {kGaugeWidth, kGaugeHeight}, {0, 0}, -0.002f);
    goChargeText =
        Layer(t, "goChargeText", GeneratorArt::kTextBack, {0.66f, 0.22f}, {0, 0}, -0.09f);
    goLock = Layer(t, "goLock", GeneratorArt::kLock, {0.92f, 0.92f}, {0, 0}, -0.08f);
    goRemainTime = Layer(t, "goRemainTime", GeneratorArt::kTextBack, {0.66f, 0.22f},
                         {0, kGaugeY + 0.02f}, -0.09f);
    goPower = Layer(t, "goPower", GeneratorArt::kPower, {0.3f, 0.3f}, {-0.32f, -0.3f}, -0.08f);
    effActive = Layer(t, "effActive", GeneratorArt::kActive, {1.05f, 1.05f}, {0, 0}, 0.01f);
    effUnlock = Layer(t, "effUnlock", GeneratorArt::kActive, {1.2f, 1.2f}, {0, 0}, -0.1f);
    for (auto* go :
         {goGauge.get(), gaugeFill.get(), gaugeOver.get(), goChargeText.get(), goLock.get(),
          goRemainTime.get(), goPower.get(), effActive.get(), effUnlock.get()}) {
        if (auto* sprite = go->GetComponent<engine::SpriteRenderer>()) {
            sprite->SetSortingOrder(kOrderRest);
        }
    }
}

void BoardOriginItemBehaviour::ShowText(engine::GameObject* holder, const std::string& text) {
    if (holder == nullptr) {
        return;
    }
    auto& t = holder->transform();
    // Walks backwards so the remaining indexes stay right even if a child leaves the list at once.
    // Each old glyph is hidden first, so it cannot show beside the new ones should its destruction
    // come later.
    for (int i = t.childCount() - 1; i >= 0; --i) {
        auto& old = t.GetChild(i)->gameObject();
        old.SetActive(false);
        engine::GameObject::Destroy(&old);
    }
    // Centres the row on the holder: five glyphs start at -0.11 * 4 / 2 = -0.22 and end at 0.22.
    // An empty text draws nothing, which is how ResetUnlockProcessing wipes the old time.
    float x = -kGlyphWidth * static_cast<float>(text.size() - 1) / 2;
    for (char c : text) {
        auto* glyph = engine::GameObject::Create("glyph", &holder->transform());
        glyph->transform().SetLocalPosition({x, 0, -0.001f});
        auto* sprite = glyph->AddComponent<engine::SpriteRenderer>(
            engine::Resources::Load(GeneratorArt::Glyph(c)));
        sprite->SetSize({kGlyphWidth, kGlyphHeight});
        sprite->SetSortingOrder(Putting() ? kOrderFly : kOrderRest);
        x += kGlyphWidth;
    }
}

std::string BoardOriginItemBehaviour::ChargeStatus() const {
    if (!battery_) {
        return "";
    }
    // An empty battery that is recharging shows the time left; in every other case the number of
    // charges is shown.
    if (battery_->Count() <= 0 && !battery_->DisCharge() && battery_->Charging()) {
        return MinutesSeconds(battery_->RemainTime());
    }
    return std::to_string(battery_->Count());
}

void BoardOriginItemBehaviour::UpdateBatteryUI() {
    if (!goGauge) {
        return;
    }
    if (!battery_) {
        goGauge->SetActive(false);
        effActive->SetActive(false);
        goChargeText->SetActive(false);
        return;
    }
    const auto& prop = Prop();
    const int count = battery_->Count();
    // At least 1, because the fill below divides by it.
    const int full = std::max(1, battery_->FullCount());
    // Season boxes glow once they are unlocked, whatever their charge. Other generators glow while
    // they have charges, except self-destroying ones, which do not show the gauge either.
    effActive->SetActive(prop.group > kSeasonBoxGroup ? !LockItem : count > 0 && !prop.destroy);
    goGauge->SetActive(!prop.destroy);

    bool textShown = !LockItem && count == 0;
    goChargeText->SetActive(textShown);
    std::string text = textShown ? ChargeStatus() : std::string();
    // This runs every frame, and drawing a text destroys and creates glyph objects, so it is done
    // only when the text differs.
    if (text != shownText_) {
        shownText_ = text;
        ShowText(goChargeText.get(), text);
    }

    float fill = std::clamp(static_cast<float>(count) / static_cast<float>(full), 0.f, 1.f);
    // Shrinks a bar while keeping its left end in place. At half, the width is 0.36 and the centre
    // moves to -0.18, so the left end stays at -0.36, where the full bar begins.
    auto place = [](engine::GameObject& bar, float amount) {
        bar.GetComponent<engine::SpriteRenderer>()->SetSize({kGaugeWidth * amount, kGaugeHeight});
        bar.transform().SetLocalPosition(
            {-kGaugeWidth * (1 - amount) / 2, 0, bar.transform().localPosition().z});
    };
    gaugeFill->SetActive(fill > 0);
    place(*gaugeFill, fill);
    // The second bar shows the part above the size, measured against the size again: with a size
    // of 90, 135 charges fill half of it and 180 or more fill it whole.
    if (count > full) {
        float over =
            count >= 2 * full ? 1.f : static_cast<float>(count - full) / static_cast<float>(full);
        gaugeOver->SetActive(true);
        place(*gaugeOver, over);
    } else {
        gaugeOver->SetActive(false);
    }
}

void BoardOriginItemBehaviour::Update() {
    BoardItemBehaviour::Update();
    if (battery_ && !Prop().destroy) {
        if (battery_->Charging()) {
            battery_->UpdateInterval();
        }
        // Charges added by the recharge counter raise no event, so the display picks them up by
        // looking each frame.
        UpdateBatteryUI();
    }
}

// --- power mode ----------------------------------------------------------------------------

bool BoardOriginItemBehaviour::IsPowerModePossible() const {
    // A power tap costs two charges and two energy, so both must be there; this keeps the cost
    // from ever exceeding the count. Unlimited energy lifts only the energy half of the rule.
    if (!battery_ || !goPower || battery_->Count() < 2 || Prop().isFixedItem || Prop().destroy) {
        return false;
    }
    auto* wallet = UserController::Instance();
    bool unlimited = wallet && wallet->IsUnlimitedEnergy();
    return unlimited || UserAPI::GetAssetData().Energy > 1;
}

void BoardOriginItemBehaviour::UpdatePowerMode() {
    if (goPower) {
        goPower->SetActive(IsPowerModePossible() && UserAPI::GetModeData().PowerMode);
    }
}

// --- taps ----------------------------------------------------------------------------------

void BoardOriginItemBehaviour::HandleActionAfterSelected() {
    if (LockItem || !battery_) {
        return;
    }
    const auto& prop = Prop();
    const Vec3 at = transform().position();
    if (battery_->Count() <= 0 && !prop.destroy) {
        StopPressDownThrottle();
        if (Board) {
            Board->ShowMessage("game_msg_charge_battery", at);
        }
        return;
    }
    // Decided once, before anything is spent, so the spawn and the price paid for it agree on the
    // mode.
    bool power = IsPowerModePossible() && UserAPI::GetModeData().PowerMode;
    auto* wallet = UserController::Instance();
    // This is also true when there is no wallet. The next test then stops the tap, so the wallet
    // is known to exist where the energy is taken.
    bool paysEnergy =
        !(wallet && wallet->IsUnlimitedEnergy()) && !prop.destroy && !prop.isFixedItem;
    if (paysEnergy && (wallet == nullptr || UserAPI::GetAssetData().Energy <= 0)) {
        StopPressDownThrottle();
        if (wallet == nullptr) {
            engine::Log::Error(kSource, "no wallet to pay a spawn's energy; nothing spawns");
        } else if (Board) {
            Board->ShowMessage("game_msg_charge_energy", at);
        }
        return;
    }
    // Nothing has been paid up to this point, so a tap that cannot place an item costs neither
    // energy nor charges.
    if (!Board || !Board->ClickHandler().SpawnItem(*this, power)) {
        StopPressDownThrottle();
        return;
    }
    const int cost = power ? 2 : 1;
    if (paysEnergy) {
        wallet->AddEnergy(-cost);
        if (auto* links = IBoardLinks::Current()) {
            links->SetDailyQuestProgress(GameActionType::USE_ENERGY, cost);
        }
        // Energy spent is the EnergyFever pass's points: one mark per energy.
        if (auto* particles = IEventPassParticles::Current()) {
            particles->EmitParticle(EventPassType::EnergyFever, at, cost);
        }
    }
    // Charges are spent by every successful tap, also by those that pay no energy.
    battery_->Consume(cost);
    UpdateBatteryUI();
    // The tap may have left fewer than two charges or two energy, in which case the badge has to
    // go.
    UpdatePowerMode();

    // Such a battery does not recharge, so the last charge ends the generator: its cell drops it,
    // and onDescribe gets null because there is no item left to describe.
    if (prop.destroy && battery_->Count() <= 0) {
        GameSound::PlayEffect("cutScene", 0.5f);
        if (auto* cell = WrappedCell.get()) {
            cell->RemoveItem();
        }
        if (Board && Board->onDescribe) {
            Board->onDescribe(nullptr);
        }
    }
}

void BoardOriginItemBehaviour::HandleClick() {
    BoardItemBehaviour::HandleClick();
    if (!LockItem) {
        return;
    }
    GameSound::PlayEffect("full", 0.5f);
    auto* processing = UnlockProcessingItem();
    // The wording depends on the slot: if another box is counting down, the player is told that an
    // unlock is already under way.
    StartTask(*this,
              LockMessage(processing != nullptr && processing != this ? "already_unlock_processing"
                                                                      : "game_unlock_item"));
}

// The id is taken by value because the coroutine outlives the call and needs its own copy after
// the wait. Two quick taps get runs 1 and 2; when the first wakes it finds 2 in the counter and
// stays silent.
engine::Task<> BoardOriginItemBehaviour::LockMessage(std::string stringId) {
    // A newer tap replaces a message still waiting to show.
    uint64_t run = ++lockMessageRun_;
    auto wait = engine::Tasks::Delay(kLockMessageDelay);
    co_await wait;
    if (run == lockMessageRun_ && Board) {
        Board->ShowMessage(stringId, transform().position());
    }
}

bool BoardOriginItemBehaviour::IsMergeable() const {
    // A box with an unlock time merges only while it is locked. Once open it refuses, and the base
    // rules are not asked.
    if (Prop().unlockDuration > 0) {
        return LockItem;
    }
    return BoardItemBehaviour::IsMergeable();
}

void BoardOriginItemBehaviour::BatteryCharge(int32_t count) {
    if (battery_) {
        // Goes through AddCount, so it stops at the battery's size and leaves an over-charged
        // count alone.
        battery_->AddCount(count);
        UpdateBatteryUI();
    }
}

// --- the timed unlock ----------------------------------------------------------------------

void BoardOriginItemBehaviour::SetLockItem(bool value) {
    LockItem = value;
    if (goLock) {
        goLock->SetActive(value && Prop().unlockDuration > 0);
    }
    UpdateItem();
}

// A positive tick also claims the slot, but zero does not release it; callers that clear the time
// call HoldUnlockSlot(false) themselves.
void BoardOriginItemBehaviour::SetUnlockFinishTime(int64_t tick) {
    FinishUnLockTime = tick;
    UnLocking = tick > 0;
    if (tick > 0) {
        HoldUnlockSlot(true);
    } else if (battery_) {
        battery_->UpdateChargeFullCount();
    }
}

void BoardOriginItemBehaviour::StartUnlock() {
    auto* processing = UnlockProcessingItem();
    // Refuses when this box is already counting down or another one holds the slot.
    if (unlockRunning_ || FinishUnLockTime > 0 || (processing != nullptr && processing != this)) {
        return;
    }
    // An absolute time and not a remaining one, so the countdown goes on while the game is closed.
    auto finish = TimeProvider::AddClamped(TimeProvider::Now(),
                                           engine::TimeSpan::FromMinutes(Prop().unlockDuration));
    SetUnlockFinishTime(finish.Ticks());
    GameSound::PlayEffect("spawn", 0.5f);
    SaveCell();
    // The finish time has to be set by now, or the task would end on its first pass.
    RegisterLockTick();
    engine::Log::Info(kSource, "AndroidNotification - Unlock");
    // The unlock is already running and saved here; a failing reminder is logged and does not undo
    // it.
    try {
        if (auto* links = IBoardLinks::Current()) {
            links->PushReminder("ingame_unlock_open", ItemName(),
                                int64_t{Prop().unlockDuration} * 60);
        }
    } catch (const std::exception& e) {
        engine::Log::Error(kSource, "the unlock reminder failed: {}", e.what());
    }
}

void BoardOriginItemBehaviour::SubtractUnlockTime(int32_t minutes) {
    if (FinishUnLockTime <= 0) {
        return;
    }
    auto finish = engine::DateTime(FinishUnLockTime) - engine::TimeSpan::FromMinutes(minutes);
    // Never earlier than now: taking 30 minutes off a box with 10 left makes it finish now, and
    // the update that follows opens it without waiting for the next second.
    SetUnlockFinishTime(std::max(finish.Ticks(), NowTicks()));
    UpdateLockItem();
}

void BoardOriginItemBehaviour::UnlockItem(bool isAd) {
    SetLockItem(false);
    if (effUnlock) {
        auto& t = effUnlock->transform();
        // Stops a pulse still running from before, whose end would otherwise hide the new one.
        Tweens::Kill(&t);
        effUnlock->SetActive(true);
        t.SetLocalScale({0.5f, 0.5f, 1});
        // The tween may finish after the item is gone, so the callback holds a reference it can
        // test and not a bare pointer.
        engine::Ref<engine::GameObject> ref(effUnlock.get());
        Tweens::Scale(t, 1.3f, 0.4f).SetEase(Ease::OutQuad).OnComplete([ref] {
            if (ref) {
                ref->SetActive(false);
            }
        });
    }
    if (isAd && Board) {
        Board->StartDelayed(0.1f, [] {
            GameSound::PlayEffect("unlockItem", 0.5f);
            GameSound::Vibrate(GameSound::VibeOptions::Peek);
        });
    } else {
        GameSound::Vibrate(GameSound::VibeOptions::Peek);
        GameSound::PlayEffect("unlockItem", 0.5f);
    }
    // Lock and finish time are both cleared before SaveCell, so the saved cell is that of an open
    // box and a restart does not begin the countdown again.
    SetUnlockFinishTime(0);
    SaveCell();
    if (goRemainTime) {
        goRemainTime->SetActive(false);
    }
    HoldUnlockSlot(false);
    unlockRunning_ = false;
    UpdateBatteryUI();
    try {
        if (auto* links = IBoardLinks::Current()) {
            links->ClearReminder(ItemName());
        }
    } catch (const std::exception& e) {
        engine::Log::Error(kSource, "clearing the unlock reminder failed: {}", e.what());
    }
}

// Puts a box back to locked with no countdown. The save comes last, after the lock and the finish
// time have their new values.
void BoardOriginItemBehaviour::ResetUnlockProcessing() {
    unlockRunning_ = false;
    shownTime_.clear();
    ShowText(goRemainTime.get(), "");
    InitializeUnLockProcessing();
    SaveCell();
}

void BoardOriginItemBehaviour::InitializeUnLockProcessing() {
    SetLockItem(true);
    FinishUnLockTime = 0;
    // A reset box is locked but no longer unlocking, so it merges again at once.
    UnLocking = false;
    remainUnlockTime_ = engine::DateTime(0) - TimeProvider::Now();
    // Frees the slot so that another box can start its unlock.
    HoldUnlockSlot(false);
}

void BoardOriginItemBehaviour::RegisterLockTick() {
    if (lockTickRegistered_) {
        return;
    }
    // Set before the task starts, because its loop tests the flag on the first pass. The flag also
    // turns a second registration into a no-op.
    lockTickRegistered_ = true;
    StartTask(*this, LockTick());
}

engine::Task<> BoardOriginItemBehaviour::LockTick() {
    while (lockTickRegistered_) {
        UpdateLockItem();
        // The update may have opened the box or found nothing to count; leaving here saves a last
        // idle second.
        if (!lockTickRegistered_) {
            break;
        }
        auto second = engine::Tasks::Delay(1.0f);
        co_await second;
    }
}

void BoardOriginItemBehaviour::UpdateLockItem() {
    // Ends the task when there is no countdown or the box was opened some other way.
    if (FinishUnLockTime <= 0 || !LockItem) {
        lockTickRegistered_ = false;
        UpdateBatteryUI();
        return;
    }
    // Also set for an unlock resumed from the save, so StartUnlock sees it as running.
    unlockRunning_ = true;
    remainUnlockTime_ = engine::DateTime(FinishUnLockTime) - TimeProvider::Now();
    std::string text = MinutesSeconds(remainUnlockTime_);
    if (goRemainTime) {
        goRemainTime->SetActive(true);
    }
    if (text != shownTime_) {
        shownTime_ = text;
        ShowText(goRemainTime.get(), text);
    }
    if (remainUnlockTime_ <= engine::TimeSpan::Zero()) {
        // Cleared before the box opens, so the loop in LockTick stops after this pass.
        lockTickRegistered_ = false;
        UnlockItem(false);
    }
}

// --- save, pause and removal -----------------------------------------------------------------

void BoardOriginItemBehaviour::SaveCell() {
    if (WrappedCell && Board) {
        Board->SaveData(WrappedCell->X(), WrappedCell->Y(), false);
    }
}

std::string BoardOriginItemBehaviour::ItemName() const {
    return GameString::BoardItemName(Group(), Value());
}

void BoardOriginItemBehaviour::OnApplicationPause(bool paused) {
    try {
        auto* links = IBoardLinks::Current();
        if (links == nullptr) {
            return;
        }
        if (!paused) {
            links->ClearAllReminders();
            return;
        }
        // Only a battery on its way back to full has something to announce: a full one would
        // post "charged" at once on every pause.
        if (battery_ && !Prop().destroy && battery_->Charging() &&
            battery_->TotalRemainTime() > 0 && links->RemindersGranted()) {
            links->PushReminder("ingame_battery_charge", ItemName(), battery_->TotalRemainTime());
        }
    } catch (const std::exception& e) {
        engine::Log::Error(kSource, "the battery reminder failed: {}", e.what());
    }
}

void BoardOriginItemBehaviour::OnApplicationQuit() {
    // Has to be set before OnDestroy runs, which then leaves the battery's keys in place.
    quitting_ = true;
}

// Says yes when it cannot tell, with no user data loaded or no id given, because a wrong no would
// erase a battery's saved charges. A board record whose item id is empty does not count. Storage
// is searched too, since a stored generator has left the board but keeps its battery.
bool BoardOriginItemBehaviour::StillRecorded() const {
    if (!UserAPI::IsLoaded() || OriginId == 0) {
        return true;
    }
    for (const auto& [key, record] : UserAPI::GetBoardData().onBoardItem) {
        if (record.originId == OriginId && record.id && !record.id->empty()) {
            return true;
        }
    }
    for (const auto& stored : UserAPI::GetInventoryData().InItems) {
        if (stored.OriginId == OriginId) {
            return true;
        }
    }
    return false;
}

void BoardOriginItemBehaviour::OnDestroy() {
    lockTickRegistered_ = false;
    powerMode_.Reset();
    batteryCharged_.Reset();
    // Without this, a generator removed in mid-countdown would go on holding the slot.
    HoldUnlockSlot(false);
    // Gone from the board and from storage: its battery's keys go too. At quit the board stays
    // recorded, and so do they.
    if (!quitting_ && !StillRecorded()) {
        BoardOriginItemBattery::DeleteSavedKeys(std::to_string(OriginId));
    }
    battery_.reset();
    BoardItemBehaviour::OnDestroy();
}

} // namespace game
