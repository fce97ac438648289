/*
 * Runs a single clock, time_, through the current state and derives from it both the sprite shown
 * and how many end events to raise. Play chooses the state and sets the clock, Update passes frame
 * time to Advance, and ShowFrame turns the clock into a frame index.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"

namespace engine {

Animator::Animator(std::vector<State> states, std::string defaultStateName)
    : defaultState(std::move(defaultStateName)), states_(std::move(states)) {}

void Animator::AddState(State state) {
    for (auto& s : states_) {
        if (s.name == state.name) {
            // Replacing in place keeps the indices stable, so current_ still refers to the state
            // of the same name.
            s = std::move(state);
            return;
        }
    }
    states_.push_back(std::move(state));
}

bool Animator::HasState(std::string_view name) const {
    return std::any_of(states_.begin(), states_.end(),
                       [&](const State& s) { return s.name == name; });
}

const Animator::State* Animator::Current() const {
    return current_ >= 0 ? &states_[static_cast<size_t>(current_)] : nullptr;
}

bool Animator::Play(std::string_view state, float normalizedTime) {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == state) {
            current_ = static_cast<int>(i);
            // A start past 1 skips the ends before it without raising them: 2.5 in a 2 s state
            // sets the clock to 5 s.
            time_ = std::max(0.f, normalizedTime) * std::max(0.f, states_[i].length);
            // Frame indices repeat between states, so the reset makes ShowFrame set the new
            // state's sprite even at an equal index.
            shownFrame_ = -1;
            ShowFrame();
            return true;
        }
    }
    Log::Warn("Animator", "no state \"{}\" on {}", state, gameObject().name());
    return false;
}

Animator::StateInfo Animator::GetCurrentAnimatorStateInfo() const {
    StateInfo info;
    if (const State* s = Current()) {
        info.name = s->name;
        info.length = s->length;
        info.loop = s->loop;
        info.normalizedTime = s->length > 0 ? time_ / s->length : 1.f;
    }
    return info;
}

void Animator::OnEnable() {
    if (!defaultState.empty() && HasState(defaultState)) {
        Play(defaultState);
    }
}

void Animator::Update() {
    const Time& t = Time::Get();
    Advance(unscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void Animator::Advance(float seconds) {
    const State* s = Current();
    if (!s) {
        return;
    }
    float before = time_;
    time_ += std::max(0.f, seconds * speed);
    // A handler may call Play or AddState, which can change or move the states. The raises
    // therefore use a copied name and a count worked out beforehand.
    std::string name = s->name;
    if (s->length <= 0) {
        // A state without length ends once, on the step that first moves the clock off 0.
        if (before == 0 && time_ > 0) {
            stateCompleted.Raise(name);
        }
    } else {
        // Every end passed in this step, once each (loops pass several in a long frame).
        int passedBefore = static_cast<int>(std::floor(before / s->length));
        int passedNow = static_cast<int>(std::floor(time_ / s->length));
        // A 0.5 s loop going from 0.4 s to 1.6 s passes floor(3.2) - floor(0.8) = 3 ends.
        int ends = s->loop ? passedNow - passedBefore : (before < s->length && time_ >= s->length);
        for (int i = 0; i < std::min(ends, 1000); ++i) {
            stateCompleted.Raise(name);
        }
    }
    ShowFrame();
}

void Animator::ShowFrame() {
    const State* s = Current();
    if (!s || s->frames.empty()) {
        return;
    }
    float n = s->length > 0 ? time_ / s->length : 1.f;
    float phase = s->loop ? n - std::floor(n) : std::min(n, 1.f);
    int count = static_cast<int>(s->frames.size());
    // With 4 frames, a looping time of 2.6 has phase 0.6 and shows frame 2. A finished state has
    // phase 1, which would give index 4, hence the clamp to 3.
    int frame = std::min(count - 1, static_cast<int>(phase * static_cast<float>(count)));
    if (frame == shownFrame_) {
        return;
    }
    shownFrame_ = frame;
    if (auto* renderer = GetComponent<SpriteRenderer>()) {
        renderer->SetSprite(Resources::Load(s->frames[static_cast<size_t>(frame)]));
    }
}

} // namespace engine
