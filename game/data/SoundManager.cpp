/*
 * Plays the music, the sound effects and the vibrations of a run and keeps counts of them for the
 * state report. Music and effects go through two audio sources on one object, which is made when
 * first needed and survives scene changes. Initialize applies the stored switches and then listens
 * for changes, which arrive in Change. Music also depends on what is on screen: it starts only
 * when the bound view query says the street is shown. One tween handle holds the current fade, so
 * a new fade replaces the old one.
 */
#include "game/data/SoundManager.h"

#include <algorithm>
#include <exception>

#include "engine/audio/AudioModule.h"
#include "engine/core/Log.h"
#include "engine/json/StateReport.h"
#include "engine/tween/Tweens.h"
#include "game/data/GameRun.h"
#include "game/data/PlatformServices.h"
#include "game/data/ToggleEventSO.h"

namespace game {

namespace {

constexpr const char* kObjectName = "GameSound";

const char* VibeName(SoundManager::VibeOptions type) {
    switch (type) {
    case SoundManager::VibeOptions::WeekVibe:
        return "WeekVibe";
    case SoundManager::VibeOptions::Pop:
        return "Pop";
    case SoundManager::VibeOptions::Peek:
        return "Peek";
    case SoundManager::VibeOptions::Nope:
        return "Nope";
    }
    return "";
}

// The device's nearest haptic: a 2 ms buzz is the lightest tick it has.
engine::HapticKind HapticOf(SoundManager::VibeOptions type) {
    switch (type) {
    case SoundManager::VibeOptions::WeekVibe:
        return engine::HapticKind::Selection;
    case SoundManager::VibeOptions::Pop:
        return engine::HapticKind::Medium;
    case SoundManager::VibeOptions::Peek:
        return engine::HapticKind::Heavy;
    case SoundManager::VibeOptions::Nope:
        return engine::HapticKind::Light;
    }
    return engine::HapticKind::Light;
}

// A wait of game time that ends with its owner.
engine::TweenHandle After(float seconds, const engine::GameObject& owner,
                          std::function<void()> then) {
    // The tweened value is a dummy; only the duration and the completion matter. A negative delay
    // counts as 0.
    return engine::Tweens::To([] { return 0.f; }, [](float) {}, 1.f, std::max(0.f, seconds))
        .SetLink(owner)
        .OnComplete(std::move(then));
}

} // namespace

SoundManager::SoundManager() {
    report_ = engine::StateReport::Add("sound", [this] { return Report(); });
}

SoundManager::~SoundManager() {
    // The toggle listener captures this, so it is released before the members it would write to
    // are gone.
    toggle_.Reset();
    currentFadeTween_.Kill();
}

SoundManager& SoundManager::Instance() {
    return GameRun::Current().Get<SoundManager>();
}

const GameSoundAudioClips& SoundManager::Clips() {
    auto& self = Instance();
    if (!self.clipsLoaded_) {
        self.clips_ = GameSoundAudioClips::Load();
        // Set after Load returns, so a load that throws is tried again on the next call.
        self.clipsLoaded_ = true;
    }
    return self.clips_;
}

engine::Subscription SoundManager::BindViews(ViewQuery query) {
    views_ = std::move(query);
    // The token keeps an old subscription from clearing a newer query: if A binds as 1 and B as 2,
    // ending A's subscription finds 2 and leaves B's query in place. The subscription holds a
    // plain this, so it must end before the manager does.
    uint64_t token = ++viewsToken_;
    return engine::Subscription([this, token] {
        if (viewsToken_ == token) {
            views_ = nullptr;
        }
    });
}

// Makes the host object and both sources on the first call and does nothing after that. Callers
// run it before they use host_ or src_, which are empty until then.
void SoundManager::EnsureSources() {
    if (host_) {
        return;
    }
    auto* go = engine::GameObject::Create(kObjectName);
    engine::GameObject::DontDestroyOnLoad(go);
    host_ = go;
    auto& mixer = engine::AudioModule::Get().mixer();
    auto* music = go->AddComponent<engine::AudioSource>();
    music->SetLoop(true);
    // The music starts silent because StartBgmWithFade brings the volume up.
    music->SetVolume(0);
    music->SetClip(Clips().bgm);
    music->SetOutputAudioMixerGroup(mixer.Find("Music"));
    bgmSrc_ = music;
    auto* effects = go->AddComponent<engine::AudioSource>();
    auto groups = mixer.FindMatchingGroups("SFX");
    if (!groups.empty()) {
        effects->SetOutputAudioMixerGroup(groups.front());
    }
    src_ = effects;
}

// True once the board has been built but is not the view on screen. Without a bound query the
// answer is false, which also keeps the music from starting.
bool SoundManager::StreetShown() const {
    if (!views_) {
        return false;
    }
    ViewState state = views_();
    return state.boardBuilt && !state.boardShown;
}

bool SoundManager::isSfxEnabled() const {
    // Effects count as on until their source exists, since the switch is kept in the source's
    // enabled flag and not in a member.
    return !src_ || src_->enabled();
}

// The stored values are applied before the listener is added, so later toggles act on a state that
// is already set up. If the street is not shown yet, the music switch is only remembered, and
// BgmController(true) starts the music later.
void SoundManager::Initialize() {
    Change(ToggleType::BGM, SettingConfig::BGM());
    Change(ToggleType::SFX, SettingConfig::SFX());
    isVibe_ = SettingConfig::VIBE();
    if (auto* channel = GameRun::FindCurrent<ToggleEventSO>()) {
        toggle_ = channel->ListenToggle([this](ToggleType type, bool on) { Change(type, on); });
    }
    isInit_ = true;
    engine::Log::Info("GameSound", "music {}, effects {}, vibration {}",
                      isBgmEnabled_ ? "on" : "off", isSfxEnabled() ? "on" : "off",
                      isVibe_ ? "on" : "off");
}

void SoundManager::Change(ToggleType type, bool changeValue) {
    switch (type) {
    case ToggleType::VIBE:
        isVibe_ = changeValue;
        return;
    case ToggleType::MergeGuide:
        return;
    case ToggleType::SFX:
    case ToggleType::BGM:
        break;
    }
    try {
        if (type == ToggleType::SFX) {
            EnsureSources();
            src_->SetEnabled(changeValue);
            return;
        }
        // Remembered before the fade is tried, so the choice holds even when StartBgmWithFade
        // returns early because the street is hidden.
        isBgmEnabled_ = changeValue;
        if (changeValue) {
            StartBgmWithFade();
        } else {
            StopBgmWithFade();
        }
    } catch (const std::exception& e) {
        // A failure in the audio calls is logged and goes no further, so it does not reach the
        // code that raised the toggle.
        engine::Log::Error("GameSound", "GameSound Error :: {}", e.what());
    }
}

// Plays one effect over those already sounding. The counters move only past the early return, so a
// missing clip or switched-off effects leave the report's numbers unchanged.
void SoundManager::PlaySe(const engine::AudioClipPtr& clip, float volume) {
    EnsureSources();
    if (!clip || !src_->enabled()) {
        return;
    }
    src_->PlayOneShot(clip, std::clamp(volume, 0.f, 1.f));
    lastEffect_ = clip->name();
    ++effectsPlayed_;
    ++playedByClip_[clip->name()];
}

// onComplete runs when the delay is over, just before the clip starts, and not when the clip has
// ended. It also runs when effects are off, because that is tested only inside PlaySe.
void SoundManager::AsyncPlaySe(engine::AudioClipPtr clip, float delayTime, float volume,
                               std::function<void()> onComplete) {
    EnsureSources();
    After(delayTime, *host_,
          [this, clip = std::move(clip), volume, onComplete = std::move(onComplete)] {
              if (onComplete) {
                  onComplete();
              }
              PlaySe(clip, volume);
          });
}

void SoundManager::Merge(int32_t value) {
    const auto& merges = Clips().merges;
    // An empty set would give std::clamp an upper bound of -1 below its lower bound of 0, which is
    // undefined.
    if (merges.empty()) {
        return;
    }
    // Levels start at 1; anything lower takes the first chime, anything past the set the last.
    auto index = std::clamp<int32_t>(value - 1, 0, static_cast<int32_t>(merges.size()) - 1);
    // With five chimes, level 1 plays index 0, level 0 also index 0, and level 9 index 4.
    PlaySe(merges[static_cast<size_t>(index)], kMergeVolume);
}

void SoundManager::PlayVibe(VibeOptions vibeType) {
    if (!isVibe_) {
        return;
    }
    // Counts what the switch let through, also in a run that has no platform services to vibrate
    // with.
    ++vibrations_;
    engine::Log::Debug("GameSound", "vibrate {}", VibeName(vibeType));
    if (auto* services = GameRun::FindCurrent<PlatformServices>()) {
        services->device().Vibrate(HapticOf(vibeType));
    }
}

// Does not look at the music switch itself; Change and BgmController test it before they call
// this.
void SoundManager::StartBgmWithFade() {
    if (!StreetShown()) {
        return;
    }
    EnsureSources();
    // A fade-out still under way would keep pulling the volume down and disable the source at its
    // end, so it is stopped before the source is turned on.
    currentFadeTween_.Kill();
    auto& music = *bgmSrc_;
    music.SetEnabled(true);
    music.SetVolume(0);
    // A track still playing during a fade-out goes on from its place instead of starting over;
    // only its volume begins again at 0.
    if (!music.isPlaying()) {
        music.Play();
    }
    engine::Ref<engine::AudioSource> ref = bgmSrc_;
    currentFadeTween_ = engine::Tweens::To([ref] { return ref ? ref->volume() : 0.f; },
                                           [ref](float v) {
                                               if (ref) {
                                                   ref->SetVolume(v);
                                               }
                                           },
                                           kMusicVolume, fadeDuration)
                            .SetEase(engine::Ease::InOutQuad)
                            .SetLink(*host_);
}

// Fades from whatever volume the music has now, so an interrupted fade-in goes down from where it
// stopped. It does not ask for the street, so the music can be faded out from any view.
void SoundManager::StopBgmWithFade() {
    currentFadeTween_.Kill();
    if (!bgmSrc_) {
        return;
    }
    engine::Ref<engine::AudioSource> ref = bgmSrc_;
    currentFadeTween_ = engine::Tweens::To([ref] { return ref ? ref->volume() : 0.f; },
                                           [ref](float v) {
                                               if (ref) {
                                                   ref->SetVolume(v);
                                               }
                                           },
                                           0.f, fadeDuration)
                            .SetEase(engine::Ease::InOutQuad)
                            .SetLink(*host_)
                            .OnComplete([ref] {
                                if (ref) {
                                    ref->SetEnabled(false);
                                }
                            });
}

void SoundManager::BgmController(bool playBgm) {
    // With the switch off both requests are ignored; turning it off has already started the
    // fade-out through Change.
    if (!isBgmEnabled_) {
        return;
    }
    if (playBgm) {
        StartBgmWithFade();
    } else {
        StopBgmWithFade();
    }
}

void SoundManager::ComebackRePlayBGM() {
    if (!isInit_ || !views_ || !views_().boardBuilt || !bgmSrc_) {
        return;
    }
    After(0.3f, *host_, [this] {
        if (!bgmSrc_) {
            return;
        }
        // Both values are read before the source is disabled, so the second wait can restore the
        // state from before the restart.
        const bool wasPlaying = bgmSrc_->isPlaying();
        const float volume = bgmSrc_->volume();
        bgmSrc_->SetEnabled(false);
        After(0.5f, *host_, [this, wasPlaying, volume] {
            if (!bgmSrc_) {
                return;
            }
            bgmSrc_->SetEnabled(true);
            // Music that was not playing before stays silent; only the source is enabled again.
            if (wasPlaying) {
                bgmSrc_->SetVolume(volume);
                bgmSrc_->Play();
            }
        });
    });
}

nlohmann::ordered_json SoundManager::Report() const {
    nlohmann::ordered_json music;
    // A source can be disabled by a finished fade-out, so the enabled flag is tested along with
    // isPlaying.
    const bool playing = bgmSrc_ && bgmSrc_->enabled() && bgmSrc_->isPlaying();
    music["clip"] = bgmSrc_ && bgmSrc_->clip() ? bgmSrc_->clip()->name() : "";
    music["playing"] = playing;
    music["volume"] = bgmSrc_ ? bgmSrc_->volume() : 0.f;
    music["fading"] = currentFadeTween_.IsActive();
    nlohmann::ordered_json settings;
    // These come from the stored settings, while musicOn, effectsOn and vibrationOn below show the
    // live state, so a report makes any difference between the two visible.
    settings["BGM"] = SettingConfig::BGM();
    settings["SFX"] = SettingConfig::SFX();
    settings["VIBE"] = SettingConfig::VIBE();
    nlohmann::ordered_json out;
    out["music"] = std::move(music);
    out["settings"] = std::move(settings);
    out["musicOn"] = isBgmEnabled_;
    out["effectsOn"] = isSfxEnabled();
    out["vibrationOn"] = isVibe_;
    out["effectsPlayed"] = effectsPlayed_;
    out["lastEffect"] = lastEffect_;
    out["effectsByClip"] = playedByClip_;
    out["vibrations"] = vibrations_;
    return out;
}

} // namespace game
