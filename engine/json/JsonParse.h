#pragma once
// Reading JSON text where it comes in from a file, the store or the command line. Reading
// never throws: malformed text, a number beyond a double's range and nesting too deep to
// build safely all come back as errors for the caller to log.

#include <exception>
#include <string>
#include <string_view>

#include "engine/json/JsonResult.h"

namespace engine {

// Documents nested deeper than this are refused before anything is built: no file of ours
// comes near it, and a deeper one would exhaust the stack on the way in or out.
inline constexpr int kMaxJsonDepth = 256;

// Whether brackets outside strings nest deeper than `limit`; malformed text is left to the
// parser.
bool JsonNestsDeeperThan(std::string_view text, int limit);

// Parses text to J: the engine's Json, or plain nlohmann::json where member order does not
// matter.
template <class J>
JsonResult<J> ParseJsonAs(std::string_view text) {
    if (JsonNestsDeeperThan(text, kMaxJsonDepth)) {
        return JsonResult<J>::Fail("nested deeper than " + std::to_string(kMaxJsonDepth) +
                                   " levels, not read");
    }
    try {
        return JsonResult<J>::Ok(J::parse(text));
    } catch (const std::exception& e) {
        return JsonResult<J>::Fail(e.what());
    }
}

} // namespace engine
