/*
 * Keeps a clock for one named clip and turns it into draw commands. Update feeds frame time to
 * Advance, which moves time_ and raises loopPointReached at the end; Skip takes the same path.
 * CollectDraws reads time_ to choose the strip frame and the width of the progress bar, and gets
 * the picture through Frames, which loads it on first need. OnEnable and OnDisable tie all this to
 * RenderModule, with registered_ keeping the two calls paired.
 */
#include "engine/anim/VideoPlayer.h"

#include "engine/anim/AnimProjection.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"

namespace engine {

// playing_ and paused_ are left alone, so a clip set during playback runs on from zero without a
// second started event. Dropping frame_ makes Frames load the new picture.
void VideoPlayer::SetClip(std::string name, float lengthSeconds) {
    clip_ = std::move(name);
    length_ = std::max(0.f, lengthSeconds);
    time_ = 0;
    frame_.reset();
}

void VideoPlayer::ClearClip() {
    Stop();
    clip_.clear();
    length_ = 0;
    frame_.reset();
}

void VideoPlayer::Awake() {
    if (playOnAwake) {
        Play();
    }
}

void VideoPlayer::Play() {
    if (clip_.empty()) {
        return;
    }
    // Clearing the pause comes before the playing_ test, so Play on a paused video resumes it at
    // time_ without raising started again.
    paused_ = false;
    if (playing_) {
        return;
    }
    playing_ = true;
    started.Raise(*this);
}

void VideoPlayer::Pause() {
    if (playing_) {
        paused_ = true;
    }
}

void VideoPlayer::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
}

void VideoPlayer::Skip() {
    if (!playing_) {
        return;
    }
    // The small excess covers the rounding of the remaining time to float, which could otherwise
    // leave time_ just short of length_ and the end unreported.
    Advance(static_cast<float>(std::max(0.0, length_ - time_)) + 1e-4f);
}

void VideoPlayer::Update() {
    const Time& t = Time::Get();
    Advance(useScaledTime ? t.deltaTime : t.unscaledDeltaTime);
}

void VideoPlayer::Advance(float seconds) {
    if (!playing_ || paused_) {
        return;
    }
    time_ += std::max(0.f, seconds);
    if (time_ < length_) {
        return;
    }
    if (isLooping && length_ > 0) {
        // The overshoot carries into the next pass: at length 10, a time of 10.2 becomes 0.2.
        time_ = std::fmod(time_, static_cast<double>(length_));
    } else {
        time_ = length_;
        playing_ = false;
    }
    // Raised last, so a handler sees the final state, and a Play, Stop or SetClip made there is
    // not overwritten.
    loopPointReached.Raise(*this);
}

void VideoPlayer::SetSortingLayerName(const std::string& name) {
    explicitSorting_ = true;
    layer_ = SortingLayers::IndexOf(name);
}

void VideoPlayer::OnEnable() {
    if (!registered_) {
        RenderModule::Get().Register(this);
        registered_ = true;
    }
}

void VideoPlayer::OnDisable() {
    if (registered_) {
        // During teardown the engine or its render module may already be gone, hence the lookups
        // that can return null.
        if (auto* e = Engine::TryCurrent()) {
            if (auto* r = e->FindModule<RenderModule>()) {
                r->Unregister(this);
            }
        }
        registered_ = false;
    }
}

void VideoPlayer::CollectDraws(DrawList& out) {
    // A clip of positive length that has played out keeps time_ at length_, so its last frame
    // stays up until Stop or ClearClip.
    if (clip_.empty() || (!playing_ && time_ <= 0)) {
        return;
    }
    const Screen& screen = Screen::Get();
    // Inside a canvas it fills its rect; elsewhere the whole screen.
    Rect area{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    if (auto* rt = transform().rectTransform()) {
        Vec3 c[4];
        rt->GetWorldCorners(c);
        Vec2 tl = screen.ToTopLeft(c[1].xy());
        // The size comes from world corners in y-up space (bottom left, top left, top right),
        // while the position is the top left corner converted to y-down.
        area = {tl.x, tl.y, c[2].x - c[1].x, c[1].y - c[0].y};
    }
    DrawCommand back;
    back.dest = area;
    back.tint = Color::FromRgba8(0x10, 0x12, 0x18);
    out.Add(back);

    if (const auto& sheet = Frames(); sheet && sheet->texture) {
        const int frames = FrameCount();
        DrawCommand f;
        f.texture = sheet->texture.get();
        f.source = FrameSource();
        if (frames > 1) {
            // A clip drawn as a strip of frames fills the largest square of its area.
            float side = std::min(area.width, area.height);
            f.dest = {area.center().x - side / 2, area.center().y - side / 2, side, side};
        } else {
            float side = std::min(area.width, area.height) * 0.5f;
            // A slow breath, so the stand-in visibly plays.
            float k = 1 + 0.04f * std::sin(static_cast<float>(time_) * 2.f);
            f.dest = {area.center().x - side * k / 2, area.center().y - side * k / 2, side * k,
                      side * k};
        }
        out.Add(f);
    }
    float progress = length_ > 0 ? static_cast<float>(time_ / length_) : 1.f;
    float barH = std::max(4.f, area.height * 0.008f);
    DrawCommand track;
    track.dest = {area.x, area.yMax() - barH, area.width, barH};
    track.tint = Color::White().WithAlpha(0.25f);
    out.Add(track);
    DrawCommand bar = track;
    bar.dest.width = area.width * std::clamp(progress, 0.f, 1.f);
    bar.tint = Color::White();
    out.Add(bar);
}

const SpritePtr& VideoPlayer::Frames() {
    if (!frame_ && !clip_.empty()) {
        // A load that yields nothing leaves frame_ null, so the next call tries again.
        frame_ = Resources::Load("Video/" + clip_);
    }
    return frame_;
}

int VideoPlayer::FrameCount() {
    const auto& sheet = Frames();
    if (!sheet || sheet->rect.height <= 0) {
        return 0;
    }
    // A strip of 1024 by 128 holds 8 frames; a picture narrower than it is tall gives 0 here and
    // is raised to 1.
    return std::max(1, static_cast<int>(sheet->rect.width / sheet->rect.height));
}

int VideoPlayer::CurrentFrame() {
    const int frames = FrameCount();
    if (frames <= 1 || length_ <= 0) {
        return 0;
    }
    const double at = std::clamp(time_ / length_, 0.0, 1.0);
    // With 8 frames, half the length gives frame 4; the very end gives 8, which the min brings
    // back to the last frame, 7.
    return std::min(frames - 1, static_cast<int>(at * frames));
}

Rect VideoPlayer::FrameSource() {
    const auto& sheet = Frames();
    if (!sheet) {
        return {};
    }
    const int frames = FrameCount();
    if (frames <= 1) {
        return sheet->rect;
    }
    const float side = sheet->rect.height;
    return {sheet->rect.x + side * static_cast<float>(CurrentFrame()), sheet->rect.y, side, side};
}

int VideoPlayer::sortingLayer() const {
    int layer = layer_, order = order_;
    if (!explicitSorting_) {
        AnimProjection::CanvasSorting(transform(), layer, order);
    }
    return layer;
}

int VideoPlayer::sortingOrder() const {
    int layer = layer_, order = order_;
    if (!explicitSorting_) {
        AnimProjection::CanvasSorting(transform(), layer, order);
    }
    return order;
}

} // namespace engine
