/*
 * Drives the remote configuration module through its fetch and checks what it reads before, after
 * and without an answer. A test publishes a JSON file into the run's directory, then Start picks
 * how the backend answers, builds the module and runs its initialization. Time is then stepped by
 * hand until the fetch activates, gives up or times out. The presenter records the update dialogs,
 * so a test can tell whether a version led to a prompt.
 */
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/AutoPresenter.h"
#include "engine/task/Task.h"
#include "game/services/FireRemoteModule.h"
#include "tests/game/PlatformRunTest.h"

using game::FireRemoteModule;
using ServicesTest = game_test::PlatformRunTest;
using State = FireRemoteModule::FetchState;

namespace {

struct FireRemoteModuleTest : ServicesTest {
    std::shared_ptr<engine::AutoPresenter> presenter = std::make_shared<engine::AutoPresenter>();
    std::unique_ptr<FireRemoteModule> remote;

    void SetUp() override { platform().SetPresenter(presenter); }
    void TearDown() override {
        // The module goes before the presenter is detached, so it is gone while the platform it
        // was built on still stands.
        remote.reset();
        platform().SetPresenter(nullptr);
    }
    // A new run; the presenter hooks the engine's frames, so it is made anew with it.
    void Renew() {
        remote.reset();
        platform().SetPresenter(nullptr);
        presenter.reset();
        Restart();
        presenter = std::make_shared<engine::AutoPresenter>();
        platform().SetPresenter(presenter);
    }
    void Publish(const std::string& json) {
        std::ofstream(dir.path / "remote-config.json") << json;
    }
    // A module on the backend's remote configuration, started as the splash starts it.
    void Start(engine::BackendSettings backend = {}, std::string installed = "1.2.9") {
        // The backend settings come first, because the module is constructed on the remote
        // configuration of the backend they set up.
        SetBackend(backend);
        remote = std::make_unique<FireRemoteModule>(platform().backend().remoteConfig(),
                                                    std::move(installed));
        auto init = remote->InitializeRemoteConfigure();
        init.Start();
        Step(2);
        // A failed ASSERT returns from this helper and not from the test that called it.
        ASSERT_TRUE(init.IsCompleted()) << "completes once the fetch has started";
    }
};

} // namespace

TEST(FireRemoteModuleVersions, OnlyANewerThreePartVersionPrompts) {
    // Parts compare as numbers: 1.2.10 beats 1.2.9, though it sorts lower as text. Two parts are
    // too few, a fourth is tolerated, and surrounding blanks and quotes are dropped. A part that
    // is no number is accepted in the remote version, where 1.x.5 beats 0.9.0 on its first part,
    // but in the installed version it prevents the prompt.
    const struct {
        const char* remote;
        const char* installed;
        bool newer;
    } cases[] = {
        {"1.2.10", "1.2.9", true},  {"1.10.0", "1.9.9", true},      {"2.0.0", "1.99.99", true},
        {"1.2.3", "1.2.3", false},  {"1.2.2", "1.2.3", false},      {"2.0", "1.0.0", false},
        {"", "1.0.0", false},       {" \"1.3.0\" ", "1.2.9", true}, {"1.x.5", "0.9.0", true},
        {"1.2.3.9", "1.2.2", true}, {"9.9.9", "1.beta.0", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FireRemoteModule::IsNewer(c.remote, c.installed), c.newer)
            << c.remote << " vs " << c.installed;
    }
}

TEST_F(FireRemoteModuleTest, DefaultsFirstThenTheFetchedValues) {
    Publish(R"({"UpdateRequire": false, "Version": "1.2.9", "ads_energy_count_ab": 7.9})");
    Start();
    // Start steps just two frames, so the fetch has not answered and the reads give the defaults.
    EXPECT_EQ(remote->RemoteServerStringValue(FireRemoteModule::VersionKey), "");
    EXPECT_FALSE(remote->RemoteServerBooleanValue(FireRemoteModule::RequireKey));
    EXPECT_EQ(remote->RemoteServerIntValue(FireRemoteModule::ABTestKey), 0);
    EXPECT_EQ(remote->abEnergyADKey(), 0);
    StepSeconds(1);
    EXPECT_EQ(remote->State(), State::Activated);
    EXPECT_EQ(remote->RemoteServerStringValue(FireRemoteModule::VersionKey), "1.2.9");
    // The published 7.9 is cut to 7, not rounded to 8.
    EXPECT_EQ(remote->abEnergyADKey(), 7);
    EXPECT_TRUE(presenter->shown().empty()) << "the same version asks for nothing";
}

TEST_F(FireRemoteModuleTest, ANewerVersionShowsTheForcedOrTheOptionalDialog) {
    for (bool required : {true, false}) {
        Renew();
        Publish(std::string(R"({"Version": "1.3.0", "UpdateRequire": )") +
                (required ? "true" : "false") + "}");
        Start();
        StepSeconds(1);
        ASSERT_EQ(presenter->shown().size(), 1u);
        EXPECT_EQ(presenter->shown()[0], required ? "update forced" : "update optional");

        // Back in focus: only a required update is asked for again.
        remote->RequireUpdate(true);
        // Starting from one dialog, the two calls together add one when the update is required and
        // none when it is optional.
        remote->RequireUpdate(false);
        EXPECT_EQ(presenter->shown().size(), required ? 2u : 1u);
    }
}

TEST_F(FireRemoteModuleTest, FailedFetchesAreRetriedTwiceThenTheDefaultsStay) {
    // This version would force a dialog if it were activated, so an empty list below shows that
    // the published values were not used.
    Publish(R"({"Version": "9.0.0", "UpdateRequire": true})");
    engine::LogCapture log;
    Start({.fetch = engine::BackendSettings::Answer::Fail, .fetchDelayMs = 100});
    StepSeconds(5);
    EXPECT_EQ(remote->Attempt(), FireRemoteModule::AttemptMax);
    EXPECT_EQ(remote->State(), State::GaveUp);
    int errors = 0;
    for (const auto& line : log.lines()) {
        errors += line.find("Fetch encountered an error.") != std::string::npos;
    }
    // One error for the first fetch and one for each of the two retries.
    EXPECT_EQ(errors, 3);
    EXPECT_EQ(remote->RemoteServerStringValue(FireRemoteModule::VersionKey), "");
    EXPECT_TRUE(presenter->shown().empty());

    // A later call after the three attempts starts nothing.
    auto again = remote->InitializeRemoteConfigure();
    again.Start();
    // It is complete straight after Start, with no frame stepped in between.
    EXPECT_TRUE(again.IsCompleted());
}

TEST_F(FireRemoteModuleTest, AFetchThatNeverAnswersEndsAfterItsBound) {
    Publish(R"({"Version": "9.0.0"})");
    engine::LogCapture log;
    Start({.fetch = engine::BackendSettings::Answer::Never});
    StepSeconds(FireRemoteModule::kFetchTimeoutSeconds - 0.2);
    EXPECT_EQ(remote->State(), State::Fetching);
    // 0.4 seconds on from 0.2 before the bound lands 0.2 past it. The state is GaveUp by then, so
    // a timeout does not lead to a further fetch as a failure does.
    StepSeconds(0.4);
    EXPECT_EQ(remote->State(), State::GaveUp);
    EXPECT_TRUE(log.Contains("did not answer within"));
    EXPECT_EQ(remote->RemoteServerStringValue(FireRemoteModule::VersionKey), "");
    EXPECT_EQ(remote->abEnergyADKey(), 0);
}
