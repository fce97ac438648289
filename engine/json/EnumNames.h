#pragma once
// Name tables for enums whose member names appear in saved text (dictionary keys such as
// "OutGame" or "ORIGIN_ITEM_SPAWN"). An enum gets its table with QUILLORY_ENUM_NAMES next to
// its declaration; the helpers below find it by argument-dependent lookup.

#include <charconv>
#include <concepts>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/json/ForEach.h"

namespace engine {

// One member of an enum with its name.
template <class E>
struct EnumName {
    E value;
    std::string_view name;
};

// An enum with a name table declared by QUILLORY_ENUM_NAMES.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { QuilloryEnumNames(e) } -> std::convertible_to<std::span<const EnumName<E>>>;
};

// Every named member, in declaration order of the table.
template <NamedEnum E>
std::span<const EnumName<E>> EnumEntries() {
    return QuilloryEnumNames(E{});
}

// The member's name, or nothing for a value without one.
template <NamedEnum E>
std::optional<std::string_view> EnumToName(E value) {
    for (const auto& entry : EnumEntries<E>()) {
        if (entry.value == value) {
            return entry.name;
        }
    }
    return std::nullopt;
}

// The member's name, or its number as decimal text for a value without a name.
template <NamedEnum E>
std::string EnumToString(E value) {
    if (auto name = EnumToName(value)) {
        return std::string(*name);
    }
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

// The member with this exact name (case matters), or nothing.
template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& entry : EnumEntries<E>()) {
        if (entry.name == name) {
            return entry.value;
        }
    }
    return std::nullopt;
}

// A member name, or a decimal number (what EnumToString writes for unnamed values).
template <NamedEnum E>
std::optional<E> EnumFromString(std::string_view text) {
    if (auto named = EnumFromName<E>(text)) {
        return named;
    }
    std::underlying_type_t<E> number{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, number);
    if (text.empty() || ec != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    return static_cast<E>(number);
}

} // namespace engine

#define QUILLORY_ENUM_NAME_ENTRY(E, member) ::engine::EnumName<E>{E::member, #member},

// Declares the name table of enum E (at namespace scope, in E's namespace):
// QUILLORY_ENUM_NAMES(ItemType, Gold, Energy, Dia)
#define QUILLORY_ENUM_NAMES(E, ...)                                                                \
    inline std::span<const ::engine::EnumName<E>> QuilloryEnumNames(E) {                           \
        static constexpr ::engine::EnumName<E> table[] = {                                         \
            QUILLORY_FOR_EACH(QUILLORY_ENUM_NAME_ENTRY, E, __VA_ARGS__)};                          \
        return table;                                                                              \
    }
