#pragma once
// The JSON value type of the engine and the codec every saved type is mapped through.
// Objects keep members in the order they were written, so documents stay stable, and find
// them through a hashed index, so large dictionaries read and write in linear time.

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/json/JsonObjectMap.h"

namespace engine {

using Json = nlohmann::basic_json<JsonObjectMap>;

// Appends a member whose key is known to be new (record fields, dictionary keys).
inline void AppendMember(Json& object, std::string key, Json value) {
    object.get_ref<Json::object_t&>().emplace(std::move(key), std::move(value));
}

// JsonCodec<T> has static Json Write(const T&) and static void Read(const Json&, T&,
// JsonReadContext&); JsonCodec.h holds them all.
template <class T>
struct JsonCodec;

} // namespace engine
