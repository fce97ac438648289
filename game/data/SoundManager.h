#pragma once
// The game's one audio and haptics service: the street's music with fades, one-shot effects on
// the mixer's effects group, the merge chime by level and four vibration patterns, following
// the player's three switches (music, effects, vibration) as stored and as changed on the
// toggle channel. One instance per run; its sources live on an object kept across scenes.
// Music plays only while the street is shown: whoever owns the views answers BindViews.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/event/Event.h"
#include "engine/tween/TweenHandle.h"
#include "game/data/GameSoundAudioClips.h"
#include "game/data/SettingConfig.h"

namespace game {

class SoundManager {
public:
    enum class VibeOptions : int32_t { WeekVibe = 0, Pop = 1, Peek = 2, Nope = 3 };

    // What the views are showing: whether the board is built and whether it is on screen.
    struct ViewState {
        bool boardBuilt = false;
        bool boardShown = false;
    };
    using ViewQuery = std::function<ViewState()>;

    SoundManager();
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    static SoundManager& Instance();
    // The clip set, loaded on first use.
    static const GameSoundAudioClips& Clips();

    // The views' answer, for as long as the subscription lives (the game controller's).
    [[nodiscard]] engine::Subscription BindViews(ViewQuery query);

    // Applies the stored switches and listens to the toggle channel from now on.
    void Initialize();
    // Applies one switch.
    void Change(ToggleType type, bool changeValue);

    // Effects: once at a volume from 0 to 1; silent while effects are off.
    void PlaySe(const engine::AudioClipPtr& clip, float volume);
    // After `delayTime` seconds of game time runs onComplete (when given), then plays the clip.
    void AsyncPlaySe(engine::AudioClipPtr clip, float delayTime, float volume,
                     std::function<void()> onComplete = {});
    // The chime of a merged item's level (1 and up; higher levels share the last chime).
    void Merge(int32_t value);
    void PlayVibe(VibeOptions vibeType);

    // Music in and out; starting does nothing unless the street is shown.
    void StartBgmWithFade();
    void StopBgmWithFade();
    // With music on: start (true) or stop (false) it with a fade.
    void BgmController(bool playBgm);
    // Restarts the music source after a rewarded video took the sound device.
    void ComebackRePlayBGM();

    // The switches as applied.
    bool isBgmEnabled() const { return isBgmEnabled_; }
    bool isVibe() const { return isVibe_; }
    bool isSfxEnabled() const;
    bool isInit() const { return isInit_; }
    // The music source, once made; null before.
    engine::AudioSource* bgmSource() const { return bgmSrc_.get(); }
    engine::AudioSource* effectSource() const { return src_.get(); }

    // Seconds a music fade takes.
    float fadeDuration = 1;
    static constexpr float kMusicVolume = 0.5f;
    static constexpr float kMergeVolume = 0.3f;

    // What the dump shows under "sound".
    nlohmann::ordered_json Report() const;

private:
    // Makes the object with the music and effect sources when it is not there.
    void EnsureSources();
    bool StreetShown() const;

    GameSoundAudioClips clips_;
    bool clipsLoaded_ = false;
    engine::Ref<engine::GameObject> host_;
    engine::Ref<engine::AudioSource> bgmSrc_;
    engine::Ref<engine::AudioSource> src_;
    ViewQuery views_;
    uint64_t viewsToken_ = 0;

    bool isBgmEnabled_ = true;
    bool isVibe_ = true;
    bool isInit_ = false;
    engine::TweenHandle currentFadeTween_;
    engine::Subscription toggle_;
    engine::Subscription report_;

    // What was heard and felt, for the dump.
    std::string lastEffect_;
    int effectsPlayed_ = 0;
    std::map<std::string, int> playedByClip_;
    int vibrations_ = 0;
};

} // namespace game
