/*
 * Turns an identity text such as "3_12" into group 3 and value 12, and falls back to one fixed
 * item when the text does not parse.
 */
#include "game/data/MergeItemProperty.h"

#include <charconv>

namespace game {
namespace {

bool ParseInt(std::string_view text, int32_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // from_chars stops at the first character that is no digit, so "12a" converts to 12; requiring
    // ptr to reach the end rejects it.
    return !text.empty() && ec == std::errc{} && ptr == end;
}

} // namespace

MergeItemProperty::MergeItemProperty(ShopType type, std::string_view identity) : Type(type) {
    auto split = identity.find('_');
    bool twoParts =
        split != std::string_view::npos && identity.find('_', split + 1) == std::string_view::npos;
    if (twoParts && ParseInt(identity.substr(0, split), group) &&
        ParseInt(identity.substr(split + 1), value)) {
        return;
    }
    // A failed second half can come after group was written ("3_x" leaves 3 there), so all three
    // fields are set again.
    Type = static_cast<ShopType>(1);
    group = 1;
    value = 1;
}

} // namespace game
