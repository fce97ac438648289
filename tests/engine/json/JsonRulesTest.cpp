/*
 * Pins down how records, maps, enums and dates become JSON text and come back. The record types
 * list their members through a macro or a Describe method, and that one list serves both writing
 * and reading. Reading starts from a default-made value, so whatever the text leaves out keeps its
 * default. Most tests use ToJsonText and FromJsonText; the later ones hold the direct text writer
 * and reader against the route through a parsed tree, which is the reference for both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/json/JsonDocument.h"
#include "engine/json/JsonFields.h"

namespace jsontest {

// The gaps between the values leave numbers without a name, such as 5 and 40, for the tests to
// use.
enum class Feature { OutGame = 0, Shop = 1, Valentine = 12 };
QUILLORY_ENUM_NAMES(Feature, OutGame, Shop, Valentine)

struct Cell {
    // Without a value this is written as null, not left out.
    std::optional<std::string> id;
    int32_t group = 0;
    QUILLORY_JSON_FIELDS(id, group)
};

// The initial values matter: a member absent from the text reads as what stands here. `Flags`
// starts with two keys, so reading has to merge into it.
struct Section {
    int32_t Energy = 100;
    int64_t Gold = 0;
    bool PowerMode = false;
    Feature Mode = Feature::Shop;
    engine::OrderedMap<Feature, bool> Flags{{Feature::OutGame, false}, {Feature::Shop, false}};
    engine::OrderedMap<int32_t, int32_t> ByLevel;
    engine::OrderedMap<std::string, Cell> Cells;
    std::vector<int32_t> Ids;
    QUILLORY_JSON_FIELDS(Energy, Gold, PowerMode, Mode, Flags, ByLevel, Cells, Ids)
};

struct WithComputed {
    std::vector<bool> Items;
    // Called with a writing or a reading visitor, so the order of the calls is the order in the
    // text. `Computed` takes a function instead of a member, as there is nothing to read into.
    template <class V>
    void Describe(V& v) {
        v.Field("Items", Items);
        v.Computed("AllDone", [this] { return Items.size() == 2; });
    }
};

} // namespace jsontest

using namespace jsontest;
using engine::FromJsonText;
using engine::ToJsonText;

TEST(JsonRules, FreshValueWritesEveryFieldInDeclaredOrder) {
    // The enum value `Mode` is written as a number, while enum keys in `Flags` are written as
    // names. Empty containers are written too.
    EXPECT_EQ(ToJsonText(Section{}),
              R"({"Energy":100,"Gold":0,"PowerMode":false,"Mode":1,)"
              R"("Flags":{"OutGame":false,"Shop":false},"ByLevel":{},"Cells":{},"Ids":[]})");
}

TEST(JsonRules, AbsentMembersKeepDefaultsAndUnknownMembersAreIgnored) {
    // `Future` is no member and is skipped with all it holds. `5.0` is taken for an integer
    // because its fraction is zero; 1.5 is refused in a later test.
    auto read = FromJsonText<Section>(
        R"({"Ids":[3,1],"Gold":7,"Future":{"x":[1,2]},"Energy":5.0,"Cells":{"0,1":{"group":4}}})");
    ASSERT_TRUE(read) << read.error();
    const Section& s = read.value();
    EXPECT_EQ(s.Energy, 5);
    EXPECT_EQ(s.Gold, 7);
    EXPECT_FALSE(s.PowerMode);
    EXPECT_EQ(s.Mode, Feature::Shop);
    EXPECT_EQ(s.Flags.size(), 2u);
    EXPECT_EQ(s.Ids, (std::vector<int32_t>{3, 1}));
    ASSERT_TRUE(s.Cells.contains("0,1"));
    EXPECT_EQ(s.Cells.at("0,1").group, 4);
    EXPECT_FALSE(s.Cells.at("0,1").id.has_value());
}

TEST(JsonRules, PrefilledDictionaryIsMergedWithTheText) {
    // The text names Valentine before Shop, but Shop keeps the place it had from the defaults.
    auto read = FromJsonText<Section>(R"({"Flags":{"Valentine":true,"Shop":true}})");
    ASSERT_TRUE(read) << read.error();
    const auto& flags = read.value().Flags;
    ASSERT_EQ(flags.size(), 3u);
    EXPECT_FALSE(flags.at(Feature::OutGame));
    EXPECT_TRUE(flags.at(Feature::Shop));
    EXPECT_TRUE(flags.at(Feature::Valentine));
    // The pre-filled keys stay first; the added one follows.
    EXPECT_EQ(ToJsonText(flags), R"({"OutGame":false,"Shop":true,"Valentine":true})");
}

TEST(JsonRules, EnumKeysUseMemberNamesAndValuesUseNumbers) {
    Section s;
    s.Mode = Feature::Valentine;
    s.Flags[static_cast<Feature>(40)] = true; // a value without a name is written as its number
    auto text = ToJsonText(s);
    EXPECT_NE(text.find(R"("Mode":12)"), std::string::npos);
    EXPECT_NE(text.find(R"("40":true)"), std::string::npos);

    // Key "40" has no name to match, so it is read back as the number of the enum value.
    auto back = FromJsonText<Section>(text);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back.value().Mode, Feature::Valentine);
    EXPECT_TRUE(back.value().Flags.at(static_cast<Feature>(40)));
    EXPECT_EQ(ToJsonText(back.value()), text);
}

TEST(JsonRules, UnknownEnumKeysAreKeptAndWrittenBack) {
    engine::LogCapture log;
    // `Later` holds an object where this map has a bool. That is no error, because the value under
    // an unknown key is kept as it came and not converted.
    auto read =
        FromJsonText<Section>(R"({"Flags":{"NotAFeature":true,"Shop":true,"Later":{"n":[1,2]}}})");
    ASSERT_TRUE(read) << read.error();
    Section s = read.value();
    // The two unknown entries are kept aside and do not count in the size, so code that walks the
    // map does not meet them.
    EXPECT_EQ(s.Flags.size(), 2u);
    EXPECT_TRUE(s.Flags.at(Feature::Shop));
    EXPECT_TRUE(log.Contains("Flags.NotAFeature"));
    // A newer build's flags survive this build's saves, after the ones it knows.
    s.Flags[Feature::OutGame] = true;
    EXPECT_EQ(ToJsonText(s.Flags),
              R"({"OutGame":true,"Shop":true,"NotAFeature":true,"Later":{"n":[1,2]}})");
    // Unknown entries survive a second round as well, so repeated saves do not wear them away.
    auto again = FromJsonText<Section>(R"({"Flags":)" + ToJsonText(s.Flags) + "}");
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(again.value().Flags, s.Flags);
}

TEST(JsonRules, IntegerKeysAreDecimalText) {
    Section s;
    s.ByLevel[12] = 3;
    s.ByLevel[-1] = 4;
    auto text = ToJsonText(s.ByLevel);
    // Keys stand in the order they were added: 12 before -1, not sorted by number.
    EXPECT_EQ(text, R"({"12":3,"-1":4})");
    auto back = FromJsonText<Section>(R"({"ByLevel":)" + text + "}");
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back.value().ByLevel, s.ByLevel);
}

TEST(JsonRules, InsertionOrderIsKeptThroughReadAndWrite) {
    const std::string text = R"({"zeta":{"id":"a","group":1},"alpha":{"id":null,"group":2},)"
                             R"("mid":{"id":"c","group":3}})";
    auto read = FromJsonText<engine::OrderedMap<std::string, Cell>>(text);
    ASSERT_TRUE(read) << read.error();
    std::vector<std::string> keys;
    for (const auto& [key, cell] : read.value()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ(ToJsonText(read.value()), text);
}

TEST(JsonRules, ComputedMembersAreWrittenButNotRead) {
    WithComputed w;
    w.Items = {true, false};
    // AllDone is true because there are two items; their values play no part.
    EXPECT_EQ(ToJsonText(w), R"({"Items":[true,false],"AllDone":true})");
    // Text of the wrong type under a computed name is no error, as that member is not looked at.
    auto read = FromJsonText<WithComputed>(R"({"AllDone":"whatever","Items":[true]})");
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read.value().Items.size(), 1u);
}

TEST(JsonRules, BadDocumentsAreReportedWithTheirPlace) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    // Where a document parses but does not fit, the message leads with the path to the value: dots
    // before members and map keys, brackets around list positions, as in `Ids[1]`. 3000000000 is
    // refused because it is above 2147483647, the top of int32_t. 1e400 is beyond a double and
    // already fails in parsing, before a path is known.
    const Case cases[] = {
        {R"({"Energy":)", "parse error"},
        {"", "parse error"},
        {R"({"Energy":"full"})", "Energy: expected an integer, got string"},
        {R"({"Energy":3000000000})", "Energy: number out of range"},
        {R"({"Gold":1.5})", "Gold: expected an integer"},
        {R"({"PowerMode":1})", "PowerMode: expected true or false, got number"},
        {R"({"Ids":[1,"x"]})", "Ids[1]: expected an integer, got string"},
        {R"({"ByLevel":{"twelve":1}})", "ByLevel.twelve: key \"twelve\" is not an integer"},
        {R"({"Cells":{"0,0":{"group":true}}})", "Cells.0,0.group: expected an integer"},
        {R"({"Cells":[]})", "Cells: expected an object, got array"},
        {R"([1,2])", "expected an object, got array"},
        {R"({"Gold":1e400})", "number overflow"},
        {R"({"Ids":[-1e400]})", "number overflow"},
    };
    for (const auto& c : cases) {
        auto read = FromJsonText<Section>(c.text);
        EXPECT_FALSE(read) << c.text;
        EXPECT_NE(read.error().find(c.fragment), std::string::npos)
            << c.text << " gave: " << read.error();
    }
}

TEST(JsonRules, EnumNameHelpers) {
    EXPECT_EQ(engine::EnumToName(Feature::Valentine), "Valentine");
    // EnumToName gives nothing for a number without a name, where EnumToString falls back to the
    // digits.
    EXPECT_FALSE(engine::EnumToName(static_cast<Feature>(5)).has_value());
    EXPECT_EQ(engine::EnumToString(static_cast<Feature>(5)), "5");
    EXPECT_EQ(engine::EnumFromName<Feature>("Shop"), Feature::Shop);
    // Names are matched with their case.
    EXPECT_FALSE(engine::EnumFromName<Feature>("shop").has_value());
    EXPECT_EQ(engine::EnumFromString<Feature>("12"), Feature::Valentine);
    // The whole text must be the number; a valid start is not enough.
    EXPECT_FALSE(engine::EnumFromString<Feature>("12x").has_value());
    EXPECT_EQ(engine::EnumEntries<Feature>().size(), 3u);
}

TEST(JsonRules, NestingPastTheLimitIsRefusedBeforeItIsBuilt) {
    // Puts `depth` pairs around a single 1: depth 2 with brackets gives `[[1]]`.
    auto nested = [](int depth, const std::string& open, const std::string& close) {
        std::string text;
        for (int i = 0; i < depth; ++i) {
            text += open;
        }
        text += "1";
        for (int i = 0; i < depth; ++i) {
            text += close;
        }
        return text;
    };
    // Exactly the limit is still accepted; the loop below starts one past it.
    EXPECT_TRUE(engine::ParseJson(nested(engine::kMaxJsonDepth, "[", "]")));
    // Brackets inside strings do not count.
    EXPECT_TRUE(engine::ParseJson(R"({"a":")" + std::string(100000, '[') + R"(\"{"})"));

    // A deep value followed by another member of its object, in the save record and as a
    // whole document, as far down as a hostile file would go.
    for (int depth : {engine::kMaxJsonDepth + 1, 10000, 100000}) {
        auto deep = R"({"Energy":1,"Later":)" + nested(depth, R"({"a":)", "}") + R"(,"Gold":2})";
        auto read = FromJsonText<Section>(deep);
        // ASSERT and not EXPECT: the next line asks for the error, which is there only after a
        // refusal.
        ASSERT_FALSE(read) << depth;
        EXPECT_NE(read.error().find("nested deeper than"), std::string::npos) << read.error();
        EXPECT_FALSE(engine::ParseJson(nested(depth, "[", "]"))) << depth;
    }
}

TEST(JsonRules, LargeObjectsKeepTheirOrderAndFindEveryMember) {
    constexpr int kCount = 50000;
    // 7919 shares no factor with 50000, so each i gives a different number and the keys are
    // neither repeated nor sorted: k0, k7919, k15838 and so on. The largest product, about 396
    // million, still fits an int.
    auto key = [](int i) { return "k" + std::to_string((i * 7919) % kCount); };
    std::string text = "{";
    for (int i = 0; i < kCount; ++i) {
        text += (i ? ",\"" : "\"") + key(i) + "\":" + std::to_string(i);
    }
    // A repeated key keeps its first place and takes the last value.
    text += ",\"" + key(3) + "\":-1}";
    auto parsed = engine::ParseJson(text);
    ASSERT_TRUE(parsed) << parsed.error();
    engine::Json& doc = parsed.value();
    // The repeated key adds no member, so the size stays at the count of different keys.
    ASSERT_EQ(doc.size(), static_cast<size_t>(kCount));
    EXPECT_EQ(doc.begin().key(), key(0));
    EXPECT_EQ(std::next(doc.begin(), 3).key(), key(3));
    // Looks up a spread of keys by name, where the checks above went by position.
    for (int i = 0; i < kCount; i += 997) {
        EXPECT_EQ(doc.at(key(i)), i == 3 ? -1 : i) << key(i);
    }
    EXPECT_FALSE(doc.contains("k-1"));

    // Removing from the middle keeps the rest in order and findable.
    doc.erase(key(1));
    doc["new"] = 1;
    // With the second member gone, the third one takes its place.
    EXPECT_EQ(std::next(doc.begin()).key(), key(2));
    // This member has moved up by one. Finding its value shows that look-up by key follows the
    // shift.
    EXPECT_EQ(doc.at(key(kCount - 1)), kCount - 1);
    EXPECT_EQ(std::prev(doc.end()).key(), "new");
    // Order and values also survive being written out and parsed again.
    EXPECT_EQ(engine::ParseJson(engine::DumpJson(doc)).value(), doc);
}

TEST(OrderedMap, RemovalKeepsTheOrderAndANewKeyGoesLast) {
    engine::OrderedMap<std::string, int> m{{"a", 1}, {"b", 2}, {"c", 3}};
    EXPECT_EQ(m.erase("b"), 1u);
    m["b"] = 4;
    m["a"] = 5; // an existing key keeps its place
    std::vector<std::pair<std::string, int>> seen(m.begin(), m.end());
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"a", 5}, {"c", 3}, {"b", 4}}));
    // `c` has moved up by one since the removal and must still be found by its key.
    EXPECT_EQ(m.at("c"), 3);
    EXPECT_EQ(m.find("z"), m.end());
}

TEST(JsonRules, DateTimesAreIsoText) {
    using engine::DateTime;
    // A default DateTime is the first moment of year 1, so an unset date still has a valid text.
    EXPECT_EQ(ToJsonText(DateTime()), R"("0001-01-01T00:00:00")");
    // 120 ms is written as .12, without the trailing zero. A date of no stated kind gets no zone
    // mark, while a Utc one ends in Z.
    EXPECT_EQ(ToJsonText(DateTime(2026, 12, 31, 23, 59, 59, 120)), R"("2026-12-31T23:59:59.12")");
    EXPECT_EQ(ToJsonText(DateTime(2026, 1, 2, 3, 4, 5, engine::DateTimeKind::Utc)),
              R"("2026-01-02T03:04:05Z")");

    auto read = FromJsonText<DateTime>(R"("2026-12-31T23:59:59.12")");
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read.value(), DateTime(2026, 12, 31, 23, 59, 59, 120));
    EXPECT_FALSE(FromJsonText<DateTime>(R"("next tuesday")"));
    // A bare number is refused even though it is valid JSON: dates are read from text only.
    EXPECT_FALSE(FromJsonText<DateTime>("638000000000000000"));
}

namespace jsontest {

// Brings the kinds of member together in one record, so that one comparison covers the writer's
// different branches.
struct Mixed {
    std::string Text;
    std::optional<std::string> Missing;
    std::optional<int64_t> Big;
    double Ratio = 0;
    float Scale = 0;
    uint64_t Huge = 0;
    engine::DateTime When;
    // Holds any JSON value as it stands, whatever its shape.
    engine::Json Extra;
    std::map<int32_t, std::vector<Cell>> Nested;
    Section Inner;
    WithComputed Done;
    QUILLORY_JSON_FIELDS(Text, Missing, Big, Ratio, Scale, Huge, When, Extra, Nested, Inner, Done)
};

} // namespace jsontest

TEST(JsonRules, TextWrittenDirectlyIsTheTreesText) {
    // Saves write straight to text; readers and older saves know the tree's text, so the two
    // must agree byte for byte, escapes, numbers and unread entries included.
    auto read = FromJsonText<Section>(R"({"Flags":{"Later":{"n":[1,2]},"Shop":true}})");
    ASSERT_TRUE(read) << read.error();
    // `Inner` comes from a read and carries the unknown entry `Later`, so both writers must put
    // out kept entries too.
    Mixed m;
    m.Inner = read.value();
    // Key and value both need escaping: a quote, a backslash, a tab, a line break and control
    // characters. \x7f stands at the edge of the control characters.
    m.Inner.Cells["a\"b\\c"] = Cell{std::string("tab\there\nnew\x01\x1f\x7f"), -3};
    m.Inner.Cells["plain"] = Cell{std::nullopt, 2};
    // Either side of the length that plain text is written in one piece up to.
    m.Inner.Cells[std::string(62, 'k')] = Cell{std::string(63, 'v'), 1};
    // 61 plain characters and then a quote, so the need for an escape shows only at the very end
    // of the value.
    m.Inner.Cells[std::string(63, 'k')] = Cell{std::string(61, 'v') + "\"", 1};
    m.Inner.ByLevel[-7] = 2147483647;
    m.Inner.Ids = {0, -1, 42};
    // \xff can never stand in valid UTF-8. Both writers have to deal with it in the same way.
    m.Text = "caf\xc3\xa9 \xe2\x98\x95 and a broken \xff byte";
    // The smallest signed and, below, the largest unsigned 64-bit value; neither would survive a
    // detour through a double.
    m.Big = INT64_MIN;
    m.Ratio = 0.1;
    m.Scale = 1.5e-7f;
    m.Huge = UINT64_MAX;
    m.When = engine::DateTime(2026, 12, 31, 23, 59, 59, 120);
    m.Extra = engine::Json::parse(R"({"x":[1,2.5,null,"y"]})");
    m.Nested[3] = {Cell{std::string("c"), 1}, Cell{}};
    m.Done.Items = {true, false};
    // Zero, a whole number, a negative fraction, a very large value and a long fraction, since
    // numbers are easily written in more than one way.
    for (double ratio : {0.0, 5.0, -2.25, 1e300, 123456.789}) {
        m.Ratio = ratio;
        EXPECT_EQ(ToJsonText(m), engine::DumpJson(engine::ToJson(m))) << ratio;
    }
    // A default record covers the nulls and the empty containers.
    EXPECT_EQ(ToJsonText(Mixed{}), engine::DumpJson(engine::ToJson(Mixed{})));
}

namespace jsontest {

// Reads one member before another whatever their order in the text, as saved orders do.
struct Derived {
    std::vector<int32_t> Items;
    int32_t Count = 0;
    template <class V>
    void Describe(V& v) {
        v.Field("Count", Count);
        // `V::reading` is known at compile time, so writing leaves Items alone. On a read, Count
        // must already be in place: `{"Count":2}` without Items gives [7, 7]. The clamp keeps a
        // negative or huge count from the text from setting the size.
        if constexpr (V::reading) {
            Items.assign(static_cast<size_t>(std::clamp(Count, 0, 4)), 7);
        }
        v.Field("Items", Items);
    }
};

// The root of the comparison below: a record, a list of records and an optional one.
struct Everything {
    Mixed M;
    std::vector<Derived> List;
    std::optional<Section> Maybe;
    QUILLORY_JSON_FIELDS(M, List, Maybe)
};

// The old way: the whole tree first, then the record from it.
std::optional<std::string> ThroughTheTree(const std::string& text) {
    // Parsing may refuse the text and reading may refuse the tree; either gives no result. Success
    // is returned as text, so two records can be compared without an equality operator.
    auto parsed = engine::ParseJson(text);
    Everything e;
    if (!parsed || !engine::ReadJson(parsed.value(), e)) {
        return std::nullopt;
    }
    return ToJsonText(e);
}

} // namespace jsontest

TEST(JsonRules, TextReadDirectlyIsTheTreesValue) {
    // `direct`: whether the read straight from the text must take the text itself. Whenever it
    // does, its value must be the tree's, and it must never take text the tree refuses.
    struct Case {
        const char* text;
        bool direct;
    };
    // The second case puts Items before Count in the text, against the order in which Derived asks
    // for them. The long one gathers what the direct reader must also take: escapes with a
    // surrogate pair, both 64-bit extremes, 5.0 as an integer, an enum value by name, a null list
    // and repeated map keys. The entries marked false range from text that the tree reads and the
    // direct reader may leave to it, to text that both must refuse.
    const Case cases[] = {
        {R"({})", true},
        {R"( { "List" : [ { "Items" : [ 1 , 2 ] , "Count" : 3 } , {"Count":2} ] } )", true},
        {R"({"List":[{"Items":[1],"Count":1,"Later":{"a":[{},[],"x",-0,1.5e3]}}]})", true},
        {R"({"M":{"Text":"a\"b\\c\/\b\f\n\r\t\u00e9\ud83d\ude00 caf)"
         "\xc3\xa9"
         R"(","Big":-9223372036854775808,"Huge":18446744073709551615,"Ratio":-0.1e-2,)"
         R"("Scale":2,"When":"2026-12-31T23:59:59.12","Extra":{"x":[1,{"y":null}]},)"
         R"("Nested":{"3":[{"id":"c","group":1},{}],"-4":[]},"Missing":null,)"
         R"("Inner":{"Energy":5.0,"Mode":"Valentine","Flags":{"Shop":true},)"
         R"("ByLevel":{"2":3,"2":4},"Cells":{"x":{"group":1},"x":{"id":"y"}},"Ids":null},)"
         R"("Done":{"AllDone":7,"Items":[true,false]}}})",
         true},
        {R"({"Maybe":null,"M":{"Inner":null,"Text":null}})", true},
        {R"({"Maybe":{"Gold":-3}})", true},
        // The tree keeps the last of two members of one name.
        {R"({"List":[{"Count":1,"Count":3}]})", false},
        {R"({"Maybe":{"Gold":1},"Maybe":{"Energy":2}})", false},
        // Numbers the tree reads its own way.
        {R"({"M":{"Huge":18446744073709551616}})", false},
        {R"({"M":{"Ratio":1e-400}})", false},
        // Entries the tree skips or keeps aside, with a log line.
        {R"({"M":{"Inner":{"Flags":{"Later":true}}}})", false},
        // Malformed or of the wrong type: the tree refuses them all.
        {R"({"List":[{"Count":01}]})", false},
        {R"({"List":[{"Count":1},]})", false},
        {R"({"List":[{"Count":1,}]})", false},
        {R"({"List":[{"Count" 1}]})", false},
        {R"({"List":[]} x)", false},
        {R"({"List":[]}})", false},
        {R"({"M":{"Text":"tab	inside"}})", false},
        {R"({"M":{"Text":"\ud83d alone"}})", false},
        {R"({"M":{"Text":"\x"}})", false},
        {"{\"M\":{\"Text\":\"\xc3\x28\"}}", false},
        {"{\"M\":{\"Text\":\"\xed\xa0\x80\"}}", false},
        {R"({"M":{"Text":"open})", false},
        {R"({"M":{"Big":1.5}})", false},
        {R"({"M":{"Huge":-1}})", false},
        {R"({"M":{"When":"soon"}})", false},
        {R"({"M":{"Extra":[1,2}})", false},
        {R"({"M":{"Nested":{"x":[]}}})", false},
        {R"({"List":{}})", false},
        {R"({"List":[{"Count":tru}]})", false},
        {R"({"List":[{"Count":-}]})", false},
        {R"({"List":[{"Count":1.}]})", false},
        {R"(null)", false},
        {"", false},
        {"\xef\xbb\xbf{}", false},
    };
    for (const auto& c : cases) {
        const std::string text = c.text;
        auto tree = ThroughTheTree(text);
        Everything direct;
        bool read = engine::ReadJsonTextDirect(text, direct);
        // For these the tree has to agree that the text is good, so a wrong case shows up as such.
        if (c.direct) {
            ASSERT_TRUE(tree) << text;
            EXPECT_TRUE(read) << text;
        }
        // Checked for the cases marked false as well: the direct reader may take more than it
        // must, as long as the value is the same.
        if (read) {
            ASSERT_TRUE(tree) << "taken directly, refused by the tree: " << text;
            EXPECT_EQ(ToJsonText(direct), *tree) << text;
        }
    }
    // Depth past the limit is refused, as the tree refuses it.
    std::string deep = R"({"M":{"Extra":)" + std::string(300, '[') + std::string(300, ']') + "}}";
    // The text is well formed apart from its depth, and `Extra` would take any value, so the depth
    // alone is the reason for the refusal.
    Everything e;
    EXPECT_FALSE(engine::ReadJsonTextDirect(deep, e));
}
