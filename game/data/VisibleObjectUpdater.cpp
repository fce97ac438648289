/*
 * Shows or hides a target object by comparing the last value read with a start value and the
 * confirmed keys in the save record. Poll repeats the three update steps until the wait is
 * cancelled or the host is disabled.
 */
#include "game/data/VisibleObjectUpdater.h"

#include <fmt/format.h>

#include "engine/task/Tasks.h"
#include "game/data/UserAPI.h"

namespace game {

VisibleObjectUpdater::VisibleObjectUpdater(std::string id, engine::GameObject* target,
                                           std::function<int()> getValue, int startValue,
                                           std::function<bool()> getAdditionalVisibleCondition)
    : id_(std::move(id)), target_(target), getValue_(std::move(getValue)),
      extra_(std::move(getAdditionalVisibleCondition)), startValue_(startValue) {
    if (getValue_) {
        // Read at once, so that Key already names the current value; the marker stays hidden until
        // an update shows it.
        lastValue_ = getValue_();
    }
    Show(false);
}

VisibleObjectUpdater::~VisibleObjectUpdater() {
    // Ends Poll, which would otherwise go on using this object's members.
    alive_.Cancel();
}

std::string VisibleObjectUpdater::Key() const {
    // Id "shop" with value 3 gives "shop/3", so each value is confirmed separately.
    return fmt::format("{}/{}", id_, lastValue_);
}

void VisibleObjectUpdater::Show(bool shown) {
    if (target_) {
        target_->SetActive(shown);
    }
}

bool VisibleObjectUpdater::IsShown() const {
    const auto& seen = UserAPI::GetNotification().visiblePointer;
    auto it = seen.find(Key());
    return it != seen.end() && it->second;
}

void VisibleObjectUpdater::UpdateVisible() {
    Show(getValue_ && !IsShown() && lastValue_ >= startValue_);
}

void VisibleObjectUpdater::UpdateAdditionalVisible() {
    if (extra_ && extra_() && !IsShown() && lastValue_ >= startValue_) {
        Show(true);
    }
}

void VisibleObjectUpdater::UpdateValue() {
    if (!getValue_) {
        Show(false);
        return;
    }
    int value = getValue_();
    if (value != lastValue_) {
        lastValue_ = value;
        UpdateVisible();
    }
}

void VisibleObjectUpdater::Confirm() {
    // Confirms the last value read, without asking getValue_ again.
    UserAPI::GetNotification().visiblePointer.insert_or_assign(Key(), true);
    Show(false);
}

void VisibleObjectUpdater::StartIntervalUpdate(engine::Component& host, float interval) {
    engine::StartTask(host, Poll(interval, alive_.Token()), engine::TaskEnd::OnDisable);
}

engine::Task<> VisibleObjectUpdater::Poll(float interval, engine::CancellationToken token) {
    for (;;) {
        auto wait = engine::Tasks::Delay(interval, engine::TimeKind::Game, token);
        if (!co_await wait) {
            co_return;
        }
        UpdateValue();
        // Needed even when the value is unchanged, since UpdateValue alone would never show the
        // starting value.
        UpdateVisible();
        // Comes last because it can only show, and UpdateVisible would hide the marker again.
        UpdateAdditionalVisible();
    }
}

} // namespace game
