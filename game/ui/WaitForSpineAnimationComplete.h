#pragma once
// A wait on a skeletal animation: keeps waiting while its track entry exists and has not
// completed; without an entry it ends at once.
//
//   co_await engine::Tasks::WaitWhile(
//       [wait = WaitForSpineAnimationComplete(entry)] { return wait.keepWaiting(); });

#include "engine/anim/TrackEntry.h"

namespace game {

class WaitForSpineAnimationComplete {
public:
    explicit WaitForSpineAnimationComplete(engine::TrackEntryPtr entry)
        : entry_(std::move(entry)) {}

    bool keepWaiting() const { return entry_ && !entry_->isComplete(); }

private:
    engine::TrackEntryPtr entry_;
};

} // namespace game
