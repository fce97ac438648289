#pragma once
// Answers of a local service, held until a later frame or until some real time has passed, the
// way an outside service answers. Each service owns one queue, so answers die with the service;
// like every hook of the engine, a queue must not outlive the engine it was made under.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/event/Event.h"

namespace engine {

class ServiceQueue {
public:
    explicit ServiceQueue(std::string owner);
    ~ServiceQueue();
    ServiceQueue(const ServiceQueue&) = delete;
    ServiceQueue& operator=(const ServiceQueue&) = delete;

    // Runs the answer on the main thread at the start of the next frame, never inside the call.
    void Later(std::function<void()> answer);
    // Runs the answer on the first frame after the given real (unscaled) seconds have passed.
    void After(double seconds, std::function<void()> answer);
    // A guard that tells a posted or stored callback whether this queue is still alive.
    std::weak_ptr<bool> alive() const { return alive_; }

    size_t pending() const { return items_.size(); }
    const std::string& owner() const { return owner_; }

private:
    struct Item {
        int64_t queuedFrame;
        double due;
        uint64_t seq;
        std::function<void()> answer;
    };
    void RunDue();

    std::string owner_;
    std::vector<Item> items_;
    uint64_t nextSeq_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    Subscription hook_;
};

} // namespace engine
