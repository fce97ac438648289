/*
 * Builds the list of products for sale as plain IAP_Data rows, made afresh on each call from
 * constants and two enums. Small helpers make one reward item, Row joins such items with an id and
 * its limits, and the table functions append their families to the one vector that Build hands
 * from one to the next. The order of those calls is therefore the order of the list. Some ids are
 * literals, others are put together from a loop index or an enum name, so renaming an enum value
 * changes a product id. IAPController searches the result from the front and takes the first
 * match, so an id must occur only once.
 */
#include "game/shop/IAPCatalogue.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/json/EnumNames.h"
#include "game/data/ContentsType.h"
#include "game/data/SeasonPassType.h"

namespace game {

namespace {

using Item = IAP_Data::ProvideItem;
using Items = std::vector<Item>;

// The middle field stays empty for wallet rewards; only board items need a value to say which item
// is meant.
Item Dia(int32_t qty) {
    return {ItemType::Dia, std::nullopt, qty};
}
Item Energy(int32_t qty) {
    return {ItemType::Energy, std::nullopt, qty};
}
// The quantity field counts days here, not units: the 7d booster passes 7.
Item BoostEnergy(int32_t days) {
    return {ItemType::BoostEnergy, std::nullopt, days};
}
// The quantity field counts minutes here: the 30min product passes 30, which must not be read as
// days as in BoostEnergy.
Item UnlimitedEnergy(int32_t minutes) {
    return {ItemType::UnlimitedEnergy, std::nullopt, minutes};
}
// A board item is named by the text group_level. Board(500, 3, 1) gives the value "500_3" with
// quantity 1. RewardRoutine in IAPController has this text parsed before it accepts the row, so
// the underscore form must stay in step with that parser.
Item Board(int32_t group, int32_t level, int32_t qty) {
    return {ItemType::BoardItem, std::to_string(group) + "_" + std::to_string(level), qty};
}

// The arguments follow the columns of the tables: id, purchase limit, efficiency badge, items,
// then the optional id of a following product and the optional image id. Limit and badge are both
// plain integers, so swapping them compiles without complaint. The strings and items are taken by
// value and moved into the row.
IAP_Data Row(std::string sku, int32_t limit, int32_t badge, Items items, std::string next = {},
             std::string img = {}) {
    IAP_Data row;
    row.sku = std::move(sku);
    row.purchaseLimit = limit;
    row.efficiency = badge;
    row.imgId = std::move(img);
    row.provideItems = std::move(items);
    row.nextSku = std::move(next);
    return row;
}

// Turns an enum name into the word used inside a product id. It changes case only and puts in no
// underscores, which is why names of two words need their own case in the callers.
std::string Lower(std::string_view name) {
    std::string word(name);
    // The character goes through unsigned char because std::tolower is undefined for negative
    // values other than EOF, which a signed char can hold.
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return word;
}

// The diamond packs; the points-programme twins are the same rows with "_gp" after the id.
void DiamondPacks(std::vector<IAP_Data>& out, std::string_view suffix) {
    // The loop bound below is written by hand and has to match the length of this array.
    const int32_t amounts[] = {300, 660, 1440, 4050, 9000, 20400};
    for (int i = 0; i < 6; ++i) {
        // The index counts from 0 and the id from 1, so i = 0 gives "qz_dia_01_300" and i = 5
        // gives "qz_dia_06_20400". The leading zero is fixed text, so the two-digit form holds for
        // up to nine packs.
        std::string sku = "qz_dia_0" + std::to_string(i + 1) + "_" + std::to_string(amounts[i]);
        // The suffix goes on the id alone, so both twins share amount and image: "qz_dia_01_300"
        // and "qz_dia_01_300_gp" both show "dia_1". InAppPurchase recognises a points purchase by
        // exactly this ending. The empty braces fill the following-product column so that the
        // image can be given.
        out.push_back(Row(sku + std::string(suffix), 0, 0, {Dia(amounts[i])}, {},
                          "dia_" + std::to_string(i + 1)));
    }
}

void ResourcePacks(std::vector<IAP_Data>& out) {
    // The last column must repeat the other row's id letter for letter, since nothing here checks
    // that it exists. This row has limit 1 and names the second energy pack, whose limit is 0.
    out.push_back(Row("qz_pack_energy_01", 1, 121, {Energy(500), Dia(150)}, "qz_pack_energy_02"));
    out.push_back(Row("qz_pack_energy_02", 0, 136, {Energy(1200), Dia(300)}));
    out.push_back(Row("qz_pack_energy_03", 0, 144, {Energy(2600), Dia(600)}));
    out.push_back(Row("qz_pack_dia_01", 1, 106, {Dia(300), Energy(100)}, "qz_pack_dia_02"));
    out.push_back(Row("qz_pack_dia_02", 0, 117, {Dia(700), Energy(150)}));
    out.push_back(Row("qz_pack_dia_03", 0, 125, {Dia(1500), Energy(300)}));
}

void BoostersPassesAndSingles(std::vector<IAP_Data>& out) {
    out.push_back(Row("qz_booster_energy_7d", 0, 0, {BoostEnergy(7)}));
    out.push_back(Row("qz_booster_energy_30d", 0, 0, {BoostEnergy(30)}));
    out.push_back(Row("qz_unlimited_energy_30min", 0, 0, {UnlimitedEnergy(30)}));
    for (const char* sku : {"qz_pass_achv_01_30d", "qz_pass_achv_02_lv", "qz_pass_achv_03_merge",
                            "qz_pass_achv_04_sale"}) {
        // A pass carries no items. IAPController::CanProvide finds nothing to refuse in an empty
        // list and answers true, so such a product can still be granted; what it entitles to is
        // taken from the onGranted event.
        out.push_back(Row(sku, 1, 0, {}));
    }
    out.push_back(Row("qz_adremove_all", 1, 0, {Dia(660)}));
    out.push_back(Row("qz_pack_starter", 1, 500, {Dia(300), Energy(500), Board(500, 3, 1)}));
    out.push_back(Row("qz_pack_battery", 0, 172,
                      {Board(1003, 3, 10), Board(1005, 3, 10), Energy(500), Dia(300)}));
}

// Seven packages per seasonal theme; the theme's value is also its event items' group.
void SeasonalPackages(std::vector<IAP_Data>& out) {
    // The enum drives this table: one more ContentsType value adds seven products, placed where
    // the value stands among the entries, and moves the later rows back by seven.
    for (const auto& entry : engine::EnumEntries<ContentsType>()) {
        if (entry.value == ContentsType::None) {
            continue;
        }
        // Lowering NightCity would give "nightcity", while its product ids are spelled with an
        // underscore, as in "qz_night_city_energy_pkg".
        const std::string word =
            entry.value == ContentsType::NightCity ? "night_city" : Lower(entry.name);
        const auto g = static_cast<int32_t>(entry.value);
        const std::string p = "qz_" + word;
        // The two packages with limit 6 use the theme's own group g. The five festival rows after
        // them use fixed groups 401 and 1004, so these are the same for each theme.
        out.push_back(
            Row(p + "_energy_pkg", 6, 0,
                {Energy(800), Board(g, 1, 60), Board(g, 5, 1), Board(g, 6, 1), Board(g, 7, 1)}));
        out.push_back(
            Row(p + "_dia_pkg", 6, 0,
                {Dia(700), Board(g, 1, 100), Board(g, 5, 2), Board(g, 6, 2), Board(g, 7, 2)}));
        out.push_back(Row(p + "_festival_1_2900", 1, 0, {Dia(300), Board(401, 5, 2)}));
        out.push_back(Row(p + "_festival_2_5500", 1, 0, {Dia(650), Board(401, 5, 4)}));
        out.push_back(Row(p + "_festival_3_11000", 1, 0, {Dia(1550), Board(401, 5, 6)}));
        out.push_back(Row(p + "_festival_4_39000", 1, 0, {Dia(5000), Board(1004, 3, 5)}));
        out.push_back(Row(p + "_festival_5_39000", 1, 0, {Dia(5800), Board(1004, 3, 9)}));
    }
}

// Three tiers per season-pass theme; the first theme has never been sold.
void SeasonPasses(std::vector<IAP_Data>& out) {
    for (const auto& entry : engine::EnumEntries<SeasonPassType>()) {
        if (entry.value == SeasonPassType::None || entry.value == SeasonPassType::Baseball) {
            continue;
        }
        // Sportsday would become "sportsday", but its ids use the shorter "sports", as in
        // "qz_season_pass_plus_sports".
        const std::string word =
            entry.value == SeasonPassType::Sportsday ? "sports" : Lower(entry.name);
        out.push_back(Row("qz_season_pass_" + word, 1, 0, {Energy(120)}));
        out.push_back(Row("qz_season_pass_plus_" + word, 1, 0, {Energy(120)}));
        // The upgrade has no items, whereas the two tiers above give 120 Energy each.
        out.push_back(Row("qz_season_pass_upgrade_" + word, 1, 0, {}));
    }
}

void SpecialOffers(std::vector<IAP_Data>& out) {
    out.push_back(Row("qz_autocat_2", 1, 0, {Dia(450)}));
    out.push_back(Row("qz_expand_board_2", 1, 0, {}));
    out.push_back(Row("qz_only_one_chance", 1, 0, {Dia(333)}));
    out.push_back(Row("qz_weekend", 1, 0,
                      {Dia(800), Energy(150), Board(1001, 1, 3), Board(1002, 1, 3),
                       Board(1005, 1, 3), Board(1004, 1, 1)},
                      "qz_weekend_2"));
    out.push_back(Row("qz_weekend_2", 1, 0,
                      {Dia(2500), Energy(300), Board(1001, 1, 6), Board(1002, 1, 6),
                       Board(1006, 1, 6), Board(1004, 3, 2)}));
    out.push_back(
        Row("qz_luxury", 1, 0,
            {Dia(9990), Energy(7770), Board(1001, 1, 70), Board(1002, 1, 70), Board(1004, 1, 35)}));
    // The same two items stand twice on purpose of the table's form: a grant that walks the rows
    // gives 1200 and 200 two times, 2400 Dia and 400 Energy together. Code that keys items by type
    // would lose half.
    out.push_back(Row("qz_oneplus", 2, 0, {Dia(1200), Energy(200), Dia(1200), Energy(200)}));
    out.push_back(
        Row("qz_together", 1, 0, {Dia(1100), Energy(150), Board(20202, 2, 5), Board(20201, 2, 5)}));
    out.push_back(Row("qz_shopping_fun", 1, 0,
                      {Dia(2000), Energy(300), Board(20202, 2, 5), Board(20201, 2, 5)}));
    out.push_back(Row("qz_space_coffee", 1, 0, {Dia(1500), Energy(250), Board(20200, 3, 1)}));
    out.push_back(
        Row("qz_chuseok", 1, 0, {Dia(1200), Energy(500), Board(1006, 1, 4), Board(1004, 1, 2)}));
    out.push_back(
        Row("qz_christmas_1", 3, 0,
            {Dia(400), Energy(1000), Board(1001, 1, 3), Board(1002, 1, 3), Board(1003, 1, 3)}));
    out.push_back(
        Row("qz_relay_bonus", 1, 0, {Board(601, 5, 1), Board(401, 5, 2), Board(20200, 3, 1)}));
    out.push_back(
        Row("qz_valentine", 1, 0, {Energy(1000), Dia(300), Board(1002, 1, 3), Board(1001, 1, 3)}));
    out.push_back(Row("qz_lunarnewyear", 1, 0,
                      {Energy(1200), Dia(200), Board(1002, 1, 3), Board(1006, 1, 3)}));
}

// The number that ends these ids is not the quantity, unlike in the diamond packs:
// "qz_energy_festival_1_1100" gives 150 Energy. The quantity comes only from the second column.
void FestivalAndBoardPasses(std::vector<IAP_Data>& out) {
    const std::pair<const char*, int32_t> energy[] = {{"qz_energy_festival_1_1100", 150},
                                                      {"qz_energy_festival_2_2900", 420},
                                                      {"qz_energy_festival_3_3300", 480},
                                                      {"qz_energy_festival_4_5900", 690},
                                                      {"qz_energy_festival_5_8900", 1060}};
    for (const auto& [sku, qty] : energy) {
        out.push_back(Row(sku, 0, 0, {Energy(qty)}));
    }
    const std::pair<const char*, int32_t> dia[] = {{"qz_dia_festival_1_1100", 90},
                                                   {"qz_dia_festival_2_2900", 300},
                                                   {"qz_dia_festival_3_3300", 360},
                                                   {"qz_dia_festival_4_5900", 630},
                                                   {"qz_dia_festival_5_8900", 1110}};
    for (const auto& [sku, qty] : dia) {
        out.push_back(Row(sku, 0, 0, {Dia(qty)}));
    }
    // Both board passes are registered without items, so granting their rows adds nothing to the
    // wallet by itself.
    out.push_back(Row("qz_energy_hot_boardpass", 0, 0, {}));
    out.push_back(Row("qz_mileage_board_boardpass", 0, 0, {}));
}

void LastOffers(std::vector<IAP_Data>& out) {
    // The first portal row names the second as its following product; both have limit 1 and differ
    // in the level of the same board group, "6666_1" and "6666_2".
    out.push_back(Row("qz_portal_1", 1, 0, {Board(6666, 1, 1), Dia(660)}, "qz_portal_2"));
    out.push_back(Row("qz_portal_2", 1, 0, {Board(6666, 2, 1), Dia(1590)}));
    out.push_back(Row("qz_crazy", 1, 0, {Energy(300)}));
    out.push_back(Row("qz_3choices1_11", 1, 0, {Energy(350)}));
    out.push_back(Row("qz_3choices1_22", 1, 0, {Energy(550)}));
    out.push_back(Row("qz_3choices1_33", 1, 0, {Energy(1000)}));
    out.push_back(Row("qz_buy1get2", 1, 0, {Dia(300), Energy(500), Board(1004, 1, 1)}));
    out.push_back(
        Row("qz_sameprice_moreitems_11", 1, 0, {Dia(200), Energy(500), Board(1001, 1, 4)}));
    out.push_back(
        Row("qz_sameprice_moreitems_2", 1, 0, {Dia(500), Energy(1000), Board(1001, 2, 5)}));
    out.push_back(Row("qz_sameprice_moreitems_3", 1, 0,
                      {Dia(800), Energy(1000), Board(1001, 3, 6), Board(20200, 3, 1)}));
}

} // namespace

// The families written out here make 65 rows. The rest depend on the enums: seven for each
// ContentsType value but None, and three for each SeasonPassType value but None and Baseball. A
// change to either enum or to a table therefore needs kProductCount changed too. The reserve only
// saves reallocation and does not enforce the count.
std::vector<IAP_Data> IAPCatalogue::Build() {
    std::vector<IAP_Data> rows;
    rows.reserve(kProductCount);
    DiamondPacks(rows, "");
    ResourcePacks(rows);
    BoostersPassesAndSingles(rows);
    DiamondPacks(rows, "_gp");
    SeasonalPackages(rows);
    SeasonPasses(rows);
    SpecialOffers(rows);
    FestivalAndBoardPasses(rows);
    LastOffers(rows);
    return rows;
}

} // namespace game
