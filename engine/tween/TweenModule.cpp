#include "engine/tween/TweenModule.h"

namespace engine {

TweenModule::TweenModule(Engine& engine) : engine_(engine) {
    hook_ = engine.AddHook(Engine::Phase::Update, [this] { Update(); });
}

TweenModule::~TweenModule() {
    hook_.Reset();
}

TweenModule& TweenModule::Get() {
    return Engine::Current().Module<TweenModule>();
}

void TweenModule::Add(std::shared_ptr<Tween> tween) {
    (updating_ ? added_ : tweens_).push_back(std::move(tween));
}

void TweenModule::SetCapacity(int tweens, int sequences) {
    size_t total =
        static_cast<size_t>(std::max(0, tweens)) + static_cast<size_t>(std::max(0, sequences));
    tweens_.reserve(total);
    added_.reserve(total);
}

int TweenModule::Kill(const void* target, bool complete) {
    int n = 0;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        auto tween = tweens_[i];
        if (tween->active() && !tween->inSequence && tween->target == target) {
            tween->Kill(complete);
            ++n;
        }
    }
    for (size_t i = 0; i < added_.size(); ++i) {
        auto tween = added_[i];
        if (tween->active() && !tween->inSequence && tween->target == target) {
            tween->Kill(complete);
            ++n;
        }
    }
    return n;
}

int TweenModule::Complete(const void* target) {
    int n = 0;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        auto tween = tweens_[i];
        if (tween->active() && !tween->inSequence && tween->target == target) {
            tween->Kill(true);
            ++n;
        }
    }
    return n;
}

int TweenModule::KillAll(bool complete) {
    int n = 0;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        auto tween = tweens_[i];
        if (tween->active() && !tween->inSequence) {
            tween->Kill(complete);
            ++n;
        }
    }
    return n;
}

size_t TweenModule::activeCount() const {
    size_t n = 0;
    for (const auto* list : {&tweens_, &added_}) {
        for (const auto& t : *list) {
            n += t->active() && !t->inSequence ? 1 : 0;
        }
    }
    return n;
}

void TweenModule::Update() {
    const Time& time = engine_.time();
    updating_ = true;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        // A copy: a callback may end this tween or add others.
        std::shared_ptr<Tween> tween = tweens_[i];
        if (!tween->active() || tween->inSequence || tween->paused) {
            continue;
        }
        double dt = tween->clock == TimeKind::Real ? time.unscaledDeltaTime : time.deltaTime;
        tween->Advance(dt);
        if (tween->active() && tween->completed()) {
            tween->Kill();
        }
    }
    updating_ = false;
    std::erase_if(tweens_, [](const auto& t) { return !t->active() || t->inSequence; });
    for (auto& t : added_) {
        tweens_.push_back(std::move(t));
    }
    added_.clear();
}

} // namespace engine
