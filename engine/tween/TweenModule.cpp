/*
 * Owns the running tweens and moves each one on by the frame's time from an engine Update hook.
 * Tweens added while that loop runs wait in a second list and join after it, and killed ones are
 * only marked during it and erased afterwards, so callbacks can start and end tweens without
 * disturbing the loop. A separate index from target to weak pointers serves Kill; its stale
 * entries are skipped on use and cleared by a rebuild when they pile up.
 */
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
    Index(tween);
    (updating_ ? added_ : tweens_).push_back(std::move(tween));
}

void TweenModule::Index(const std::shared_ptr<Tween>& tween) {
    if (tween->target != nullptr) {
        // An earlier entry under an old target stays; Kill skips it because the target no longer
        // matches.
        byTarget_[tween->target].push_back(tween);
        ++indexed_;
    }
}

void TweenModule::PruneIndex() {
    size_t running = tweens_.size() + added_.size();
    // With 10 running tweens the rebuild waits until more than 84 entries are filed, so it does
    // not run on every update.
    if (indexed_ <= 2 * running + 64) {
        return;
    }
    byTarget_.clear();
    indexed_ = 0;
    for (const auto* list : {&tweens_, &added_}) {
        for (const auto& t : *list) {
            if (t->active()) {
                Index(t);
            }
        }
    }
}

void IndexTweenTarget(const std::shared_ptr<Tween>& tween) {
    TweenModule::Get().Index(tween);
}

void TweenModule::SetCapacity(int tweens, int sequences) {
    size_t total =
        static_cast<size_t>(std::max(0, tweens)) + static_cast<size_t>(std::max(0, sequences));
    tweens_.reserve(total);
    added_.reserve(total);
}

int TweenModule::Kill(const void* target, bool complete) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) {
        return 0;
    }
    // Taken out first: a completion may start new tweens on the same target, which live on.
    auto filed = std::move(it->second);
    byTarget_.erase(it);
    indexed_ -= filed.size();
    std::vector<std::shared_ptr<Tween>> kept;
    int n = 0;
    for (const auto& entry : filed) {
        auto tween = entry.lock();
        // Ended, or filed again under another target since.
        if (!tween || !tween->active() || tween->target != target) {
            continue;
        }
        // A member belongs to its sequence's timeline, so it is not ended here but filed again
        // below.
        if (tween->inSequence) {
            kept.push_back(std::move(tween));
            continue;
        }
        tween->Kill(complete);
        ++n;
    }
    for (const auto& tween : kept) {
        Index(tween);
    }
    return n;
}

int TweenModule::Complete(const void* target) {
    int n = 0;
    // Walks by index and copies the pointer, since a callback may add tweens and reallocate the
    // list.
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
        // onComplete has run inside Advance; Kill adds onKill and marks the tween for removal
        // below.
        if (tween->active() && tween->completed()) {
            tween->Kill();
        }
    }
    updating_ = false;
    // A tween placed in a sequence leaves this list too; the sequence keeps it alive.
    std::erase_if(tweens_, [](const auto& t) { return !t->active() || t->inSequence; });
    for (auto& t : added_) {
        tweens_.push_back(std::move(t));
    }
    added_.clear();
    PruneIndex();
}

} // namespace engine
