#pragma once
// What the generated picture of a board item or game icon shows: the outline that tells its
// kind, the chain's colour and glyph, what a generator or box gives, and the level.

#include <cstdint>

#include "engine/core/Math.h"

namespace game {

struct ItemLook {
    // The outline that tells kinds apart at a glance.
    enum class Frame : int32_t {
        Item,      // a disc with the chain's glyph
        Generator, // a little house with a spark, showing what it makes
        Box,       // a gift box with a ribbon, showing what it holds
        Currency,  // the currency's own icon on a pale disc
        Note,      // a paper slip for customer quests
        Tool,      // a magic tool or pot on a sparkling ring
        Icon,      // a bare icon for the HUD and rewards
    };
    // Pictures other than chain glyphs.
    enum class Icon : int32_t {
        None,
        Coin,
        Gem,
        Bolt,
        Star,
        Exp,
        Battery,
        Wand,
        Scissors,
        Card,
        Key,
        Dart,
        Pot,
        Order,
        Gift,
        Flag,
        Bubble,
        Lock,
    };

    // Outline and colours
    Frame frame = Frame::Item;
    engine::Color color = engine::Color::White();
    int glyph = 0;
    // What a generator makes or a box holds: a chain glyph in its colour, or an icon.
    int innerGlyph = -1;
    engine::Color innerColor = engine::Color::White();
    Icon icon = Icon::None;
    // The level drawn as a number in a badge (0: none), and the greyed, padlocked look of a
    // timed item that is not open yet.
    int level = 0;
    bool closed = false;
};

} // namespace game
