#pragma once
// The splash scene's root: runs the boot stage of start-up (the language), asks once for the
// notification permission, runs the data stage (the save record, the content managers, the
// string tables, the outside services) and loads the game scene. Every wait on a platform
// answer is bounded, except the permission question, which waits for the player.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/render/Texture.h"
#include "engine/task/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/root/GameContents.h"
#include "game/root/GameLetterCover.h"
#include "game/ui/StringTables.h"

namespace game {

class GameSplashMain : public engine::Component {
public:
    // Persistent keys it reads and writes.
    static constexpr const char* kDontAskKey = "DontAskNotificationPermission";
    static constexpr const char* kFirstTitleViewKey = "a00_1st_title_view";
    static constexpr const char* kBuildVersionKey = "BuildSettings_BuildVersion";
    static constexpr const char* kBundleNoKey = "BuildSettings_AndroidBundleNo";

    // Scene references.
    engine::Ref<engine::Text> txtVersion;
    engine::Ref<engine::Image> imgLogo;
    std::vector<engine::SpritePtr> spLogos;
    engine::Ref<engine::Image> imgDim;
    engine::Ref<GameLetterCover> letterCover;
    engine::Ref<GameContents> contents;
    engine::Ref<StringTables> stringTable;

    // Where the support mail goes; a setting, empty until the settings give one.
    std::string supportAddress;

    // Opens the support mail to supportAddress with the build, player, device and the recent
    // exceptions in its body; the action of a control of the splash screen.
    void SendMail();
    // The "mailto:" link SendMail opens.
    static std::string SupportMailLink(const std::string& address);

    // Whether the string tables announced themselves.
    bool onInitString() const { return onInitString_; }

    // The version label's text from the two persistent build strings.
    static std::string VersionText();

    // Builds the splash scene's objects under the active scene.
    static GameSplashMain* Build();
    // The splash scene's root while it runs, or nullptr.
    static GameSplashMain* Instance();

    // Steps of the data stage that the splash scene brings (see game/GameEntry.cpp): the
    // content managers built, the first title view marked, the string tables registered and
    // the outside services started (the remote configuration awaited, bounded within).
    static constexpr double kServicesBoundSeconds = 30;
    static void MakeContents();
    static void MarkFirstTitleView();
    static void MakeStringTables();
    static engine::Task<> StartServices();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // The boot stage, the notification question, the data stage and the scene switch.
    engine::Task<> Sequence();

    bool onInitString_ = false;
    engine::Subscription mailClick_;
};

} // namespace game
