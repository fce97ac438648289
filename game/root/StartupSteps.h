#pragma once
// Start-up as ordered lists of named steps, one list per stage, run by one runner. The run's
// wiring (game/GameEntry.cpp) registers every step in the order start-up takes them; the splash
// scene and the game scene run their stages. The runner is the one place that
//  - shows the loading bar's checkpoints, one frame apart,
//  - bounds every step that waits (past its bound the step is abandoned, logged, and start-up
//    goes on),
//  - logs a step that throws, records it in the exception log and in the stage's failures, and
//    goes on with the next step.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/task/Task.h"

namespace game {

class StartupSteps {
public:
    enum class Stage {
        Boot, // the splash scene's first frame, before the notification question
        Data, // the splash scene once the question is answered; then the game scene loads
        Game, // the game scene behind the loading bar; at its end start-up has run
    };
    using Work = std::function<void()>;
    using Wait = std::function<engine::Task<>()>;

    // The run's list.
    static StartupSteps& Instance();

    // Appends a step to a stage.
    void Add(Stage stage, std::string name, Work work);
    // Appends a step that waits, bounded by `boundSeconds` of real time.
    void Add(Stage stage, std::string name, Wait wait, double boundSeconds);
    // Appends a checkpoint of the loading bar: one frame after the previous checkpoint (none
    // before the first), the bar shows `progress`, and the steps after it run.
    void AddCheckpoint(Stage stage, float progress);
    // Adds a step as the last of those after the stage's checkpoint `progress`; throws when the
    // stage has no such checkpoint.
    void Insert(Stage stage, float progress, std::string name, Work work);
    void Insert(Stage stage, float progress, std::string name, Wait wait, double boundSeconds);

    // A stage's list as names, checkpoints as "bar N": the declared order, for tests and logs.
    std::vector<std::string> Names(Stage stage) const;
    // The stage's failures so far, in order ("step: message").
    const std::vector<std::string>& failures(Stage stage) const;

    // Runs a stage's list once. `source` names the runner's log lines; `showProgress` receives
    // the checkpoints. A stage without waits and checkpoints completes within the call that
    // starts it.
    engine::Task<> Run(Stage stage, std::string source, std::function<void(float)> showProgress);
    // Runs one step outside the lists (a scene's own step after start-up), with the same
    // logging and recording.
    void RunStep(Stage stage, const std::string& source, const std::string& name, const Work& work);

private:
    struct Entry {
        std::string name;
        Work work;
        Wait wait;
        double boundSeconds = 0;
        std::optional<float> checkpoint;
    };
    struct List {
        std::vector<Entry> entries;
        std::vector<std::string> failures;
    };
    List& list(Stage stage) { return lists_[static_cast<int>(stage)]; }
    const List& list(Stage stage) const { return lists_[static_cast<int>(stage)]; }
    void Place(Stage stage, float progress, Entry entry);
    void Fail(Stage stage, const std::string& source, const std::string& name,
              const std::string& message);
    engine::Task<> RunWait(Stage stage, std::string source, const Entry& entry);

    List lists_[3];
};

} // namespace game
