/*
 * Turns sign-in and saved-game statuses into fixed texts; the returned pointers refer to string
 * literals, so callers must not free them.
 */
#include "engine/platform/GameServiceTypes.h"

namespace engine {

const char* ToString(SignInStatus status) {
    switch (status) {
    case SignInStatus::Success:
        return "Success";
    case SignInStatus::InternalError:
        return "InternalError";
    case SignInStatus::Canceled:
        return "Canceled";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "InternalError";
}

const char* ToString(SavedGameRequestStatus status) {
    switch (status) {
    case SavedGameRequestStatus::Success:
        return "Success";
    case SavedGameRequestStatus::TimeoutError:
        return "TimeoutError";
    case SavedGameRequestStatus::InternalError:
        return "InternalError";
    case SavedGameRequestStatus::AuthenticationError:
        return "AuthenticationError";
    case SavedGameRequestStatus::BadInputError:
        return "BadInputError";
    }
    // Without a default case, compilers can warn when a new enumerator lacks its text here.
    return "InternalError";
}

} // namespace engine
