/*
 * Turns a product's dollar price into a region's currency text, using a table read from JSON. Load
 * hands the file's text to Parse, which starts from the constructor's built-in currencies and lays
 * the file's entries over them. Lookup then picks product, currency and language, each with its
 * own fallback, and rounds the way FormatPrice does. The queries are const and leave the list
 * unchanged.
 */
#include "engine/platform/PriceList.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/json/JsonParse.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Rounds to the given decimals, then walks the whole part from its last digit and puts in a comma
// after each full group of three: 1400 with 0 decimals becomes "1,400", 1234.5 with 2 becomes
// "1,234.50".
std::string Grouped(double value, int decimals) {
    std::string text = fmt::format("{:.{}f}", value, decimals);
    auto dot = text.find('.');
    std::string whole = text.substr(0, dot);
    std::string rest = dot == std::string::npos ? "" : text.substr(dot);
    std::string out;
    int count = 0;
    for (auto it = whole.rbegin(); it != whole.rend(); ++it) {
        if (count > 0 && count % 3 == 0) {
            out.insert(out.begin(), ',');
        }
        out.insert(out.begin(), *it);
        ++count;
    }
    return out + rest;
}

// A plain string counts as English and an object maps language to text, its non-string members
// skipped. Anything else gives an empty map, which sends Pick to its fallback.
std::map<std::string, std::string> TextsByLanguage(const Json& j) {
    std::map<std::string, std::string> out;
    if (j.is_string()) {
        out["en"] = j.get<std::string>();
    } else if (j.is_object()) {
        for (auto& [lang, text] : j.items()) {
            if (text.is_string()) {
                out[lang] = text.get<std::string>();
            }
        }
    }
    return out;
}

// Tries the exact language key, then "en", then the fallback; "ko-KR" does not match a "ko" entry.
std::string Pick(const std::map<std::string, std::string>& texts, const std::string& language,
                 const std::string& fallback) {
    if (auto it = texts.find(language); it != texts.end()) {
        return it->second;
    }
    if (auto it = texts.find("en"); it != texts.end()) {
        return it->second;
    }
    return fallback;
}

} // namespace

// CurrencyOf relies on the "default" entry made here; Parse can overwrite it but does not remove
// it.
PriceList::PriceList() : defaultUsd_(0.99) {
    currencies_["default"] = Currency{"USD", "$", 1, 2};
    currencies_["KR"] = Currency{"KRW", "₩", 1400, 0};
    currencies_["JP"] = Currency{"JPY", "¥", 150, 0};
}

PriceList PriceList::Load(const std::filesystem::path& file) {
    auto text = AtomicFile::Read(file);
    if (!text) {
        Log::Error("PriceList", "cannot read {}; every product gets the default price",
                   file.string());
        return PriceList{};
    }
    return Parse(*text, file.string());
}

PriceList PriceList::Parse(std::string_view text, std::string_view source) {
    PriceList list;
    auto parsed = ParseJsonAs<Json>(text);
    if (!parsed || !parsed.value().is_object()) {
        Log::Error("PriceList",
                   "{} is not a JSON object ({}); every product gets the default price", source,
                   parsed ? "another value" : parsed.error());
        return list;
    }
    const Json& root = parsed.value();
    try {
        // A valid object drops the built-in 0.99: without a numeric defaultUsd, Lookup returns
        // nothing for unlisted products.
        list.defaultUsd_.reset();
        if (auto it = root.find("defaultUsd"); it != root.end() && it->is_number()) {
            list.defaultUsd_ = it->get<double>();
        }
        if (auto it = root.find("currencies"); it != root.end() && it->is_object()) {
            // Regions in the file replace or extend the built-in ones, and an omitted member takes
            // the dollar's value. A member of the wrong type throws and ends in the catch below.
            for (auto& [region, c] : it->items()) {
                list.currencies_[region] = Currency{c.value("code", "USD"), c.value("symbol", "$"),
                                                    c.value("rate", 1.0), c.value("decimals", 2)};
            }
        }
        if (auto it = root.find("products"); it != root.end() && it->is_object()) {
            for (auto& [id, p] : it->items()) {
                Entry e;
                // A listed product without usd costs 0, not defaultUsd.
                e.usd = p.value("usd", 0.0);
                if (auto t = p.find("title"); t != p.end()) {
                    e.titles = TextsByLanguage(*t);
                }
                if (auto d = p.find("description"); d != p.end()) {
                    e.descriptions = TextsByLanguage(*d);
                }
                list.products_[id] = std::move(e);
            }
        }
    } catch (const Json::exception& e) {
        Log::Error("PriceList",
                   "{} has a malformed entry ({}); every product gets the default price", source,
                   e.what());
        // The list may be half filled by now and its default price already dropped, so a fresh one
        // goes back.
        return PriceList{};
    }
    return list;
}

const PriceList::Currency& PriceList::CurrencyOf(const std::string& region) const {
    auto it = currencies_.find(region);
    return it != currencies_.end() ? it->second : currencies_.at("default");
}

// Rounds in the currency's smallest shown unit: 0.99 at rate 1400 with 0 decimals gives "₩1,386".
std::string PriceList::FormatPrice(double usd, const std::string& region) const {
    const Currency& c = CurrencyOf(region);
    double local = usd * c.rate;
    double unit = std::pow(10.0, c.decimals);
    local = std::round(local * unit) / unit;
    return c.symbol + Grouped(local, c.decimals);
}

std::optional<ProductMetadata> PriceList::Lookup(const std::string& productId,
                                                 const std::string& region,
                                                 const std::string& language) const {
    auto it = products_.find(productId);
    if (it == products_.end() && !defaultUsd_) {
        return std::nullopt;
    }
    // An unlisted product has no texts, so Pick gives its id as the title and an empty
    // description.
    Entry fallback;
    fallback.usd = defaultUsd_.value_or(0);
    const Entry& e = it != products_.end() ? it->second : fallback;
    const Currency& c = CurrencyOf(region);
    ProductMetadata m;
    double unit = std::pow(10.0, c.decimals);
    // The same rounding as in FormatPrice, so number and text agree; change both together.
    m.localizedPrice = std::round(e.usd * c.rate * unit) / unit;
    m.localizedPriceString = FormatPrice(e.usd, region);
    m.isoCurrencyCode = c.code;
    m.localizedTitle = Pick(e.titles, language, productId);
    m.localizedDescription = Pick(e.descriptions, language, "");
    return m;
}

} // namespace engine
