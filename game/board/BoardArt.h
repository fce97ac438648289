#pragma once
// The board's own placeholder pictures while it has no art: cells, the panel under the grid,
// the order highlight and merge glow, the selection cursor, the guide ring, the closed box, the
// frost of a frozen item, the last-level crown, the burst effect, the ad badge and the lock
// badge that shows a cell's unlock level. Files under assets/img still win.

#include <string>
#include <string_view>

namespace game {

class BoardArt {
public:
    // Registers the painters with the running engine's resource loader.
    static void Register();

    static constexpr std::string_view kCell = "Img/Board/Cell";
    static constexpr std::string_view kCellPlain = "Img/Board/CellPlain";
    static constexpr std::string_view kPanel = "Img/Board/Panel";
    // A white rounded panel, for tinting.
    static constexpr std::string_view kPlain = "Img/Board/Plain";
    static constexpr std::string_view kHighlight = "Img/Board/Highlight";
    static constexpr std::string_view kMergeGlow = "Img/Board/MergeGlow";
    static constexpr std::string_view kCursor = "Img/Board/Cursor";
    static constexpr std::string_view kGuide = "Img/Board/Guide";
    static constexpr std::string_view kBoxCover = "Img/Board/BoxCover";
    static constexpr std::string_view kFrost = "Img/Board/Frost";
    static constexpr std::string_view kLastValue = "Img/Board/LastValue";
    static constexpr std::string_view kBurst = "Img/Board/Burst";
    static constexpr std::string_view kAd = "Img/Board/Ad";
    static constexpr std::string_view kExpand = "Img/Board/Expand";
    // The lock badge of a cell that opens at `level`; level 0 is a bare padlock.
    static std::string LockBadge(int level);
};

} // namespace game
