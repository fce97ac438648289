#include "engine/platform/LocalStore.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/json/JsonParse.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

namespace {

using Json = nlohmann::json;
using Clock = std::chrono::system_clock;

int64_t ToMs(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

} // namespace

LocalStore::LocalStore(Options options, StoreSettings settings,
                       std::shared_ptr<IPlatformPresenter> presenter)
    : options_(std::move(options)), settings_(settings), presenter_(std::move(presenter)) {
    LoadLedger();
}

void LocalStore::Initialize(std::vector<ProductDefinition> products,
                            std::weak_ptr<IStoreListener> listener) {
    if (starting_ || initialized_) {
        Log::Warn("LocalStore", "already started; a second start is ignored");
        return;
    }
    starting_ = true;
    definitions_ = std::move(products);
    listener_ = std::move(listener);
    switch (settings_.start) {
    case StoreSettings::Start::Ready:
        queue_.Later([this] { Start(); });
        break;
    case StoreSettings::Start::Fail:
        queue_.Later([this] {
            starting_ = false;
            if (auto l = listener_.lock()) {
                l->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable,
                                      "The sandbox store is set to fail its start");
            }
        });
        break;
    case StoreSettings::Start::Never:
        break;
    }
}

void LocalStore::Start() {
    products_.clear();
    for (const auto& def : definitions_) {
        if (std::any_of(products_.begin(), products_.end(),
                        [&](const StoreProduct& p) { return p.definition.id == def.id; })) {
            continue;
        }
        if (auto meta = options_.prices.Lookup(def.id, options_.region, options_.language)) {
            products_.push_back(StoreProduct{def, true, *meta});
        }
    }
    initialized_ = true;
    starting_ = false;
    Log::Info("LocalStore", "ready with {} of {} products; {} unconfirmed purchases",
              products_.size(), definitions_.size(), ledger_.size());
    if (auto l = listener_.lock()) {
        l->OnInitialized();
    }
    // A payment that was outstanding in an earlier run has cleared by now.
    bool settled = false;
    for (auto& p : ledger_) {
        settled |= p.deferred;
        p.deferred = false;
    }
    if (settled) {
        SaveLedger();
    }
    for (const auto& p : ledger_) {
        queue_.Later([this, p] { Deliver(p); });
    }
}

std::optional<StoreProduct> LocalStore::FindProduct(const std::string& id) const {
    for (const auto& p : products_) {
        if (p.definition.id == id) {
            return p;
        }
    }
    return std::nullopt;
}

void LocalStore::InitiatePurchase(const std::string& productId) {
    if (!initialized_) {
        queue_.Later(
            [this, productId] { Fail(productId, PurchaseFailureReason::PurchasingUnavailable); });
        return;
    }
    auto product = FindProduct(productId);
    if (!product || !product->availableToPurchase) {
        queue_.Later(
            [this, productId] { Fail(productId, PurchaseFailureReason::ProductUnavailable); });
        return;
    }
    if (purchasing_) {
        queue_.Later(
            [this, productId] { Fail(productId, PurchaseFailureReason::ExistingPurchasePending); });
        return;
    }
    purchasing_ = true;
    if (settings_.buy != StoreSettings::Buy::Ask || !presenter_) {
        auto outcome =
            settings_.buy == StoreSettings::Buy::Ask ? StoreSettings::Buy::Complete : settings_.buy;
        queue_.Later([this, productId, outcome] { Answer(productId, outcome); });
        return;
    }
    std::weak_ptr<bool> alive = queue_.alive();
    presenter_->ShowPurchaseSheet(
        PurchaseSheet{productId, product->metadata.localizedTitle,
                      product->metadata.localizedPriceString},
        [this, alive, productId](PurchaseSheetChoice choice) {
            if (alive.expired()) {
                return;
            }
            auto outcome = choice == PurchaseSheetChoice::Buy       ? StoreSettings::Buy::Complete
                           : choice == PurchaseSheetChoice::Pending ? StoreSettings::Buy::Pending
                                                                    : StoreSettings::Buy::Cancel;
            queue_.Later([this, productId, outcome] { Answer(productId, outcome); });
        });
}

void LocalStore::Answer(const std::string& productId, StoreSettings::Buy outcome) {
    purchasing_ = false;
    switch (outcome) {
    case StoreSettings::Buy::Fail:
        Fail(productId, PurchaseFailureReason::PaymentDeclined);
        return;
    case StoreSettings::Buy::Cancel:
        Fail(productId, PurchaseFailureReason::UserCancelled);
        return;
    case StoreSettings::Buy::Ask:
    case StoreSettings::Buy::Complete:
    case StoreSettings::Buy::Pending:
        break;
    }
    StorePurchase p;
    p.productId = productId;
    if (auto product = FindProduct(productId)) {
        p.type = product->definition.type;
    }
    p.transactionId = "SANDBOX." + std::to_string(nextTransaction_++);
    p.deferred = outcome == StoreSettings::Buy::Pending;
    p.purchaseTime = Clock::now();
    // Kept before the game hears of it, so a crash while granting delivers it again.
    ledger_.push_back(p);
    SaveLedger();
    Deliver(p);
}

void LocalStore::Deliver(StorePurchase purchase) {
    auto l = listener_.lock();
    if (!l) {
        Log::Warn("LocalStore", "no listener for purchase {}; it stays unconfirmed",
                  purchase.transactionId);
        return;
    }
    auto result = l->ProcessPurchase(purchase);
    if (result == PurchaseProcessingResult::Complete && !purchase.deferred) {
        ConfirmPendingPurchase(purchase);
    }
}

void LocalStore::ConfirmPendingPurchase(const StorePurchase& purchase) {
    auto it = std::find_if(ledger_.begin(), ledger_.end(), [&](const StorePurchase& p) {
        return p.transactionId == purchase.transactionId;
    });
    if (it == ledger_.end()) {
        return;
    }
    if (it->deferred) {
        Log::Warn("LocalStore", "purchase {} is not paid yet and cannot be confirmed",
                  it->transactionId);
        return;
    }
    ledger_.erase(it);
    SaveLedger();
}

void LocalStore::Fail(const std::string& productId, PurchaseFailureReason reason) {
    if (auto l = listener_.lock()) {
        StoreProduct product;
        if (auto found = FindProduct(productId)) {
            product = *found;
        } else {
            product.definition.id = productId;
        }
        l->OnPurchaseFailed(product, reason);
    }
}

std::vector<StorePurchase> LocalStore::Unconfirmed() const {
    return ledger_;
}

void LocalStore::LoadLedger() {
    if (options_.ledgerFile.empty()) {
        return;
    }
    auto text = AtomicFile::Read(options_.ledgerFile);
    if (!text) {
        return;
    }
    auto parsed = ParseJsonAs<Json>(*text);
    if (!parsed || !parsed.value().is_object()) {
        Log::Error("LocalStore", "{} is not a JSON object ({}); no unconfirmed purchases are kept",
                   options_.ledgerFile.string(), parsed ? "another value" : parsed.error());
        return;
    }
    const Json& root = parsed.value();
    nextTransaction_ = 1;
    if (auto it = root.find("nextTransaction"); it != root.end()) {
        if (it->is_number_unsigned() && it->get<uint64_t>() >= 1 &&
            it->get<uint64_t>() < std::numeric_limits<uint64_t>::max()) {
            nextTransaction_ = it->get<uint64_t>();
        } else {
            Log::Warn("LocalStore",
                      "{}: nextTransaction {} is not a count from 1; counting on "
                      "past the kept purchases",
                      options_.ledgerFile.string(), it->dump());
        }
    }
    for (const auto& e : root.value("unconfirmed", Json::array())) {
        if (!e.is_object() || !e.contains("productId") || !e.contains("transactionId")) {
            Log::Warn("LocalStore", "skipped a broken unconfirmed purchase {}", e.dump());
            continue;
        }
        StorePurchase p;
        p.productId = e.value("productId", "");
        p.transactionId = e.value("transactionId", "");
        p.deferred = e.value("deferred", false);
        if (e.contains("time")) {
            // Milliseconds since 1970, up to the end of the year 9999: the clock's own range
            // ends long after, so nothing here can overflow it.
            constexpr uint64_t kLatestMs = 253402300799999;
            const Json& t = e["time"];
            if (t.is_number_unsigned() && t.get<uint64_t>() <= kLatestMs) {
                p.purchaseTime = Clock::time_point(
                    std::chrono::milliseconds(static_cast<int64_t>(t.get<uint64_t>())));
            } else {
                Log::Warn("LocalStore",
                          "purchase {} has the time {}, which is not a date; it is "
                          "kept without one",
                          p.transactionId, t.dump());
            }
        }
        // A transaction number given again would confuse two purchases.
        if (p.transactionId.starts_with("SANDBOX.")) {
            uint64_t n = 0;
            const char* first = p.transactionId.data() + 8;
            const char* last = p.transactionId.data() + p.transactionId.size();
            auto [ptr, ec] = std::from_chars(first, last, n);
            if (ec == std::errc{} && ptr == last && n >= nextTransaction_ &&
                n < std::numeric_limits<uint64_t>::max()) {
                nextTransaction_ = n + 1;
            }
        }
        ledger_.push_back(std::move(p));
    }
}

void LocalStore::SaveLedger() const {
    if (options_.ledgerFile.empty()) {
        return;
    }
    Json list = Json::array();
    for (const auto& p : ledger_) {
        Json e{{"productId", p.productId},
               {"transactionId", p.transactionId},
               {"deferred", p.deferred}};
        if (p.purchaseTime) {
            e["time"] = ToMs(*p.purchaseTime);
        }
        list.push_back(std::move(e));
    }
    Json root{{"nextTransaction", nextTransaction_}, {"unconfirmed", std::move(list)}};
    std::string error;
    if (!AtomicFile::Write(options_.ledgerFile, root.dump(2), &error)) {
        Log::Error("LocalStore", "could not keep the unconfirmed purchases: {}", error);
    }
}

} // namespace engine
