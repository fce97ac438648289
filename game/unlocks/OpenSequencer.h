#pragma once
// The popups the game offers on its own: once during start-up, and on each arrival in the
// building view. Each screen that takes part registers as a candidate with its rank and its own
// rule; an arrival builds the queue of due candidates in rank order, drops those whose popup
// type was already shown in its period, opens the first that remains and waits for it to
// close. So each arrival opens at most one popup, and the next arrival offers the next due one.
// Never two at once: a sequence that runs makes any other start do nothing, and nothing is
// offered while the highlight overlay is up or waiting. Never stuck: a screen that cannot open
// (it is destroyed, or the screen queue dropped or never reached it) ends the sequence as a
// close does, and a rule that throws only drops its candidate.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/task/Task.h"
#include "game/data/EOpenPopupSequenceType.h"
#include "game/ui/ViewController.h"

namespace game {

class GameOpenSequence;

class OpenSequencer {
public:
    // One of the run's instances.
    static OpenSequencer& Instance();

    explicit OpenSequencer(GameOpenSequence& openSequence);
    ~OpenSequencer();
    OpenSequencer(const OpenSequencer&) = delete;
    OpenSequencer& operator=(const OpenSequencer&) = delete;

    // The two queues a candidate can join.
    enum class Queue { Startup, Arrival };
    // A screen that may be offered: its rule answers the screen when it is due now, else
    // nullptr. Lower ranks come first; equal ranks keep their registration order.
    struct Candidate {
        std::string name;
        int rank = 0;
        std::function<ViewController*()> screen;
    };
    [[nodiscard]] engine::Subscription Add(Queue queue, Candidate candidate);

    // Subscribes the arrival in the building view (the switch's report, which comes once the
    // view has settled). Once per run.
    void Init();
    // The start-up queue; once, from start-up. Behind a spotlight, or when its popup never
    // shows, it joins the next arrival in the building view, ahead of that arrival's own.
    void InitFirstDailyContents();
    bool startupPending() const { return startupPending_; }
    // The arrival queue: nothing while the spotlight is up, else ResetSequence and its first.
    void StartSequence();
    // A fresh queue: what the start-up still owes, then CheckAdditionalContents.
    void ResetSequence();
    // The arrival's candidates whose rules hold, in rank order.
    void CheckAdditionalContents();

    // The arrival on the merge board: its rules run in rank order, and the first that takes
    // the arrival (it opened its popup, or it keeps the others back) ends it.
    using BoardRule = std::function<bool()>;
    [[nodiscard]] engine::Subscription AddBoardRule(std::string name, int rank, BoardRule rule);
    static void ShowInGamePopup();
    // Shows at most one screen of the queue and waits for it to close.
    engine::Task<> OpenSequence();
    bool isProcessing() const { return *processing_; }
    // The names of the queued candidates, front first (empty between sequences).
    std::vector<std::string> QueuedNames() const;

    // Types that pass whatever their shown flag says: their own rules decide.
    static bool PassesShownFlag(EOpenPopupSequenceType type);

private:
    struct Entry {
        uint64_t id;
        Queue queue;
        Candidate candidate;
    };
    struct Queued {
        std::string name;
        engine::Ref<ViewController> screen;
        Queue queue = Queue::Arrival;
    };
    void Fill(Queue queue);
    static bool FocusUp();

    GameOpenSequence& openSequence_;
    std::vector<Entry> candidates_;
    struct BoardEntry {
        uint64_t id;
        std::string name;
        int rank;
        BoardRule rule;
    };
    std::vector<BoardEntry> boardRules_;
    uint64_t nextId_ = 1;
    std::deque<Queued> openQueue_;
    std::shared_ptr<bool> processing_ = std::make_shared<bool>(false);
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool initialized_ = false;
    // The start-up's popups wait for the next arrival: a spotlight stood in their way, or the
    // one offered never showed (a switch of view cleared it from the screen queue).
    bool startupPending_ = false;
    engine::Subscription arrival_;
    engine::Subscription boardArrival_;
};

} // namespace game
