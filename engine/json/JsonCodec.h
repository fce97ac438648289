#pragma once
// How each kind of value maps to JSON under the save rules: integers, booleans and text as
// themselves, enum values as numbers, records (types with Describe) as objects, lists as
// arrays, dictionaries as objects whose keys are text unchanged, integers as decimal text and
// enums as member names. Reading merges into the value as it stands: absent members keep what
// the constructor set, dictionary entries in the text are added to or override those present.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/json/EnumNames.h"
#include "engine/json/JsonReadContext.h"
#include "engine/json/JsonReader.h"
#include "engine/json/JsonTypes.h"
#include "engine/json/JsonWriter.h"
#include "engine/json/OrderedMap.h"
#include "engine/time/DateTime.h"

namespace engine {

// A record lists its fields once in a member `template <class V> void Describe(V& v)`.
template <class T>
concept JsonRecord = std::is_class_v<T> && requires(T& t, JsonWriter& w, JsonReader& r) {
    t.Describe(w);
    t.Describe(r);
};

// Scalars

template <>
struct JsonCodec<bool> {
    static Json Write(bool v) { return v; }
    static void Read(const Json& j, bool& v, JsonReadContext& ctx) {
        if (!j.is_boolean()) {
            ctx.Expected("true or false", j);
        }
        v = j.get<bool>();
    }
};

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct JsonCodec<T> {
    static Json Write(T v) { return v; }
    static void Read(const Json& j, T& v, JsonReadContext& ctx) {
        using L = std::numeric_limits<T>;
        if (j.is_number_unsigned()) {
            auto n = j.get<uint64_t>();
            if (n > static_cast<uint64_t>(L::max())) {
                ctx.Fail("number out of range");
            }
            v = static_cast<T>(n);
        } else if (j.is_number_integer()) {
            auto n = j.get<int64_t>();
            if (n < static_cast<int64_t>(L::min()) ||
                (n > 0 && static_cast<uint64_t>(n) > static_cast<uint64_t>(L::max()))) {
                ctx.Fail("number out of range");
            }
            v = static_cast<T>(n);
        } else if (j.is_number_float()) {
            // Some writers put whole numbers as 5.0; a fraction is not an integer.
            double d = j.get<double>();
            if (std::trunc(d) != d || d < static_cast<double>(L::min()) ||
                d >= std::ldexp(1.0, L::digits)) {
                ctx.Fail("expected an integer, got a fraction or out of range number");
            }
            v = static_cast<T>(d);
        } else {
            ctx.Expected("an integer", j);
        }
    }
};

template <class T>
requires std::is_floating_point_v<T>
struct JsonCodec<T> {
    static Json Write(T v) { return v; }
    static void Read(const Json& j, T& v, JsonReadContext& ctx) {
        if (!j.is_number()) {
            ctx.Expected("a number", j);
        }
        v = j.get<T>();
    }
};

template <>
struct JsonCodec<std::string> {
    static Json Write(const std::string& v) { return v; }
    // null reads as the empty text: other writers write unset text as null.
    static void Read(const Json& j, std::string& v, JsonReadContext& ctx) {
        if (j.is_null()) {
            v.clear();
        } else if (j.is_string()) {
            v = j.get<std::string>();
        } else {
            ctx.Expected("a string", j);
        }
    }
};

// Enum values inside objects are numbers; a member name is accepted on reading as well.
template <class E>
requires std::is_enum_v<E>
struct JsonCodec<E> {
    using U = std::underlying_type_t<E>;
    static Json Write(E v) { return static_cast<U>(v); }
    static void Read(const Json& j, E& v, JsonReadContext& ctx) {
        if constexpr (NamedEnum<E>) {
            if (j.is_string()) {
                auto named = EnumFromName<E>(j.get<std::string>());
                if (!named) {
                    ctx.Fail("unknown name \"" + j.get<std::string>() + "\"");
                }
                v = *named;
                return;
            }
        }
        U n{};
        JsonCodec<U>::Read(j, n, ctx);
        v = static_cast<E>(n);
    }
};

// Date-times as ISO 8601 text the way general JSON writers put them: seconds, a fraction only
// when there is one, and "Z" or the offset for UTC and local times.
template <>
struct JsonCodec<DateTime> {
    static Json Write(const DateTime& v) { return Text(v); }
    static std::string Text(const DateTime& v) {
        return v.ToString("yyyy'-'MM'-'dd'T'HH':'mm':'ss.FFFFFFFK");
    }
    static void Read(const Json& j, DateTime& v, JsonReadContext& ctx) {
        if (!j.is_string()) {
            ctx.Expected("a date-time text", j);
        }
        auto parsed = DateTime::Parse(j.get_ref<const std::string&>());
        if (!parsed) {
            ctx.Fail("\"" + j.get<std::string>() + "\" is not a date-time");
        }
        v = *parsed;
    }
};

template <>
struct JsonCodec<Json> {
    static Json Write(const Json& v) { return v; }
    static void Read(const Json& j, Json& v, JsonReadContext&) { v = j; }
};

// Records and wrappers

template <JsonRecord T>
struct JsonCodec<T> {
    static Json Write(const T& v) {
        Json object = Json::object();
        JsonWriter writer(object);
        // Describe serves both directions; the writer only reads the fields.
        const_cast<T&>(v).Describe(writer);
        return object;
    }
    // null keeps the record as it stands, so a nulled section never loses its defaults.
    static void Read(const Json& j, T& v, JsonReadContext& ctx) {
        if (j.is_null()) {
            return;
        }
        if (!j.is_object()) {
            ctx.Expected("an object", j);
        }
        JsonReader reader(j, ctx);
        v.Describe(reader);
    }
};

// Optional values are null when empty.
template <class T>
struct JsonCodec<std::optional<T>> {
    static Json Write(const std::optional<T>& v) { return v ? JsonCodec<T>::Write(*v) : Json(); }
    static void Read(const Json& j, std::optional<T>& v, JsonReadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!v) {
            v.emplace();
        }
        JsonCodec<T>::Read(j, *v, ctx);
    }
};

// A list read from the text replaces the list as it stands.
template <class T, class A>
struct JsonCodec<std::vector<T, A>> {
    static Json Write(const std::vector<T, A>& v) {
        Json array = Json::array();
        for (const auto& item : v) {
            array.push_back(JsonCodec<T>::Write(item));
        }
        return array;
    }
    static void Read(const Json& j, std::vector<T, A>& v, JsonReadContext& ctx) {
        if (j.is_null()) {
            v.clear();
            return;
        }
        if (!j.is_array()) {
            ctx.Expected("an array", j);
        }
        std::vector<T, A> items;
        items.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            auto scope = ctx.Index(i);
            T item{};
            JsonCodec<T>::Read(j[i], item, ctx);
            items.push_back(std::move(item));
        }
        v = std::move(items);
    }
};

// Dictionary keys

template <class K>
struct JsonKey;

template <>
struct JsonKey<std::string> {
    static std::string Write(const std::string& k) { return k; }
    static std::optional<std::string> Read(const std::string& text, JsonReadContext&) {
        return text;
    }
};

template <class K>
requires(std::is_integral_v<K> && !std::is_same_v<K, bool>) struct JsonKey<K> {
    static std::string Write(K k) { return std::to_string(k); }
    static std::optional<K> Read(const std::string& text, JsonReadContext& ctx) {
        K k{};
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, k);
        if (text.empty() || ec != std::errc{} || ptr != end) {
            ctx.Fail("key \"" + text + "\" is not an integer");
        }
        return k;
    }
};

template <NamedEnum K>
struct JsonKey<K> {
    static std::string Write(K k) { return EnumToString(k); }
    // A name this build does not know (from a newer version, say) is not fatal: the
    // dictionary keeps the entry aside where it can, else it is skipped.
    static std::optional<K> Read(const std::string& text, JsonReadContext&) {
        return EnumFromString<K>(text);
    }
};

// Dictionaries that keep entries with keys this build cannot read, to write them back.
template <class Map>
concept KeepsUnreadEntries = requires(Map& m, std::string k, Json v) {
    m.unread();
    m.KeepUnread(std::move(k), std::move(v));
};

// Dictionaries: an entry of the text overrides the value under its key or is added after
// the entries present; entries the text lacks stay as they are.
template <class Map>
struct JsonDictionaryCodec {
    using K = typename Map::key_type;
    using V = typename Map::mapped_type;
    static Json Write(const Map& m) {
        Json object = Json::object();
        for (const auto& [key, value] : m) {
            AppendMember(object, JsonKey<K>::Write(key), JsonCodec<V>::Write(value));
        }
        if constexpr (KeepsUnreadEntries<Map>) {
            for (const auto& [key, value] : m.unread()) {
                object.emplace(key, value);
            }
        }
        return object;
    }
    static void Read(const Json& j, Map& m, JsonReadContext& ctx) {
        if (j.is_null()) {
            return;
        }
        if (!j.is_object()) {
            ctx.Expected("an object", j);
        }
        for (const auto& [text, item] : j.items()) {
            auto scope = ctx.Member(text);
            auto key = JsonKey<K>::Read(text, ctx);
            if (!key) {
                if constexpr (KeepsUnreadEntries<Map>) {
                    ctx.Skip("unknown key \"" + text + "\" kept as it is");
                    m.KeepUnread(text, item);
                } else {
                    ctx.Skip("unknown key \"" + text + "\"");
                }
                continue;
            }
            V value{};
            JsonCodec<V>::Read(item, value, ctx);
            m.insert_or_assign(*key, std::move(value));
        }
    }
};

template <class K, class V, class H>
struct JsonCodec<OrderedMap<K, V, H>> : JsonDictionaryCodec<OrderedMap<K, V, H>> {};

template <class K, class V, class C, class A>
struct JsonCodec<std::map<K, V, C, A>> : JsonDictionaryCodec<std::map<K, V, C, A>> {};

} // namespace engine
