#pragma once
// The flying cat's one free flight, kept in the save record's one-time free goods under the
// cat's product. The cat's button and its offer screen read it; spending it goes through here.

namespace game {

class AutoCatRecord {
public:
    // Marks the free flight spent (the record is not saved here).
    static void SpendFreeUse();
};

} // namespace game
