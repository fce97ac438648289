#pragma once
// The error a task ends with when what it awaits can never arrive (a completion source that
// was cancelled). Plain waits do not throw it; they report cancellation by returning false.

#include <stdexcept>

namespace engine {

class OperationCanceled : public std::runtime_error {
public:
    OperationCanceled() : std::runtime_error("the operation was cancelled") {}
    using std::runtime_error::runtime_error;
};

} // namespace engine
