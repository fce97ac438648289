/*
 * Lends and takes back UI objects, grouped by component type. GetObject creates a type's pool on
 * first use, prefers an idle object and clones the stored sample only when none is left;
 * ReleaseObject hides the object and queues it under the pool's holder.
 */
#include "game/ui/library/UI_Pool.h"

#include <fmt/format.h>

#include "game/ui/UICellTemplate.h"

namespace game {

engine::GameObject* UI_Pool::GetObject(std::type_index type, const std::string& kind,
                                       engine::Transform* parent, engine::GameObject& sample) {
    auto it = pools_.find(type);
    if (it == pools_.end()) {
        Pool pool;
        pool.kind = kind;
        // Only the first request stores its sample; later samples for the same type are ignored.
        pool.sample = &sample;
        pool.poolParent =
            engine::GameObject::CreateUI(kind + "Pool", owner_ ? &owner_->transform() : nullptr);
        it = pools_.emplace(type, std::move(pool)).first;
    }
    auto& pool = it->second;
    engine::GameObject* go = nullptr;
    while (!go && !pool.idle.empty()) {
        go = pool.idle.front().get();
        pool.idle.pop_front();
    }
    if (!go) {
        if (!pool.sample) {
            return nullptr;
        }
        go = UICellTemplate::Clone(*pool.sample, parent);
        if (!go) {
            return nullptr;
        }
        go->SetName(fmt::format("{}_{}", pool.kind, pool.idle.size()));
    }
    // An idle object still sits under the holder, so it is moved to the new parent before it is
    // shown.
    go->transform().SetParent(parent, false);
    go->SetActive(true);
    return go;
}

void UI_Pool::ReleaseObject(std::type_index type, engine::GameObject& go) {
    auto it = pools_.find(type);
    // Objects on loan during ReleaseAll are not in the idle queue, so they survive it. Released
    // afterwards, with no new pool for their type, they are destroyed here.
    if (it == pools_.end() || !it->second.poolParent) {
        engine::GameObject::Destroy(&go);
        return;
    }
    go.SetActive(false);
    go.transform().SetParent(&it->second.poolParent->transform(), false);
    it->second.idle.emplace_back(&go);
}

void UI_Pool::ReleaseAll() {
    for (auto& [type, pool] : pools_) {
        for (auto& idle : pool.idle) {
            if (idle) {
                engine::GameObject::Destroy(idle.get());
            }
        }
        if (pool.poolParent) {
            engine::GameObject::Destroy(pool.poolParent.get());
        }
    }
    pools_.clear();
}

} // namespace game
