#pragma once
// Events with RAII subscriptions. A raise walks a snapshot of the handlers, so a handler may
// subscribe or unsubscribe anything meanwhile; a handler that throws is logged and the rest
// still run.

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

// Keeps one handler subscribed while it lives; moving transfers it, Reset() ends it early.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> unsubscribe)
        : unsubscribe_(std::move(unsubscribe)) {}
    Subscription(Subscription&& other) noexcept
        : unsubscribe_(std::exchange(other.unsubscribe_, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            unsubscribe_ = std::exchange(other.unsubscribe_, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (unsubscribe_) {
            auto f = std::exchange(unsubscribe_, {});
            f();
        }
    }
    bool active() const { return static_cast<bool>(unsubscribe_); }

private:
    std::function<void()> unsubscribe_;
};

// A bag of subscriptions that end together, for owners with many.
class SubscriptionSet {
public:
    void Add(Subscription s) { subs_.push_back(std::move(s)); }
    SubscriptionSet& operator+=(Subscription s) {
        Add(std::move(s));
        return *this;
    }
    void Clear() { subs_.clear(); }
    size_t size() const { return subs_.size(); }

private:
    std::vector<Subscription> subs_;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    explicit Event(std::string name) : state_(std::make_shared<State>()) {
        state_->name = std::move(name);
    }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() {
        // Subscriptions that outlive the event become no-ops.
        state_->handlers.clear();
        state_->alive = false;
    }

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        auto entry = std::make_shared<Entry>(Entry{std::move(handler), true});
        state_->handlers.push_back(entry);
        std::weak_ptr<State> weakState = state_;
        std::weak_ptr<Entry> weakEntry = entry;
        return Subscription([weakState, weakEntry] {
            auto st = weakState.lock();
            auto en = weakEntry.lock();
            if (!st || !en) {
                return;
            }
            en->live = false;
            std::erase(st->handlers, en);
        });
    }

    // Raises the event for the handlers subscribed when the raise began (and still subscribed).
    void Raise(Args... args) const {
        auto snapshot = state_->handlers;
        for (const auto& entry : snapshot) {
            if (!entry->live) {
                continue;
            }
            try {
                entry->handler(args...);
            } catch (const std::exception& e) {
                Log::Error("Event", "handler of {} threw: {}", Name(), e.what());
            } catch (...) {
                Log::Error("Event", "handler of {} threw a non-standard exception", Name());
            }
        }
    }
    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

    size_t handlerCount() const { return state_->handlers.size(); }
    void Clear() {
        for (auto& e : state_->handlers) {
            e->live = false;
        }
        state_->handlers.clear();
    }

private:
    struct Entry {
        Handler handler;
        bool live;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> handlers;
        std::string name;
        bool alive = true;
    };
    std::string Name() const {
        return state_->name.empty() ? std::string("an event") : state_->name;
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace engine
