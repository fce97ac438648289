/*
 * Runs the exception log against a real engine and game run, and compares the text it gives back.
 * The logger is reached through static calls, but its reports belong to the current run, so each
 * test builds an engine and calls MakeRun before touching it. Reports come in directly, as an
 * exception pointer, or from a started task that throws. Tests that compare whole text set a
 * manual clock first, because the time is part of a report.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/task/Task.h"
#include "engine/task/Tasks.h"
#include "engine/time/ClockModule.h"
#include "game/data/ExceptionLogger.h"
#include "game/root/GameEntry.h"

using game::ExceptionLogger;

TEST(ExceptionLogger, EmptyUntilTheFirstReport) {
    engine::Engine engine{engine::EngineOptions{.seed = 1}};
    game::GameEntry::MakeRun(engine);
    EXPECT_FALSE(ExceptionLogger::IsExceptionExist());
    EXPECT_EQ(ExceptionLogger::GetRecentExceptionsAsString(), "");
}

TEST(ExceptionLogger, ReportNamesTimeTypeMessageAndTrace) {
    engine::Engine engine{engine::EngineOptions{.seed = 1}};
    game::GameEntry::MakeRun(engine);
    // Single-digit month, day and time parts make the expected text prove the zero padding.
    engine.Module<engine::ClockModule>().UseManualClock(engine::DateTime(2026, 3, 9, 7, 5, 3));
    ExceptionLogger::LogException(std::out_of_range("slot 70"), "at Inventory::Add");
    ExceptionLogger::LogException(std::runtime_error("no trace"));
    try {
        throw 42;
    } catch (...) {
        ExceptionLogger::LogException(std::current_exception());
    }

    ASSERT_TRUE(ExceptionLogger::IsExceptionExist());
    // Newest first. A report without a trace still ends its first line with a newline, so three
    // newlines in a row stand between it and the next report.
    EXPECT_EQ(ExceptionLogger::GetRecentExceptionsAsString(),
              "2026-03-09 07:05:03 - int: an exception that is not a std::exception\n"
              "\n\n"
              "2026-03-09 07:05:03 - std::runtime_error: no trace\n"
              "\n\n"
              "2026-03-09 07:05:03 - std::out_of_range: slot 70\nat Inventory::Add");
}

TEST(ExceptionLogger, KeepsTheTenNewestNewestFirst) {
    engine::Engine engine{engine::EngineOptions{.seed = 1}};
    game::GameEntry::MakeRun(engine);
    for (int i = 1; i <= 12; ++i) {
        ExceptionLogger::LogFailure("Failure", "number " + std::to_string(i));
    }
    auto all = ExceptionLogger::GetRecentExceptionsAsString();
    // Ten reports with one newline apiece, plus nine separators of two newlines: 28.
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 10 + 2 * 9);
    EXPECT_LT(all.find("number 12\n"), all.find("number 3\n"));
    // The newline in the search text keeps "number 1" from matching "number 10" to "number 12".
    EXPECT_EQ(all.find("number 2\n"), std::string::npos);
    EXPECT_EQ(all.find("number 1\n"), std::string::npos);
}

TEST(ExceptionLogger, EveryRunStartsEmpty) {
    {
        engine::Engine engine{engine::EngineOptions{.seed = 1}};
        game::GameEntry::MakeRun(engine);
        ExceptionLogger::LogFailure("Failure", "first run");
    }
    // A second engine in the same process shows that the report of the first run went away with
    // it.
    engine::Engine engine{engine::EngineOptions{.seed = 1}};
    game::GameEntry::MakeRun(engine);
    EXPECT_FALSE(ExceptionLogger::IsExceptionExist());
}

namespace {

engine::Task<> LoadsABrokenRow() {
    // Waiting a frame first moves the throw out of the call and into a later engine step, where no
    // caller can catch it.
    co_await engine::Tasks::NextFrame();
    throw std::invalid_argument("store.json: price is not a number");
}

} // namespace

TEST(ExceptionLogger, WhatEscapesAStartedTaskIsRecordedWithTheTasksName) {
    engine::Engine engine{engine::EngineOptions{.seed = 1}};
    game::GameEntry::MakeRun(engine);
    engine.Module<engine::ClockModule>().UseManualClock(engine::DateTime(2026, 3, 9, 7, 5, 3));
    // Forget gives up the task's result, so the log is where the failure can still be seen.
    LoadsABrokenRow().Forget();
    engine.Step(1.0 / 60);
    EXPECT_EQ(ExceptionLogger::GetRecentExceptionsAsString(),
              "2026-03-09 07:05:03 - std::invalid_argument: store.json: price is not a number\n"
              "in the task {anonymous}::LoadsABrokenRow()");
}
