/*
 * Logs skipped entries, measures bracket nesting in one pass without building anything, and dumps
 * values to text.
 */
#include "engine/json/JsonDocument.h"

#include "engine/core/Log.h"

namespace engine {

void LogSkippedJson(const JsonReadContext& ctx) {
    for (const auto& what : ctx.skipped()) {
        Log::Warn("Json", "skipped while reading: {}", what);
    }
}

bool JsonNestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With limit 2, "[[" passes and "[[[" returns true at its third bracket.
            if (++depth > limit) {
                return true;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

std::string DumpJson(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace engine
