// The cloud copy of the save record: one answer per request, a recovery that changes the local
// record only for a whole, readable copy and keeps the replaced record aside, and a delete that
// says whether the copy went.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "engine/platform/PlatformModule.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/data/CloudServiceInstance.h"
#include "game/data/InGameData.h"
#include "game/data/UserAPI.h"
#include "tests/game/PlatformRunTest.h"

namespace game_test {
namespace {

using game::CloudAction;
using game::CloudServiceInstance;
using game::UserAPI;
using Answer = engine::GameServiceSettings::Answer;

// Tests start a request, step the run so that the answer can arrive, and only then read the
// callback counts, the file or the record. Nothing is checked straight after a request, because
// its outcome is not due until the run has stepped.
struct CloudCopy : PlatformRunTest {
    // The record has to be loaded before a test reads or edits it, and again after each Restart().
    CloudCopy() { UserAPI::LoadAllData(); }

    void SetGameService(Answer signIn, Answer savedGames) {
        // Works on a copy of the current settings, so only the game service's answers change and
        // the rest stay as they were.
        auto settings = platform().settings();
        settings.gameService = {signIn, savedGames};
        platform().SetSettings(settings);
    }
    CloudServiceInstance& cloud() { return CloudServiceInstance::Instance(); }
    void SignIn() {
        platform().gameService().ManuallyAuthenticate({});
        Step(5);
    }
    std::filesystem::path copyFile() const {
        // Tests read and write this file directly, to check a save or to plant a copy without
        // going through the service.
        return dir.path / "cloud" / std::string(CloudServiceInstance::DataFile);
    }
    void WriteCopy(const std::string& text) {
        // The folder may not exist yet when no save has run.
        std::filesystem::create_directories(copyFile().parent_path());
        // Binary mode keeps the bytes as given. The temporary stream closes at the end of the
        // statement, so the text is on disk before a request looks for it.
        std::ofstream(copyFile(), std::ios::binary) << text;
    }

    // Which callbacks ran, and how often.
    struct Outcome {
        int success = 0;
        int fail = 0;
    };
    // Counts instead of flags, so a callback that runs twice is noticed. The action refers to
    // `outcome`, which must outlive the request.
    CloudAction Track(Outcome& outcome, CloudAction::ActionType type) {
        return CloudAction(
            type, [&outcome] { ++outcome.success; }, [&outcome] { ++outcome.fail; });
    }
};

TEST_F(CloudCopy, ASaveWritesTheRecordAsStoredAndARecoveryBringsItBack) {
    SignIn();
    UserAPI::GetAssetData().Gold = 4321;
    Outcome saved;
    cloud().Save(Track(saved, CloudAction::ActionType::Save));
    StepSeconds(1);
    EXPECT_EQ(saved.success, 1);
    EXPECT_EQ(saved.fail, 0);
    std::ifstream in(copyFile(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // Compared as text, byte for byte, so a copy that merely parses to the same values is not
    // enough.
    EXPECT_EQ(text, game::InGameData::ToText(UserAPI::GetAllData()));
    EXPECT_EQ(cloud().hasCopy(), true);

    // A third value, neither the default nor the saved one, tells the replaced record from the
    // restored one: 5 must end up set aside and 4321 in use.
    UserAPI::GetAssetData().Gold = 5;
    Outcome recovered;
    cloud().Recovery(Track(recovered, CloudAction::ActionType::Recovery));
    StepSeconds(1);
    EXPECT_EQ(recovered.success, 1);
    EXPECT_EQ(recovered.fail, 0);
    EXPECT_EQ(UserAPI::GetAssetData().Gold, 4321);
    // The record it replaced is kept, and the restored one is on disk.
    auto kept = game::InGameData::FromText(
        engine::PlayerPrefs::GetString(CloudServiceInstance::kKeptAsideKey));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept.value().Asset.Gold, 5);
    // Reads the store, not the record in memory, to show that the recovery itself wrote the
    // result.
    auto stored =
        game::InGameData::FromText(engine::PlayerPrefs::GetString(game::InGameData::kStoreKey));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored.value().Asset.Gold, 4321);
}

TEST_F(CloudCopy, ARecoveryFromADamagedOrAbsentCopyChangesNothing) {
    struct Case {
        const char* name;
        std::optional<std::string> copy;
    };
    // The cases fail at different stages: no file, no text, JSON that stops midway, valid JSON
    // that is no record, and a record whose gold is a string.
    const Case cases[] = {
        {"absent", std::nullopt},
        {"empty", std::string()},
        {"cut short", std::string(R"({"Asset":{"Gold":99},"Level":{)")},
        {"not a record", std::string("null")},
        {"wrong types", std::string(R"({"Asset":{"Gold":"lots"}})")},
    };
    SignIn();
    for (const auto& c : cases) {
        // Clears the copy left by the case before. Removing a file that does not exist is no
        // error.
        std::filesystem::remove(copyFile());
        if (c.copy) {
            WriteCopy(*c.copy);
        }
        // Differs from the 99 in the cut-short copy, so a recovery that applied the readable part
        // would be caught.
        UserAPI::GetAssetData().Gold = 77;
        Outcome outcome;
        cloud().Recovery(Track(outcome, CloudAction::ActionType::Recovery));
        StepSeconds(1);
        EXPECT_EQ(outcome.fail, 1) << c.name;
        EXPECT_EQ(outcome.success, 0) << c.name;
        EXPECT_EQ(UserAPI::GetAssetData().Gold, 77) << c.name;
        // The key must stay absent through all the cases: a failed recovery has replaced nothing,
        // so there is nothing to keep.
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(CloudServiceInstance::kKeptAsideKey)) << c.name;
    }
}

TEST_F(CloudCopy, EveryRequestEndsInExactlyOneCallbackEvenWhenTheServiceNeverAnswers) {
    struct Case {
        const char* name;
        Answer signIn, savedGames;
        bool signedIn;
    };
    const Case cases[] = {
        {"signed out", Answer::Fail, Answer::Ok, false},
        {"saved games fail", Answer::Ok, Answer::Fail, true},
        {"saved games never answer", Answer::Ok, Answer::Never, true},
        {"sign-in never answers", Answer::Never, Answer::Ok, false},
    };
    for (const auto& c : cases) {
        // Each case starts from a new run, so neither a sign-in nor a pending request carries
        // over.
        Restart();
        UserAPI::LoadAllData();
        if (c.signedIn) {
            SignIn();
        }
        // Set after signing in, so the sign-in runs before the case's answers take effect.
        SetGameService(c.signIn, c.savedGames);
        // A good copy is in place, so the recovery cannot fail just because there is nothing to
        // read.
        WriteCopy(game::InGameData::ToText(UserAPI::GetAllData()));
        Outcome save, recovery, remove;
        // All three are started with no step between them, so they are pending together and each
        // must still end on its own.
        cloud().Save(Track(save, CloudAction::ActionType::Save));
        cloud().Recovery(Track(recovery, CloudAction::ActionType::Recovery));
        cloud().Delete(Track(remove, CloudAction::ActionType::Delete));
        // Long enough for three full waits one after another, plus a second, should the requests
        // be handled in turn.
        StepSeconds(3 * CloudServiceInstance::kAnswerSeconds + 1);
        for (const auto* o : {&save, &recovery, &remove}) {
            EXPECT_EQ(o->fail, 1) << c.name;
            EXPECT_EQ(o->success, 0) << c.name;
        }
    }
}

TEST_F(CloudCopy, ADeleteReportsSuccessOnlyOnceTheCopyIsGone) {
    SignIn();
    // The copy is planted by hand, so the delete is tested without relying on a save.
    WriteCopy(game::InGameData::ToText(UserAPI::GetAllData()));
    Outcome removed;
    cloud().Delete(Track(removed, CloudAction::ActionType::Delete));
    StepSeconds(1);
    EXPECT_EQ(removed.success, 1);
    EXPECT_FALSE(std::filesystem::exists(copyFile()));
    EXPECT_EQ(cloud().hasCopy(), false);
}

TEST_F(CloudCopy, TheRecordsCloudSaveRequestCommitsWithoutACaller) {
    SignIn();
    UserAPI::GetAssetData().Dia = 12;
    // Passing true also asks for a cloud save. There is no callback to count, so the file is the
    // evidence.
    UserAPI::SaveAllData(true);
    StepSeconds(1);
    ASSERT_TRUE(std::filesystem::exists(copyFile()));
    std::ifstream in(copyFile(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    auto copy = game::InGameData::FromText(text);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy.value().Asset.Dia, 12);
}

TEST_F(CloudCopy, TheStartUpSignInStoresThePlayersIdAndGivesUpAfterThreeTries) {
    cloud().StartAuth();
    StepSeconds(2);
    EXPECT_TRUE(cloud().signedIn());
    EXPECT_EQ(UserAPI::GetAllData().ID, platform().gameService().accountId());

    Restart();
    UserAPI::LoadAllData();
    // Must come before StartAuth(), or the first try could still get the default answer.
    SetGameService(Answer::Never, Answer::Ok);
    CloudServiceInstance::Instance().StartAuth();
    // 1 + 2 + 3 s of waits and three 5 s races.
    StepSeconds(1 + 2 + 3 + 3 * CloudServiceInstance::kAuthRaceSeconds - 1);
    EXPECT_EQ(CloudServiceInstance::Instance().Report()["auth"], "");
    StepSeconds(2);
    EXPECT_EQ(CloudServiceInstance::Instance().Report()["auth"],
              "[Google] Auth Fail after max retries");
}

} // namespace
} // namespace game_test
