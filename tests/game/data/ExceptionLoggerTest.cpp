#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/core/Engine.h"
#include "game/ui/library/ExceptionLogger.h"

using game::ExceptionLogger;

TEST(ExceptionLogger, EmptyUntilTheFirstReport) {
    engine::Engine engine{engine::EngineOptions{.seed = 1}};
    EXPECT_FALSE(ExceptionLogger::IsExceptionExist());
    EXPECT_EQ(ExceptionLogger::GetRecentExceptionsAsString(), "");
}

TEST(ExceptionLogger, ReportNamesTimeTypeMessageAndTrace) {
    engine::Engine engine{engine::EngineOptions{.seed = 1}};
    ExceptionLogger::LogException(std::out_of_range("slot 70"), "at Inventory::Add");
    ExceptionLogger::LogException(std::runtime_error("no trace"));
    try {
        throw 42;
    } catch (...) {
        ExceptionLogger::LogException(std::current_exception());
    }

    ASSERT_TRUE(ExceptionLogger::IsExceptionExist());
    const std::regex expected(
        R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d - int: .*\n)"
        R"(\n\n\d{4}-\d\d-\d\d \d\d:\d\d:\d\d - std::runtime_error: no trace\n)"
        R"(\n\n\d{4}-\d\d-\d\d \d\d:\d\d:\d\d - std::out_of_range: slot 70\n)"
        R"(at Inventory::Add)");
    EXPECT_TRUE(std::regex_match(ExceptionLogger::GetRecentExceptionsAsString(), expected))
        << ExceptionLogger::GetRecentExceptionsAsString();
}

TEST(ExceptionLogger, KeepsTheTenNewestNewestFirst) {
    engine::Engine engine{engine::EngineOptions{.seed = 1}};
    for (int i = 1; i <= 12; ++i) {
        ExceptionLogger::LogFailure("Failure", "number " + std::to_string(i));
    }
    auto all = ExceptionLogger::GetRecentExceptionsAsString();
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 10 + 2 * 9);
    EXPECT_LT(all.find("number 12\n"), all.find("number 3\n"));
    EXPECT_EQ(all.find("number 2\n"), std::string::npos);
    EXPECT_EQ(all.find("number 1\n"), std::string::npos);
}

TEST(ExceptionLogger, EveryRunStartsEmpty) {
    {
        engine::Engine engine{engine::EngineOptions{.seed = 1}};
        ExceptionLogger::LogFailure("Failure", "first run");
    }
    engine::Engine engine{engine::EngineOptions{.seed = 1}};
    EXPECT_FALSE(ExceptionLogger::IsExceptionExist());
}
