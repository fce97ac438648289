/*
 * Makes the run-time identities of inventory items from the clock and a shared atomic counter,
 * which tells apart items made within the same millisecond.
 */
#include "game/data/InventoryItem.h"

#include <atomic>
#include <chrono>

namespace game {

namespace {

// Milliseconds from 0001-01-01 to the Unix epoch.
constexpr int64_t kEpochMilliseconds = 62135596800000;

std::atomic<int64_t> counter{0};

} // namespace

int32_t InventoryItem::GenerateUniqueId() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    int64_t ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count() + kEpochMilliseconds;
    int64_t next = (counter.fetch_add(1) + 1) & 0x3FF;
    // The cut keeps the low 22 bits of the time above the 10 counter bits, so an id can be
    // negative.
    return static_cast<int32_t>(static_cast<uint32_t>((ms << 10) | next));
}

} // namespace game
