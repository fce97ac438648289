#pragma once
// Keeps a number or a countdown text on screen in step with a value: it polls every 0.3 s of
// game time and, when the number grew by 3 or more, counts up to it visibly. A suffix of exactly
// "mm:ss" shows the value as minutes and seconds instead. Its routines run on a host component
// and end with it (or with this updater).

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Task.h"
#include "engine/ui/Text.h"

namespace game {

class UITextValueUpdater {
public:
    static constexpr float kPollSeconds = 0.3f;
    static constexpr float kStepSeconds = 0.03f;

    UITextValueUpdater(std::function<int64_t()> getValue, engine::Text* txt, std::string suffix);
    ~UITextValueUpdater();
    UITextValueUpdater(const UITextValueUpdater&) = delete;
    UITextValueUpdater& operator=(const UITextValueUpdater&) = delete;

    // Raised with the value whenever the shown value changes.
    std::function<void(int64_t)> onChangedValue;

    void StartInterval(engine::Component& host);
    void Stop();
    void Resume(float delay);
    void UpdateText(int64_t value);
    void StartNumericUpdate();
    bool IsStop() const { return isStop_; }
    int64_t value() const { return value_; }

private:
    bool HostActive() const;
    void StopCountUp();
    engine::Task<> Poll(engine::CancellationToken token);
    engine::Task<> CountUp(int64_t from, int64_t to, engine::CancellationToken token);
    engine::Task<> ResumeAfter(float delay, engine::CancellationToken token);

    std::function<int64_t()> getValue_;
    engine::Ref<engine::Text> txt_;
    std::string suffix_;
    bool isTime_ = false;
    int64_t value_ = 0;
    int64_t previousValue_ = 0;
    bool isStop_ = false;
    engine::Ref<engine::Component> host_;
    engine::CancellationTokenSource alive_;
    engine::CancellationTokenSource countUp_;
    std::string text_;
};

} // namespace game
