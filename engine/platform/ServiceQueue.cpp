/*
 * Holds callbacks until a later frame and a due time, then runs them from an early-update hook.
 * Later and After stamp each item with frame, unscaled time and sequence number, which RunDue
 * checks. Without a current engine at construction no hook is made and nothing runs.
 */
#include "engine/platform/ServiceQueue.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

ServiceQueue::ServiceQueue(std::string owner) : owner_(std::move(owner)) {
    if (Engine* engine = Engine::TryCurrent()) {
        hook_ = engine->AddHook(
            Engine::Phase::EarlyUpdate, [this] { RunDue(); }, -100);
    }
}

ServiceQueue::~ServiceQueue() = default;

void ServiceQueue::Later(std::function<void()> answer) {
    After(0, std::move(answer));
}

void ServiceQueue::After(double seconds, std::function<void()> answer) {
    Engine* engine = Engine::TryCurrent();
    int64_t frame = engine ? engine->time().frameCount : 0;
    double now = engine ? engine->time().unscaledTime : 0;
    items_.push_back(Item{frame, now + std::max(0.0, seconds), nextSeq_++, std::move(answer)});
}

void ServiceQueue::RunDue() {
    const Time& t = Engine::Current().time();
    // Answers queued by an answer wait for a later frame: take the due ones out first.
    std::vector<Item> due;
    for (auto it = items_.begin(); it != items_.end();) {
        // The frame test holds back even an answer with no delay.
        if (it->queuedFrame < t.frameCount && it->due <= t.unscaledTime + 1e-9) {
            due.push_back(std::move(*it));
            it = items_.erase(it);
        } else {
            ++it;
        }
    }
    // std::sort is not stable, so seq keeps answers with equal due times in queueing order.
    std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    // An answer may destroy this queue; due is a local, and the expired guard stops the loop
    // before owner_ is read again.
    std::weak_ptr<bool> guard = alive_;
    for (auto& item : due) {
        if (guard.expired()) {
            return;
        }
        Engine::Guard(owner_.c_str(), item.answer);
    }
}

} // namespace engine
