#pragma once
// Pointer and key input for the frame. The back end (or the test driver) queues raw events;
// at the start of each frame they become this frame's state, at most one press and one
// release per frame so that a quick tap is still seen as both. The mouse is a single touch.
// Positions are screen coordinates (origin bottom-left, y up).

#include <deque>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {

enum class KeyCode { Back, Enter, Backspace, Left, Right, Tab };

struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, Text };
    Kind kind = Kind::PointerMove;
    Vec2 position;
    KeyCode key = KeyCode::Back;
    std::string text; // UTF-8, for Kind::Text
};

class Input : public EngineModule {
public:
    explicit Input(Engine& engine);

    // Fed by the back end and the test driver.
    void Queue(InputEvent event);
    void PointerDown(Vec2 p) { Queue({InputEvent::Kind::PointerDown, p}); }
    void PointerMove(Vec2 p) { Queue({InputEvent::Kind::PointerMove, p}); }
    void PointerUp(Vec2 p) { Queue({InputEvent::Kind::PointerUp, p}); }
    void KeyDown(KeyCode key) {
        InputEvent e;
        e.kind = InputEvent::Kind::KeyDown;
        e.key = key;
        Queue(e);
    }
    void TypeText(std::string utf8) {
        InputEvent e;
        e.kind = InputEvent::Kind::Text;
        e.text = std::move(utf8);
        Queue(e);
    }
    bool hasQueuedEvents() const { return !queue_.empty(); }

    // Polled by the game during the frame.
    bool GetMouseButtonDown() const { return pressedThisFrame_; }
    bool GetMouseButton() const { return held_; }
    bool GetMouseButtonUp() const { return releasedThisFrame_; }
    Vec2 mousePosition() const { return position_; }
    int touchCount() const { return held_ || releasedThisFrame_ ? 1 : 0; }
    bool GetKeyDown(KeyCode key) const;
    // Text typed this frame, UTF-8.
    const std::string& inputString() const { return typed_; }

    static Input& Get() { return Engine::Current().Module<Input>(); }

private:
    void BeginFrame();

    std::deque<InputEvent> queue_;
    Vec2 position_;
    bool held_ = false;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
    unsigned keysThisFrame_ = 0;
    std::string typed_;
    Subscription hook_;
};

} // namespace engine
