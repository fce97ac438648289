#pragma once
// Draws the shine on its images: each gets a band, clipped to the image, that the material's
// values place (progress along the rect, width, angle, colour and intensity). Playing shows
// the bands; stopping takes them away.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "game/ui/shine/LightingMaterial.h"

namespace game {

class LightingEffector;

class ILightingEffectView {
public:
    virtual ~ILightingEffectView() = default;
    virtual LightingMaterial* SharedMaterial() = 0;
    virtual bool IsPlaying() const = 0;
};

class LightingEffectView : public engine::Component, public ILightingEffectView {
public:
    LightingMaterial* SharedMaterial() override { return material_.get(); }
    bool IsPlaying() const override { return playing_; }
    virtual void Play();
    virtual void Stop();
    virtual void Cleanup();

    // Set up once with its settings: which images, one material for them all.
    void Construct(LightingEffector& effector);
    // The band drawn over each image while playing.
    const std::vector<engine::Ref<engine::Image>>& bands() const { return bands_; }

protected:
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void PlaceBands();

    engine::Ref<LightingEffector> effector_;
    std::unique_ptr<LightingMaterial> material_;
    std::vector<engine::Ref<engine::Image>> images_;
    std::vector<engine::Ref<engine::Image>> bands_;
    bool initialized_ = false;
    bool playing_ = false;
};

} // namespace game
