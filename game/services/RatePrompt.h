#pragma once
// The rate prompt's one record: which way the player went from it (the store page or the
// support mail), kept in the log store; once set, the prompt is not offered again.

namespace game {

class RatePrompt {
public:
    static constexpr const char* kLogKey = "rate_app";

    static bool IsRated();
    // `choice` is the prompt's mode: 1 the mail, 2 the store page.
    static void Remember(int choice);
};

} // namespace game
