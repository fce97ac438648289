#pragma once
// The JSON value type of the engine and the codec every saved type is mapped through.
// ordered_json keeps members in the order they were written, so documents stay stable.

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

// JsonCodec<T> has static Json Write(const T&) and static void Read(const Json&, T&,
// JsonReadContext&); JsonCodec.h holds them all.
template <class T>
struct JsonCodec;

} // namespace engine
