#pragma once
// The first play: two guided merges, a tap on the first coffee machine, a third merge, the
// delivery of the first customer's order, the first trip to the street once something there
// can be bought, and the first manager's hire. It lives on the game controller for the whole run,
// keeps one number in the save record ("tutorial/idx", the step to show) and drives the
// highlight overlay, the board's input flags and forced merge targets and the order bar.
// A restart shows the stored step again from its beginning.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/task/Task.h"

namespace game {

class BoardCellBehaviour;
class BoardController;
class BoardItemBehaviour;
class UIFocus;

class HandleInGameTutorial : public engine::Component {
public:
    // The step after the guided board steps: the board is the player's from here on.
    static constexpr int kLastStep = 5;
    // The resting step after the street's two steps.
    static constexpr int kRestStep = 7;
    static constexpr const char* kIndexKey = "tutorial/idx";
    // The generator the player's first merges build and the tutorial taps.
    static constexpr int32_t kGeneratorGroup = 200;
    static constexpr int32_t kGeneratorValue = 3;

    // Whether the run plays the tutorial, one of the run's instances: off, the tutorial leaves
    // the board alone whatever step is stored (set at start).
    struct Settings {
        bool enabled = true;
    };
    static bool Enabled();

    // The tutorial of the running game, or none.
    static HandleInGameTutorial* Current();

    static int TutorialIdx();
    // While set, the board belongs to the tutorial's guided steps.
    static bool IsMergeTutorial() { return TutorialIdx() < kLastStep; }
    // True during the short pause before each step.
    bool IsTutorialWaiting() const { return waiting_; }

    // Gives every item of the board the input `value` and clears forced targets and drag
    // blocks; calls made before the first step has started wait for it.
    void EnableAllItemInput(bool value);
    // Ends the current step and starts the next one (the argument is the merged group).
    void OnFinishTutorialStep(int32_t originGroup);

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Task<> Begin();
    engine::Task<> ProgressTutorial();
    engine::Task<> EnableAllItemInputTask(bool value);
    engine::Task<> GuidedMerge(int step, int ax, int ay, int bx, int by);
    void GeneratorTap();
    void OnPinnedItem(BoardItemBehaviour& item);
    engine::Task<> FirstOrder();
    void GoToStreetStep();
    void OnChangedGold();
    engine::Task<> ProgressGotoOutGameTutorial();
    void HireManagerStep();
    engine::Task<> WatchHireSpot();
    void ProgressHireManager(engine::GameObject& target);
    // Without the tutorial: the step is the resting one and the start board's guided items
    // are opened, so every item can be played.
    engine::Task<> Skip();
    void Unsubscribe();
    // Lets the item of the cell take part in the step (a boxed or frozen one is opened).
    void PrepareItem(BoardCellBehaviour& cell);

    engine::Ref<BoardController> board_;
    engine::Ref<UIFocus> focus_;
    bool isInitialize_ = false;
    bool isInitOpenTuto_ = false;
    bool waiting_ = false;
    engine::Subscription merged_;
    engine::Subscription generated_;
    engine::Subscription moved_;
    engine::Subscription gold_;
    bool streetGuideShown_ = false;
};

} // namespace game
