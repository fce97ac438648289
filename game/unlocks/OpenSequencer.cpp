#include "game/unlocks/OpenSequencer.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "engine/task/Tasks.h"
#include "game/data/ExceptionLogger.h"
#include "game/data/GameEvents.h"
#include "game/data/GameRun.h"
#include "game/ui/UIFocus.h"
#include "game/ui/UIViews.h"
#include "game/unlocks/GameOpenSequence.h"

namespace game {

namespace {

constexpr const char* kSource = "OpenSequencer";

// Clears the running mark however the sequence ends: closed, failed or dropped with the run.
struct RunningMark {
    std::shared_ptr<bool> flag;
    ~RunningMark() { *flag = false; }
};

bool Queued(const ViewController& view) {
    auto queue = ViewController::ViewOpenQueue();
    return std::find(queue.begin(), queue.end(), &view) != queue.end();
}

// The screen will not open: it is neither showing nor waiting in a screen queue that runs.
bool CannotOpen(const ViewController& view) {
    if (view.isOpen()) {
        return false;
    }
    return !Queued(view) || !ViewController::isProcessingQueue();
}

} // namespace

OpenSequencer& OpenSequencer::Instance() {
    return GameRun::Current().Get<OpenSequencer>();
}

OpenSequencer::OpenSequencer(GameOpenSequence& openSequence) : openSequence_(openSequence) {}

OpenSequencer::~OpenSequencer() {
    *alive_ = false;
}

engine::Subscription OpenSequencer::Add(Queue queue, Candidate candidate) {
    uint64_t id = nextId_++;
    candidates_.push_back({id, queue, std::move(candidate)});
    std::weak_ptr<bool> alive = alive_;
    return engine::Subscription([this, alive, id] {
        if (auto a = alive.lock(); a && *a) {
            std::erase_if(candidates_, [id](const Entry& e) { return e.id == id; });
        }
    });
}

void OpenSequencer::Init() {
    if (initialized_) {
        return;
    }
    initialized_ = true;
    arrival_ = GameEvents::OnSwitchInOut().Subscribe([this](GameMode mode) {
        if (mode == GameMode::OutGame) {
            StartSequence();
        }
    });
    boardArrival_ = GameEvents::OnSwitchInOut().Subscribe([](GameMode mode) {
        if (mode == GameMode::InGame) {
            ShowInGamePopup();
        }
    });
}

engine::Subscription OpenSequencer::AddBoardRule(std::string name, int rank, BoardRule rule) {
    uint64_t id = nextId_++;
    boardRules_.push_back({id, std::move(name), rank, std::move(rule)});
    std::stable_sort(boardRules_.begin(), boardRules_.end(),
                     [](const BoardEntry& a, const BoardEntry& b) { return a.rank < b.rank; });
    std::weak_ptr<bool> alive = alive_;
    return engine::Subscription([this, alive, id] {
        if (auto a = alive.lock(); a && *a) {
            std::erase_if(boardRules_, [id](const BoardEntry& e) { return e.id == id; });
        }
    });
}

void OpenSequencer::ShowInGamePopup() {
    auto* self = GameRun::FindCurrent<OpenSequencer>();
    if (self == nullptr) {
        return;
    }
    // The rules run on a copy: a rule may register or drop rules.
    const auto rules = self->boardRules_;
    for (const auto& entry : rules) {
        try {
            if (entry.rule && entry.rule()) {
                return;
            }
        } catch (const std::exception& e) {
            engine::Log::Error(kSource, "the board rule of {} failed: {}", entry.name, e.what());
            ExceptionLogger::LogException(e);
        }
    }
}

bool OpenSequencer::PassesShownFlag(EOpenPopupSequenceType type) {
    return type == EOpenPopupSequenceType::OnlyOneChance ||
           type == EOpenPopupSequenceType::WeeklyRepeatPackage ||
           type == EOpenPopupSequenceType::Chuseeok;
}

bool OpenSequencer::FocusUp() {
    auto* views = UIViews::Instance();
    auto* focus = views ? views->focus.get() : nullptr;
    return focus != nullptr && focus->IsShowingOrQueued();
}

void OpenSequencer::Fill(Queue queue) {
    std::vector<const Entry*> entries;
    for (const auto& entry : candidates_) {
        if (entry.queue == queue) {
            entries.push_back(&entry);
        }
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry* a, const Entry* b) {
        return a->candidate.rank < b->candidate.rank;
    });
    // The rules run on a copy: a rule may register or drop candidates.
    std::vector<Candidate> due;
    for (const auto* entry : entries) {
        due.push_back(entry->candidate);
    }
    for (const auto& candidate : due) {
        try {
            if (auto* screen = candidate.screen ? candidate.screen() : nullptr) {
                openQueue_.push_back({candidate.name, engine::Ref<ViewController>(screen), queue});
            }
        } catch (const std::exception& e) {
            engine::Log::Error(kSource, "the rule of {} failed: {}", candidate.name, e.what());
            ExceptionLogger::LogException(e);
        }
    }
}

void OpenSequencer::InitFirstDailyContents() {
    if (*processing_) {
        return;
    }
    // A popup opened now would only queue behind the spotlight, and the spotlight's own switch
    // of view would clear it.
    if (FocusUp()) {
        startupPending_ = true;
        return;
    }
    openQueue_.clear();
    Fill(Queue::Startup);
    if (!openQueue_.empty()) {
        // Runs past its caller, for the run at most: it holds nothing but the run's own state.
        OpenSequence().Forget();
    }
}

void OpenSequencer::StartSequence() {
    if (FocusUp() || *processing_) {
        return;
    }
    ResetSequence();
    if (!openQueue_.empty()) {
        // Runs past its caller, for the run at most: it holds nothing but the run's own state.
        OpenSequence().Forget();
    }
}

void OpenSequencer::ResetSequence() {
    openQueue_.clear();
    if (startupPending_) {
        startupPending_ = false;
        Fill(Queue::Startup);
    }
    CheckAdditionalContents();
}

void OpenSequencer::CheckAdditionalContents() {
    Fill(Queue::Arrival);
}

std::vector<std::string> OpenSequencer::QueuedNames() const {
    std::vector<std::string> names;
    for (const auto& queued : openQueue_) {
        names.push_back(queued.name);
    }
    return names;
}

engine::Task<> OpenSequencer::OpenSequence() {
    if (*processing_) {
        co_return;
    }
    *processing_ = true;
    RunningMark mark{processing_};
    std::weak_ptr<bool> alive = alive_;

    engine::Ref<ViewController> taken;
    auto takenFrom = Queue::Arrival;
    std::string name;
    auto type = EOpenPopupSequenceType::Daily;
    while (!openQueue_.empty()) {
        auto head = std::move(openQueue_.front());
        openQueue_.pop_front();
        if (!head.screen) {
            continue;
        }
        auto headType = static_cast<EOpenPopupSequenceType>(head.screen->popupType());
        if (PassesShownFlag(headType) || !openSequence_.GetPopupOpened(headType)) {
            taken = head.screen;
            takenFrom = head.queue;
            name = head.name;
            type = headType;
            break;
        }
    }
    if (!taken) {
        openQueue_.clear();
        co_return;
    }

    auto closed = std::make_shared<bool>(false);
    auto seenOpen = std::make_shared<bool>(false);
    // A close also ends the wait for a screen that never showed (dropped from the screen
    // queue, say); it counts as shown only when it had opened.
    engine::Subscription onClose = taken->onCloseEvent.Subscribe([closed, seenOpen, taken] {
        *closed = true;
        if (taken && taken->isDidOpen()) {
            *seenOpen = true;
        }
    });
    engine::Log::Info(kSource, "offering {}", name);
    try {
        taken->Open();
    } catch (const std::exception& e) {
        engine::Log::Error(kSource, "{} failed to open: {}", name, e.what());
        ExceptionLogger::LogException(e);
    }
    // Marked shown as soon as it shows, so a popup on screen when the game ends is not
    // offered again; one that never showed is offered at the next arrival.
    GameOpenSequence* flags = &openSequence_;
    auto marked = std::make_shared<bool>(false);
    auto markShown = [flags, alive, marked, type] {
        if (*marked) {
            return;
        }
        *marked = true;
        if (auto a = alive.lock(); a && *a) {
            flags->SetPopupOpened(type, true);
        }
    };
    auto done = engine::Tasks::WaitUntil([closed, seenOpen, taken, markShown] {
        if (taken && taken->isOpen()) {
            *seenOpen = true;
            markShown();
        }
        return *closed || !taken || CannotOpen(*taken);
    });
    co_await done;
    auto a = alive.lock();
    if (!a || !*a) {
        co_return;
    }
    if (*seenOpen) {
        markShown();
    } else {
        engine::Log::Warn(kSource, "{} did not open; the next arrival offers it again", name);
        if (takenFrom == Queue::Startup) {
            startupPending_ = true;
        }
    }
    // What stood behind the opened screen waits for the next arrival.
    openQueue_.clear();
}

} // namespace game
