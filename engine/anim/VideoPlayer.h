#pragma once
// A video player: a clip is a name and a length; playing runs the clock in real time, draws
// the clip's picture with a progress bar, and reports the end as a video player's loop-point
// event (also when skipped, and at each pass of a looping clip). A clip's picture that is a
// strip of square frames side by side is played frame by frame over the clip's length; a
// single picture is drawn as a still that breathes.

#include <string>

#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"

namespace engine {

class VideoPlayer : public Component, public IDrawSource {
public:
    VideoPlayer() = default;

    // The clip: a name (its placeholder is the Resources sprite "Video/<name>") and a length.
    void SetClip(std::string name, float lengthSeconds);
    const std::string& clip() const { return clip_; }
    float length() const { return length_; }
    // No clip: nothing to play or draw.
    void ClearClip();

    bool isLooping = false;
    bool playOnAwake = false;
    // Videos run on the real clock unless told otherwise.
    bool useScaledTime = false;

    // Control
    void Play();
    void Pause();
    // Stops and rewinds, without reporting an end.
    void Stop();
    // Jumps to the end: reports the end as if it had played through.
    void Skip();
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    double time() const { return time_; }
    // Moves playback by `seconds`; Update does this each frame.
    void Advance(float seconds);

    Event<VideoPlayer&> started{"VideoPlayer.started"};
    Event<VideoPlayer&> loopPointReached{"VideoPlayer.loopPointReached"};

    // The clip's frames: how many the strip holds (0 without a clip), the one shown now and
    // its pixels in the strip.
    int FrameCount();
    int CurrentFrame();
    Rect FrameSource();

    // Sorting (drawn over most things by default, as a video fills its screen).
    void SetSortingLayerName(const std::string& name);
    // Inside a UI canvas the stand-in sorts just over its canvas until a layer or an order is
    // set here.
    void SetSortingOrder(int order) {
        order_ = order;
        explicitSorting_ = true;
    }

    // IDrawSource
    int sortingLayer() const override;
    int sortingOrder() const override;
    void CollectDraws(DrawList& out) override;

protected:
    // Lifecycle: plays on awake if asked, advances in Update, draws while enabled.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    const SpritePtr& Frames();

    std::string clip_;
    float length_ = 0;
    double time_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    int layer_ = 0;
    int order_ = 1000;
    bool registered_ = false;
    bool explicitSorting_ = false;
    SpritePtr frame_;
};

} // namespace engine
