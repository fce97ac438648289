#pragma once
// The JSON value type of the engine and the codec every saved type is mapped through.
// ordered_json keeps members in the order they were written, so documents stay stable.

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

// Appends a member whose key is known to be new (record fields, dictionary keys). Going past
// the object's own insert, which searches every member first, keeps large dictionaries linear.
inline void AppendMember(Json& object, std::string key, Json value) {
    object.get_ref<Json::object_t&>().emplace_back(std::move(key), std::move(value));
}

// JsonCodec<T> has static Json Write(const T&) and static void Read(const Json&, T&,
// JsonReadContext&); JsonCodec.h holds them all.
template <class T>
struct JsonCodec;

} // namespace engine
