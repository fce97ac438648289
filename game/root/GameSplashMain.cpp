/*
 * Runs start-up as far as the game scene. Start registers the screen and launches Sequence, which
 * runs the boot stage, fills in the version and logo, waits for the notification answer if one is
 * needed, runs the data stage and loads the game scene with the reveal cover kept alive.
 * MakeContents and MakeStringTables find the screen through Instance(), so they need Start to have
 * registered it. The support mail stands beside this path and works with or without loaded user
 * data.
 */
#include "game/root/GameSplashMain.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/platform/UrlEncode.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/task/Tasks.h"
#include "engine/ui/Canvas.h"
#include "game/data/ExceptionLogger.h"
#include "game/data/GameRun.h"
#include "game/data/PlatformServices.h"
#include "game/data/UserAPI.h"
#include "game/root/GameScenes.h"
#include "game/root/LoggerSwitch.h"
#include "game/root/StartupSteps.h"
#include "game/services/SDKInitializer.h"
#include "game/services/SettingLinks.h"
#include "game/ui/GradientImage.h"
#include "game/ui/LanguageDropBox.h"
#include "game/ui/UIFactory.h"
#include "game/ui/anim/Anim_Effects.h"

namespace game {

using engine::Log;
using engine::PlayerPrefs;

namespace {

constexpr const char* kSource = "GameSplashMain";
using Stage = StartupSteps::Stage;

} // namespace

std::string GameSplashMain::VersionText() {
    // With a stored version of 1.4 and a bundle number of 27 the text is 1.4_(27).
    return PlayerPrefs::GetString(kBuildVersionKey) + "_(" + PlayerPrefs::GetString(kBundleNoKey) +
           ")";
}

namespace {

// The inquiry word of the device's system language.
std::string InquiryWord(const std::string& languageCode) {
    // Matched by prefix, so a code with a region, such as ja-JP or zh-TW, is recognised too; a
    // language outside these three gets the English word.
    if (languageCode.starts_with("ja")) {
        return "お問い合わせ";
    }
    if (languageCode.starts_with("ko")) {
        return "문의하기";
    }
    if (languageCode.starts_with("zh")) {
        return "咨询";
    }
    return "Inquiry";
}

// The desktop draws through SDL; there is no graphics device name to ask for.
constexpr const char* kGraphicsDeviceName = "SDL2 renderer";

} // namespace

// Can be called before the user data is there: the level is read only when the data is loaded, and
// the body says so otherwise. The exception log is added only when it has entries.
std::string GameSplashMain::SupportMailLink(const std::string& address) {
    auto& platform = PlatformServices::Instance();
    auto& device = platform.device();
    std::string body;
    body += fmt::format("Version_Platform: {}_{}\n", device.AppVersion(), device.PlatformName());
    body += "ID: " + platform.gameService().LocalPlayerId() + "\n" + "\n";
    if (UserAPI::IsLoaded()) {
        body += fmt::format("Level: {}\n\n", UserAPI::GetLevelData().Level);
    } else {
        body += "USER DATA NOT LOADED\n\n";
    }
    body += "Device Model: " + device.DeviceModel() + "\n";
    body += "Operating System: " + device.OperatingSystem() + "\n";
    body += std::string("Graphics Device Name: ") + kGraphicsDeviceName + "\n";
    if (ExceptionLogger::IsExceptionExist()) {
        body += "============ Do Not Delete This Log ===========\n\n";
        body += "Exception Logs:\n\n";
        body += ExceptionLogger::GetRecentExceptionsAsString() + "\n";
    }
    body += "\n\n";
    std::string subject = "[Quillory]" + InquiryWord(device.LanguageCode());
    // Subject and body are encoded because they hold line breaks and free text: a raw & in an
    // exception message would end the body parameter early, and a line break has to travel as %0A.
    return "mailto:" + address + "?subject=" + engine::UrlEncode(subject) +
           "&body=" + engine::UrlEncode(body);
}

void GameSplashMain::SendMail() {
    if (supportAddress.empty()) {
        Log::Warn(kSource, "no support address is set; the mail is not opened");
        return;
    }
    auto& device = PlatformServices::Instance().device();
    if (!device.OpenUrl(SupportMailLink(supportAddress))) {
        Log::Warn(kSource, "the support mail could not be opened");
    }
}

GameSplashMain* GameSplashMain::Instance() {
    return GameRun::Registered<GameSplashMain>();
}

void GameSplashMain::Start() {
    LoggerSwitch::Off();
    // Registered before the sequence starts, since MakeContents and MakeStringTables look the
    // screen up through Instance().
    GameRun::Register(this);
    // The dim stays up through the boot stage and the permission question; Sequence takes it down
    // before the data stage.
    if (imgDim) {
        imgDim->gameObject().SetActive(true);
    }
    StartTask(*this, Sequence());
}

void GameSplashMain::OnDestroy() {
    GameRun::Unregister(this);
}

engine::Task<> GameSplashMain::Sequence() {
    // Before the first frame is drawn: the steps the screen itself depends on (the language).
    auto boot = StartupSteps::Instance().Run(Stage::Boot, kSource, {});
    co_await boot;
    // A desktop runs at the app's fixed 60 frames with one pointer, so the device settings of
    // a phone (frame rate, vertical sync, multi-touch) have nothing left to set here.
    if (txtVersion) {
        txtVersion->SetText(VersionText());
    }
    if (imgLogo && !spLogos.empty()) {
        auto code = static_cast<size_t>(LanguageDropBox::CurrentLangCode());
        // Codes 0, 1 and 2 pick the logos in the order Build loads them (en, ko, ja). A code of 3
        // or more, one beyond the loaded list, or a negative one, which the cast turns into a huge
        // number, falls back to the first logo.
        imgLogo->SetSprite(code < 3 && code < spLogos.size() ? spLogos[code] : spLogos[0]);
    }

    auto& notifications = PlatformServices::Instance().notifications();
    // Asked only when permission is not granted and no earlier refusal is stored, so a player who
    // declined once is not held up here again.
    if (notifications.Permission() != engine::NotificationPermission::Granted &&
        !PlayerPrefs::HasKey(kDontAskKey)) {
        // The player's answer is the only way on, as on a phone: start-up waits for it.
        auto answered = std::make_shared<bool>(false);
        // The flag is shared with the callback rather than captured by reference, so the callback
        // can still write to it if this coroutine is gone by then.
        notifications.RequestPermission([answered](bool granted) {
            if (!granted) {
                PlayerPrefs::SetInt(kDontAskKey, 1);
                PlayerPrefs::Save();
            }
            *answered = true;
        });
        auto answer = engine::Tasks::WaitUntil([answered] { return *answered; });
        co_await answer;
    }
    if (imgDim) {
        imgDim->gameObject().SetActive(false);
    }

    auto data = StartupSteps::Instance().Run(Stage::Data, kSource, {});
    co_await data;
    Log::Debug(kSource, "ERROR CHECK : keep the reveal cover");
    if (letterCover) {
        // Has to come before LoadScene: the cover belongs to the splash scene and would be removed
        // with it, and GameMain would then wait out its 5 s bound.
        engine::GameObject::DontDestroyOnLoad(&letterCover->gameObject());
    }
    Log::Debug(kSource, "ERROR CHECK : load the game scene");
    engine::Engine::Current().scenes().LoadScene(GameScenes::kGame);
}

void GameSplashMain::MakeContents() {
    auto* splash = Instance();
    if (!splash || !splash->contents) {
        Log::Error(kSource, "the splash scene has no content container; start-up goes on");
        return;
    }
    // Create comes first; Init is then called on the registered instance, if there is one, rather
    // than on the container directly.
    splash->contents->Create();
    if (auto* registered = GameContents::Instance()) {
        registered->Init();
    }
}

void GameSplashMain::MarkFirstTitleView() {
    // Writes only while the stored value is 0 or absent, so the mark is set once and later calls
    // change nothing.
    if (PlayerPrefs::GetInt(kFirstTitleViewKey, 0) == 0) {
        PlayerPrefs::SetInt(kFirstTitleViewKey, 1);
    }
}

void GameSplashMain::MakeStringTables() {
    auto* splash = Instance();
    if (!splash) {
        return;
    }
    // The lookups are the run's and answer already; the component registers as the one.
    if (splash->stringTable) {
        splash->stringTable->Create();
    }
    // Set even when there is no table component, because the lookups do not depend on it.
    splash->onInitString_ = true;
}

engine::Task<> GameSplashMain::StartServices() {
    Log::Debug(kSource, "ERROR CHECK : switch to the main thread");
    // What follows runs on the main thread, whichever thread the step was resumed on.
    co_await engine::Tasks::SwitchToMainThread();
    Log::Debug(kSource, "ERROR CHECK : start the outside services");
    auto& sdk = SDKInitializer::Instance();
    sdk.InitSDK();
    Log::Debug(kSource, "ERROR CHECK : await the remote configuration");
    // Bounded within: a backend that never becomes ready leaves the defaults in force.
    auto remote = sdk.AwaitRemoteConfigure();
    co_await remote;
}

GameSplashMain* GameSplashMain::Build() {
    auto* root = engine::GameObject::CreateUI("GameSplashMain");
    // Inactive until the fields below are set, since activation leads to Start, which uses the
    // dim, and on to Sequence, which uses the texts, the logos and the cover.
    root->SetActive(false);
    auto& rt = *root->transform().rectTransform();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.Stretch();
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::Image>()->SetColor(engine::Color::FromRgba8(246, 231, 200));
    // A warm light from the left across the background.
    auto* background = UIFactory::Fill("imgBackground", &root->transform());
    auto* gradient = background->AddComponent<GradientGraphic>();
    gradient->SetRaycastTarget(false);
    gradient->material = std::make_shared<GradientMaterial>();
    auto* tones = background->AddComponent<GradientImage>();
    // One material object serves both components, so the colours given to GradientImage can reach
    // the graphic that draws with it.
    tones->material = gradient->material;
    tones->leftColor = engine::Color::FromRgba8(250, 238, 212);
    tones->rightColor = engine::Color::FromRgba8(240, 214, 184);

    auto* logo = UIFactory::Rect("imgLogo", &root->transform(), {420, 420}, {0, 140});
    auto* logoImage = logo->AddComponent<engine::Image>();
    logoImage->SetPreserveAspect(true);
    logoImage->SetRaycastTarget(false);

    // The studio's title under the logo.
    auto* title = UIFactory::Label("txtTitle", &root->transform(), {600, 60}, {0, -120}, "", 34,
                                   engine::Color::FromRgba8(120, 84, 60));
    title->SetRaycastTarget(false);
    title->gameObject().AddComponent<TMP_WaveAnimation>();

    auto* version = UIFactory::Rect("txtVersion", &root->transform(), {400, 40}, {-20, 30}, {1, 0});
    version->transform().rectTransform()->SetPivot({1, 0.5f});
    auto* versionText = version->AddComponent<engine::Text>();
    versionText->SetFontSize(22);
    versionText->SetAlignment(engine::TextAnchor::MiddleRight);
    versionText->SetRaycastTarget(false);

    auto* dim = UIFactory::Fill("imgDim", &root->transform());
    auto* dimImage = dim->AddComponent<engine::Image>();
    dimImage->SetColor(engine::Color::FromRgba8(0, 0, 0, 140));
    dim->SetActive(false);
    // A turning mark on the dim says the game waits for the answer.
    auto* mark = UIFactory::Rect("imgDimMark", &dim->transform(), {56, 56});
    auto* markImage = UIFactory::Panel(mark, engine::Color::FromRgba8(255, 248, 236, 220));
    markImage->SetRaycastTarget(false);
    dim->AddComponent<StartDim>()->dimImage = markImage;

    // Objects of their own, not children of the splash root; MakeContents and MakeStringTables
    // call Create on their components later.
    auto* contentsObject = engine::GameObject::Create("GameContents");
    auto* stringsObject = engine::GameObject::Create("StringTables");

    auto* splash = root->AddComponent<GameSplashMain>();
    splash->txtVersion = versionText;
    // The same support address as the settings' contact button.
    splash->supportAddress = SettingLinks::FromAssets().supportMail;
    splash->imgLogo = logoImage;
    // Sequence uses the language code as an index into this list, so the order must stay as it is,
    // with the fallback first.
    for (const char* path : {"Img/Logo/logo_en", "Img/Logo/logo_ko", "Img/Logo/logo_ja"}) {
        splash->spLogos.push_back(engine::Resources::Load(path));
    }
    splash->imgDim = dimImage;
    // A small mail button in the bottom left corner, for a player stuck at start-up.
    auto* mail = UIFactory::Button("btnSupport", &root->transform(), {64, 48}, {50, 30}, "",
                                   engine::Color::FromRgba8(250, 226, 180));
    mail->transform().rectTransform()->SetAnchors({0, 0}, {0, 0});
    mail->transform().rectTransform()->SetAnchoredPosition({50, 30});
    mail->transform()
        .Find("txtLabel")
        ->gameObject()
        .GetComponent<engine::Text>()
        ->SetText("\u2709");
    splash->mailClick_ = UIFactory::OnClick(mail, splash, &GameSplashMain::SendMail);
    // Made here and not in the game scene, so the cover is already listening when GameMain raises
    // the completion event.
    splash->letterCover = GameLetterCover::Build();
    splash->contents = contentsObject->AddComponent<GameContents>();
    splash->stringTable = stringsObject->AddComponent<StringTables>();
    root->SetActive(true);
    return splash;
}

} // namespace game
