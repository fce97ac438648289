#include "engine/json/JsonDocument.h"

#include "engine/core/Log.h"

namespace engine {

void LogSkippedJson(const JsonReadContext& ctx) {
    for (const auto& what : ctx.skipped()) {
        Log::Warn("Json", "skipped while reading: {}", what);
    }
}

JsonResult<Json> ParseJson(std::string_view text) {
    try {
        return JsonResult<Json>::Ok(Json::parse(text));
    } catch (const nlohmann::json::parse_error& e) {
        return JsonResult<Json>::Fail(e.what());
    }
}

std::string DumpJson(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace engine
