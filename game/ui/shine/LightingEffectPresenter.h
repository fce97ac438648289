#pragma once
// The shine's timing: the band sweeps while its progress runs from -1 to 2 at `Speed` a
// second, then rests for `CooldownTime`; each frame the material gets the settings and the
// rectangle (measured again when the rect moved, turned or scaled) and, while the view plays,
// the progress.

#include "game/ui/shine/LightingEffectData.h"
#include "game/ui/shine/LightingEffectView.h"

namespace game {

class ILightingEffectPresenter {
public:
    virtual ~ILightingEffectPresenter() = default;
    virtual void UpdateProcess() = 0;
};

class LightingEffectPresenter : public ILightingEffectPresenter {
public:
    LightingEffectPresenter(LightingEffectData& data, ILightingEffectView& view)
        : data_(&data), view_(&view) {}

    void UpdateProcess() override;
    // With the frame's time given (tests step it).
    void UpdateProcess(float deltaTime);

    float progress() const { return progress_; }
    bool waiting() const { return waiting_; }

private:
    LightingEffectData* data_;
    ILightingEffectView* view_;
    float cooldown_ = 0;
    float progress_ = -1;
    bool waiting_ = false;
};

// The scope's per-frame entry.
class LightingEffectEntryPoint {
public:
    explicit LightingEffectEntryPoint(ILightingEffectPresenter& presenter)
        : presenter_(&presenter) {}
    void Tick() { presenter_->UpdateProcess(); }

private:
    ILightingEffectPresenter* presenter_;
};

} // namespace game
