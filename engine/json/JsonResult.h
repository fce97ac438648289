#pragma once
// The outcome of reading a document: a value, or the reason it could not be read. Bad text
// from disk or the cloud is an ordinary outcome here, never an exception for the caller.

#include <optional>
#include <string>
#include <utility>

namespace engine {

template <class T>
class JsonResult {
public:
    // Construction
    static JsonResult Ok(T value) { return JsonResult(std::move(value), {}); }
    static JsonResult Fail(std::string error) { return JsonResult(std::nullopt, std::move(error)); }

    // The outcome
    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    T& value() & { return *value_; }
    const T& value() const& { return *value_; }
    T&& value() && { return std::move(*value_); }
    // Why reading failed; empty on success.
    const std::string& error() const { return error_; }

private:
    JsonResult(std::optional<T> value, std::string error)
        : value_(std::move(value)), error_(std::move(error)) {}
    std::optional<T> value_;
    std::string error_;
};

// The outcome of reading into an existing value: empty on success, else the reason.
class JsonStatus {
public:
    static JsonStatus Ok() { return JsonStatus({}); }
    static JsonStatus Fail(std::string error) {
        return JsonStatus(error.empty() ? std::string("unknown error") : std::move(error));
    }
    bool ok() const { return error_.empty(); }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }

private:
    explicit JsonStatus(std::string error) : error_(std::move(error)) {}
    std::string error_;
};

} // namespace engine
