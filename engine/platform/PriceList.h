#pragma once
// The sandbox store's price list (assets/config/store-prices.json): a price in US dollars and
// titles per language for each product, and the currency of each region, from which the store
// makes its localised price texts, such as "$0.99" or "₩1,400".

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/StoreTypes.h"

namespace engine {

class PriceList {
public:
    // Without a file every product is known at the default price; a malformed file is logged
    // once and treated as missing.
    static PriceList Load(const std::filesystem::path& file);
    static PriceList Parse(std::string_view text, std::string_view source);
    PriceList();

    // The localised texts of a product for a region ("KR") and a language ("ko"), or nothing
    // when the store does not know the product.
    std::optional<ProductMetadata> Lookup(const std::string& productId, const std::string& region,
                                          const std::string& language) const;

    // The price text of an amount in dollars for a region.
    std::string FormatPrice(double usd, const std::string& region) const;

private:
    struct Currency {
        std::string code;
        std::string symbol;
        double rate = 1;
        int decimals = 2;
    };
    struct Entry {
        double usd = 0;
        std::map<std::string, std::string> titles;
        std::map<std::string, std::string> descriptions;
    };
    const Currency& CurrencyOf(const std::string& region) const;

    std::map<std::string, Currency> currencies_;
    std::map<std::string, Entry> products_;
    std::optional<double> defaultUsd_;
};

} // namespace engine
