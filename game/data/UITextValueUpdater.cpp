/*
 * Keeps a text in step with a polled value. StartInterval starts the poll loop on a host
 * component; each pass calls StartNumericUpdate, which compares the value with the last one seen
 * and either writes it at once or starts a count-up. Stop holds the loop and Resume releases it
 * after a delay. One cancellation source covers the updater's lifetime, the other just the running
 * count-up.
 */
#include "game/data/UITextValueUpdater.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/task/Tasks.h"
#include "engine/time/TimeSpan.h"
#include "game/data/StringUtil.h"

namespace game {

namespace {

constexpr const char* kTimeSuffix = "mm:ss";
// Growth below this shows at once; from it on the number counts up.
constexpr int64_t kCountUpFrom = 3;
constexpr int64_t kCountUpSteps = 10;

} // namespace

UITextValueUpdater::UITextValueUpdater(std::function<int64_t()> getValue, engine::Text* txt,
                                       std::string suffix)
    : getValue_(std::move(getValue)), txt_(txt), suffix_(std::move(suffix)),
      isTime_(suffix_ == kTimeSuffix) {
    // Both start at the current value, so the first poll does not count up from zero.
    value_ = previousValue_ = getValue_ ? getValue_() : 0;
    UpdateText(value_);
}

UITextValueUpdater::~UITextValueUpdater() {
    // The routines use this object's members, so they are cancelled before those go away.
    alive_.Cancel();
    countUp_.Cancel();
}

void UITextValueUpdater::UpdateText(int64_t value) {
    if (isTime_) {
        if (value < 0) {
            text_ = "00:00";
        } else {
            // Only minutes and seconds are shown, so 3725 s reads "02:05".
            auto span = engine::TimeSpan(value * engine::TimeSpan::TicksPerSecond);
            text_ = fmt::format("{:02}:{:02}", span.Minutes(), span.Seconds());
        }
    } else {
        text_ = StringUtil::ToCurrencyUnit(value) + suffix_;
    }
    if (txt_) {
        txt_->SetText(text_);
    }
}

bool UITextValueUpdater::HostActive() const {
    return host_ && host_->isActiveAndEnabled();
}

void UITextValueUpdater::StartInterval(engine::Component& host) {
    host_ = &host;
    engine::StartTask(host, Poll(alive_.Token()), engine::TaskEnd::OnDisable);
}

engine::Task<> UITextValueUpdater::Poll(engine::CancellationToken token) {
    for (;;) {
        auto running = engine::Tasks::WaitWhile([this] { return isStop_; }, token);
        if (!co_await running) {
            co_return;
        }
        StartNumericUpdate();
        auto pause = engine::Tasks::Delay(kPollSeconds, engine::TimeKind::Game, token);
        if (!co_await pause) {
            co_return;
        }
    }
}

void UITextValueUpdater::StopCountUp() {
    countUp_.Cancel();
    // A cancelled source stays cancelled, so the next count-up needs a new one.
    countUp_ = engine::CancellationTokenSource();
}

void UITextValueUpdater::StartNumericUpdate() {
    if (!getValue_) {
        return;
    }
    int64_t value = getValue_();
    if (value == previousValue_) {
        return;
    }
    int64_t start = previousValue_;
    // Recorded before any callback runs, so a nested call finds no change. It holds the target,
    // not the number on screen: a count interrupted on its way to 150 goes on from 150.
    previousValue_ = value;
    value_ = value;
    StopCountUp();
    // A drop gives a negative difference, so it also shows at once.
    if (isTime_ || value - start < kCountUpFrom || !HostActive()) {
        UpdateText(value);
    } else {
        engine::StartTask(*host_, CountUp(start, value, countUp_.Token()),
                          engine::TaskEnd::OnDisable);
    }
    if (onChangedValue) {
        onChangedValue(value);
    }
}

engine::Task<> UITextValueUpdater::CountUp(int64_t from, int64_t to,
                                           engine::CancellationToken token) {
    int64_t d = to - from;
    // Growth of 25 takes ten steps of 2, and growth of 5 takes five steps of 1.
    int64_t steps = d > 9 ? kCountUpSteps : d;
    int64_t step = d > 9 ? d / kCountUpSteps : 1;
    int64_t shown = from;
    UpdateText(shown);
    for (int64_t i = 0; i < steps; ++i) {
        auto wait = engine::Tasks::Delay(kStepSeconds, engine::TimeKind::Game, token);
        if (!co_await wait) {
            co_return;
        }
        shown += step;
        UpdateText(shown);
        if (onChangedValue) {
            // Listeners get the target at each step, not the number shown.
            onChangedValue(to);
        }
    }
    // Covers what the division left over (25 in steps of 2 reaches only 20) and picks up a value
    // that changed meanwhile.
    UpdateText(getValue_ ? getValue_() : to);
    if (onChangedValue) {
        onChangedValue(to);
    }
}

void UITextValueUpdater::Stop() {
    isStop_ = true;
    if (HostActive()) {
        StopCountUp();
    }
}

void UITextValueUpdater::Resume(float delay) {
    if (!HostActive()) {
        return;
    }
    engine::StartTask(*host_, ResumeAfter(delay, alive_.Token()), engine::TaskEnd::OnDisable);
}

engine::Task<> UITextValueUpdater::ResumeAfter(float delay, engine::CancellationToken token) {
    auto wait = engine::Tasks::Delay(delay, engine::TimeKind::Game, token);
    if (!co_await wait) {
        co_return;
    }
    isStop_ = false;
    // Checks at once instead of waiting for the poll, so growth during the stop counts up from the
    // last value seen.
    StartNumericUpdate();
}

} // namespace game
