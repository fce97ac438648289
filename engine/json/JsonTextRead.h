#pragma once
// Values read straight from JSON text, without building the JSON tree first: the reading side
// of JsonText.h, for large records. The result is the one the tree's reading gives (ReadJson on
// ParseJson's tree) whenever the text is well formed and fits the type; for everything else
// (malformed text, a member of the wrong type, a member twice in one object, an entry the tree's
// reading would skip with a log line) this read gives up and the caller reads through the tree,
// which says what is wrong in its own words.

#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/json/JsonCodec.h"
#include "engine/json/JsonText.h"

namespace engine {

namespace json_read {

// The read cannot vouch for the tree's result; thrown inside, caught at the top.
struct GiveUp {};

// A member an object's reader passed over on the way to another, kept to be read when asked.
struct PassedMember {
    std::string_view key;
    const char* from;
    const char* to;
    bool used;
};

// What the objects' readers of one read keep, one stack for all: each object's entries lie
// above its parent's and are dropped when the object is done.
struct ReadStacks {
    std::vector<std::string_view> keys;
    std::vector<PassedMember> passed;
};

// A position in the text being read. Every byte is looked at, whether read or passed over, so
// text the tree's parser refuses is never taken for good.
class Cursor {
public:
    Cursor(const char* at, const char* end, int depth, ReadStacks& stacks)
        : at_(at), end_(end), depth_(depth), stacks_(stacks) {}

    const char* at() const { return at_; }
    int depth() const { return depth_; }
    ReadStacks& stacks() { return stacks_; }

    void SkipSpace() {
        while (at_ < end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) {
            ++at_;
        }
    }
    // The next character after spaces, or 0 at the end.
    char Peek() {
        SkipSpace();
        return at_ < end_ ? *at_ : '\0';
    }
    void Expect(char c) {
        if (Peek() != c) {
            throw GiveUp{};
        }
        ++at_;
    }
    // Consumes a null if one comes next.
    bool TakeNull();
    bool Boolean();

    struct Number {
        enum class Kind { Unsigned, Integer, Float } kind;
        uint64_t u = 0;
        int64_t i = 0;
        double d = 0;
    };
    Number ReadNumber();

    // A string's text. The view points into the text being read unless the string had escapes;
    // then it stays valid only until the next string is read (plainString() tells which).
    std::string_view String();
    bool plainString() const { return plain_; }
    // A member's name and the colon after it (and the comma before it unless `first`); false at
    // the end of the object, its `}` taken.
    bool Key(std::string_view& key, bool first);

    // Enters an object or array (the bracket taken); gives up past the tree's depth limit.
    void Enter(char open);
    // After a member or item: true when another follows (its comma taken), false at the close.
    bool Next(char close);
    void Leave() { --depth_; }

    // Passes over one value of any kind.
    void SkipValue();
    // At the end of the text: nothing but spaces left.
    void ExpectEnd() {
        SkipSpace();
        if (at_ != end_) {
            throw GiveUp{};
        }
    }

private:
    void Literal(std::string_view word);
    void AppendUtf8(uint32_t code);
    uint32_t Hex4();

    const char* at_;
    const char* end_;
    int depth_;
    ReadStacks& stacks_;
    bool plain_ = true;
    std::string scratch_;
};

template <class T>
void Read(Cursor& c, T& value);

// Reads a text span as the tree would, through the value's codec.
template <class T>
void ReadThroughTree(Cursor& c, T& value) {
    const char* from = c.at();
    c.SkipValue();
    Json tree = Json::parse(std::string_view(from, static_cast<size_t>(c.at() - from)));
    JsonReadContext ctx;
    JsonCodec<T>::Read(tree, value, ctx);
}

// The reading side of a record's Describe, over one object of the text. A member is read where
// it stands when Describe asks for it in the order of the text; a member passed over on the way
// to another is kept as a span and read from there when asked for.
class TextReader {
public:
    static constexpr bool reading = true;
    explicit TextReader(Cursor& c)
        : c_(c), keysFrom_(c.stacks().keys.size()), passedFrom_(c.stacks().passed.size()) {}

    template <class T>
    void Field(std::string_view name, T& value) {
        auto& passed = c_.stacks().passed;
        for (size_t i = passedFrom_; i < passed.size(); ++i) {
            if (!passed[i].used && passed[i].key == name) {
                passed[i].used = true;
                // Reading the span stacks more entries above this object's.
                Cursor span(passed[i].from, passed[i].to, c_.depth(), c_.stacks());
                Read(span, value);
                return;
            }
        }
        std::string_view key;
        while (NextKey(key)) {
            if (key == name) {
                Read(c_, value);
                return;
            }
            const char* from = c_.at();
            c_.SkipValue();
            passed.push_back({key, from, c_.at(), false});
        }
    }
    template <class F>
    void Computed(std::string_view, F&&) {}

    // Passes over the members nobody asked for and checks that no name came twice.
    void Finish();

private:
    bool NextKey(std::string_view& key);

    Cursor& c_;
    size_t keysFrom_;
    size_t passedFrom_;
    bool closed_ = false;
};

template <class Map>
void ReadDictionary(Cursor& c, Map& map) {
    using K = typename Map::key_type;
    using V = typename Map::mapped_type;
    if (c.TakeNull()) {
        return;
    }
    c.Enter('{');
    std::string_view key;
    bool first = true;
    JsonReadContext ctx;
    while (c.Key(key, first)) {
        first = false;
        std::string text(key);
        // An entry the tree's reading would skip or keep aside is left to it, with its log.
        auto named = JsonKey<K>::Read(text, ctx);
        if (!named) {
            throw GiveUp{};
        }
        V value{};
        Read(c, value);
        map.insert_or_assign(*named, std::move(value));
    }
    c.Leave();
}

template <class T>
void Read(Cursor& c, T& value) {
    using namespace json_text;
    if constexpr (std::is_same_v<T, bool>) {
        value = c.Boolean();
    } else if constexpr (std::is_integral_v<T>) {
        using L = std::numeric_limits<T>;
        auto n = c.ReadNumber();
        switch (n.kind) {
        case Cursor::Number::Kind::Unsigned:
            if (n.u > static_cast<uint64_t>(L::max())) {
                throw GiveUp{};
            }
            value = static_cast<T>(n.u);
            break;
        case Cursor::Number::Kind::Integer:
            if (n.i < static_cast<int64_t>(L::min()) ||
                (n.i > 0 && static_cast<uint64_t>(n.i) > static_cast<uint64_t>(L::max()))) {
                throw GiveUp{};
            }
            value = static_cast<T>(n.i);
            break;
        case Cursor::Number::Kind::Float:
            if (std::trunc(n.d) != n.d || n.d < static_cast<double>(L::min()) ||
                n.d >= std::ldexp(1.0, L::digits)) {
                throw GiveUp{};
            }
            value = static_cast<T>(n.d);
            break;
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        auto n = c.ReadNumber();
        value = n.kind == Cursor::Number::Kind::Unsigned  ? static_cast<T>(n.u)
                : n.kind == Cursor::Number::Kind::Integer ? static_cast<T>(n.i)
                                                          : static_cast<T>(n.d);
    } else if constexpr (std::is_enum_v<T>) {
        if constexpr (NamedEnum<T>) {
            if (c.Peek() == '"') {
                auto named = EnumFromName<T>(std::string(c.String()));
                if (!named) {
                    throw GiveUp{};
                }
                value = *named;
                return;
            }
        }
        std::underlying_type_t<T> n{};
        Read(c, n);
        value = static_cast<T>(n);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (c.TakeNull()) {
            value.clear();
        } else {
            value = c.String();
        }
    } else if constexpr (std::is_same_v<T, DateTime>) {
        auto parsed = DateTime::Parse(std::string(c.String()));
        if (!parsed) {
            throw GiveUp{};
        }
        value = *parsed;
    } else if constexpr (IsOptional<T>::value) {
        if (c.TakeNull()) {
            value.reset();
            return;
        }
        if (!value) {
            value.emplace();
        }
        Read(c, *value);
    } else if constexpr (IsVector<T>::value) {
        if (c.TakeNull()) {
            value.clear();
            return;
        }
        c.Enter('[');
        T items;
        if (c.Peek() == ']') {
            c.Expect(']');
        } else {
            do {
                typename T::value_type item{};
                Read(c, item);
                items.push_back(std::move(item));
            } while (c.Next(']'));
        }
        c.Leave();
        value = std::move(items);
    } else if constexpr (IsDictionary<T>::value) {
        ReadDictionary(c, value);
    } else if constexpr (JsonRecord<T>) {
        if (c.TakeNull()) {
            return;
        }
        c.Enter('{');
        TextReader reader(c);
        value.Describe(reader);
        reader.Finish();
        c.Leave();
    } else {
        // Json values and kinds without a direct form: their codec, on their part of the tree.
        ReadThroughTree(c, value);
    }
}

} // namespace json_read

// Reads the whole text into `fresh`, a freshly constructed value, straight from the text.
// False when the text is not read this way (see above); `fresh` is then left in any state and
// the caller reads through the tree into another fresh value. A document that is null alone is
// left to the tree too.
template <class T>
bool ReadJsonTextDirect(std::string_view text, T& fresh) {
    try {
        json_read::ReadStacks stacks;
        json_read::Cursor c(text.data(), text.data() + text.size(), 0, stacks);
        if (c.Peek() == 'n' || c.Peek() == '\0') {
            return false;
        }
        json_read::Read(c, fresh);
        c.ExpectEnd();
        return true;
    } catch (const json_read::GiveUp&) {
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace engine
