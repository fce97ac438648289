/*
 * Draws, prices, sells and stores a short list of board items that is replaced when its period
 * ends. SetUI brings the list up to date, either from PlayerPrefs or through SetItems, which fills
 * the slots with Draw; Draw narrows the item table by kind, then chain, then drop rate. Buy and
 * the paid redraw in OnClick take the payment first, change products_ next and save last, so
 * payment and result go into the same commit. The item table is reached through the current board,
 * so without a board nothing can be drawn, priced or bought.
 */
#include "game/shop/LimitedGoods.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/board/BoardController.h"
#include "game/board/BoardManager.h"
#include "game/data/GameAnalytics.h"
#include "game/data/GameEvents.h"
#include "game/data/GameItemProvider.h"
#include "game/data/GameRun.h"
#include "game/data/TimeProvider.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/data/WalletLinks.h"

namespace game {

namespace {
constexpr const char* kLog = "LimitedGoods";

// Gives a number from 0 to n - 1, as both bounds of the distribution are inclusive. For n of zero
// or less it answers 0, so a caller using the answer as an index must rule out an empty list
// itself.
int64_t RandomBelow(int64_t n) {
    if (n <= 0) {
        return 0;
    }
    std::uniform_int_distribution<int64_t> pick(0, n - 1);
    return pick(engine::Engine::Current().random());
}

// Shuffles in place from the back: with 4 entries, k is drawn from 0 to 3 and that entry goes to
// index 3, then from 0 to 2 for index 2, and so on. An entry that draws its own place stays.
template <class T>
void ShuffleList(std::vector<T>& list) {
    for (auto n = static_cast<int64_t>(list.size()); n > 1;) {
        const auto k = RandomBelow(n);
        --n;
        if (k != n) {
            std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
        }
    }
}

// A new offer's id: the game's random numbers mixed with the clock, so a draw that repeats an
// earlier run's random sequence still gets ids of its own.
std::string NewGuid() {
    // Two numbers fill the 8-4-4-4-12 hex digits of a version 4 GUID. The literal 4 is the version
    // digit, and 0x8000 over 14 bits keeps the fourth group between 8000 and bfff, as the variant
    // requires.
    auto& random = engine::Engine::Current().random();
    const uint64_t a = random() ^ static_cast<uint64_t>(TimeProvider::Now().Ticks());
    const uint64_t b = random();
    return fmt::format("{:08x}-{:04x}-4{:03x}-{:04x}-{:012x}", a >> 32, (a >> 16) & 0xffff,
                       a & 0xfff, 0x8000 | ((b >> 48) & 0x3fff), b & 0xffffffffffffULL);
}

nlohmann::json ToJson(const std::vector<SavedItemInfo>& items) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& item : items) {
        list.push_back({{"id", item.id},
                        {"group", item.group},
                        {"value", item.value},
                        {"purchased", item.purchased},
                        {"cost", static_cast<int>(item.cost)}});
    }
    return nlohmann::ordered_json{{"items", list}};
}

// Throws when the text is not JSON or a field is missing; Load catches that and treats the stored
// offer as unreadable. The currency comes from the caller, because each key holds one currency,
// and the written cost field is not read.
std::vector<SavedItemInfo> FromJson(const std::string& text, SavedItemInfo::Cost cost) {
    const auto root = nlohmann::json::parse(text);
    std::vector<SavedItemInfo> items;
    for (const auto& entry : root.at("items")) {
        SavedItemInfo item;
        item.id = entry.at("id").get<std::string>();
        item.group = entry.at("group").get<int32_t>();
        item.value = entry.at("value").get<int32_t>();
        item.purchased = entry.at("purchased").get<bool>();
        item.cost = cost;
        items.push_back(std::move(item));
    }
    return items;
}
} // namespace

LimitedGoods::LimitedGoods() : attached_(ILimitedGoods::Set(this)) {}

LimitedGoods& LimitedGoods::Instance() {
    return GameRun::Current().Get<LimitedGoods>();
}

// The weights add up to 100, but nothing depends on that: Draw sums the weights of the kinds that
// have candidates and draws below that sum.
const std::vector<std::pair<int, ShopType>>& LimitedGoods::ProductRate() {
    static const std::vector<std::pair<int, ShopType>> rates = {{5, ShopType::Origin},
                                                                {33, ShopType::A},
                                                                {32, ShopType::B},
                                                                {20, ShopType::C},
                                                                {10, ShopType::Magic}};
    return rates;
}

const BoardManager* LimitedGoods::Mgr() const {
    auto* board = BoardController::Current();
    return board ? &board->Mgr() : nullptr;
}

const BoardItemProperty* LimitedGoods::PropOf(const SavedItemInfo& offer) const {
    const auto* mgr = Mgr();
    return mgr ? mgr->GetItemProp(offer.group, offer.value) : nullptr;
}

// Answers 0 for an item without a table row, which is not a price to charge: Buy checks PropOf
// before it asks.
int64_t LimitedGoods::PriceOf(const SavedItemInfo& offer) const {
    const auto* prop = PropOf(offer);
    if (prop == nullptr) {
        return 0;
    }
    return offer.cost == SavedItemInfo::Cost::Energy ? prop->rateInfo.energyPrice
                                                     : prop->rateInfo.diaPrice;
}

engine::DateTime LimitedGoods::PeriodEnd() const {
    const auto& cycles = UserAPI::GetLifeCycle().dateCycle;
    auto it = cycles.find(TimerKey);
    return engine::DateTime(it == cycles.end() ? 0 : std::max<int64_t>(0, it->second));
}

engine::TimeSpan LimitedGoods::RemainTime() const {
    const auto left = PeriodEnd() - TimeProvider::Now();
    return left > engine::TimeSpan::Zero() ? left : engine::TimeSpan::Zero();
}

void LimitedGoods::RestartPeriod() {
    const auto end = TimeProvider::Now() + engine::TimeSpan(0, RefreshMinutes, 0);
    UserAPI::GetLifeCycle().dateCycle[TimerKey] = end.Ticks();
}

bool LimitedGoods::SetUI() {
    if (Mgr() == nullptr) {
        return false;
    }
    const auto now = TimeProvider::Now();
    const auto end = PeriodEnd();
    // A period ending further ahead than a whole period was set by a clock that stood ahead.
    const bool farAhead = end - now > engine::TimeSpan(0, RefreshMinutes, 0);
    // The order of the cases matters: a missing or ended period is redrawn without reading the
    // stored list, a running one is read unless a list is already held, and the far-ahead case is
    // reached only with a usable list.
    if (end.Ticks() == 0 || now >= end) {
        SetItems();
    } else if (!loaded_ && !Load()) {
        SetItems();
    } else if (farAhead) {
        // If the clock once stood two hours ahead, the stored end can be 2.5 hours away. The
        // offers stay and the period is cut to 30 minutes from now.
        RestartPeriod();
        SaveCurrentItems();
    }
    return true;
}

bool LimitedGoods::Load() {
    if (!engine::PlayerPrefs::HasKey(DiaItemsKey) || !engine::PlayerPrefs::HasKey(EnergyItemsKey)) {
        return false;
    }
    try {
        // Both lists are parsed before products_ is touched, so a text that throws leaves the list
        // in memory as it was.
        auto dia = FromJson(engine::PlayerPrefs::GetString(DiaItemsKey), SavedItemInfo::Cost::Dia);
        auto energy =
            FromJson(engine::PlayerPrefs::GetString(EnergyItemsKey), SavedItemInfo::Cost::Energy);
        products_.clear();
        for (auto* list : {&dia, &energy}) {
            for (auto& item : *list) {
                // An item without a table row can be neither priced nor bought, so it is dropped
                // and its slot is missing until the next draw.
                if (PropOf(item) != nullptr) {
                    products_.push_back(std::move(item));
                } else {
                    engine::Log::Warn(kLog, "saved offer {}_{} is not in the item table",
                                      item.group, item.value);
                }
            }
        }
    } catch (const std::exception& ex) {
        engine::Log::Error(kLog, "Error loading saved items: {}", ex.what());
        return false;
    }
    loaded_ = true;
    onChanged.Raise();
    return true;
}

bool LimitedGoods::ValidateCanOrigin(int32_t group) {
    // A chain is offered once the player has met one of its first three levels.
    const auto& collection = UserAPI::GetCollectionData().boardCollection;
    for (int level = 1; level <= 3; ++level) {
        if (collection.find(fmt::format("{}_{}", group, level)) != collection.end()) {
            return true;
        }
    }
    return false;
}

std::vector<const BoardItemProperty*> LimitedGoods::GetProductProps(ShopType type) {
    std::vector<const BoardItemProperty*> out;
    const auto* mgr = Mgr();
    if (mgr == nullptr) {
        return out;
    }
    std::map<int32_t, bool> groups;
    for (const auto& prop : mgr->ItemProps()) {
        if (prop.shopType == type) {
            groups.emplace(prop.group, true);
        }
    }
    for (const auto& [group, unused] : groups) {
        if (type != ShopType::Magic && type != ShopType::Box && !ValidateCanOrigin(group)) {
            continue;
        }
        // A chain may hold items of other types, so the type is checked again per item. Both
        // prices must be set although an offer uses one of them, since the same pool serves both
        // currencies.
        for (const auto* prop : mgr->GetItemProps(group)) {
            // Only items that carry a limited-goods price are for sale.
            if (prop->shopType == type && prop->rateInfo.level > 0 && prop->rateInfo.diaPrice > 0 &&
                prop->rateInfo.energyPrice > 0) {
                out.push_back(prop);
            }
        }
    }
    ShuffleList(out);
    return out;
}

// The currency does not influence the choice and is just stamped on the result. Slots are drawn
// independently, so one item may appear twice; each offer then has its own id and is bought
// separately.
std::optional<SavedItemInfo> LimitedGoods::Draw(SavedItemInfo::Cost cost) {
    // The kinds with something to sell, by their weights; a kind without candidates is drawn
    // again in the same proportions, and with none at all the slot stays empty.
    std::vector<std::pair<int, std::vector<const BoardItemProperty*>>> kinds;
    int total = 0;
    for (const auto& [weight, type] : ProductRate()) {
        auto props = GetProductProps(type);
        if (!props.empty()) {
            total += weight;
            kinds.emplace_back(weight, std::move(props));
        }
    }
    if (kinds.empty()) {
        return std::nullopt;
    }
    // Walks the weights by subtraction. Without Origin candidates total is 95: r = 40 is not below
    // 33, becomes 7, and 7 is below 32, so B is taken.
    auto r = RandomBelow(total);
    const std::vector<const BoardItemProperty*>* candidates = &kinds.back().second;
    for (const auto& [weight, props] : kinds) {
        if (r < weight) {
            candidates = &props;
            break;
        }
        r -= weight;
    }
    // Chains are picked with equal chance, however many candidates each has, so the distinct
    // groups are collected first.
    std::vector<int32_t> groups;
    for (const auto* prop : *candidates) {
        if (std::find(groups.begin(), groups.end(), prop->group) == groups.end()) {
            groups.push_back(prop->group);
        }
    }
    const auto group =
        groups[static_cast<size_t>(RandomBelow(static_cast<int64_t>(groups.size())))];
    std::vector<const BoardItemProperty*> chain;
    for (const auto* prop : *candidates) {
        if (prop->group == group) {
            chain.push_back(prop);
        }
    }
    ShuffleList(chain);
    // Drop rates are relative within the chain. Rates of 50, 30 and 20 sum to 100; a roll of 60
    // passes the first, becomes 10 and lands on the second.
    int64_t rateSum = 0;
    for (const auto* prop : chain) {
        rateSum += static_cast<int64_t>(prop->rateInfo.dropRate);
    }
    const BoardItemProperty* picked = nullptr;
    if (rateSum > 0) {
        auto roll = RandomBelow(rateSum);
        for (const auto* prop : chain) {
            const auto rate = static_cast<int64_t>(prop->rateInfo.dropRate);
            if (roll < rate) {
                picked = prop;
                break;
            }
            roll -= rate;
        }
    }
    // Reached when the rates add up to nothing. The chain is not empty here, because its group
    // came from the same candidates.
    if (picked == nullptr) {
        picked = chain[static_cast<size_t>(RandomBelow(static_cast<int64_t>(chain.size())))];
    }
    return SavedItemInfo{NewGuid(), picked->group, picked->value, false, cost};
}

// Replaces the whole list, bought offers included. A slot without a candidate is left out, so the
// list can be shorter than nine and a position does not tell the currency; the item's cost does.
void LimitedGoods::SetItems() {
    products_.clear();
    for (int i = 0; i < kDiaSlots + kEnergySlots; ++i) {
        const auto cost = i < kDiaSlots ? SavedItemInfo::Cost::Dia : SavedItemInfo::Cost::Energy;
        if (auto item = Draw(cost)) {
            products_.push_back(std::move(*item));
        } else {
            engine::Log::Error(kLog, "no item can be offered; the slot stays empty");
        }
    }
    loaded_ = true;
    RestartPeriod();
    SaveCurrentItems();
    onChanged.Raise();
}

void LimitedGoods::SaveCurrentItems() {
    std::vector<SavedItemInfo> dia;
    std::vector<SavedItemInfo> energy;
    for (const auto& item : products_) {
        (item.cost == SavedItemInfo::Cost::Dia ? dia : energy).push_back(item);
    }
    engine::PlayerPrefs::SetString(DiaItemsKey, ToJson(dia).dump());
    engine::PlayerPrefs::SetString(EnergyItemsKey, ToJson(energy).dump());
    // One commit with the record: what was paid and what was marked reach the disk together.
    if (!UserAPI::SaveAllData(false)) {
        engine::Log::Error(kLog, "the limited goods are not saved yet");
    }
}

// NotFound also covers an offer whose item has no table row, which includes having no board. The
// event comes after the save, so its listeners see the finished state.
LimitedGoods::BuyResult LimitedGoods::Buy(const std::string& id) {
    auto it = std::find_if(products_.begin(), products_.end(),
                           [&](const SavedItemInfo& item) { return item.id == id; });
    if (it == products_.end() || PropOf(*it) == nullptr) {
        return BuyResult::NotFound;
    }
    if (it->purchased) {
        return BuyResult::AlreadyBought;
    }
    auto* wallet = UserController::Instance();
    if (wallet == nullptr) {
        return BuyResult::Refused;
    }
    const auto price = PriceOf(*it);
    // Copied before paying: if the wallet runs code that redraws products_, the iterator is no
    // longer valid.
    const auto offer = *it;
    if (offer.cost == SavedItemInfo::Cost::Energy) {
        if (UserAPI::GetAssetData().Energy < price) {
            if (openEnergyShop) {
                openEnergyShop();
            }
            return BuyResult::NeedEnergy;
        }
        if (!wallet->AddEnergy(-price)) {
            return BuyResult::Refused;
        }
        if (auto* links = WalletLinks::TryGet(); links && links->quests()) {
            links->quests()->SetDailyQuestProgress(GameActionType::USE_ENERGY,
                                                   static_cast<int32_t>(price));
        }
    } else {
        // The flag is read right after the call, so the wallet has to answer before AddDia
        // returns; no answer counts as a refusal.
        bool paid = false;
        wallet->AddDia(-price, [&paid] { paid = true; });
        if (!paid) {
            return BuyResult::Refused;
        }
    }
    // The wallet may have run other code; find the offer again before marking it.
    it = std::find_if(products_.begin(), products_.end(),
                      [&](const SavedItemInfo& item) { return item.id == id; });
    // If the list was redrawn meanwhile there is nothing to mark, yet the paid item is still
    // granted from the copy.
    if (it != products_.end()) {
        it->purchased = true;
    }
    GameItemProvider::Params params;
    params.ItemValue = fmt::format("{}_{}", offer.group, offer.value);
    if (!GameItemProvider::Provide(ItemType::BoardItem, 1, params)) {
        engine::Log::Error(kLog, "limited item {} was paid but could not be placed",
                           params.ItemValue);
    }
    const bool energy = offer.cost == SavedItemInfo::Cost::Energy;
    GameAnalytics::CustomEvent(energy ? fmt::format("Limited_Energy_{}", price)
                                      : fmt::format("Limited_Dia_{}", price),
                               false);
    SaveCurrentItems();
    onChanged.Raise();
    return BuyResult::Bought;
}

// Unsold and bought offers alike are replaced and the 30 minutes start again. Enough diamonds are
// not the last word: if the wallet does not confirm the payment, offer and period stay untouched.
bool LimitedGoods::OnClick() {
    auto* wallet = UserController::Instance();
    if (wallet == nullptr || UserAPI::GetAssetData().Dia < kRefreshCost) {
        return false;
    }
    bool paid = false;
    wallet->AddDia(-kRefreshCost, [&paid] { paid = true; });
    if (!paid) {
        return false;
    }
    SetItems();
    GameAnalytics::CustomEvent("Limited_Refresh", false);
    GameEvents::OnRefresh().Raise();
    return true;
}

// The caller's offer is not changed by Buy, so the event carries a copy marked as bought. Other
// results raise nothing here.
void LimitedGoods::OnPurchase(const SavedItemInfo& offer) {
    if (Buy(offer.id) != BuyResult::Bought) {
        return;
    }
    auto bought = offer;
    bought.purchased = true;
    GameEvents::OnPurchase().Raise(bought);
}

void LimitedGoods::OnLackOfDia() {
    // A spend the wallet refuses opens its offer for missing diamonds, in the wallet's order.
    if (auto* wallet = UserController::Instance()) {
        // One more than the balance cannot be covered: with 12 diamonds it asks for 13.
        wallet->AddDia(-(UserAPI::GetAssetData().Dia + 1));
    }
}

nlohmann::ordered_json LimitedGoods::Report() const {
    nlohmann::ordered_json offers = nlohmann::ordered_json::array();
    for (const auto& item : products_) {
        offers.push_back({{"item", fmt::format("{}_{}", item.group, item.value)},
                          {"cost", item.cost == SavedItemInfo::Cost::Energy ? "energy" : "dia"},
                          {"price", PriceOf(item)},
                          {"purchased", item.purchased}});
    }
    return {{"offers", offers},
            {"remainSeconds", static_cast<int64_t>(RemainTime().TotalSeconds())}};
}

} // namespace game
