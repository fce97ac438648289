#pragma once
// Values written straight to compact JSON text, without building the JSON tree first: the same
// text DumpJson(ToJson(value)) gives, member for member, at a fraction of the cost for large
// records. Kinds of value without a direct form here go through their codec and the tree.

#include <charconv>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/json/JsonCodec.h"

namespace engine {

// The same compact text as DumpJson (declared in JsonDocument.h).
std::string DumpJson(const Json& value);

template <class T>
void AppendJsonText(std::string& out, const T& value);

namespace json_text {

// Whether text goes out as it stands between quotes: printable ASCII without quote or backslash.
inline bool IsPlain(std::string_view text) {
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') {
            return false;
        }
    }
    return true;
}

// A JSON string: quotes and the escapes the tree's writer uses. Text with bytes outside ASCII
// goes through the tree's writer too, which checks its UTF-8 and replaces what is not.
inline void AppendString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    // Short plain text, most of a record's, goes out in one piece with its quotes.
    if (char piece[64]; text.size() <= sizeof piece - 2 && IsPlain(text)) {
        piece[0] = '"';
        std::memcpy(piece + 1, text.data(), text.size());
        piece[text.size() + 1] = '"';
        out.append(piece, text.size() + 2);
        return;
    }
    const size_t mark = out.size();
    out += '"';
    size_t plain = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) {
            continue;
        }
        if (c >= 0x80) {
            out.resize(mark);
            out += DumpJson(Json(std::string(text)));
            return;
        }
        out.append(text.data() + plain, i - plain);
        plain = i + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
            break;
        }
    }
    out.append(text.data() + plain, text.size() - plain);
    out += '"';
}

template <class T>
void AppendInteger(std::string& out, T value) {
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

// The writing side of Describe: members in the order Describe lists them.
class TextWriter {
public:
    explicit TextWriter(std::string& out) : out_(out) {}
    static constexpr bool reading = false;

    template <class T>
    void Field(std::string_view name, const T& value) {
        Name(name);
        AppendJsonText(out_, value);
    }
    template <class F>
    void Computed(std::string_view name, F&& compute) {
        auto value = std::forward<F>(compute)();
        Name(name);
        AppendJsonText(out_, value);
    }

private:
    void Name(std::string_view name) {
        // A plain short name goes out in one piece with its comma, quotes and colon.
        char piece[64];
        if (name.size() <= sizeof piece - 4 && IsPlain(name)) {
            char* p = piece;
            if (!first_) {
                *p++ = ',';
            }
            *p++ = '"';
            std::memcpy(p, name.data(), name.size());
            p += name.size();
            *p++ = '"';
            *p++ = ':';
            out_.append(piece, static_cast<size_t>(p - piece));
            first_ = false;
            return;
        }
        if (!first_) {
            out_ += ',';
        }
        first_ = false;
        AppendString(out_, name);
        out_ += ':';
    }

    std::string& out_;
    bool first_ = true;
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsDictionary : std::false_type {};
template <class K, class V, class H>
struct IsDictionary<OrderedMap<K, V, H>> : std::true_type {};
template <class K, class V, class C, class A>
struct IsDictionary<std::map<K, V, C, A>> : std::true_type {};

template <class Map>
void AppendDictionary(std::string& out, const Map& map) {
    using K = typename Map::key_type;
    out += '{';
    bool first = true;
    for (const auto& [key, value] : map) {
        if (!first) {
            out += ',';
        }
        first = false;
        if constexpr (std::is_same_v<K, std::string>) {
            AppendString(out, key);
        } else {
            AppendString(out, JsonKey<K>::Write(key));
        }
        out += ':';
        AppendJsonText(out, value);
    }
    if constexpr (KeepsUnreadEntries<Map>) {
        for (const auto& [key, value] : map.unread()) {
            if (!first) {
                out += ',';
            }
            first = false;
            AppendString(out, key);
            out += ':';
            out += DumpJson(value);
        }
    }
    out += '}';
}

} // namespace json_text

template <class T>
void AppendJsonText(std::string& out, const T& value) {
    using namespace json_text;
    if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_integral_v<T>) {
        AppendInteger(out, value);
    } else if constexpr (std::is_enum_v<T>) {
        AppendInteger(out, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        AppendString(out, value);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        AppendString(out, JsonCodec<DateTime>::Text(value));
    } else if constexpr (std::is_same_v<T, Json>) {
        out += DumpJson(value);
    } else if constexpr (IsOptional<T>::value) {
        if (value) {
            AppendJsonText(out, *value);
        } else {
            out += "null";
        }
    } else if constexpr (IsVector<T>::value) {
        out += '[';
        bool first = true;
        for (const auto& item : value) {
            if (!first) {
                out += ',';
            }
            first = false;
            AppendJsonText(out, item);
        }
        out += ']';
    } else if constexpr (IsDictionary<T>::value) {
        AppendDictionary(out, value);
    } else if constexpr (JsonRecord<T>) {
        out += '{';
        TextWriter writer(out);
        // Describe serves both directions; the writer only reads the fields.
        const_cast<T&>(value).Describe(writer);
        out += '}';
    } else {
        // Floating-point numbers: their codec, so the text stays the tree's.
        out += DumpJson(JsonCodec<T>::Write(value));
    }
}

} // namespace engine
