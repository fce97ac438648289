#pragma once
// The game scene's loading canvas: a bar that moves through the start-up checkpoints, and a
// "Loading" label whose dots cycle while it shows. The start-up steps fill the bar up to
// kStepsShare; the board's reveal after them (its delay and the cover) fills the rest, so the
// bar is full only when the board shows. Giving the steps' target 100 raises OnLoadComplete at
// once, without waiting for the bar to get there.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

class PendingCanvas : public engine::Component {
public:
    // Seconds the bar takes for each point it moves, and the pause between the dots.
    static constexpr float kSecondsPerPoint = 0.01f;
    static constexpr float kDotSeconds = 0.3f;
    // How much of the bar the start-up steps fill; the reveal fills the rest.
    static constexpr float kStepsShare = 90;

    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Text> loadingText;
    // The word before the dots, in the player's language.
    std::string loadingWord = "Loading";

    // The bar: shown at 0 of 100, then moved to each target in turn.
    void InitializeLoadingBar();
    void UpdateSlider(float targetProgress);
    // The reveal's part of the bar: `done` from 0 to 1.
    void ShowReveal(float done);
    // The steps' progress (0 to 100), and where the bar is headed (0 to 100).
    float currentProgress() const { return currentProgress_; }
    float shownProgress() const { return shownProgress_; }
    engine::Event<> OnLoadComplete{"OnLoadComplete"};

    // Builds the canvas with its bar and label as a root of the active scene; `loadingWord` is
    // the label's word in the player's language.
    static PendingCanvas* Build(std::string loadingWord);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartDots();
    void MoveBar(float target);

    float currentProgress_ = 0;
    float shownProgress_ = 0;
    engine::TweenHandle barTween_;
    engine::SequenceHandle dotSequence_;
};

} // namespace game
