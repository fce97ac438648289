/*
 * Lays out a digit pad, a two-page tool panel and the button that joins them, and carries out what
 * the panel's buttons ask for. Control runs from Dev_Locker, which counts taps and opens DevAlert,
 * to the code check, which shows or hides devBtn, and from that button to UIDevTool. Build looks
 * up the settings panel to place the button, so that panel should exist by then. Handlers that act
 * on the board, the user, the season or the store fetch it at the moment of the tap and do nothing
 * without it, so the panel itself remembers little more than its current page.
 */
#include "game/services/UIDevTool.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/task/Tasks.h"
#include "engine/ui/Button.h"
#include "game/board/BoardCellBehaviour.h"
#include "game/board/BoardController.h"
#include "game/board/BoardItemBehaviour.h"
#include "game/board/BoardOriginItemBattery.h"
#include "game/board/BoardOriginItemBehaviour.h"
#include "game/data/BoardLinks.h"
#include "game/data/GameItemProvider.h"
#include "game/data/GameResLoader.h"
#include "game/data/Sha256.h"
#include "game/data/TimeProvider.h"
#include "game/data/UserController.h"
#include "game/events/EventBoardItemDisplay.h"
#include "game/events/IEventStore.h"
#include "game/events/SeasonEvents.h"
#include "game/orders/CustomerQuestManager.h"
#include "game/outgame/OutGameController.h"
#include "game/services/FreeCashManager.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIViews.h"
#include "game/ui/library/UI_Controller.h"

#ifndef QUILLORY_DEV_TOOL_DIGEST
#define QUILLORY_DEV_TOOL_DIGEST ""
#endif

namespace game {

using engine::Color;
using engine::Log;

namespace {

constexpr const char* kSource = "UIDevTool";
constexpr std::string_view kDigest = QUILLORY_DEV_TOOL_DIGEST;
const Color kInk = Color::FromRgba8(60, 52, 46);
const Color kKey = Color::FromRgba8(226, 214, 196);
// The weekday initials the panel shows, Sunday first.
constexpr std::array<const char*, 7> KoreanDays = {"일", "월", "화", "수", "목", "금", "토"};

template <class T>
T* View(const char* name) {
    auto* views = UIViews::Instance();
    return views ? views->Get<T>(name) : nullptr;
}

// Collects the generators now on the board for the grants in OnClick that act on all of them. With
// no board, or no item carrying the component, the list is empty and the caller's loop does
// nothing. The pointers are raw: use the list at once and do not keep it across frames.
std::vector<BoardOriginItemBehaviour*> Generators() {
    std::vector<BoardOriginItemBehaviour*> out;
    if (auto* board = BoardController::Current()) {
        for (auto* item : board->GetBoardItems()) {
            if (auto* origin =
                    item ? item->gameObject().GetComponent<BoardOriginItemBehaviour>() : nullptr) {
                out.push_back(origin);
            }
        }
    }
    return out;
}

} // namespace

// --- the lock --------------------------------------------------------------------------------

void Dev_Locker::OnClick() {
    // The tap is counted before the test, so with LockCount at 20 the first 20 taps return below
    // and the 21st goes on.
    ++currentCount_;
    Log::Debug(kSource, "dev lock taps: {}", currentCount_);
    if (currentCount_ <= LockCount) {
        return;
    }
    // Cleared before the pad is looked for, so the next opening takes a full run of taps again,
    // whether or not this one found a pad.
    currentCount_ = 0;
    if (auto* ui = UI_Controller::GetUIController(); ui && DevAlert::Current()) {
        ui->Open(UIType::DevAlert, UI_Controller::kPopupLayer);
    }
}

DevAlert* DevAlert::Current() {
    auto* ui = UI_Controller::GetUIController();
    // The cast turns a missing panel and a panel of another type into the same null, so callers
    // need only one test.
    return ui ? dynamic_cast<DevAlert*>(ui->Find(UIType::DevAlert)) : nullptr;
}

bool DevAlert::Available() {
    // Build and AttachLocker both ask this first and create nothing when it is false.
    // ValidatePassCode asks it again before comparing.
    return !kDigest.empty();
}

void DevAlert::InPutPassCode(int digit) {
    inputPassCodes_.push_back(digit);
}

bool DevAlert::ValidatePassCode() {
    // This path returns before Close() and leaves devBtn as it was. The digits are dropped, so the
    // next try starts from the first one.
    if (inputPassCodes_.size() < kCodeLength) {
        // The digits are never written out, only how many there were.
        Log::Warn(kSource, "the code needs {} digits, {} were entered", kCodeLength,
                  inputPassCodes_.size());
        inputPassCodes_.clear();
        return false;
    }
    std::string entered;
    // After nine key presses only the first seven count and the last two are ignored. The keys
    // pass 0 to 9, so each adds exactly one character, and leading zeros are kept.
    for (size_t i = 0; i < kCodeLength; ++i) {
        entered += std::to_string(inputPassCodes_[i]);
    }
    inputPassCodes_.clear();
    // The comparison is plain text equality, so the build's digest has to be written in the form
    // Sha256Hex returns.
    const bool ok = Available() && Sha256Hex(entered) == kDigest;
    if (devBtn) {
        // A refused code also hides the button again if an earlier code had revealed it.
        devBtn->SetActive(ok);
    }
    Log::Info(kSource, "developer code {}", ok ? "accepted" : "refused");
    Close();
    return ok;
}

// --- the panel -------------------------------------------------------------------------------

void UIDevTool::RefreshDate() {
    // Read once, so the date and the weekday describe the same moment even around midnight.
    auto now = TimeProvider::Now();
    if (txtDate) {
        txtDate->SetText(fmt::format("{:04}.{:02}.{:02}", now.Year(), now.Month(), now.Day()));
    }
    if (txtDay) {
        // The weekday number is used directly as the index, so it must stay within 0 to 6 and
        // count from Sunday, as KoreanDays does.
        txtDay->SetText(std::string("[") + KoreanDays[static_cast<size_t>(now.DayOfWeek())] + "]");
    }
}

void UIDevTool::OnClickPrevTimer() {
    // The step is added to the current offset, so taps add up: two here and one on the next-day
    // button leave the clock one day back. The labels do not follow the clock by themselves, hence
    // the refresh after each change.
    TimeProvider::SetOffset(TimeProvider::GetOffset() - engine::TimeSpan(1, 0, 0, 0));
    RefreshDate();
}

void UIDevTool::OnClickNextTimer() {
    TimeProvider::SetOffset(TimeProvider::GetOffset() + engine::TimeSpan(1, 0, 0, 0));
    RefreshDate();
}

void UIDevTool::OnClickResetTimer() {
    TimeProvider::Reset();
    RefreshDate();
}

void UIDevTool::OnClickGoldZero() {
    if (auto* user = UserController::Instance()) {
        user->ResetGold();
    }
}

void UIDevTool::OnClickNewRewardBox() {
    GameItemProvider::Params params;
    params.ItemValue = "20202_1";
    GameItemProvider::Provide(ItemType::BoardItem, 1, params);
}

void UIDevTool::OnClickMagic(const std::string& val) {
    // The same test as for any reward: only an item the tables know goes into the box.
    auto id = GameResLoader::ParseIdentity(val);
    // The parse result is tested before it is read, since text that does not parse yields no pair.
    // Both parts must match: a known group with an unknown value is refused as well.
    if (!id || !GameResLoader::FindItem(id->first, id->second)) {
        Log::Warn(kSource, "no item \"{}\" to put into the event box", val);
        return;
    }
    GameItemProvider::Params params;
    params.ItemValue = val;
    GameItemProvider::Provide(ItemType::BoardItem, 1, params);
}

void UIDevTool::OnClickConfirm() {
    if (inputField) {
        OnClickMagic(inputField->text());
    }
}

void UIDevTool::OnClickGetBoardItem() {
    // An empty field is passed over silently here, while OnClickConfirm hands its text on as it is
    // and leaves the refusal to OnClickMagic.
    if (itemIdInputField && !itemIdInputField->text().empty()) {
        OnClickMagic(itemIdInputField->text());
    }
}

void UIDevTool::OnClickOnOffDecoAction() {
    if (auto* street = OutGameController::Current()) {
        // The flag is inverted: true means the effect is off.
        street->effectOff = !street->effectOff;
        Log::Info(kSource, "street purchase zoom {}", street->effectOff ? "off" : "on");
    }
}

void UIDevTool::OnClickAddSeasonEventItems() {
    auto* season = SeasonEvents::Current();
    const ContentsType type = season ? season->ActiveType() : ContentsType::None;
    // The type differs from None only if a season was found, so the second test never reads
    // through a null season.
    if (type == ContentsType::None || !season->Display()) {
        Log::Info(kSource, "[UIDevTool] No active season event");
        return;
    }
    // The event type's numeric value serves as the item group, so renumbering ContentsType would
    // change which items are added.
    const auto group = static_cast<int32_t>(type);
    season->Display()->SetEventItem(group, 4, 10);
    Log::Info(kSource, "[UIDevTool] Added event items for {} (group: {}), value 4 x10",
              engine::EnumToString(type), group);
}

void UIDevTool::OnClickResetFreeCash() {
    // UIFreeCash sets these same two marks, the link one when its page is opened and the reward
    // one when the energy is paid. Clearing both lets the whole offer be run through again.
    FreeCashManager::SetHadReward(false);
    FreeCashManager::SetLinked(false);
    Log::Info(kSource, "[DevTool] FreeCash 상태 초기화 완료");
}

void UIDevTool::OnClickSeasonPassMerge() {
    if (auto* links = IBoardLinks::Current()) {
        links->AddSeasonPassQuestProgress(GameActionType::MERGE, 60);
    }
}

std::string UIDevTool::SeasonEventPackageId(ContentsType type) {
    if (type == ContentsType::None) {
        return {};
    }
    // Handled apart because the rule below only lowers the case and would put no underscore
    // between the two words.
    if (type == ContentsType::NightCity) {
        return "qz_night_city_dia_pkg";
    }
    std::string name = engine::EnumToString(type);
    // The character goes through unsigned char because std::tolower is undefined for negative
    // values other than EOF.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return "qz_" + name + "_dia_pkg";
}

void UIDevTool::OnClickGetSeasonEventPackage() {
    auto* season = SeasonEvents::Current();
    const std::string sku =
        SeasonEventPackageId(season ? season->ActiveType() : ContentsType::None);
    auto* store = IEventStore::Current();
    if (sku.empty() || !store) {
        Log::Info(kSource, "[UIDevTool] No active season event");
        return;
    }
    // The callback holds its own copy of the id and nothing of the panel, so it can run after this
    // method has returned or the panel has closed.
    store->Buy(sku, [sku](bool ok) {
        Log::Info(kSource, "season package {} {}", sku, ok ? "bought" : "not bought");
    });
}

void UIDevTool::ShowPage(int page) {
    if (pages.empty()) {
        return;
    }
    const int count = static_cast<int>(pages.size());
    // Wraps in both directions. In C++ the remainder of a negative number is negative, so the
    // count is added before the second remainder: with two pages, -1 gives -1, then 1, the last
    // page; 2 gives 0, the first.
    currentPage_ = ((page % count) + count) % count;
    for (int i = 0; i < count; ++i) {
        if (pages[static_cast<size_t>(i)]) {
            pages[static_cast<size_t>(i)]->SetActive(i == currentPage_);
        }
    }
}

void UIDevTool::OnClickNextPage() {
    ShowPage(currentPage_ + 1);
}

void UIDevTool::OnClickPrevPage() {
    ShowPage(currentPage_ - 1);
}

void UIDevTool::OnClickCustomerQuest() {
    if (auto* quests = CustomerQuestManager::Current()) {
        quests->Ctr().AddQuest(CustomerQuestManager::kFirstCharacterId);
    }
}

void UIDevTool::OnClickAddCustomerQuestCount() {
    if (auto* quests = CustomerQuestManager::Current()) {
        quests->OnCheatCurrentCustomQuestCountAdd();
    }
}

// The index has to match the position of the button's name in Build; other values do nothing. The
// user may be null and is tested in each case that needs it, while the generator cases rely on an
// empty list instead.
void UIDevTool::OnClick(int idx) {
    auto* user = UserController::Instance();
    switch (idx) {
    case 0:
        for (auto* origin : Generators()) {
            origin->BatteryCharge(300);
        }
        break;
    case 1:
        if (user) {
            user->AddStarPoint(10000);
        }
        break;
    case 2:
        if (user) {
            user->AddGold(5000000, true);
        }
        break;
    case 3:
        if (user) {
            user->AddExp(100);
        }
        break;
    case 4:
        if (user) {
            user->AddEnergy(100);
        }
        break;
    case 5:
        // The user test sits in the loop condition, so without a user the loop ends before its
        // first step.
        for (int i = 0; user && i < 18; ++i) {
            user->LevelUp();
        }
        break;
    case 6:
        if (user) {
            user->AddDia(10000);
        }
        break;
    case 7:
        for (auto* origin : Generators()) {
            origin->LevelUp();
        }
        break;
    case 8:
        for (auto* origin : Generators()) {
            // A generator without a battery is skipped.
            if (auto* battery = origin->Battery()) {
                battery->Consume(1000);
            }
        }
        break;
    case 9:
        // Runs as a task on this panel because the clearing is spread over many frames.
        StartTask(*this, ClearBoard());
        break;
    case 10:
        for (auto* origin : Generators()) {
            // Only generators marked as locked get a new finish time. It is taken from the same
            // TimeProvider that the day buttons shift, not from the device clock directly.
            if (origin->LockItem) {
                origin->SetUnlockFinishTime(
                    (TimeProvider::Now() + engine::TimeSpan(0, 0, 10)).Ticks());
            }
        }
        break;
    default:
        break;
    }
}

engine::Task<> UIDevTool::ClearBoard() {
    auto* board = BoardController::Current();
    if (!board) {
        co_return;
    }
    // The filled cells are listed first and emptied afterwards, so the board is not changed while
    // ForEachCell walks it. Refs are kept because the list lives across frames, in which a cell
    // may go away.
    std::vector<engine::Ref<BoardCellBehaviour>> cells;
    board->ForEachCell([&cells](BoardCellBehaviour& cell) {
        if (!cell.IsEmpty()) {
            cells.emplace_back(&cell);
        }
    });
    Log::Info(kSource, "{}", cells.size());
    for (auto& cell : cells) {
        // Checked again because play goes on between frames: the cell may have been destroyed or
        // emptied since the list was made.
        if (cell && !cell->IsEmpty()) {
            Log::Info(kSource, "Delete In Item : {},{}", cell->X(), cell->Y());
            cell->RemoveItem();
        }
        // One listed cell per frame, skipped ones included, so 30 filled cells take 30 frames.
        co_await engine::Tasks::NextFrame();
    }
}

// --- layout ----------------------------------------------------------------------------------

void UIDevTool::AttachLocker(engine::GameObject& area) {
    if (!DevAlert::Available()) {
        return;
    }
    // The counter and the button share the tap area's object, so hiding it also runs
    // Dev_Locker::OnDisable and restarts the count.
    auto* locker = area.AddComponent<Dev_Locker>();
    auto* button = area.AddComponent<engine::Button>();
    // A label does not take touches by itself.
    if (auto* text = area.GetComponent<engine::Text>()) {
        text->SetRaycastTarget(true);
        button->SetTargetGraphic(text);
    }
    // The handler captures a Ref and tests it, so a tap arriving after the locker is gone does
    // nothing. The other click handlers built below follow the same pattern.
    engine::Ref<Dev_Locker> ref(locker);
    locker->click_ = button->onClick.Subscribe([ref] {
        if (ref) {
            ref->OnClick();
        }
    });
}

void UIDevTool::Build(UIViews& views) {
    if (!DevAlert::Available()) {
        return;
    }
    // The pad: ten keys, confirm, and the hidden button to the panel.
    auto* ui = views.uiController.get();
    // Without a UI controller the pad hangs under the registry's own transform and is not
    // registered further down.
    auto* padRoot = UIFactory::Fill(DevAlert::kName, ui ? &ui->transform() : &views.transform());
    auto* alert = padRoot->AddComponent<DevAlert>();
    alert->tweenType = UI_Base::TweenType::None;
    auto* pad = UIFactory::Rect("Panel", &padRoot->transform(), {420, 620});
    UIFactory::Panel(pad, Color::FromRgba8(255, 248, 236));
    engine::Ref<DevAlert> alertRef(alert);
    for (int digit = 0; digit < 10; ++digit) {
        // Keys 1 to 9 fill three rows of three from slot 0, and zero takes slot 10, the middle of
        // the fourth row. Digit 5 is slot 4, at x 0 and y 90; zero lands at x 0 and y -130, level
        // with the confirm key.
        const int slot = digit == 0 ? 10 : digit - 1;
        const float x = digit == 0 ? 0.f : -120.f + 120.f * static_cast<float>(slot % 3);
        const float y = 200.f - 110.f * static_cast<float>(slot / 3);
        auto* key = UIFactory::Button("key_" + std::to_string(digit), &pad->transform(), {100, 90},
                                      {x, y}, "", kKey);
        key->transform()
            .Find("txtLabel")
            ->gameObject()
            .GetComponent<engine::Text>()
            ->SetText(std::to_string(digit));
        alert->clicks_ += key->onClick.Subscribe([alertRef, digit] {
            if (alertRef) {
                alertRef->InPutPassCode(digit);
            }
        });
    }
    auto* confirm = UIFactory::Button("btnConfirm", &pad->transform(), {100, 90}, {120, -130}, "",
                                      Color::FromRgba8(120, 196, 110));
    confirm->transform().Find("txtLabel")->gameObject().GetComponent<engine::Text>()->SetText("OK");
    alert->clicks_ += confirm->onClick.Subscribe([alertRef] {
        if (alertRef) {
            alertRef->ValidatePassCode();
        }
    });
    padRoot->SetActive(false);
    if (ui) {
        ui->Register(*alert);
    }

    // The panel.
    auto* root = UIFactory::Fill(kName, &views.transform());
    auto* tool = root->AddComponent<UIDevTool>();
    tool->tweenType = TweenType::None;
    tool->showDim = true;
    auto* panel = UIFactory::Rect("Panel", &root->transform(), {660, 1000});
    UIFactory::Panel(panel, Color::FromRgba8(236, 242, 250));
    auto* panelT = &panel->transform();
    tool->txtDate = UIFactory::Label("txtDate", panelT, {300, 50}, {-60, 440}, "", 30, kInk);
    tool->txtDay = UIFactory::Label("txtDay", panelT, {100, 50}, {130, 440}, "", 30, kInk);
    engine::Ref<UIDevTool> self(tool);
    // Creates one button and ties it to an action on the tool. The outer captures are references
    // and serve only while Build runs; the click handler keeps copies of self and action, so an
    // action must not capture Build's locals by reference.
    auto add = [&](engine::Transform* parent, const std::string& name, const char* text,
                   engine::Vec2 at, auto action) {
        auto* b = UIFactory::Button(name, parent, {190, 70}, at, "", kKey);
        b->transform().Find("txtLabel")->gameObject().GetComponent<engine::Text>()->SetText(text);
        tool->clicks_ += b->onClick.Subscribe([self, action] {
            if (self) {
                action(*self);
            }
        });
    };
    // Three columns 210 apart, rows 90 apart going down. Index 4 is column 1 of row 1, so {0,
    // 250}.
    auto grid = [](int i) {
        return engine::Vec2{-210.f + 210.f * static_cast<float>(i % 3),
                            340.f - 90.f * static_cast<float>(i / 3)};
    };

    // Page one: the wallet, the generators, the board and the clock.
    auto* first = UIFactory::Fill("page_0", panelT);
    auto* pt = &first->transform();
    const char* names[] = {"Charge all",      "Star +10000", "Gold +5M",     "Exp +100",
                           "Energy +100",     "Level +18",   "Dia +10000",   "Generators up",
                           "Drain batteries", "Clear board", "Unlock in 10s"};
    // The position in names is the index OnClick receives, so the two lists must change together.
    // The buttons fill cells 0 to 10; the two placed after them continue at cells 11 and 12.
    for (int i = 0; i < 11; ++i) {
        add(pt, "btnDev_" + std::to_string(i), names[i], grid(i),
            [i](UIDevTool& t) { t.OnClick(i); });
    }
    add(pt, "btnGoldZero", "Gold 0", {210, 70}, [](UIDevTool& t) { t.OnClickGoldZero(); });
    add(pt, "btnRewardBox", "Reward box", {-210, -20},
        [](UIDevTool& t) { t.OnClickNewRewardBox(); });
    add(pt, "btnPrevTimer", "- 1 day", {-210, -110}, [](UIDevTool& t) { t.OnClickPrevTimer(); });
    add(pt, "btnResetTimer", "Today", {0, -110}, [](UIDevTool& t) { t.OnClickResetTimer(); });
    add(pt, "btnNextTimer", "+ 1 day", {210, -110}, [](UIDevTool& t) { t.OnClickNextTimer(); });

    // Page two: items into the event box and onto the board, the season, the street, partners.
    auto* second = UIFactory::Fill("page_1", panelT);
    auto* st = &second->transform();
    // The text and the hint are separate labels of the same size in one box, and the input
    // switches between them. Both must exist before they are handed to it.
    auto field = [&](const std::string& name, engine::Vec2 at, const char* hint) {
        auto* box = UIFactory::Rect(name, st, {400, 70}, at);
        UIFactory::Panel(box, Color::FromRgba8(255, 255, 255));
        auto* text = UIFactory::Label("txtInput", &box->transform(), {380, 60}, {}, "", 28, kInk);
        auto* hintText = UIFactory::Label("txtHint", &box->transform(), {380, 60}, {}, "", 26,
                                          Color::FromRgba8(150, 140, 130));
        hintText->SetText(hint);
        auto* input = box->AddComponent<engine::InputField>();
        input->SetTextComponent(text);
        input->SetPlaceholder(hintText);
        input->SetCharacterLimit(16);
        return input;
    };
    tool->inputField = field("inputEventItem", {-100, 340}, "event item 1001_1");
    add(st, "btnConfirm", "Add to box", {210, 340}, [](UIDevTool& t) { t.OnClickConfirm(); });
    tool->itemIdInputField = field("inputBoardItem", {-100, 250}, "board item 5_3");
    add(st, "btnGetBoardItem", "Get item", {210, 250},
        [](UIDevTool& t) { t.OnClickGetBoardItem(); });
    // The magic tools and the pot, one tap each.
    const std::pair<const char*, const char*> magic[] = {
        {"1001_1", "Wand"},   {"1002_1", "Scissors"}, {"1003_1", "Battery"},  {"1004_1", "Joker"},
        {"1005_1", "Opener"}, {"1006_1", "Dart"},     {"6666_1", "Magic pot"}};
    // Starts at grid cell 6 because the two input rows above take the place of cells 0 to 5. The
    // seventh tool ends up alone in the left column at y -20.
    for (size_t i = 0; i < std::size(magic); ++i) {
        const std::string val = magic[i].first;
        add(st, "btnMagic_" + val, magic[i].second, grid(static_cast<int>(i) + 6),
            [val](UIDevTool& t) { t.OnClickMagic(val); });
    }
    add(st, "btnSeasonItems", "Season +10", {-210, -200},
        [](UIDevTool& t) { t.OnClickAddSeasonEventItems(); });
    add(st, "btnDecoAction", "Zoom", {0, -200}, [](UIDevTool& t) { t.OnClickOnOffDecoAction(); });
    add(st, "btnResetFreeCash", "Offer wall", {210, -200},
        [](UIDevTool& t) { t.OnClickResetFreeCash(); });

    add(st, "btnDevCustomerQuest", "Nell's quest", {-210, -110},
        [](UIDevTool& t) { t.OnClickCustomerQuest(); });
    add(st, "btnDevCustomerQuestCount", "Quest +10", {0, -110},
        [](UIDevTool& t) { t.OnClickAddCustomerQuestCount(); });

    add(st, "btnSeasonPassMerge", "Pass merge +60", {210, -110},
        [](UIDevTool& t) { t.OnClickSeasonPassMerge(); });
    add(st, "btnSeasonPackage", "Season pack", {-210, -290},
        [](UIDevTool& t) { t.OnClickGetSeasonEventPackage(); });

    // The pages must be set before ShowPage, which returns at once on an empty list. The paging
    // and close buttons below are children of the panel, not of a page, so they stay visible on
    // both.
    tool->pages = {first, second};
    tool->ShowPage(0);
    add(panelT, "btnPrevPage", "<", {-210, -420}, [](UIDevTool& t) { t.OnClickPrevPage(); });
    add(panelT, "btnClose", "Close", {0, -420}, [](UIDevTool& t) { t.Close(); });
    add(panelT, "btnNextPage", ">", {210, -420}, [](UIDevTool& t) { t.OnClickNextPage(); });
    root->SetActive(false);
    views.Add(kName, tool);

    // The button the right code reveals sits beside the tap area, on the settings' page.
    auto* settings = views.uiController ? views.uiController->Find(UIType::Setting_Modal) : nullptr;
    auto* settingsPage = settings ? settings->transform().Find("Panel") : nullptr;
    auto* opener = UIFactory::Button("btnDev", settingsPage ? settingsPage : &views.transform(),
                                     {120, 56}, {230, -554}, "", Color::FromRgba8(220, 120, 90));
    opener->transform().Find("txtLabel")->gameObject().GetComponent<engine::Text>()->SetText("DEV");
    // The tool is a screen of the registry, drawn below the library's panels: the settings
    // panel gives way first.
    engine::Ref<UIDevTool> toolRef(tool);
    // The tool keeps this subscription although the button sits on another panel. With no settings
    // panel the captured Ref is empty and the tool opens directly.
    tool->clicks_ +=
        opener->onClick.Subscribe([toolRef, settings = engine::Ref<UI_Base>(settings)] {
            if (settings && settings->isOpen()) {
                settings->Close();
            }
            if (toolRef) {
                toolRef->OpenImmediate();
            }
        });
    // Hidden until ValidatePassCode accepts a code. Setting devBtn is what ties the pad to this
    // button; without it an accepted code would reveal nothing.
    opener->gameObject().SetActive(false);
    alert->devBtn = &opener->gameObject();
}

} // namespace game
