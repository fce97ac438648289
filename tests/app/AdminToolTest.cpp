// The operator tool as an operator runs it: what the game would never take is refused with a
// message and a failing exit status and leaves the files as they were; what it accepts is
// stored exactly as given.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/testing/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The status stays -1 for a run that did not exit by itself, for example one ended by a signal.
struct Outcome {
    int status = -1;
    std::string printed; // standard output and error together
};

// Runs the tool in a child process and blocks until it ends. The output goes through a file in
// dataDir, so that directory must exist, and the file stays there beside the tool's own data.
Outcome RunAdmin(const fs::path& dataDir, std::vector<std::string> args) {
    args.insert(args.begin(), {QUILLORY_ADMIN_EXE, "--data-dir", dataDir.string()});
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must not change between here and execv.
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    const fs::path output = dataDir / "admin-output.txt";
    pid_t pid = fork();
    if (pid == 0) {
        int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            // Both streams share one descriptor and so one file offset; neither overwrites what
            // the other wrote.
            dup2(fd, 1);
            dup2(fd, 2);
        }
        execv(argv[0], argv.data());
        // Reached when execv fails. _exit ends the child without running the exit handlers or
        // flushing the stream buffers it copied from the test process.
        _exit(127);
    }
    int status = 0;
    // The file is read after this wait, when the child has finished writing.
    waitpid(pid, &status, 0);
    std::ifstream in(output);
    std::stringstream text;
    text << in.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(AdminTool, RefusesWhatTheGameWouldNeverTakeAndSaysWhy) {
    // 300 levels pass the limit of 256 named in the message; the accepting test below stays under
    // it with 200.
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // Neighbouring cases fail for different reasons: "zzz" does not have the form of an item
    // identity, while "99999_1" has it but matches no item. The byte \xff never occurs in UTF-8,
    // and \xe9 opens a sequence that is cut short.
    const Case cases[] = {
        {{"config", "Deep", deep}, "nested deeper than 256 levels"},
        {{"config", "Big", "123456789012345678901234567890"},
         "123456789012345678901234567890 does not fit 64 bits"},
        {{"config", "Inside", R"({"limits": [1, 123456789012345678901234567890]})"},
         "does not fit 64 bits"},
        {{"config", "Huge", "1e400"}, "beyond the range the game reads"},
        {{"config", "bad\xff", "1"}, "must be UTF-8 text"},
        {{"config", "Text", "caf\xe9"}, "must be UTF-8 text"},
        {{"unset-config", "bad\xff"}, "must be UTF-8 text"},
        {{"gift", "--player", "g1", "--type", "Nope", "--name", "x", "--qty", "1"},
         "\"Nope\" is no reward kind"},
        {{"gift", "--player", "g1", "--type", "77", "--name", "x", "--qty", "1"},
         "\"77\" is no reward kind"},
        {{"gift", "--player", "g1", "--type", "Package", "--name", "x", "--qty", "1"},
         "does not grant Package"},
        {{"gift", "--player", "g1", "--type", "BoardItem", "--name", "zzz", "--qty", "1"},
         "\"zzz\" is not an item identity"},
        {{"gift", "--player", "g1", "--type", "BoardItem", "--name", "99999_1", "--qty", "1"},
         "\"99999_1\" names no item"},
        {{"show", "PostBox/g1/.x"}, "is not a database path"},
        {{"show", "PostBox//g1"}, "is not a database path"},
        {{"show", "PostBox/\xff"}, "is not a database path"},
    };
    for (const auto& c : cases) {
        // The trace reads the first two arguments, so a new case needs at least two.
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        // A new directory for each case keeps one case's files from hiding or faking the result of
        // another.
        engine::testing::TempDir data;
        auto outcome = RunAdmin(data.path, c.args);
        // A crash or a failed start also gives a nonzero status, so the message check below is
        // what proves a proper refusal.
        EXPECT_NE(outcome.status, 0);
        EXPECT_NE(outcome.printed.find(c.says), std::string::npos) << outcome.printed;
        // The operator should see the tool's own wording, not the text of an exception from the
        // JSON library.
        EXPECT_EQ(outcome.printed.find("json.exception"), std::string::npos) << outcome.printed;
        EXPECT_FALSE(fs::exists(data.path / "remote-config.json"));
        // A second run reads the store back, which shows that the refused command left nothing
        // under PostBox.
        auto shown = RunAdmin(data.path, {"show", "PostBox"});
        EXPECT_EQ(shown.status, 0);
        EXPECT_EQ(shown.printed, "null\n") << "no gift was placed";
    }
}

TEST(AdminTool, StoresWhatItAcceptsExactly) {
    engine::testing::TempDir data;
    struct Config {
        const char* key;
        std::string value;
        nlohmann::json stored;
    };
    // The values sit at the edges of what is kept: the largest unsigned and the smallest signed
    // 64-bit integers. "9.0.0" is not valid JSON and is stored as a string, and the quoted digits
    // stay a string although the same digits without quotes are refused above.
    const Config configs[] = {
        {"Version", "9.0.0", "9.0.0"},
        {"Count", "18446744073709551615", 18446744073709551615ull},
        {"Debt", "-9223372036854775808", INT64_MIN},
        {"Rate", "0.25", 0.25},
        {"Quoted", R"("123456789012345678901234567890")", "123456789012345678901234567890"},
        {"Nested", std::string(200, '[') + std::string(200, ']'),
         nlohmann::json::parse(std::string(200, '[') + std::string(200, ']'))},
        {"Unicode", "caf\xc3\xa9", "caf\xc3\xa9"},
    };
    // The runs share one directory, so a later command must keep the keys stored by the earlier
    // ones.
    for (const auto& c : configs) {
        auto outcome = RunAdmin(data.path, {"config", c.key, c.value});
        EXPECT_EQ(outcome.status, 0) << c.key << ": " << outcome.printed;
    }
    auto stored = nlohmann::json::parse(ReadFile(data.path / "remote-config.json"));
    for (const auto& c : configs) {
        // A key missing from the file reads as null here and fails the comparison.
        EXPECT_EQ(stored[c.key], c.stored) << c.key;
    }

    // A reward kind may be given as a name, in lower case or as a number.
    const std::vector<std::vector<std::string>> gifts = {
        {"--type", "BoardItem", "--name", "401_3"},
        {"--type", "dia", "--name", "Dia"},
        {"--type", "2", "--name", "Energy"},
    };
    for (const auto& gift : gifts) {
        std::vector<std::string> args = {"gift", "--player", "g1", "--qty", "3"};
        args.insert(args.end(), gift.begin(), gift.end());
        auto outcome = RunAdmin(data.path, args);
        EXPECT_EQ(outcome.status, 0) << gift[1] << ": " << outcome.printed;
    }
    auto shown = RunAdmin(data.path, {"show", "PostBox/g1"});
    ASSERT_EQ(shown.status, 0);
    auto box = nlohmann::json::parse(shown.printed);
    ASSERT_EQ(box.size(), 3u) << shown.printed;
    std::vector<std::string> names;
    for (const auto& [key, entry] : box.items()) {
        // The type is compared as the operator typed it: "dia" and "2" must come back unchanged,
        // not turned into one common form.
        names.push_back(entry["ItemType"].get<std::string>() + " " +
                        entry["ItemName"].get<std::string>());
    }
    // Entries come out in the order of their keys, which the test does not fix, so the names are
    // sorted. Digits sort before capitals and capitals before small letters, hence "2 Energy"
    // first and "dia Dia" last.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"2 Energy", "BoardItem 401_3", "dia Dia"}));
    EXPECT_EQ(RunAdmin(data.path, {"show", "PostBox/g9"}).printed, "null\n")
        << "a sound path with nothing there";
}
