#pragma once
// The run of the game: it holds the run's single instances (the event hub, the save record,
// the tables, the services, the start-up steps...) and the scene components registered as the
// one of their kind (GameMain, GameContents, UIViews...). game/GameEntry.cpp makes the run and
// every instance in it, in one declared order, before the first frame; the run goes with the
// engine and takes its instances with it in reverse order. Nothing is made on first use: asking
// for an instance the run did not make is a programming error.
//
// This header stands at the bottom of the game's layers so that every subsystem may reach the
// run; it names no subsystem.

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"

namespace game {

class GameRun : public engine::EngineModule {
public:
    explicit GameRun(engine::Engine& engine) : engine_(engine) {}
    ~GameRun() override;
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // The running engine's run; Current throws when there is none.
    static GameRun& Current();
    static GameRun* TryCurrent();

    engine::Engine& engine() { return engine_; }

    // Makes the run's instance of T from `args`. Called by the run's wiring only, in its order.
    template <class T, class... Args>
    T& Make(Args&&... args) {
        auto key = std::type_index(typeid(T));
        if (index_.contains(key)) {
            throw std::logic_error(std::string("a run instance is made twice: ") +
                                   typeid(T).name());
        }
        auto held = std::make_unique<Held<T>>(std::forward<Args>(args)...);
        T& ref = held->value;
        index_.emplace(key, &ref);
        made_.push_back({key, std::move(held)});
        return ref;
    }
    // Makes the run's instance of Impl and files it also as the run's I: the way a lower
    // subsystem reaches a higher one through an interface it declares (Find<I>() answers it).
    template <class I, class Impl, class... Args>
    Impl& MakeAs(Args&&... args) {
        auto key = std::type_index(typeid(I));
        if (index_.contains(key)) {
            throw std::logic_error(std::string("a run instance is made twice: ") +
                                   typeid(I).name());
        }
        Impl& ref = Make<Impl>(std::forward<Args>(args)...);
        index_.emplace(key, static_cast<I*>(&ref));
        return ref;
    }
    // The types of the instances made, in the order they were made (an instance made with
    // MakeAs under its own type), for the tests that hold the architecture page to the code.
    std::vector<std::type_index> MadeTypes() const {
        std::vector<std::type_index> out;
        out.reserve(made_.size());
        for (const auto& entry : made_) {
            out.push_back(entry.first);
        }
        return out;
    }
    // The run's instance of T, or nullptr when the run has none.
    template <class T>
    T* Find() const {
        auto it = index_.find(std::type_index(typeid(T)));
        return it == index_.end() ? nullptr : static_cast<T*>(it->second);
    }
    // The run's instance of T; a run without one is a programming error.
    template <class T>
    T& Get() const {
        if (T* found = Find<T>()) {
            return *found;
        }
        throw std::logic_error(std::string("the run has no ") + typeid(T).name());
    }
    // The instance of T in the running engine's run, or nullptr without a run or an instance:
    // for the queries that must answer also while nothing runs.
    template <class T>
    static T* FindCurrent() {
        auto* run = TryCurrent();
        return run ? run->Find<T>() : nullptr;
    }

    // The scene component registered as the one of its kind, or nullptr.
    template <class T>
    static T* Registered() {
        auto* run = TryCurrent();
        if (!run) {
            return nullptr;
        }
        auto it = run->registered_.find(std::type_index(typeid(T)));
        return it == run->registered_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    // Registers `component` as the one of its kind unless a live one is registered already;
    // true when `component` is the registered one.
    template <class T>
    static bool Register(T* component) {
        auto& slot = Current().registered_[std::type_index(typeid(T))];
        if (!slot) {
            slot = component;
        }
        return slot.get() == component;
    }
    // Registers `component` as the one of its kind in place of any other.
    template <class T>
    static void Replace(T* component) {
        Current().registered_[std::type_index(typeid(T))] = component;
    }
    // Drops the registration of `component`, if it is the registered one.
    template <class T>
    static void Unregister(const T* component) {
        auto* run = TryCurrent();
        if (!run) {
            return;
        }
        auto it = run->registered_.find(std::type_index(typeid(T)));
        if (it != run->registered_.end() && it->second.get() == component) {
            run->registered_.erase(it);
        }
    }

    // A higher subsystem's answer to an interface that a lower one declares, attached for as
    // long as the returned subscription lives; the last one attached answers. Tests attach
    // their own in place of the run's.
    template <class I>
    [[nodiscard]] static engine::Subscription Attach(I* answer) {
        auto* run = TryCurrent();
        if (run == nullptr || answer == nullptr) {
            return {};
        }
        auto key = std::type_index(typeid(I));
        void* held = answer;
        (*run->links_)[key].push_back(held);
        std::weak_ptr<Links> weak = run->links_;
        return engine::Subscription([weak, key, held] {
            if (auto links = weak.lock()) {
                auto& stack = (*links)[key];
                std::erase(stack, held);
            }
        });
    }
    // The answer attached last for I in the running engine's run, or nullptr.
    template <class I>
    static I* Attached() {
        auto* run = TryCurrent();
        if (run == nullptr) {
            return nullptr;
        }
        auto it = run->links_->find(std::type_index(typeid(I)));
        return it == run->links_->end() || it->second.empty() ? nullptr
                                                              : static_cast<I*>(it->second.back());
    }

private:
    using Links = std::map<std::type_index, std::vector<void*>>;
    struct HeldBase {
        virtual ~HeldBase() = default;
    };
    template <class T>
    struct Held : HeldBase {
        template <class... Args>
        explicit Held(Args&&... args) : value(std::forward<Args>(args)...) {}
        T value;
    };

    engine::Engine& engine_;
    std::vector<std::pair<std::type_index, std::unique_ptr<HeldBase>>> made_;
    std::map<std::type_index, void*> index_;
    std::map<std::type_index, engine::Ref<engine::Component>> registered_;
    std::shared_ptr<Links> links_ = std::make_shared<Links>();
};

} // namespace game
