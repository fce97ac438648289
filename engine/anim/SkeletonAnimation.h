#pragma once
// The stand-in for a skeletal-animation runtime: a skeleton's named animations played on
// tracks (set, queue with a delay, loop, clear), skins by name, a time scale and an unscaled
// mode, timeline events raised as they are passed and completions per loop. It draws the
// skeleton's sprite from Resources with a gentle bob or pulse per animation, so characters,
// pots and the pointer hand are visible and their timing is real. Inside a UI canvas (on an
// object with a RectTransform) it draws in screen pixels at its rect's size.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/anim/TrackEntry.h"
#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"
#include "engine/task/CancellationToken.h"
#include "engine/task/Task.h"

namespace engine {

class SkeletonAnimation : public Component, public IDrawSource {
public:
    // Empty, or with a skeleton looked up in SkeletonDataRegistry.
    SkeletonAnimation() = default;
    explicit SkeletonAnimation(std::string skeletonName);
    ~SkeletonAnimation() override;

    // Skeleton data; setting it re-initialises (tracks cleared, initial skin applied).
    bool SetSkeletonData(std::string_view name);
    void SetSkeletonData(SkeletonDataPtr data);
    const SkeletonDataPtr& skeletonData() const { return data_; }
    bool valid() const { return data_ != nullptr; }
    // Clears the tracks (their entries end), applies initialSkinName and the setup pose.
    void Initialize();

    // Skins and the mirror flag applied by Initialize.
    std::string initialSkinName;
    bool initialFlipX = false;
    // False (logged) for a skin the skeleton does not have; "" or "default" is the default.
    bool SetSkin(std::string_view skin);
    const std::string& skinName() const { return skin_; }

    // Tracks. SetAnimation replaces what the track plays and drops what was queued; both
    // return nullptr (logged) for an unknown animation.
    TrackEntryPtr SetAnimation(int track, std::string_view animation, bool loop);
    // Queues after the track's last entry: `delay` seconds after that entry starts, or, when
    // delay <= 0, at its end plus delay. On an empty track it starts after `delay`.
    TrackEntryPtr AddAnimation(int track, std::string_view animation, bool loop, float delay = 0);
    TrackEntryPtr GetCurrent(int track) const;
    void ClearTrack(int track);
    void ClearTracks();
    // Back to the neutral pose until the next animated frame.
    void SetToSetupPose();

    // Time
    float timeScale = 1;
    bool unscaledTime = false;
    // Moves every track by `seconds` of skeleton time (before timeScale); Update calls it.
    void Advance(float seconds);

    // Completion that can be awaited: true once the entry completes (its first pass for a
    // looping one), false when it ends first (replaced, cleared, the skeleton destroyed) or
    // the token is cancelled.
    static Task<bool> WaitForComplete(TrackEntryPtr entry, CancellationToken token = {});

    // Raised for every track's entries, after the entry's own callbacks.
    Event<TrackEntry&> onStart{"SkeletonAnimation.start"};
    Event<TrackEntry&> onComplete{"SkeletonAnimation.complete"};
    Event<TrackEntry&> onEnd{"SkeletonAnimation.end"};
    Event<TrackEntry&, const AnimationEvent&> onEvent{"SkeletonAnimation.event"};

    // How much of the object's movement the skeleton's physics follows. The stand-in has no
    // physics; the values are kept so the game's settings read back.
    Vec2 physicsPositionInheritance{1, 1};
    float physicsRotationInheritance = 1;

    // Look
    Color color = Color::White();
    bool flipX = false;
    // Drawn size in the object's units (pixels in a UI canvas); zero: the skeleton's size, or
    // the rect's size in a UI canvas.
    Vec2 drawSize{0, 0};
    void SetSortingLayerName(const std::string& name);
    // Inside a UI canvas the stand-in sorts just over its canvas until a layer or an order is
    // set here.
    void SetSortingOrder(int order) {
        order_ = order;
        explicitSorting_ = true;
    }
    // The offset and scale of the stand-in's pose now (for tests and debugging).
    Vec2 poseOffset() const;
    float poseScale() const;

    // IDrawSource
    int sortingLayer() const override;
    int sortingOrder() const override;
    float sortingDepth() const override;
    void CollectDraws(DrawList& out) override;

protected:
    // Lifecycle: drawing while enabled, advancing in Update, entries ended when destroyed.
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { quitting_ = true; }

private:
    struct Track {
        TrackEntryPtr current;
        std::deque<TrackEntryPtr> queue;
        float wait = 0; // delay left before the current entry starts
    };
    Track* TrackAt(int index, bool create);
    TrackEntryPtr MakeEntry(int track, std::string_view animation, bool loop);
    void AdvanceTrack(int index, float seconds);
    // Raises events and completions of `entry` between two track times; false once the entry
    // stopped being the track's current one in a callback.
    bool Timeline(int index, const TrackEntryPtr& entry, float from, float to, bool inclusive);
    bool StillCurrent(int index, const TrackEntryPtr& entry);
    void Start(TrackEntry& e);
    void Complete(TrackEntry& e);
    void End(TrackEntry& e);
    void Fire(TrackEntry& e, const AnimationEvent& ev);
    const SpritePtr& CurrentSprite();

    SkeletonDataPtr data_;
    std::string skin_;
    std::vector<Track> tracks_;
    bool setupPose_ = true;
    std::string layerName_ = "Default";
    int layer_ = 0;
    int order_ = 0;
    bool registered_ = false;
    bool explicitSorting_ = false;
    bool quitting_ = false; // at shutdown entries end without callbacks
    SpritePtr sprite_;
    std::string spriteKey_;
};

} // namespace engine
