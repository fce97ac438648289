/*
 * Runs LocalGameService against a cloud directory inside the test's temporary directory, covering
 * sign-in, saved games and configured failures. The fixture helpers turn each callback request
 * into a plain call: they send it, step the engine twice and hand back what the callback stored.
 * Saved-game calls need a successful sign-in first, and then follow the path open, read or commit,
 * with a new open after each commit. Settings can make a kind of request fail or stay unanswered,
 * which is how the error paths are reached.
 */
#include "PlatformFixture.h"

#include "engine/platform/LocalGameService.h"

using namespace engine;
using namespace platform_test;

namespace {

struct GameServiceTest : PlatformTest {
    // The base class builds dir before this initializer runs, so the path can be derived from it
    // here.
    fs::path cloud = dir.path / "cloud";

    // Returns an empty optional when no answer came within the two steps, so a comparison with a
    // status then fails instead of passing by chance.
    std::optional<SignInStatus> SignIn(LocalGameService& service) {
        std::optional<SignInStatus> status;
        service.ManuallyAuthenticate([&](SignInStatus s) { status = s; });
        EXPECT_FALSE(status) << "answered inside the call";
        Step(2);
        return status;
    }
    SavedGameMetadata Open(LocalGameService& service, const std::string& name,
                           SavedGameRequestStatus expected = SavedGameRequestStatus::Success) {
        std::optional<SavedGameRequestStatus> status;
        SavedGameMetadata meta;
        service.OpenWithAutomaticConflictResolution(
            name, SavedGameDataSource::ReadCacheOrNetwork,
            ConflictResolutionStrategy::UseLastKnownGood,
            [&](SavedGameRequestStatus s, SavedGameMetadata m) {
                status = s;
                meta = m;
            });
        Step(2);
        // The optional is compared with the expected status directly, so a missing answer counts
        // as a mismatch. On a refused open the returned metadata is whatever the callback
        // delivered.
        EXPECT_EQ(status, expected) << name;
        return meta;
    }
    SavedGameRequestStatus Commit(LocalGameService& service, const SavedGameMetadata& meta,
                                  const std::string& text) {
        std::optional<SavedGameRequestStatus> status;
        service.CommitUpdate(meta, {}, std::vector<uint8_t>(text.begin(), text.end()),
                             [&](SavedGameRequestStatus s, SavedGameMetadata) { status = s; });
        Step(2);
        // TimeoutError stands for "the callback did not run", so the caller sees a failure rather
        // than a default value that might look like success.
        return status.value_or(SavedGameRequestStatus::TimeoutError);
    }
    std::pair<SavedGameRequestStatus, std::string> Read(LocalGameService& service,
                                                        const SavedGameMetadata& meta) {
        std::optional<SavedGameRequestStatus> status;
        std::string text;
        service.ReadBinaryData(meta, [&](SavedGameRequestStatus s, std::vector<uint8_t> bytes) {
            status = s;
            text.assign(bytes.begin(), bytes.end());
        });
        Step(2);
        // Here too TimeoutError means no answer came; the text is then empty, so the status must
        // be checked to tell that from an empty save.
        return {status.value_or(SavedGameRequestStatus::TimeoutError), text};
    }
};

} // namespace

TEST_F(GameServiceTest, SignInAnswersLaterWithAStablePlayerId) {
    std::string id;
    {
        // The inner scope destroys the first service before the second is built, so the equal id
        // can only come from what was kept under the cloud directory.
        LocalGameService service(cloud, {});
        EXPECT_EQ(service.LocalPlayerId(), "");
        EXPECT_EQ(SignIn(service), SignInStatus::Success);
        EXPECT_TRUE(service.IsAuthenticated());
        id = service.LocalPlayerId();
        EXPECT_EQ(id.size(), 21u);
    }
    LocalGameService again(cloud, {});
    EXPECT_EQ(SignIn(again), SignInStatus::Success);
    EXPECT_EQ(again.LocalPlayerId(), id);
}

TEST_F(GameServiceTest, SignInFailsOrNeverAnswers) {
    LocalGameService failing(cloud, {.signIn = GameServiceSettings::Answer::Fail});
    EXPECT_EQ(SignIn(failing), SignInStatus::InternalError);
    EXPECT_FALSE(failing.IsAuthenticated());
    EXPECT_EQ(failing.LocalPlayerId(), "");

    LocalGameService silent(cloud, {.signIn = GameServiceSettings::Answer::Never});
    std::optional<SignInStatus> status;
    silent.Authenticate([&](SignInStatus s) { status = s; });
    // Ten seconds are 600 engine steps, far more than the two in which other requests here are
    // answered.
    StepSeconds(10);
    EXPECT_FALSE(status);
}

TEST_F(GameServiceTest, SavedGameIsCommittedAsAFileAndReadBack) {
    LocalGameService service(cloud, {});
    ASSERT_EQ(SignIn(service), SignInStatus::Success);

    auto fresh = Open(service, "playerData.dat");
    EXPECT_TRUE(fresh.isOpen);
    // Opening a name that has no save succeeds and reads as zero bytes, so a new player is not an
    // error case.
    EXPECT_EQ(Read(service, fresh), std::pair(SavedGameRequestStatus::Success, std::string()));

    // The non-ASCII name makes the comparison cover multi-byte text, which must come back byte for
    // byte.
    const std::string record = R"({"ID":"g1","Asset":{"Energy":100},"name":"파티시에"})";
    EXPECT_EQ(Commit(service, fresh, record), SavedGameRequestStatus::Success);
    EXPECT_EQ(ReadText(cloud / "playerData.dat"), record);
    // No temporary file may remain beside the save once the commit has answered.
    for (const auto& entry : fs::directory_iterator(cloud)) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos);
    }
    // The metadata from the first open is used up, so a second commit through it is refused, and
    // the read below needs a fresh open.
    EXPECT_EQ(Commit(service, fresh, "x"), SavedGameRequestStatus::BadInputError)
        << "a commit closes the saved game";

    auto reopened = Open(service, "playerData.dat");
    EXPECT_EQ(Read(service, reopened).second, record);
    service.Delete(reopened);
    Step(2);
    EXPECT_FALSE(fs::exists(cloud / "playerData.dat"));
}

TEST_F(GameServiceTest, SavedGameRequestsAreRefusedAsThePlatformWould) {
    LocalGameService service(cloud, {});
    Open(service, "playerData.dat", SavedGameRequestStatus::AuthenticationError);
    ASSERT_EQ(SignIn(service), SignInStatus::Success);
    // Names that hold a path separator, start with a dot or are empty are refused. "account.json"
    // is refused as well, because the service keeps a file of that name in the same directory, as
    // the check after the loop shows.
    for (const char* name : {"../prefs.db", "a/b", ".hidden", "", "account.json"}) {
        Open(service, name, SavedGameRequestStatus::BadInputError);
    }
    EXPECT_TRUE(fs::exists(cloud / "account.json"));

    // The player remains signed in after the settings change: the open now reports InternalError,
    // not the AuthenticationError seen before sign-in.
    service.SetSettings({.savedGames = GameServiceSettings::Answer::Fail});
    Open(service, "playerData.dat", SavedGameRequestStatus::InternalError);

    service.SetSettings({.savedGames = GameServiceSettings::Answer::Never});
    bool answered = false;
    service.OpenWithAutomaticConflictResolution(
        "playerData.dat", SavedGameDataSource::ReadCacheOrNetwork,
        ConflictResolutionStrategy::UseLastKnownGood, [&](auto, auto) { answered = true; });
    StepSeconds(5);
    EXPECT_FALSE(answered);
}
