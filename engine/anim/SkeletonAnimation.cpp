/*
 * Plays a skeleton's named animations on numbered tracks and draws its sprite with a small bob and
 * pulse. Update scales the frame time and passes it to Advance, which moves each track through
 * AdvanceTrack; that starts the current entry, has Timeline report the events and completions in
 * the time span, and switches to the queued entry when its delay is reached. Callbacks may change
 * tracks in the middle of this, so track pointers are fetched again and StillCurrent is checked
 * after them. CollectDraws takes its pose from track 0 alone.
 */
#include "engine/anim/SkeletonAnimation.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/anim/AnimProjection.h"
#include "engine/anim/SkeletonDataRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/resources/Resources.h"
#include "engine/task/Wait.h"

namespace engine {

namespace {

// A loop of a very short animation must not spin forever in one long frame.
constexpr int kMaxLoopsPerAdvance = 1000;

// Case is ignored and a part of the name is enough, so "Idle_02" and "walk_loop" both get the
// smaller movement in poseOffset and poseScale.
bool IsIdle(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("idle") != std::string::npos || lower.find("loop") != std::string::npos;
}

} // namespace

// Only looks up the data; the initial skin and flip are public fields set after construction, and
// Initialize applies them.
SkeletonAnimation::SkeletonAnimation(std::string skeletonName) {
    if (!skeletonName.empty()) {
        data_ = SkeletonDataRegistry::Find(skeletonName);
    }
}

SkeletonAnimation::~SkeletonAnimation() = default;

// An unknown name still replaces the old skeleton: the data becomes null, the tracks are cleared
// and the result is false.
bool SkeletonAnimation::SetSkeletonData(std::string_view name) {
    SkeletonDataPtr data = SkeletonDataRegistry::Find(name);
    SetSkeletonData(data);
    return data != nullptr;
}

// The new data is in place before Initialize ends the old entries, so an End handler that sets an
// animation looks it up in the new skeleton. The old entries hold their own skeleton and stay
// readable.
void SkeletonAnimation::SetSkeletonData(SkeletonDataPtr data) {
    data_ = std::move(data);
    Initialize();
}

void SkeletonAnimation::Initialize() {
    ClearTracks();
    // Cleared first because SetSkin leaves the skin alone when it fails; an unknown initial skin
    // thus ends as the default one, not as the previous skeleton's.
    skin_.clear();
    if (data_ && !initialSkinName.empty()) {
        SetSkin(initialSkinName);
    }
    flipX = initialFlipX;
    SetToSetupPose();
}

bool SkeletonAnimation::SetSkin(std::string_view skin) {
    if (skin.empty() || skin == "default") {
        skin_.clear();
        return true;
    }
    if (!data_ || !data_->HasSkin(skin)) {
        Log::Warn("SkeletonAnimation", "skeleton \"{}\" has no skin \"{}\"",
                  data_ ? data_->name : std::string("(none)"), skin);
        return false;
    }
    skin_ = std::string(skin);
    return true;
}

// The pointer points into tracks_ and is valid only until the vector grows. Growing to a higher
// index leaves the tracks in between empty.
SkeletonAnimation::Track* SkeletonAnimation::TrackAt(int index, bool create) {
    if (index < 0) {
        return nullptr;
    }
    if (static_cast<size_t>(index) >= tracks_.size()) {
        if (!create) {
            return nullptr;
        }
        tracks_.resize(static_cast<size_t>(index) + 1);
    }
    return &tracks_[static_cast<size_t>(index)];
}

// Checks everything before a track is touched. The entry shares ownership of data_, which keeps
// its reference to the animation valid after the skeleton is replaced.
TrackEntryPtr SkeletonAnimation::MakeEntry(int track, std::string_view animation, bool loop) {
    if (track < 0) {
        Log::Warn("SkeletonAnimation", "track {} does not exist", track);
        return nullptr;
    }
    const AnimationData* anim = data_ ? data_->FindAnimation(animation) : nullptr;
    if (!anim) {
        Log::Warn("SkeletonAnimation", "skeleton \"{}\" has no animation \"{}\"",
                  data_ ? data_->name : std::string("(none)"), animation);
        return nullptr;
    }
    return std::make_shared<TrackEntry>(data_, *anim, track, loop);
}

TrackEntryPtr SkeletonAnimation::SetAnimation(int track, std::string_view animation, bool loop) {
    // Made before the track is cleared, so a wrong name leaves the playing animation and its queue
    // as they were.
    TrackEntryPtr entry = MakeEntry(track, animation, loop);
    if (!entry) {
        return nullptr;
    }
    ClearTrack(track);
    Track* t = TrackAt(track, true);
    t->current = entry;
    t->wait = 0;
    return entry;
}

TrackEntryPtr SkeletonAnimation::AddAnimation(int track, std::string_view animation, bool loop,
                                              float delay) {
    TrackEntryPtr entry = MakeEntry(track, animation, loop);
    if (!entry) {
        return nullptr;
    }
    Track* t = TrackAt(track, true);
    // On an empty track the entry becomes current at once, so GetCurrent returns it while it still
    // waits. A negative delay counts as zero here.
    if (!t->current) {
        t->current = entry;
        t->wait = std::max(0.f, delay);
        return entry;
    }
    // The delay is measured on the track time of the entry just before this one. With a last
    // animation of 2 seconds, a delay of -0.5 becomes 1.5 and a delay of 0 becomes 2; after a
    // looping entry that is the end of its first pass.
    const TrackEntry& last = t->queue.empty() ? *t->current : *t->queue.back();
    if (delay <= 0) {
        delay = std::max(0.f, last.animation().duration + delay);
    }
    entry->delay_ = delay;
    t->queue.push_back(entry);
    return entry;
}

TrackEntryPtr SkeletonAnimation::GetCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) {
        return nullptr;
    }
    return tracks_[static_cast<size_t>(track)].current;
}

void SkeletonAnimation::ClearTrack(int track) {
    Track* t = TrackAt(track, false);
    if (!t) {
        return;
    }
    // Take everything off the track first: End handlers may set new animations.
    TrackEntryPtr current = std::exchange(t->current, nullptr);
    std::deque<TrackEntryPtr> queued = std::exchange(t->queue, {});
    t->wait = 0;
    if (current) {
        End(*current);
    }
    // Queued entries get their End callbacks too, although they never started.
    for (auto& q : queued) {
        End(*q);
    }
}

void SkeletonAnimation::ClearTracks() {
    // Goes by index and reads the size each time, since an End handler may add a track and make
    // iterators invalid.
    for (size_t i = 0; i < tracks_.size(); ++i) {
        ClearTrack(static_cast<int>(i));
    }
}

void SkeletonAnimation::SetToSetupPose() {
    setupPose_ = true;
}

void SkeletonAnimation::Update() {
    const Time& time = Time::Get();
    Advance(unscaledTime ? time.unscaledDeltaTime : time.deltaTime);
}

void SkeletonAnimation::Advance(float seconds) {
    // A negative product becomes zero, so tracks can stand still but never run backwards.
    float dt = std::max(0.f, seconds * timeScale);
    for (size_t i = 0; i < tracks_.size(); ++i) {
        AdvanceTrack(static_cast<int>(i), dt);
    }
    // The setup pose lasts until time really passes with an entry on track 0; a paused frame keeps
    // it.
    if (dt > 0 && GetCurrent(0)) {
        setupPose_ = false;
    }
}

// Asked after callbacks, which may have replaced, cleared or ended the entry. The track is looked
// up by index, as an earlier pointer may be stale.
bool SkeletonAnimation::StillCurrent(int index, const TrackEntryPtr& entry) {
    Track* t = TrackAt(index, false);
    return t && t->current == entry && !entry->ended_;
}

void SkeletonAnimation::AdvanceTrack(int index, float dt) {
    // Each round can finish one entry and go on with the next in the same frame. The limit stops a
    // chain of zero-length delays, or handlers that keep queueing, from holding the frame forever.
    for (int guard = 0; guard < 64; ++guard) {
        Track* t = TrackAt(index, false);
        if (!t || !t->current) {
            return;
        }
        TrackEntryPtr cur = t->current;
        // Passed on as the inclusive flag: the first span includes its starting point, so an event
        // at time 0 fires. Later spans leave it out, because the span before already reported that
        // moment.
        bool first = !cur->started_;
        if (first) {
            if (t->wait > 0) {
                // Only what the wait leaves over plays the entry: with 0.05 left to wait and a
                // frame of 0.1, the entry starts and moves by 0.05.
                float used = std::min(dt, t->wait);
                t->wait -= used;
                dt -= used;
                if (t->wait > 0) {
                    return;
                }
            }
            Start(*cur);
            // A handler that replaced the entry starts the new one on the next frame.
            if (!StillCurrent(index, cur)) {
                return;
            }
        }
        // Read after Start, so a start handler can still set the entry's speed or queue a follower
        // for this same frame.
        float scale = std::max(0.f, cur->timeScale);
        float from = cur->trackTime_;
        float to = from + dt * scale;
        t = TrackAt(index, false);
        TrackEntryPtr next = t->queue.empty() ? nullptr : t->queue.front();
        if (next && to >= next->delay_) {
            // An entry queued late may have a delay that already lies behind the track time; the
            // switch then happens at the current time instead of moving back.
            float until = std::max(next->delay_, from);
            cur->trackTime_ = until;
            if (!Timeline(index, cur, from, until, first)) {
                return;
            }
            // Time beyond the switch carries over to the next entry.
            dt = scale > 0 ? (to - until) / scale : 0;
            t = TrackAt(index, false);
            t->queue.pop_front();
            // The next entry is in place before the old one ends, so an End handler sees it as
            // current and may replace it; the next round reads the track again.
            t->current = next;
            End(*cur);
            continue;
        }
        // Stored before the callbacks run, so handlers read the time at the end of the span, not
        // the exact time of their event.
        cur->trackTime_ = to;
        Timeline(index, cur, from, to, first);
        return;
    }
}

bool SkeletonAnimation::Timeline(int index, const TrackEntryPtr& e, float from, float to,
                                 bool inclusive) {
    const AnimationData& anim = e->animation();
    float d = anim.duration;
    auto passed = [&](float t) { return (inclusive ? t >= from : t > from) && t <= to; };
    if (d <= 0) {
        // An empty animation completes on its first frame (a loop of one once per frame).
        if (inclusive || e->loop_) {
            for (const auto& ev : anim.events) {
                Fire(*e, ev);
                if (!StillCurrent(index, e)) {
                    return false;
                }
            }
            Complete(*e);
        }
        return StillCurrent(index, e);
    }
    // The track time keeps growing past the end, so the end lies in just one span: with a duration
    // of 1, the step from 0.9 to 1.1 completes and the next, from 1.1, does not. Events timed
    // after the end are skipped.
    if (!e->loop_) {
        for (const auto& ev : anim.events) {
            if (ev.time <= d && passed(ev.time)) {
                Fire(*e, ev);
                if (!StillCurrent(index, e)) {
                    return false;
                }
            }
        }
        if (passed(d)) {
            Complete(*e);
        }
        return StillCurrent(index, e);
    }
    // Visits each pass that the span touches. With a duration of 0.5 and a span from 0.4 to 1.1,
    // passes 0 to 2 are visited, completions come at 0.5 and 1.0, and an event at 0.2 fires once,
    // at 0.7.
    int firstCycle = static_cast<int>(std::floor(from / d));
    int lastCycle = static_cast<int>(std::floor(to / d));
    lastCycle = std::min(lastCycle, firstCycle + kMaxLoopsPerAdvance);
    for (int k = firstCycle; k <= lastCycle; ++k) {
        float base = static_cast<float>(k) * d;
        for (const auto& ev : anim.events) {
            if (ev.time <= d && passed(base + ev.time)) {
                Fire(*e, ev);
                if (!StillCurrent(index, e)) {
                    return false;
                }
            }
        }
        if (passed(base + d)) {
            Complete(*e);
            if (!StillCurrent(index, e)) {
                return false;
            }
        }
    }
    return true;
}

void SkeletonAnimation::Start(TrackEntry& e) {
    e.started_ = true;
    // Iterates over a copy, because a callback may add another to the same entry and reallocate
    // the vector. The other raising methods do the same.
    auto callbacks = e.onStart_;
    for (auto& f : callbacks) {
        Engine::Guard("TrackEntry start", [&] { f(e); });
    }
    onStart.Raise(e);
}

void SkeletonAnimation::Complete(TrackEntry& e) {
    // Counted first, so isComplete is already true inside the callbacks.
    ++e.completions_;
    auto callbacks = e.onComplete_;
    for (auto& f : callbacks) {
        Engine::Guard("TrackEntry complete", [&] { f(e); });
    }
    onComplete.Raise(e);
}

void SkeletonAnimation::End(TrackEntry& e) {
    if (e.ended_) {
        return;
    }
    // Set before the callbacks, so an entry ends once even if a handler clears the track again,
    // and also at shutdown, where waiters still see it as ended.
    e.ended_ = true;
    if (quitting_) {
        return;
    }
    auto callbacks = e.onEnd_;
    for (auto& f : callbacks) {
        Engine::Guard("TrackEntry end", [&] { f(e); });
    }
    onEnd.Raise(e);
}

void SkeletonAnimation::Fire(TrackEntry& e, const AnimationEvent& ev) {
    auto callbacks = e.onEvent_;
    for (auto& f : callbacks) {
        Engine::Guard("TrackEntry event", [&] { f(e, ev); });
    }
    onEvent.Raise(e, ev);
}

Task<bool> SkeletonAnimation::WaitForComplete(TrackEntryPtr entry, CancellationToken token) {
    if (!entry) {
        co_return false;
    }
    // The wait is a named local: temporaries inside a co_await expression are not safe with
    // every compiler we build with.
    std::weak_ptr<TrackEntry> watched = entry;
    Wait wait = Wait::Until(
        [watched] {
            auto e = watched.lock();
            return !e || e->isComplete() || e->ended();
        },
        std::move(token));
    bool over = co_await wait;
    // An entry that ended without a full pass also finishes the wait, so completion is checked
    // separately. One that completed before ending counts as complete.
    co_return over && entry->isComplete();
}

// Also switches off the canvas sorting for the order, which is then order_, 0 until set.
void SkeletonAnimation::SetSortingLayerName(const std::string& name) {
    explicitSorting_ = true;
    layerName_ = name;
    layer_ = SortingLayers::IndexOf(name);
}

Vec2 SkeletonAnimation::poseOffset() const {
    TrackEntryPtr e = GetCurrent(0);
    if (setupPose_ || !e || e->animation().duration <= 0) {
        return {};
    }
    float phase = e->animationTime() / e->animation().duration * 2 * math::kPi;
    float amp = IsIdle(e->animation().name) ? 0.03f : 0.08f;
    // The absolute sine gives two hops per pass. A quarter into a pass the sine is 1, so the lift
    // is 0.08, or 0.03 for a calm animation, as a fraction of the drawn height.
    return {0, amp * std::fabs(std::sin(phase))};
}

float SkeletonAnimation::poseScale() const {
    TrackEntryPtr e = GetCurrent(0);
    if (setupPose_ || !e || e->animation().duration <= 0) {
        return 1;
    }
    float phase = e->animationTime() / e->animation().duration * 2 * math::kPi;
    float amp = IsIdle(e->animation().name) ? 0.02f : 0.06f;
    // Swells and shrinks once per pass: 1.06 at a quarter and 0.94 at three quarters for an
    // animation that is not calm.
    return 1 + amp * std::sin(phase);
}

void SkeletonAnimation::OnEnable() {
    if (!registered_) {
        RenderModule::Get().Register(this);
        registered_ = true;
    }
}

void SkeletonAnimation::OnDisable() {
    if (registered_) {
        // The engine or its render module may already be gone during teardown, so both are looked
        // up without being required.
        if (auto* e = Engine::TryCurrent()) {
            if (auto* r = e->FindModule<RenderModule>()) {
                r->Unregister(this);
            }
        }
        registered_ = false;
    }
}

void SkeletonAnimation::OnDestroy() {
    // Whoever waits on an entry learns that it will not complete.
    ClearTracks();
}

float SkeletonAnimation::sortingDepth() const {
    return transform().position().z;
}

// Loads again only when the path changes, through the skeleton or the skin, or while there is no
// sprite. A skeleton named "hero" with no path and the skin "red" gives "Img/Skeleton/hero/red".
const SpritePtr& SkeletonAnimation::CurrentSprite() {
    std::string key = data_ ? data_->spritePath : std::string();
    if (key.empty() && data_) {
        key = "Img/Skeleton/" + data_->name;
    }
    if (!skin_.empty()) {
        key += "/" + skin_;
    }
    if (key != spriteKey_ || !sprite_) {
        spriteKey_ = key;
        sprite_ = key.empty() ? nullptr : Resources::Load(key);
    }
    return sprite_;
}

void SkeletonAnimation::CollectDraws(DrawList& out) {
    if (!data_ || color.a <= 0) {
        return;
    }
    const SpritePtr& sprite = CurrentSprite();
    auto proj = AnimProjection::For(transform());
    if (!sprite || !sprite->texture || !proj) {
        return;
    }
    Vec2 size = drawSize;
    // The size comes from drawSize if both sides are positive, then from the rect inside a UI
    // canvas, then from the skeleton.
    if (size.x <= 0 || size.y <= 0) {
        auto* rt = transform().rectTransform();
        size = (proj->ui() && rt && rt->size().x > 0) ? rt->size() : data_->size;
    }
    Vec3 scale = transform().lossyScale();
    float k = poseScale();
    size = {size.x * std::fabs(scale.x) * k, size.y * std::fabs(scale.y) * k};
    Vec2 lift = poseOffset();
    // Uses the size after scaling, so the hop grows with the object.
    Vec3 center = transform().position() + Vec3{0, lift.y * size.y, 0};
    DrawCommand c = proj->Quad(center, size, -transform().eulerAngles().z);
    c.texture = sprite->texture.get();
    c.source = sprite->rect;
    c.tint = color;
    // The size was made positive above, so mirroring by a negative x scale has to be carried by
    // the flag. Two mirrorings cancel out.
    c.flipX = flipX != (scale.x < 0);
    out.Add(c);
}

int SkeletonAnimation::sortingLayer() const {
    int layer = layer_, order = order_;
    if (!explicitSorting_) {
        AnimProjection::CanvasSorting(transform(), layer, order);
    }
    return layer;
}

int SkeletonAnimation::sortingOrder() const {
    int layer = layer_, order = order_;
    if (!explicitSorting_) {
        AnimProjection::CanvasSorting(transform(), layer, order);
    }
    return order;
}

} // namespace engine
