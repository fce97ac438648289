#pragma once
// Work handed to the main thread from any thread (service answers, worker results). Posted
// actions run at the start of the next frame, in order, on the main thread.

#include <functional>
#include <thread>

namespace engine {

class MainThread {
public:
    // Safe from any thread. Dropped with a log line when no engine is running.
    static void Post(std::function<void()> action);
    static bool IsMainThread();
};

} // namespace engine
