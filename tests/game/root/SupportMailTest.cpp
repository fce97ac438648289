// The support mail's link: what the player sends to support from the splash screen.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/PlatformModule.h"
#include "game/data/ExceptionLogger.h"
#include "game/data/UserAPI.h"
#include "game/root/GameEntry.h"
#include "game/root/GameSplashMain.h"

namespace shell_test {
namespace {

// Turns each "%XX" back into one byte, so "%20" becomes a space and multi-byte UTF-8 text comes
// together byte by byte. A "%" with fewer than two characters after it is copied as it is; two
// characters that are not hex digits make stoi throw.
std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

struct Mail {
    std::string address, subject, body;
};

// Cuts the link at its fixed markers: 7, 9 and 6 are the lengths of "mailto:", "?subject=" and
// "&body=". The address is returned as written, without unescaping, so the caller compares its raw
// form.
Mail Parse(const std::string& link) {
    auto q = link.find("?subject=");
    auto b = link.find("&body=");
    EXPECT_EQ(link.rfind("mailto:", 0), 0u);
    EXPECT_NE(q, std::string::npos);
    EXPECT_NE(b, std::string::npos);
    EXPECT_EQ(link.find_first_of(" +\n"), std::string::npos) << "fully escaped";
    return {link.substr(7, q - 7), Unescape(link.substr(q + 9, b - q - 9)),
            Unescape(link.substr(b + 6))};
}

TEST(SupportMail, TheSubjectFollowsTheSystemLanguage) {
    struct Case {
        const char* language;
        const char* subject;
    };
    // "fr" stands for a language without its own text and gets the English subject; both Chinese
    // scripts share one subject.
    const Case cases[] = {{"en", "[Quillory]Inquiry"},   {"ja", "[Quillory]お問い合わせ"},
                          {"ko", "[Quillory]문의하기"},  {"zh-Hans", "[Quillory]咨询"},
                          {"zh-Hant", "[Quillory]咨询"}, {"fr", "[Quillory]Inquiry"}};
    for (const auto& c : cases) {
        engine::Engine engine{engine::EngineOptions{.seed = 1}};
        game::GameEntry::MakeRun(engine);
        // The language is set before the link is built, and each case has its own engine, so no
        // language carries over.
        engine.Module<engine::PlatformModule>().Configure({.language = c.language});
        auto mail = Parse(game::GameSplashMain::SupportMailLink("help@quillory.example"));
        EXPECT_EQ(mail.address, "help@quillory.example");
        EXPECT_EQ(mail.subject, c.subject) << c.language;
    }
}

TEST(SupportMail, TheBodyCarriesTheBuildThePlayerAndTheRecentFailures) {
    engine::Engine engine{engine::EngineOptions{.seed = 1}};
    game::GameEntry::MakeRun(engine);
    // Built before LoadAllData, which is what the "not loaded" text depends on; with no failure
    // logged, the log section is left out entirely.
    auto before = Parse(game::GameSplashMain::SupportMailLink("a@b.example")).body;
    EXPECT_NE(before.find("USER DATA NOT LOADED\n\n"), std::string::npos);
    EXPECT_EQ(before.find("Exception Logs"), std::string::npos);
    // rfind with position 0 matches only at the very start, so this also fixes the version as the
    // first line.
    EXPECT_EQ(before.rfind("Version_Platform: 0.1.0_", 0), 0u);
    EXPECT_NE(before.find("\nDevice Model: "), std::string::npos);
    EXPECT_NE(before.find("\nOperating System: "), std::string::npos);

    game::UserAPI::LoadAllData();
    // Set after loading, because the loaded data must exist first; 7 then has to come back in the
    // body.
    game::UserAPI::GetLevelData().Level = 7;
    game::ExceptionLogger::LogFailure("JsonException", "a broken row");
    auto after = Parse(game::GameSplashMain::SupportMailLink("a@b.example")).body;
    EXPECT_NE(after.find("Level: 7\n\n"), std::string::npos);
    EXPECT_NE(after.find("============ Do Not Delete This Log ===========\n\nException Logs:\n\n"),
              std::string::npos);
    EXPECT_NE(after.find("a broken row"), std::string::npos);
    EXPECT_TRUE(after.ends_with("\n\n\n")) << "the report's line, then the closing breaks";
}

} // namespace
} // namespace shell_test
