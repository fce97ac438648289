/*
 * Runs the local backend against a temporary directory, whose files are the shared state. The
 * backend appends analytics and crash lines that the tests parse back, and BackendOperator leaves
 * config values and messages there for it to pick up. Answers come through callbacks on simulated
 * time, so tests step before looking; config must be fetched and then activated, and messages wait
 * for the readiness check.
 */
#include "PlatformFixture.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/BackendOperator.h"
#include "engine/platform/LocalBackend.h"

using namespace engine;
using namespace platform_test;

namespace {

struct BackendTest : PlatformTest {
    // Expects one JSON value per line. A malformed or blank line makes parse throw and so fails
    // the test, while a final newline adds no entry.
    std::vector<nlohmann::json> Lines(const fs::path& file) {
        std::vector<nlohmann::json> out;
        std::istringstream in(ReadText(file));
        for (std::string line; std::getline(in, line);) {
            out.push_back(nlohmann::json::parse(line));
        }
        return out;
    }
};

} // namespace

TEST_F(BackendTest, ReadinessAnswersLaterAsSet) {
    struct Case {
        BackendSettings::Answer ready;
        std::optional<DependencyStatus> expected;
    };
    const Case cases[] = {{BackendSettings::Answer::Ok, DependencyStatus::Available},
                          {BackendSettings::Answer::Fail, DependencyStatus::UnavailableOther},
                          {BackendSettings::Answer::Never, std::nullopt}};
    for (const auto& c : cases) {
        LocalBackend backend(dir.path, {.ready = c.ready});
        std::optional<DependencyStatus> status;
        backend.CheckAndFixDependencies([&](DependencyStatus s) { status = s; });
        // The callback must not run inside the call, even when the answer is a success.
        EXPECT_FALSE(status);
        StepSeconds(2);
        EXPECT_EQ(status, c.expected);
        // For Never the expected value is empty, which compares unequal to Available, so the
        // backend must not be ready.
        EXPECT_EQ(backend.IsReady(), c.expected == DependencyStatus::Available);
    }
}

TEST_F(BackendTest, AnalyticsAndCrashReportsAreAppendedAsJsonLines) {
    LocalBackend backend(dir.path, {});
    // Set before the events are logged because the id is written into each event's line.
    backend.analytics().SetUserId("g1");
    backend.analytics().LogEvent("in_app_purchase",
                                 {{"Platform", "LinuxPlayer"}, {"Price", "$0.99"}});
    backend.analytics().LogEvent("QZ_tutorial_end");
    backend.crashReports().Log("opened the shop");
    backend.crashReports().RecordException("boom", "at Shop::Open", false);

    // Read without a step and with the backend still alive, so the lines must reach the file as
    // soon as they are logged.
    auto events = Lines(dir.path / "analytics.jsonl");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["name"], "in_app_purchase");
    EXPECT_EQ(events[0]["params"]["Price"], "$0.99");
    EXPECT_EQ(events[0]["userId"], "g1");
    // An event logged without parameters still carries an empty object, so a reader can index
    // "params" without a special case.
    EXPECT_EQ(events[1]["params"], nlohmann::json::object());
    auto crashes = Lines(dir.path / "crashes.jsonl");
    ASSERT_EQ(crashes.size(), 1u);
    EXPECT_EQ(crashes[0]["message"], "boom");
    // Log writes no line of its own; its text travels with the next recorded exception, which is
    // why the file holds a single entry.
    EXPECT_EQ(crashes[0]["log"], nlohmann::json::array({"opened the shop"}));
}

TEST_F(BackendTest, RemoteConfigFetchesOperatorValuesAfterTheDelay) {
    BackendOperator op(dir.path);
    ASSERT_TRUE(op.SetConfig("Version", "9.0.0"));
    ASSERT_TRUE(op.SetConfig("UpdateRequire", "true"));
    LocalBackend backend(dir.path, {});
    IRemoteConfig& rc = backend.remoteConfig();
    rc.SetDefaults({{"UpdateRequire", "false"}, {"Version", ""}, {"ads_energy_count_ab", "0"}},
                   nullptr);
    Step();
    EXPECT_EQ(rc.GetValue("Version").StringValue(), "");
    EXPECT_EQ(rc.GetValue("Version").source, ConfigValueSource::DefaultValue);

    std::optional<FetchOutcome> outcome;
    rc.Fetch(std::chrono::seconds(1), [&](FetchOutcome o) { outcome = o; });
    EXPECT_EQ(rc.Info().lastFetchStatus, LastFetchStatus::Pending);
    // Still pending at 0.4 seconds and done by 0.6, which brackets the default delay.
    StepSeconds(0.4);
    EXPECT_FALSE(outcome) << "answers after fetchDelayMs";
    StepSeconds(0.2);
    EXPECT_EQ(outcome, FetchOutcome::Completed);
    EXPECT_EQ(rc.Info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(rc.GetValue("Version").StringValue(), "") << "not active before Activate";

    std::optional<bool> changed;
    // Fetching only stages the values; this call is what makes them visible to GetValue.
    rc.Activate([&](bool c) { changed = c; });
    Step();
    EXPECT_EQ(changed, true);
    EXPECT_EQ(rc.GetValue("Version").StringValue(), "9.0.0");
    EXPECT_TRUE(rc.GetValue("UpdateRequire").BooleanValue());
    // The operator never set this key, so its default and its source must survive the activation.
    EXPECT_EQ(rc.GetValue("ads_energy_count_ab").LongValue(), 0);
    EXPECT_EQ(rc.GetValue("ads_energy_count_ab").source, ConfigValueSource::DefaultValue);
}

TEST_F(BackendTest, RemoteConfigFailuresAndMalformedValues) {
    // Cut off in the middle of an object, so the file cannot be parsed.
    WriteText(dir.path / "remote-config.json", "{\"Version\": ");
    {
        LogCapture log;
        LocalBackend backend(dir.path, {});
        backend.remoteConfig().SetDefaults({{"Version", "1.0.0"}}, nullptr);
        std::optional<FetchOutcome> outcome;
        backend.remoteConfig().Fetch(std::chrono::seconds(0), [&](FetchOutcome o) { outcome = o; });
        // Called while the fetch is still pending, with nothing to activate; it must leave the
        // defaults alone.
        backend.remoteConfig().Activate(nullptr);
        StepSeconds(1);
        backend.remoteConfig().Activate(nullptr);
        Step();
        EXPECT_EQ(outcome, FetchOutcome::Completed);
        EXPECT_EQ(backend.remoteConfig().GetValue("Version").StringValue(), "1.0.0");
        // The bad file is named in the log once, even though a fetch and two activations took
        // place. The fetch itself still counts as completed.
        EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                                [](const std::string& l) {
                                    return l.find("remote-config.json") != std::string::npos;
                                }),
                  1);
    }
    // With no delay a single step is enough for the failure to arrive.
    LocalBackend failing(dir.path, {.fetch = BackendSettings::Answer::Fail, .fetchDelayMs = 0});
    std::optional<FetchOutcome> outcome;
    failing.remoteConfig().Fetch(std::chrono::seconds(0), [&](FetchOutcome o) { outcome = o; });
    Step();
    EXPECT_EQ(outcome, FetchOutcome::Failed);
    EXPECT_EQ(failing.remoteConfig().Info().lastFetchStatus, LastFetchStatus::Failure);
}

TEST(ConfigValueTest, ReadsTextsByTheServiceRules) {
    struct Case {
        const char* text;
        bool boolean;
        int64_t number;
    };
    // Numbers are cut toward zero, so 2.9 gives 2 and -2.9 gives -2, and exponents are read, so
    // 1e3 gives 1000. Text that is not a plain number, including a quoted one, gives 0. "on" is
    // true as a boolean but 0 as a number.
    const Case cases[] = {{"true", true, 0}, {"TRUE", true, 0},   {"1", true, 1},
                          {"on", true, 0},   {"false", false, 0}, {"", false, 0},
                          {"2.9", false, 2}, {"-2.9", false, -2}, {"\"3\"", false, 0},
                          {"abc", false, 0}, {"1e3", false, 1000}};
    for (const auto& c : cases) {
        ConfigValue v{c.text};
        EXPECT_EQ(v.BooleanValue(), c.boolean) << c.text;
        EXPECT_EQ(v.LongValue(), c.number) << c.text;
    }
}

TEST_F(BackendTest, CloudMessagesComeFromTheQueueFileOnceReady) {
    LocalBackend backend(dir.path, {});
    std::vector<CloudMessage> got;
    std::string token;
    Subscription a = backend.messaging().onMessageReceived.Subscribe(
        [&](const CloudMessage& m) { got.push_back(m); });
    Subscription b =
        backend.messaging().onTokenReceived.Subscribe([&](const std::string& t) { token = t; });
    BackendOperator op(dir.path);
    // Queued before the backend is ready: the message must wait in the file and not be lost.
    ASSERT_TRUE(op.QueueMessage("Energy is full", "Come back and merge!"));
    StepSeconds(2);
    EXPECT_TRUE(got.empty()) << "nothing before the backend is ready";

    backend.CheckAndFixDependencies(nullptr);
    StepSeconds(0.5);
    EXPECT_FALSE(token.empty());
    ASSERT_EQ(got.size(), 1u);
    ASSERT_TRUE(got[0].notification);
    EXPECT_EQ(got[0].notification->title, "Energy is full");
    // The file is consumed on delivery; left in place, it would be delivered again at the next
    // poll.
    EXPECT_FALSE(fs::exists(dir.path / "messages.json"));

    LogCapture log;
    // Valid JSON, but the title is a number where text is needed.
    WriteText(dir.path / "messages.json", "{\"title\": 1}");
    StepSeconds(LocalCloudMessaging::kPollSeconds * 2);
    EXPECT_EQ(got.size(), 1u);
    EXPECT_TRUE(log.Contains("messages.json"));
    // Two poll periods pass, yet there is one line: a bad file must not be reported again at each
    // poll.
    EXPECT_EQ(log.lines().size(), 1u);
}

namespace {
[[noreturn]] void ThrowOutOfNoexcept() noexcept(false) {
    throw std::runtime_error("the board lost a cell");
}
// The exception cannot leave a noexcept function, so std::terminate runs here before any handler
// further up, such as the test framework's, could catch it.
void CrashWithUncaught() noexcept {
    ThrowOutOfNoexcept();
}
} // namespace

TEST(CrashReportsDeathTest, AnUncaughtExceptionIsReportedAsFatal) {
    TempDir dir;
    auto file = dir.path / "crashes.jsonl";
    // The statement runs in a child process. Its memory is lost when it dies, so the report is
    // checked through the file it left on disk.
    EXPECT_DEATH(
        {
            LocalCrashReports reports(file);
            reports.SetReportUncaughtExceptionsAsFatal(true);
            CrashWithUncaught();
        },
        "");
    // The whole file is parsed as one value, so a second report for the same crash would make this
    // throw.
    auto line = nlohmann::json::parse(ReadText(file));
    EXPECT_EQ(line["fatal"], true);
    EXPECT_EQ(line["message"], "the board lost a cell");
}
