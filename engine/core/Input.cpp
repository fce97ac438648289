/*
 * Turns raw input events, queued at any moment, into state that stays fixed for one frame. Queue
 * only appends; BeginFrame, hooked to the early update, clears the per-frame flags and drains the
 * queue in order. It stops at a pointer event that would blur this frame's press or release,
 * leaving that event and those behind it for the next frame.
 */
#include "engine/core/Input.h"

namespace engine {

Input::Input(Engine& engine) {
    // Before every other early hook, so UI and game code see this frame's state.
    hook_ = engine.AddHook(
        Engine::Phase::EarlyUpdate, [this] { BeginFrame(); }, -1000);
}

void Input::Queue(InputEvent event) {
    queue_.push_back(std::move(event));
}

bool Input::GetKeyDown(KeyCode key) const {
    // One bit per KeyCode, so enumerator values must stay below the width of unsigned.
    return (keysThisFrame_ & (1u << static_cast<unsigned>(key))) != 0;
}

void Input::BeginFrame() {
    pressedThisFrame_ = false;
    releasedThisFrame_ = false;
    keysThisFrame_ = 0;
    typed_.clear();
    while (!queue_.empty()) {
        InputEvent& e = queue_.front();
        switch (e.kind) {
        case InputEvent::Kind::PointerDown:
            if (pressedThisFrame_ || releasedThisFrame_) {
                // Down, Up, Down queued together gives press and release now, and the second press
                // next frame.
                return; // next frame
            }
            position_ = e.position;
            held_ = true;
            pressedThisFrame_ = true;
            break;
        case InputEvent::Kind::PointerUp:
            if (releasedThisFrame_) {
                return;
            }
            position_ = e.position;
            // A release without a press still moves the pointer but reports nothing.
            if (held_) {
                held_ = false;
                releasedThisFrame_ = true;
            }
            break;
        case InputEvent::Kind::PointerMove:
            if (releasedThisFrame_) {
                return;
            }
            position_ = e.position;
            break;
        case InputEvent::Kind::KeyDown:
            keysThisFrame_ |= 1u << static_cast<unsigned>(e.key);
            break;
        case InputEvent::Kind::Text:
            typed_ += e.text;
            break;
        }
        queue_.pop_front();
    }
}

} // namespace engine
