/*
 * Builds four information popups in code, each registered with UIViews under its own name and left
 * inactive until it is opened. A shared helper gives them the same page frame. The generator popup
 * is requested through a single pending slot that a small helper component counts down before it
 * fills and opens the page, and closing it may lead on to another view. The magic tool popup works
 * from a queue, showing one tool per opening and reopening itself on close while tools remain. The
 * tools list and the profile panel hold no requests and read their data afresh at each opening.
 */
#include "game/hud/UIInfoPopups.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <exception>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/json/EnumNames.h"
#include "engine/tween/Tweens.h"
#include "game/board/BoardController.h"
#include "game/board/BoardManager.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameString.h"
#include "game/data/RecordView.h"
#include "game/hud/HandleInGameTutorial.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIViews.h"
#include "game/ui/anim/Anim_Effects.h"
#include "game/ui/anim/Anim_MoveXYZ.h"

namespace game {

namespace {

constexpr const char* kSource = "UIInfoPopups";
const engine::Color kInk = engine::Color::FromRgba8(60, 52, 46);
const engine::Color kPage = engine::Color::FromRgba8(255, 248, 236);
// Five 96-unit cells with 8-unit gaps take 512 units across, which fits the 580-unit list made in
// Build. The centring in SetItem counts on five columns, so the two must change together.
constexpr float kSpawnCell = 96;
constexpr int kSpawnColumns = 5;

// The whole text must be one number: from_chars stops at the first character it can't use, so the
// end check turns down "12a". Empty text, a leading space or plus sign and a value beyond int32_t
// give nullopt too, while a minus sign is accepted.
std::optional<int32_t> ParseInt(std::string_view text) {
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// A page with a title and a close button; the content goes under "Panel".
engine::GameObject* MakePage(ViewController& view, engine::Vec2 size, std::string_view titleId,
                             engine::SubscriptionSet& clicks) {
    view.tweenType = ViewController::TweenType::Popup;
    view.showDim = true;
    view.dimClickClose = true;
    auto* page = UIFactory::Rect("Panel", &view.transform(), size);
    UIFactory::Panel(page, kPage);
    // An empty id means a page without a title label; the magic tool popup uses this and puts the
    // tool's name there instead. The label is 160 narrower than the page so that it ends where the
    // close button begins: on a 600-wide page it reaches x = 220, and the 64-wide button centred
    // at 252 starts at 220.
    if (!titleId.empty()) {
        UIFactory::Label("txtTitle", &page->transform(), {size.x - 160, 60}, {0, size.y / 2 - 56},
                         titleId, 36, kInk);
    }
    auto* close =
        UIFactory::CloseButton(&page->transform(), {64, 64}, {size.x / 2 - 48, size.y / 2 - 48},
                               engine::Color::FromRgba8(200, 120, 110));
    // The subscription goes into the set handed in by the caller, which is the view's own clicks_,
    // so the handler is held by the view it closes.
    clicks += UIFactory::OnClick(close, &view, &ViewController::Close);
    return page;
}

// Null while there is no current board. Callers ask again at each use instead of keeping the
// pointer, because it belongs to the board.
BoardManager* Items() {
    auto* board = BoardController::Current();
    return board ? &board->Mgr() : nullptr;
}

} // namespace

// --- new generator -------------------------------------------------------------------------

std::vector<std::pair<int32_t, int32_t>> UINewOriginItem::SpawnList(const BoardItemProperty& row) {
    std::vector<std::pair<int32_t, int32_t>> list;
    // Explicit entries win outright: once spawnItems has anything in it, the groups and rates
    // below are not consulted, even if no entry can be parsed and the list comes out empty.
    if (!row.spawnItems.empty()) {
        for (const auto& entry : row.spawnItems) {
            auto cut = entry.find('_');
            if (entry.empty() || cut == std::string::npos) {
                continue;
            }
            // An entry reads as group, "_", value, and whatever follows a second "_" is ignored:
            // "12_3_50" gives (12, 3). When there is no second "_", find returns npos and substr
            // takes the rest of the text. Entries where either number fails to parse are dropped
            // without a log line.
            auto rest = std::string_view(entry).substr(cut + 1);
            auto group = ParseInt(std::string_view(entry).substr(0, cut));
            auto value = ParseInt(rest.substr(0, rest.find('_')));
            if (group && value) {
                list.emplace_back(*group, *value);
            }
        }
        return list;
    }
    // Without explicit entries, each group is paired with the levels 1 to n, where n is the number
    // of rates; the rates themselves are not read. Groups 7 and 8 with two rates give (7,1),
    // (7,2), (8,1), (8,2).
    for (int32_t group : row.spawnGroupIds) {
        for (size_t k = 0; k < row.spawnValueRates.size(); ++k) {
            list.emplace_back(group, static_cast<int32_t>(k) + 1);
        }
    }
    return list;
}

ViewController* UINewOriginItem::SetItem(const BoardItemProperty* generator) {
    try {
        if (generator == nullptr) {
            engine::Log::Warn(kSource, "BoardItemProperty is null");
            ForceClose();
            return nullptr;
        }
        // Stored before the check for spawn data, so Prop() and OnClose see this generator even
        // when the popup is refused. Only the pointer is kept, so the row must outlive its use
        // here.
        prop_ = generator;
        if (generator->spawnGroupIds.empty() && generator->spawnItems.empty()) {
            ForceClose();
            return nullptr;
        }
        if (txtName) {
            txtName->SetText(GameString::BoardItemName(generator->group, generator->value));
        }
        if (imgItem) {
            imgItem->SetSprite(GameResLoader::BoardItem(generator, false));
        }
        // Without a list holder the popup still counts as filled: the name and picture are set,
        // and the caller gets the view to open.
        if (!rootItem) {
            engine::Log::Warn(kSource, "rootItem is null");
            return this;
        }
        auto& root = rootItem->transform();
        // Destroyed at the end of the frame: hidden at once so the new ones stand alone.
        for (int i = root.childCount() - 1; i >= 0; --i) {
            auto& child = root.GetChild(i)->gameObject();
            child.SetActive(false);
            engine::GameObject::Destroy(&child);
        }
        auto list = SpawnList(*generator);
        for (size_t i = 0; i < list.size(); ++i) {
            auto [group, value] = list[i];
            // Column 2 is the middle one of five, so it lands on x = 0, and rows go down from the
            // top. Cell 0 sits at (-208, -48); cell 7 is in column 2 of the second row, at (0,
            // -152). The integer division in y is what gives the row.
            float x = (static_cast<float>(i % kSpawnColumns) - 2) * (kSpawnCell + 8);
            float y = -static_cast<float>(i / kSpawnColumns) * (kSpawnCell + 8) - kSpawnCell / 2;
            auto* cell = UIFactory::Rect(fmt::format("spawn_{}_{}", group, value), &root,
                                         {kSpawnCell, kSpawnCell}, {x, y}, {0.5f, 1});
            UIFactory::Panel(cell, engine::Color::FromRgba8(250, 236, 212));
            auto* icon = UIFactory::Rect("imgItem", &cell->transform(), {80, 80});
            auto* image = icon->AddComponent<engine::Image>();
            auto sprite = GameResLoader::BoardItem(group, value);
            image->SetSprite(sprite);
            image->SetPreserveAspect(true);
            // With no sprite the image is switched off, which leaves the cell's plain panel in the
            // list instead of an empty picture.
            image->SetEnabled(sprite != nullptr);
        }
        return this;
    } catch (const std::exception& e) {
        engine::Log::Error(kSource, "Error in SetItem: {}", e.what());
        // A null result tells the opener not to open the popup, though the fields set before the
        // exception keep their new contents.
        return nullptr;
    }
}

void UINewOriginItem::ShowNewOrigin(const BoardItemProperty& generator) {
    // The first-play tutorial's board steps keep the board to themselves.
    if (HandleInGameTutorial::IsMergeTutorial()) {
        return;
    }
    // There is one slot, not a queue: a second generator announced before the delay runs out
    // replaces the first and starts the delay again. The row is kept by address until the opener
    // takes it.
    pending_ = &generator;
    pendingDelay_ = kOpenDelay;
}

void UINewOriginItem::OnClose() {
    if (rootItem) {
        auto& root = rootItem->transform();
        // Destroyed at the end of the frame: hidden at once so the new ones stand alone.
        for (int i = root.childCount() - 1; i >= 0; --i) {
            auto& child = root.GetChild(i)->gameObject();
            child.SetActive(false);
            engine::GameObject::Destroy(&child);
        }
    }
    // Generators from level 5 up lead on to the merge pass offer when their popup closes, and
    // lower ones end here. The offer is looked up by name at that moment, and nothing opens if no
    // such view is registered.
    if (prop_ == nullptr || prop_->value < kMergePassLevel) {
        return;
    }
    auto* views = UIViews::Instance();
    if (views == nullptr) {
        engine::Log::Warn(kSource, "UIViews.Instance is null");
        return;
    }
    if (auto* offer = views->Find("mergePassEncouragement")) {
        offer->Open();
    }
}

UINewOriginItem* UINewOriginItem::Build(UIViews& views) {
    auto* root = UIFactory::Fill(kName, &views.transform());
    auto* view = root->AddComponent<UINewOriginItem>();
    auto* page = MakePage(*view, {640, 820}, "new_origin_title", view->clicks_);
    view->txtName =
        UIFactory::Label("txtName", &page->transform(), {560, 50}, {0, 290}, "", 32, kInk);
    auto* icon = UIFactory::Rect("imgItem", &page->transform(), {160, 160}, {0, 170});
    view->imgItem = icon->AddComponent<engine::Image>();
    view->imgItem->SetPreserveAspect(true);
    UIFactory::Label("txtSpawn", &page->transform(), {560, 40}, {0, 60}, "new_origin_spawns", 24,
                     kInk);
    auto* list = UIFactory::Rect("rootItem", &page->transform(), {580, 360}, {0, -140});
    // The pivot moves to the top centre before the position is set, so y = 30 becomes the list's
    // top edge, just under the "new_origin_spawns" label, and rows grow downwards from there.
    list->transform().rectTransform()->SetPivot({0.5f, 1});
    list->transform().rectTransform()->SetAnchoredPosition({0, 30});
    view->rootItem = list;
    root->SetActive(false);
    views.Add(kName, view);
    // The board's first-placement call waits its moment here, so the popup opens 0.5 s later.
    struct Opener : engine::Component {
        engine::Ref<UINewOriginItem> view;
        void Update() override {
            if (!view || view->pending_ == nullptr) {
                return;
            }
            // The time is taken off frame by frame and the popup opens in the frame where the
            // remainder reaches zero or less, so a long frame opens it at once.
            view->pendingDelay_ -= engine::Time::Get().deltaTime;
            if (view->pendingDelay_ > 0) {
                return;
            }
            const auto* row = view->pending_;
            // Cleared before SetItem runs, so each request is tried once; a generator that SetItem
            // refuses is not tried again on the next frame.
            view->pending_ = nullptr;
            if (auto* shown = view->SetItem(row)) {
                shown->Open();
            }
        }
    };
    // The opener sits on the views' own object because the popup's root was made inactive above
    // and could not count down its own delay. As a local class of a member function it may use the
    // popup's private fields.
    views.gameObject().AddComponent<Opener>()->view = view;
    return view;
}

// --- new magic tool ------------------------------------------------------------------------

std::pair<int, int> UINewMagicItem::GetMagicItemScope(MergeItemType type, int value) {
    // Levels outside 1 to 3 give 0 as the second number, whichever branch is taken. Wand and
    // scissor follow 3 * value + 1, so levels 1, 2 and 3 give 4, 7 and 10; the joker is one higher
    // at 5, 8 and 11. Battery and dart don't follow a formula and are listed one by one.
    bool inRange = value >= 1 && value <= 3;
    auto pick = [&](int a, int b, int c) {
        return !inRange ? 0 : value == 1 ? a : value == 2 ? b : c;
    };
    switch (type) {
    case MergeItemType::MagicTool_Wand:
        return {1, inRange ? 3 * value + 1 : 0};
    case MergeItemType::MagicTool_Scissor:
        return {2, inRange ? 3 * value + 1 : 0};
    case MergeItemType::MagicTool_Battery:
        return {3, pick(4, 7, 8)};
    case MergeItemType::MagicTool_Joker:
        return {1, inRange ? 3 * value + 2 : 0};
    case MergeItemType::MagicTool_Opener:
        return {1, inRange ? value : 0};
    case MergeItemType::MagicTool_Dart:
        return {1, pick(5, 8, 12)};
    default:
        return {0, 0};
    }
}

std::string UINewMagicItem::TypeName(MergeItemType type) {
    std::string name(engine::EnumToString(type));
    auto cut = name.find('_');
    // A name without "_" gives an empty string. "MagicTool_Wand" becomes "wand", which SetItem
    // turns into the text ids "magic_wand" and "magic_wand_guide", so renaming an enumerator also
    // changes the ids that are looked up.
    name = cut == std::string::npos ? std::string() : name.substr(cut + 1);
    // The character is taken as unsigned because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

void UINewMagicItem::SetItem(const BoardItemProperty& tool) {
    prop_ = &tool;
    if (player) {
        auto clip = std::find_if(videoData.begin(), videoData.end(), [&](const VideoType& v) {
            return v.mergeType == tool.mergeItemType;
        });
        if (clip != videoData.end() && !clip->videoClip.empty()) {
            player->SetClip(clip->videoClip, kClipLength);
        } else {
            // The player is shared by all tools, so a tool without a clip has to clear it, or the
            // previous tool's clip would play.
            player->ClearClip();
        }
    }
    if (imgItem) {
        imgItem->SetSprite(GameResLoader::BoardItem(&tool, false));
    }
    auto name = TypeName(tool.mergeItemType);
    if (txtName) {
        txtName->SetText(GameString::BoardItemName(tool.group, tool.value));
    }
    auto& strings = StringTables::Current();
    const auto descId = fmt::format("magic_{}", name);
    const auto guideId = fmt::format("magic_{}_guide", name);
    if (itemDesc) {
        itemDesc->SetText(strings.Get(descId));
    }
    if (itemGuide) {
        auto [first, second] = GetMagicItemScope(tool.mergeItemType, tool.value);
        itemGuide->SetText(tool.mergeItemType == MergeItemType::MagicTool_Opener
                               ? strings.Get(guideId, {first})
                               : strings.Get(guideId, {first, second}));
    }
}

void UINewMagicItem::OnEnable() {
    engine::Component::OnEnable();
}

void UINewMagicItem::ShowNewMagicTool(const BoardItemProperty& tool) {
    // Tools met while the popup is open or about to open only join the queue; OnClose brings them
    // up one at a time, in the order they were met.
    pending_.push_back(&tool);
    if (!queued_ && !isOpen()) {
        // Set before Open() because OnWillOpen clears it. If Open() gets there at once, setting
        // the flag afterwards would leave it true and later tools would wait in the queue with
        // nothing to open them.
        queued_ = true;
        Open();
    }
}

void UINewMagicItem::OnWillOpen() {
    queued_ = false;
    // Takes one tool per opening. If the view is opened with an empty queue, it keeps showing what
    // the last SetItem put there.
    if (!pending_.empty()) {
        SetItem(*pending_.front());
        pending_.pop_front();
    }
}

void UINewMagicItem::OnClose() {
    queued_ = false;
    // The next tool met meanwhile waits its turn in the queue.
    if (!pending_.empty()) {
        queued_ = true;
        Open();
    }
}

void UINewMagicItem::OnPlay() {
    if (player) {
        player->Play();
    }
}

void UINewMagicItem::OnDisable() {
    if (player) {
        // The hidden popup keeps no clip; the next queued tool sets its own in SetItem before
        // OnDidOpen starts playback.
        player->ClearClip();
    }
    engine::Component::OnDisable();
}

UINewMagicItem* UINewMagicItem::Build(UIViews& views) {
    auto* root = UIFactory::Fill(kName, &views.transform());
    auto* view = root->AddComponent<UINewMagicItem>();
    auto* page = MakePage(*view, {620, 760}, "", view->clicks_);
    view->txtName =
        UIFactory::Label("txtName", &page->transform(), {540, 56}, {0, 310}, "", 34, kInk);
    auto* glow = UIFactory::Rect("highLight", &page->transform(), {300, 300}, {0, 120});
    UIFactory::Panel(glow, engine::Color::FromRgba8(255, 226, 140, 180));
    view->highLight = glow;
    // The glow behind the tool turns slowly and pulses while the screen shows.
    glow->AddComponent<Anim_ContinuousRotation>()->rotationSpeed = 180;
    auto* pulse = glow->AddComponent<Anim_ScaleXYZ>();
    pulse->tweenType = TweenAxisType::Type_XYZ;
    pulse->targetVector = {0.5f, 0.5f, 0.5f};
    pulse->Duration = 0.7f;
    pulse->EaseType = engine::Ease::InOutQuad;
    auto* icon = UIFactory::Rect("imgItem", &page->transform(), {100, 100}, {-215, 120});
    view->imgItem = icon->AddComponent<engine::Image>();
    view->imgItem->SetPreserveAspect(true);
    // The clip of the tool at work, over the glow.
    auto* screen = UIFactory::Rect("player", &page->transform(), {230, 230}, {0, 120});
    view->player = screen->AddComponent<engine::VideoPlayer>();
    view->player->isLooping = true;
    // SetItem searches this list by tool kind. A kind that is missing here still gets its popup,
    // only without a clip.
    view->videoData = {{MergeItemType::MagicTool_Wand, "magic_wand"},
                       {MergeItemType::MagicTool_Scissor, "magic_scissor"},
                       {MergeItemType::MagicTool_Battery, "magic_battery"},
                       {MergeItemType::MagicTool_Joker, "magic_joker"},
                       {MergeItemType::MagicTool_Opener, "magic_opener"},
                       {MergeItemType::MagicTool_Dart, "magic_dart"}};
    view->itemDesc =
        UIFactory::Label("itemDesc", &page->transform(), {540, 110}, {0, -110}, "", 24, kInk);
    view->itemGuide =
        UIFactory::Label("itemGuide", &page->transform(), {540, 110}, {0, -240}, "", 22, kInk);
    root->SetActive(false);
    views.Add(kName, view);
    return view;
}

// --- magic tools list ----------------------------------------------------------------------

void UIMagicItemInfo::OnWillOpen() {
    auto* items = Items();
    for (auto& info : infoBtns_) {
        // Looked up again at each opening, since the rows come from the current board. With no
        // board or no matching row the name is blank, and the null property makes the button's
        // click do nothing.
        info.property = items ? items->GetItemPropAtMergeItemType(info.type) : nullptr;
        if (info.itemName) {
            info.itemName->SetText(info.property ? StringTables::Current().Get(fmt::format(
                                                       "item_group_{}", info.property->group))
                                                 : "");
        }
    }
}

UIMagicItemInfo* UIMagicItemInfo::Build(UIViews& views) {
    auto* root = UIFactory::Fill(kName, &views.transform());
    auto* view = root->AddComponent<UIMagicItemInfo>();
    auto* page = MakePage(*view, {600, 820}, "magic_info_title", view->clicks_);
    const MergeItemType tools[] = {
        MergeItemType::MagicTool_Wand,    MergeItemType::MagicTool_Scissor,
        MergeItemType::MagicTool_Battery, MergeItemType::MagicTool_Joker,
        MergeItemType::MagicTool_Opener,  MergeItemType::MagicTool_Dart};
    engine::Ref<UIMagicItemInfo> self(view);
    for (size_t i = 0; i < std::size(tools); ++i) {
        auto* button = UIFactory::Button(
            "btn_" + UINewMagicItem::TypeName(tools[i]), &page->transform(), {500, 90},
            {0, 240 - static_cast<float>(i) * 100}, "", engine::Color::FromRgba8(250, 226, 180));
        auto* label = button->transform().Find("txtLabel");
        auto* text = label ? label->gameObject().GetComponent<engine::Text>() : nullptr;
        if (text) {
            text->SetColor(kInk);
            text->SetFontSize(28);
        }
        view->infoBtns_.push_back({tools[i], engine::Ref<engine::Text>(text), nullptr});
        // The handler keeps an index, not a pointer to the entry, because later push_back calls in
        // this loop can move the vector's storage. It reads the row at click time, so it sees what
        // the latest OnWillOpen found.
        view->clicks_ += button->onClick.Subscribe([self, i] {
            if (!self || i >= self->infoBtns_.size() || !self->infoBtns_[i].property) {
                return;
            }
            const auto* row = self->infoBtns_[i].property;
            UIOpenInfoView::OpenItemBook(row->group, row->value, true);
        });
    }
    root->SetActive(false);
    views.Add(kName, view);
    return view;
}

// --- profile -------------------------------------------------------------------------------

void UIInfoPanel::SetInfo() {
    const auto& pass = RecordView::GetPassData();
    if (lvTxt) {
        lvTxt->SetText(std::to_string(RecordView::GetLevelData().Level));
    }
    if (orderCntTxt) {
        orderCntTxt->SetText(std::to_string(pass.salesCount));
    }
    if (mergeCntTxt) {
        mergeCntTxt->SetText(std::to_string(pass.mergeCount));
    }
    if (gameStartTxt) {
        auto first = RecordView::GetContentsData().FirstSession;
        // A first session of zero or below counts as not recorded and leaves the field blank.
        gameStartTxt->SetText(first > 0 ? engine::DateTime(first).ToString("yyyy-MM-dd") : "");
    }
    if (idTxt) {
        const auto& id = RecordView::GetAllData().ID;
        // The id may be absent as well as empty, and both cases show this fixed text, which does
        // not go through the string tables.
        idTxt->SetText(!id || id->empty() ? std::string("Social Login Error") : *id);
    }
}

UIInfoPanel* UIInfoPanel::Build(UIViews& views) {
    auto* root = UIFactory::Fill(kName, &views.transform());
    auto* view = root->AddComponent<UIInfoPanel>();
    auto* page = MakePage(*view, {600, 700}, "profile_title", view->clicks_);
    struct Row {
        const char* label;
        const char* name;
        engine::Ref<engine::Text> UIInfoPanel::*field;
    };
    // Each row ties a label's text id to the object name and the member that receives the value
    // label, so a new line on the panel needs an entry here and its text in SetInfo. Rows step
    // down by 90 from y = 180, which puts the fifth at -180.
    const Row rows[] = {{"profile_level", "lvTxt", &UIInfoPanel::lvTxt},
                        {"profile_orders", "orderCntTxt", &UIInfoPanel::orderCntTxt},
                        {"profile_merges", "mergeCntTxt", &UIInfoPanel::mergeCntTxt},
                        {"profile_first_play", "gameStartTxt", &UIInfoPanel::gameStartTxt},
                        {"profile_player_id", "idTxt", &UIInfoPanel::idTxt}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        float y = 180 - static_cast<float>(i) * 90;
        UIFactory::Label(std::string("label_") + rows[i].name, &page->transform(), {240, 50},
                         {-150, y}, rows[i].label, 24, kInk);
        view->*rows[i].field = UIFactory::ShrinkToFit(
            UIFactory::Label(rows[i].name, &page->transform(), {300, 50}, {130, y}, "", 26, kInk),
            16);
    }
    root->SetActive(false);
    views.Add(kName, view);
    return view;
}

} // namespace game
