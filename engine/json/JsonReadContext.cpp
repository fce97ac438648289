/*
 * Joins the steps of the open scopes into a path that prefixes both thrown failures and skip
 * notes.
 */
#include "engine/json/JsonReadContext.h"

#include <fmt/format.h>

namespace engine {

std::string JsonReadContext::Path() const {
    std::string out;
    for (const auto& step : path_) {
        // Steps "Items", "[2]" and "Id" give "Items[2].Id".
        if (!out.empty() && step.front() != '[') {
            out += '.';
        }
        out += step;
    }
    return out;
}

void JsonReadContext::Fail(std::string_view what) const {
    auto path = Path();
    throw JsonReadError(path.empty() ? std::string(what) : fmt::format("{}: {}", path, what));
}

void JsonReadContext::Expected(std::string_view what, const Json& got) const {
    Fail(fmt::format("expected {}, got {}", what, got.type_name()));
}

void JsonReadContext::Skip(std::string_view what) {
    // The path is rendered now, since its steps are popped before the skips get logged.
    auto path = Path();
    skipped_.push_back(path.empty() ? std::string(what) : fmt::format("{}: {}", path, what));
}

} // namespace engine
