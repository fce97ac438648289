#pragma once
// Scenes and their loading. A scene is built by a builder function registered under its name;
// loading one destroys the objects of the previous scene except those kept across loads.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/event/Event.h"

namespace engine {

class GameObject;
class Engine;

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    const std::string& name() const { return name_; }
    std::vector<GameObject*> roots() const;
    int rootCount() const { return static_cast<int>(roots_.size()); }
    // The first object found by a path of names from a root ("Canvas/Panel/btnClose").
    GameObject* FindByPath(std::string_view path) const;
    // Destroys every root now (used on unload and teardown).
    void Clear();

private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend class Engine;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    SceneManager();
    ~SceneManager();

    void Register(const std::string& name, Builder builder);
    bool IsRegistered(const std::string& name) const { return builders_.contains(name); }
    // Loads at the end of the current frame.
    void LoadScene(const std::string& name);
    // Loads at once (start-up, tests).
    void LoadSceneNow(const std::string& name);
    bool loadPending() const { return !pending_.empty(); }

    Scene& active() { return *active_; }
    Scene& persistent() { return *persistent_; }
    // The loaded scenes: the active one, then the objects kept across loads.
    std::vector<Scene*> loaded() { return {active_.get(), persistent_.get()}; }

    // Raised after a scene was built, with its name.
    Event<const std::string&> sceneLoaded{"sceneLoaded"};

    // Runs a pending load; called by the engine at the end of a frame.
    void ProcessPending();
    void UnloadAll();

private:
    std::map<std::string, Builder> builders_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::string pending_;
};

} // namespace engine
