/*
 * Turns the item and reward-box tables into a map from picture name to ItemLook, then registers
 * paint callbacks with Resources that look up a requested path and hand its look to ItemPainter.
 * ItemLooks flattens both tables into Source rows, gives each group a colour and glyph, and builds
 * the looks last, because a generator's look needs the chain look of what it gives. The callbacks
 * may run after the registration has returned, so they hold their data by shared pointer or by
 * value. A callback answers false for a path it has no picture for.
 */
#include "game/data/art/GameArt.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "engine/core/Log.h"
#include "engine/resources/PlaceholderArt.h"
#include "engine/resources/Resources.h"
#include "game/data/art/ItemPainter.h"

namespace game {

using engine::Bitmap;
using engine::PlaceholderArt;
using engine::Resources;
using Frame = ItemLook::Frame;
using Icon = ItemLook::Icon;

namespace {

// The icons drawn besides the items, by their full path; the event pass of energy shows the
// energy item's disc, so it reads as "more energy" next to the plain HUD bolt.
struct IconEntry {
    std::string_view path;
    Icon icon;
    Frame frame = Frame::Icon;
};
// One row here gets an icon both listed by IconPaths and registered below. A row that names no
// frame takes Frame::Icon and so gets no level badge.
constexpr IconEntry kIcons[] = {
    {"Img/GameItem/Gold", Icon::Coin},
    {"Img/GameItem/Energy", Icon::Bolt},
    {"Img/GameItem/Dia", Icon::Gem},
    {"Img/GameItem/Star", Icon::Star},
    {"Img/GameItem/Exp", Icon::Exp},
    {"Img/GameItem/Battery", Icon::Battery},
    {"Img/MagicItem", Icon::Wand},
    {"Img/order_icon", Icon::Order},
    {"Img/icon_daily_bonus", Icon::Gift},
    {"Img/EventPass/EnergyFever", Icon::Bolt, Frame::Currency},
    {"Img/EventPass/Mileage", Icon::Flag},
    {GameArt::kBubblePath, Icon::Bubble},
    {GameArt::kLockPath, Icon::Lock},
};

constexpr std::string_view kCustomQuestPrefix = "Img/Item/CustomQuest_";

std::string Lower(std::string_view text) {
    std::string out(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return out;
}

// The path's name after the prefix, lower case, without a file extension.
std::string NameAfter(std::string_view path, std::string_view prefix) {
    // The prefix is dropped by its length, with no check that the path starts with it, so callers
    // pass the prefix they registered. A path shorter than that gives an empty name.
    std::string_view rest = path.size() >= prefix.size() ? path.substr(prefix.size()) : "";
    // A dot starts an extension when it is not the first character and no slash follows it:
    // "Gold_3.png" becomes "gold_3", while "v1.2/Gold" keeps its dot.
    if (auto dot = rest.rfind('.');
        dot != std::string_view::npos && dot > 0 && rest.find('/', dot) == std::string_view::npos) {
        rest = rest.substr(0, dot);
    }
    return Lower(rest);
}

// The whole text has to be a number: "12" gives 12, while "", "12a", "+5" and values too big for
// int give nothing. A minus sign is accepted, so a caller that needs a non-negative number checks
// for it.
std::optional<int> ParseInt(std::string_view text) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return v;
}

// The chain of an item identity "group_value".
std::optional<int> GroupOf(std::string_view id) {
    // "12_3" parses as 12. Without an underscore sep is npos and substr keeps the whole id, so a
    // bare "12" works too.
    auto sep = id.find('_');
    return ParseInt(id.substr(0, sep));
}

// Icon::None doubles as the answer "not a currency", which ItemLooks tests before it asks
// ToolIcon.
Icon CurrencyIcon(MergeItemType type) {
    switch (type) {
    case MergeItemType::Energy:
        return Icon::Bolt;
    case MergeItemType::Star:
        return Icon::Star;
    case MergeItemType::Gold:
        return Icon::Coin;
    case MergeItemType::Dia:
        return Icon::Gem;
    default:
        return Icon::None;
    }
}

Icon ToolIcon(MergeItemType type) {
    switch (type) {
    case MergeItemType::MagicTool_Wand:
        return Icon::Wand;
    case MergeItemType::MagicTool_Scissor:
        return Icon::Scissors;
    case MergeItemType::MagicTool_Battery:
        return Icon::Battery;
    case MergeItemType::MagicTool_Joker:
        return Icon::Card;
    case MergeItemType::MagicTool_Opener:
        return Icon::Key;
    case MergeItemType::MagicTool_Dart:
        return Icon::Dart;
    case MergeItemType::MagicPot:
        return Icon::Pot;
    default:
        return Icon::None;
    }
}

// One picture row of either table.
struct Source {
    MergeItemType type;
    int group;
    int value;
    // The view and the two pointers refer to data owned elsewhere, mostly the table rows, so a
    // Source must not outlive the tables; ItemLooks drops its list on return.
    std::string_view resource;
    const std::vector<int32_t>* spawnGroupIds;
    const std::vector<std::string>* spawnItems;
    int unlockDuration;
    bool box;
};

// The chain's colour and glyph: consecutive chains step through both the glyphs and the
// palette, so no two of the first glyphs x colours chains share a pair.
struct ChainLook {
    engine::Color color;
    int glyph;
};

// The ordinal must not be negative, or the remainders would be too. Adding ordinal / glyphs moves
// the colour one step further on each round of the glyphs: with 12 glyphs and 10 colours, say,
// ordinal 1 gets glyph 1 and colour 1, and ordinal 13 gets glyph 1 again but colour (3 + 1) % 10 =
// 4.
ChainLook ChainLookOf(int ordinal) {
    int glyphs = ItemPainter::kGlyphCount;
    int colors = PlaceholderArt::paletteSize();
    int glyph = ordinal % glyphs;
    int color = (ordinal % colors + ordinal / glyphs) % colors;
    return {PlaceholderArt::PaletteColor(static_cast<uint64_t>(color)), glyph};
}

} // namespace

std::map<std::string, ItemLook> GameArt::ItemLooks(const GameTables& tables) {
    // Item rows go in before reward boxes, and the first entry wins in the maps below, so where
    // both tables use a group or a picture name the item table decides.
    std::vector<Source> sources;
    for (const auto& row : tables.itemData.properties) {
        sources.push_back({row.mergeItemType, row.group, row.value, row.resource,
                           &row.spawnGroupIds, &row.spawnItems, row.unlockDuration,
                           row.shopType == ShopType::Box});
    }
    // Reward boxes list no spawn groups here; the shared empty vector keeps spawnGroupIds
    // non-null, so the next loop can dereference it unchecked.
    static const std::vector<int32_t> kNoGroups;
    for (const auto& row : tables.rewardBoxItemData.properties) {
        sources.push_back({row.mergeItemType, row.group, row.value, row.resource, &kNoGroups,
                           &row.spawnItems, row.unlockDuration, true});
    }

    // The sorted set fixes the numbering: chains get their looks in ascending group order,
    // whatever the order of the rows. A new group therefore shifts the looks of later groups in
    // the same count.
    std::set<int> groups;
    std::map<int, MergeItemType> kindOf;
    std::map<int, int> givesOf;
    for (const auto& s : sources) {
        groups.insert(s.group);
        kindOf.try_emplace(s.group, s.type);
        // A spawn group is preferred to the item list, and just the first entry counts. The first
        // row of a chain that yields a group settles it for the whole chain, so a level without an
        // entry still shows it.
        std::optional<int> gives;
        if (!s.spawnGroupIds->empty()) {
            gives = s.spawnGroupIds->front();
        } else if (!s.spawnItems->empty()) {
            gives = GroupOf(s.spawnItems->front());
        }
        if (gives) {
            givesOf.try_emplace(s.group, *gives);
        }
    }
    // Generators and boxes show what they give rather than a glyph of their own, so their
    // colour alone tells two of a kind apart: they count apart from the item chains.
    std::map<int, ChainLook> chains;
    // With groups 1 (item), 2 (generator), 3 (item) and 4 (box), the items get ordinals 0 and 1,
    // and the generator and the box get 0 each.
    int ordinal = 0, generators = 0, boxes = 0;
    for (int g : groups) {
        // Each g was taken from sources, so the search succeeds and its result can be
        // dereferenced.
        const Source& first = *std::find_if(sources.begin(), sources.end(),
                                            [g](const Source& s) { return s.group == g; });
        if (first.type != MergeItemType::Origin) {
            chains.emplace(g, ChainLookOf(ordinal++));
        } else {
            chains.emplace(g, ChainLookOf(first.box ? boxes++ : generators++));
        }
    }

    std::map<std::string, ItemLook> looks;
    for (const auto& s : sources) {
        // A row without a picture gets no look, but it has already counted for the numbering and
        // the kinds above.
        if (s.resource.empty()) {
            continue;
        }
        const ChainLook& chain = chains.at(s.group);
        ItemLook look;
        look.color = chain.color;
        look.glyph = chain.glyph;
        look.level = s.value;
        if (s.type == MergeItemType::Origin) {
            look.frame = s.box ? Frame::Box : Frame::Generator;
            // The gift is shown as a currency icon, else as a tool icon, else as the given chain's
            // glyph and colour. A group found in neither table leaves icon and innerGlyph at their
            // defaults, which Paint handles per frame.
            if (auto g = givesOf.find(s.group); g != givesOf.end()) {
                auto kind = kindOf.find(g->second);
                Icon given = kind == kindOf.end() ? Icon::None : CurrencyIcon(kind->second);
                if (given == Icon::None && kind != kindOf.end()) {
                    given = ToolIcon(kind->second);
                }
                if (given != Icon::None) {
                    look.icon = given;
                } else if (auto inner = chains.find(g->second); inner != chains.end()) {
                    look.innerGlyph = inner->second.glyph;
                    look.innerColor = inner->second.color;
                }
            }
        } else if (CurrencyIcon(s.type) != Icon::None) {
            look.frame = Frame::Currency;
            look.icon = CurrencyIcon(s.type);
        } else if (ToolIcon(s.type) != Icon::None) {
            look.frame = Frame::Tool;
            look.icon = ToolIcon(s.type);
        } else if (s.type == MergeItemType::CustomerQuest) {
            look.frame = Frame::Note;
        }
        std::string name = Lower(s.resource);
        looks.try_emplace(name, look);
        // A timed item with the resource "Chest_2" gets three names: "chest_2" and "chest_2_o"
        // with the open look, "chest_2_c" with the closed one. closed is set after the first two
        // are stored, because try_emplace copies the look as it stands.
        if (s.unlockDuration > 0) {
            looks.try_emplace(name + "_o", look);
            look.closed = true;
            looks.try_emplace(name + "_c", look);
        }
    }
    return looks;
}

std::vector<std::string> GameArt::IconPaths() {
    std::vector<std::string> out;
    for (const auto& entry : kIcons) {
        out.emplace_back(entry.path);
    }
    return out;
}

void GameArt::RegisterPlaceholderArt(const GameTables& tables) {
    // The item callback shares ownership of this map, so the map outlives the call and needs
    // nothing from the tables afterwards.
    auto looks = std::make_shared<const std::map<std::string, ItemLook>>(ItemLooks(tables));
    engine::Log::Info("GameArt", "placeholder pictures for {} items and {} icons", looks->size(),
                      std::size(kIcons));

    Resources::Placeholder items;
    items.paint = [looks](std::string_view path, Bitmap& bitmap) {
        auto it = looks->find(NameAfter(path, kItemPrefix));
        if (it == looks->end()) {
            return false;
        }
        ItemPainter::Paint(bitmap, it->second);
        return true;
    };
    Resources::RegisterPlaceholder(std::string(kItemPrefix), std::move(items));

    // "CustomQuest_{character}_{number}": a slip in the character's colour with the number.
    Resources::Placeholder quests;
    quests.paint = [](std::string_view path, Bitmap& bitmap) {
        std::string name = NameAfter(path, kCustomQuestPrefix);
        // "3_12" is character 3, number 12. A further underscore stays in the second part and
        // makes ParseInt fail, so "3_12_1" is refused.
        auto sep = name.find('_');
        if (sep == std::string::npos) {
            return false;
        }
        auto character = ParseInt(std::string_view(name).substr(0, sep));
        auto number = ParseInt(std::string_view(name).substr(sep + 1));
        // ParseInt lets a minus sign through, and ChainLookOf cannot take a negative ordinal.
        if (!character || !number || *character < 0 || *number < 0) {
            return false;
        }
        ItemLook look;
        look.frame = Frame::Note;
        ChainLook chain = ChainLookOf(*character);
        look.color = chain.color;
        look.glyph = chain.glyph;
        look.level = *number;
        ItemPainter::Paint(bitmap, look);
        return true;
    };
    Resources::RegisterPlaceholder(std::string(kCustomQuestPrefix), std::move(quests));

    // The HUD's counters and the screens' panels and buttons: a white rounded panel,
    // nine-sliced, that each user tints with its own colour.
    for (std::string_view path : {kHudPanelPath, kUiPanelPath, kUiButtonPath}) {
        Resources::Placeholder panel;
        // Borders of 16 on both sides of 48 leave a middle of 16 pixels to stretch.
        panel.width = panel.height = 48;
        panel.border = {16, 16, 16, 16};
        panel.paint = [](std::string_view, Bitmap& bitmap) {
            engine::PlaceholderArt::DrawPanel(bitmap, engine::Color::White(), 14);
            return true;
        };
        Resources::RegisterPlaceholder(std::string(path), std::move(panel));
    }

    // The tabs: the chosen one warm, the others the page's pale cream, each with its rim.
    for (auto [path, fill] : {std::pair{kUiTabOnPath, engine::Color::FromRgba8(255, 186, 84)},
                              std::pair{kUiTabOffPath, engine::Color::FromRgba8(240, 230, 214)}}) {
        Resources::Placeholder tab;
        tab.width = tab.height = 48;
        tab.border = {16, 16, 16, 16};
        // fill is captured by value, since the loop variable is gone once the loop moves on.
        tab.paint = [fill](std::string_view, Bitmap& bitmap) {
            engine::PlaceholderArt::DrawPanel(bitmap, fill, 14);
            return true;
        };
        Resources::RegisterPlaceholder(std::string(path), std::move(tab));
    }

    for (const auto& entry : kIcons) {
        Resources::Placeholder recipe;
        ItemLook look;
        look.frame = entry.frame;
        look.icon = entry.icon;
        // full is an owned lower-case copy, because NameAfter lowers the requested path as well;
        // the empty prefix there keeps the whole path and drops just an extension.
        recipe.paint = [full = Lower(entry.path), look](std::string_view path, Bitmap& bitmap) {
            // A longer path under the same prefix is some other picture.
            if (NameAfter(path, "") != full) {
                return false;
            }
            ItemPainter::Paint(bitmap, look);
            return true;
        };
        Resources::RegisterPlaceholder(std::string(entry.path), std::move(recipe));
    }
}

} // namespace game
