#pragma once
// A "new" marker that shows until the player has seen it for the current value (a level, a
// count): confirming it for a value is kept in the save record's notification section under
// "{id}/{value}", and the marker shows again when the value moves on. An optional extra
// condition can show it too (it never hides it). Its polling runs on a host component.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Task.h"

namespace game {

class VisibleObjectUpdater {
public:
    VisibleObjectUpdater(std::string id, engine::GameObject* target, std::function<int()> getValue,
                         int startValue, std::function<bool()> getAdditionalVisibleCondition = {});
    ~VisibleObjectUpdater();
    VisibleObjectUpdater(const VisibleObjectUpdater&) = delete;
    VisibleObjectUpdater& operator=(const VisibleObjectUpdater&) = delete;

    // Polls every `interval` seconds of game time while the host is active.
    void StartIntervalUpdate(engine::Component& host, float interval);
    void Confirm();
    bool IsShown() const;
    void UpdateValue();
    void UpdateVisible();
    void UpdateAdditionalVisible();

private:
    std::string Key() const;
    void Show(bool shown);
    engine::Task<> Poll(float interval, engine::CancellationToken token);

    std::string id_;
    engine::Ref<engine::GameObject> target_;
    std::function<int()> getValue_;
    std::function<bool()> extra_;
    int lastValue_ = 0;
    int startValue_ = 0;
    engine::CancellationTokenSource alive_;
};

} // namespace game
