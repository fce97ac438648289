#pragma once
// A frame animator with named states: each state has a length, may loop, and may show a
// sequence of sprite frames on the object's SpriteRenderer. Play(state) jumps to a state;
// the current state's normalised time (0 at its start, 1 at its end, growing past 1 as it
// keeps playing or looping) is what the game polls.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/event/Event.h"

namespace engine {

class Animator : public Component {
public:
    // One state of the animator.
    struct State {
        std::string name;
        float length = 1; // seconds at speed 1
        bool loop = false;
        std::vector<std::string> frames; // Resources sprite paths shown in turn, if any
    };
    // What the game reads of the current state.
    struct StateInfo {
        std::string name;
        float length = 0;
        float normalizedTime = 0;
        bool loop = false;
        bool IsName(std::string_view n) const { return name == n; }
    };

    // An animator with its states, entering `defaultState` when enabled.
    Animator() = default;
    explicit Animator(std::vector<State> states, std::string defaultState = {});

    // States
    void AddState(State state);
    bool HasState(std::string_view name) const;
    const std::vector<State>& states() const { return states_; }
    // Starts a state at a normalised time; false (logged) for an unknown state.
    bool Play(std::string_view state, float normalizedTime = 0);
    StateInfo GetCurrentAnimatorStateInfo() const;
    // The state entered when the animator is enabled ("" keeps the current one).
    std::string defaultState;

    // Playback
    float speed = 1;
    bool unscaledTime = false;
    // Moves the current state by `seconds` (before speed); Update calls it.
    void Advance(float seconds);

    // Raised once each time the current state reaches its end (every loop for looping states).
    Event<const std::string&> stateCompleted{"Animator.stateCompleted"};

protected:
    // Lifecycle: enabling enters the default state; Update advances.
    void OnEnable() override;
    void Update() override;

private:
    const State* Current() const;
    void ShowFrame();

    std::vector<State> states_;
    int current_ = -1;
    float time_ = 0; // seconds into the current state
    int shownFrame_ = -1;
};

} // namespace engine
