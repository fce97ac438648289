#pragma once
// The UI library's object pool: one pool per component kind, each with its own holder object
// under the owner ("{Kind}Pool"). Get takes an idle object or clones the kind's template (the
// first sample asked with; see UICellTemplate); Release puts an object back, hidden.

#include <deque>
#include <map>
#include <string>
#include <typeindex>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

class UI_Pool {
public:
    UI_Pool(engine::Component& owner, int poolCount) : owner_(&owner), poolCount_(poolCount) {}

    template <class T>
    T* Get(engine::Transform* parent, const T& sample) {
        engine::GameObject* go = GetObject(typeid(T), KindName<T>(), parent, sample.gameObject());
        return go ? go->GetComponent<T>() : nullptr;
    }
    template <class T>
    void Release(T& item) {
        ReleaseObject(typeid(T), item.gameObject());
    }
    // Destroys every idle object and the holders.
    void ReleaseAll();

    int poolCount() const { return poolCount_; }
    // Idle objects of a kind.
    template <class T>
    int IdleCount() const {
        auto it = pools_.find(typeid(T));
        return it == pools_.end() ? 0 : static_cast<int>(it->second.idle.size());
    }

private:
    struct Pool {
        std::deque<engine::Ref<engine::GameObject>> idle;
        engine::Ref<engine::GameObject> poolParent;
        engine::Ref<engine::GameObject> sample;
        std::string kind;
    };

    template <class T>
    static std::string KindName() {
        return T::kPoolName;
    }
    engine::GameObject* GetObject(std::type_index type, const std::string& kind,
                                  engine::Transform* parent, engine::GameObject& sample);
    void ReleaseObject(std::type_index type, engine::GameObject& go);

    engine::Ref<engine::Component> owner_;
    int poolCount_;
    std::map<std::type_index, Pool> pools_;
};

} // namespace game
