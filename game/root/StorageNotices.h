#pragma once
// Tells the player, in the shared message dialog, what happened to what they own: a saved
// game or service file that was damaged and kept aside at start, the game's own tables that
// could not be read (saves are held meanwhile), and the first save of the
// run that could not be written (the store keeps trying at each save point). Notices wait
// until the board shows and come one at a time.

#include <deque>
#include <string>

#include "engine/core/Component.h"
#include "engine/event/Event.h"

namespace game {

class StorageNotices : public engine::Component {
public:
    // The texts waiting to be shown, front first.
    const std::deque<std::string>& waiting() const { return waiting_; }

protected:
    void Start() override;
    void Update() override;

private:
    // The texts of what start-up found; each is asked once.
    void AddStartupNotices();
    void AddSaveFailure();
    static bool BoardShows();

    std::deque<std::string> waiting_;
    bool startupAdded_ = false;
    bool saveFailureTold_ = false;
    engine::Subscription saveFailed_;
};

} // namespace game
