#pragma once
// One argument of a localised text's "{0}" placeholders: a whole number, a real number or text,
// so that number formats such as "{0:02}" or "{0:.1f}" apply to numbers.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include <fmt/args.h>

namespace engine {

class FormatArg {
public:
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T value)
        : value_(static_cast<int64_t>(value)) {}
    FormatArg(double value) : value_(value) {}
    FormatArg(std::string_view value) : value_(std::string(value)) {}
    FormatArg(const char* value) : value_(std::string(value)) {}
    FormatArg(const std::string& value) : value_(value) {}

    // Adds the value to a dynamic argument list for fmt.
    void PushTo(fmt::dynamic_format_arg_store<fmt::format_context>& store) const;

private:
    std::variant<int64_t, double, std::string> value_;
};

} // namespace engine
