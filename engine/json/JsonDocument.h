#pragma once
// Whole documents: values to compact JSON text and back. Reading never throws: malformed text
// or a member of the wrong type comes back as an error with its place in the document.

#include <string>
#include <string_view>

#include "engine/json/JsonCodec.h"
#include "engine/json/JsonParse.h"
#include "engine/json/JsonResult.h"
#include "engine/json/JsonText.h"
#include "engine/json/JsonTextRead.h"

namespace engine {

// Entries skipped while reading (unknown enum keys) are logged under this source.
void LogSkippedJson(const JsonReadContext& ctx);

// Parsing text to the engine's JSON value; see ParseJsonAs.
inline JsonResult<Json> ParseJson(std::string_view text) {
    return ParseJsonAs<Json>(text);
}

// Compact text, as the save is stored: no indentation, no spaces. Text that is not valid
// UTF-8 is written with replacement characters rather than failing the save.
std::string DumpJson(const Json& value);

// A value as JSON.
template <class T>
Json ToJson(const T& value) {
    return JsonCodec<T>::Write(value);
}
// Written straight to text (see JsonText.h); the same text as DumpJson(ToJson(value)).
template <class T>
std::string ToJsonText(const T& value) {
    std::string text;
    AppendJsonText(text, value);
    return text;
}

// Reads a JSON value into `target`, merging as the rules say. On failure `target` may hold a
// part of the document; callers that need all or nothing read into a fresh value.
template <class T>
JsonStatus ReadJson(const Json& json, T& target) {
    JsonReadContext ctx;
    try {
        JsonCodec<T>::Read(json, target, ctx);
    } catch (const JsonReadError& e) {
        return JsonStatus::Fail(e.what());
    } catch (const nlohmann::json::exception& e) {
        return JsonStatus::Fail(e.what());
    } catch (const std::exception& e) {
        return JsonStatus::Fail(e.what());
    }
    LogSkippedJson(ctx);
    return JsonStatus::Ok();
}

// Parses text into a freshly constructed T, so members absent from the text keep its defaults.
// Read straight from the text where it can be (JsonTextRead.h), else through the tree.
template <class T>
JsonResult<T> FromJsonText(std::string_view text) {
    if (T direct{}; ReadJsonTextDirect(text, direct)) {
        return JsonResult<T>::Ok(std::move(direct));
    }
    auto parsed = ParseJson(text);
    if (!parsed) {
        return JsonResult<T>::Fail(parsed.error());
    }
    T value{};
    auto status = ReadJson(parsed.value(), value);
    if (!status) {
        return JsonResult<T>::Fail(status.error());
    }
    return JsonResult<T>::Ok(std::move(value));
}

} // namespace engine
