#pragma once
// Runs every tween of the engine once per frame, after the behaviours' Update, on game or real
// time as each tween asks. Finished and killed tweens are dropped; tweens whose linked object
// was destroyed end silently. All tweens go with the engine.

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenModule : public EngineModule {
public:
    explicit TweenModule(Engine& engine);
    ~TweenModule() override;

    // The running engine's tweens.
    static TweenModule& Get();

    // Starts running a tween from the next update.
    void Add(std::shared_ptr<Tween> tween);
    // Room reserved for this many tweens and sequences; more still run.
    void SetCapacity(int tweens, int sequences);
    size_t capacity() const { return tweens_.capacity(); }

    // By target: the tweens whose target is this id. They return how many were ended. Kill looks
    // the target up, so ending one object's tweens costs its own tweens, not all of them.
    int Kill(const void* target, bool complete = false);
    int Complete(const void* target);
    int KillAll(bool complete = false);
    // Tweens playing on their own (members of a sequence are counted with it).
    size_t activeCount() const;

    // Files the tween under its current target.
    void Index(const std::shared_ptr<Tween>& tween);

private:
    void Update();
    // Drops the index's ended entries once they outnumber the running tweens.
    void PruneIndex();

    Engine& engine_;
    std::vector<std::shared_ptr<Tween>> tweens_;
    std::vector<std::shared_ptr<Tween>> added_;
    bool updating_ = false;
    std::unordered_map<const void*, std::vector<std::weak_ptr<Tween>>> byTarget_;
    size_t indexed_ = 0;
    Subscription hook_;
};

} // namespace engine
