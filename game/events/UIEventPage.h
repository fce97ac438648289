#pragma once
// The season event's page: the hub with one entry per event screen (the board, the daily gift,
// the packages, the parade). An entry closes the page and opens its screen; the board's entry
// goes to the main board first when the street shows. The page builds its entries in one of two
// ways: generated from its list, each showing its picture in the player's language (the name is
// lettered on the picture), or handed to entries placed on the page in advance, which carry
// their own translated labels.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "game/data/ContentsType.h"
#include "game/events/EventPackageBase.h"
#include "game/ui/LangCodes.h"

namespace game {

enum class EValentineCellType : int32_t { Board = 0, Daily = 1, Package = 2, Parade = 3 };

// How the page builds its entries.
enum class EEventPageConfigType : int32_t { Sprites = 0, LocalizedTexts = 1 };

// One entry's settings: its theme, its kind and its pictures by kind and language (sprite
// paths).
struct EventPageCellSO {
    ContentsType contentsType = ContentsType::None;
    EValentineCellType cellType = EValentineCellType::Board;
    std::map<EValentineCellType, std::map<LangCodes, std::string>> eventIconDic;

    // The picture of this entry's kind in the player's language; none when either map lacks
    // the key or no such picture exists.
    engine::SpritePtr EventIcon() const;
    engine::SpritePtr EventIcon(LangCodes lang) const;
};

// One entry of the page's list: its settings and the screen it opens.
struct EventPageCellData {
    EventPageCellSO cell;
    EValentineCellType callUI = EValentineCellType::Board;
};

class UIEventPage;

// The view of one entry.
class EventPageCell : public engine::Component {
public:
    engine::Ref<engine::Image> cellImage;
    engine::Ref<UIEventPage> page;

    void SetCellData(const EventPageCellData& data);
    bool HasData() const { return hasData_; }
    EValentineCellType callUI() const { return callUI_; }
    // The tap: the page closes and the entry's screen opens; nothing for an entry without data.
    void OnPointerClick();

private:
    EValentineCellType callUI_ = EValentineCellType::Board;
    bool hasData_ = false;
};

class UIEventPage : public EventPackageBase {
public:
    static constexpr const char* kName = "eventPage";
    // The game's page generates its entries; a page built with `LocalizedTexts` has its
    // labelled entries placed at once.
    static UIEventPage* Build(UIViews& views,
                              EEventPageConfigType mode = EEventPageConfigType::Sprites);

    // Settings: where the entries stand, the list and how the entries are built.
    engine::Ref<engine::GameObject> rootCell;
    std::vector<EventPageCellData> eventPageCells;
    EEventPageConfigType configType = EEventPageConfigType::Sprites;

    // The page's list for a theme: the daily gift, the board, the packages and the parade, each
    // with its pictures in the five languages.
    static std::vector<EventPageCellData> EntriesFor(ContentsType theme);
    // Sets the list; the page takes the daily gift at once when the first entry opens it, so
    // that the badge can ask before the page has been opened.
    void SetEntries(std::vector<EventPageCellData> entries);
    // The themes whose entries get their data (the calendar's open season events).
    void SetContentsTypes(std::vector<ContentsType> types) { contentsTypes_ = std::move(types); }

    // Builds the entries (once, at the page's first opening) and takes the daily gift when the
    // first entry opens it.
    void GenerateEventCell();
    void AssignPage();
    const std::vector<engine::Ref<EventPageCell>>& Cells() const { return cells_; }

    // Whether the daily gift can be claimed today (the badge's question); false for a page
    // without a daily gift.
    bool CheckDay() const;
    // An entry's tap.
    void OnClickCell(EValentineCellType type);

    std::function<bool()> dailyGiftClaimable;
    std::function<void(EValentineCellType)> openScreen;

protected:
    void OnWillOpen() override;
    void Refresh() override;

private:
    EventPageCell* MakeCell(EValentineCellType type, size_t index);

    std::vector<ContentsType> contentsTypes_;
    std::vector<engine::Ref<EventPageCell>> cells_;
    bool generated_ = false;
    bool hasDailyGift_ = false;
};

} // namespace game
