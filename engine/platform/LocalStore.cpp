/*
 * Runs purchases through a ledger of those not yet confirmed, which is loaded at construction and
 * written after each change. Initialize queues Start, which builds the product list, tells the
 * listener and delivers what the ledger still holds. InitiatePurchase takes an outcome from the
 * settings or from a purchase sheet and queues Answer, which records the purchase and then passes
 * it to Deliver. An entry leaves the ledger through ConfirmPendingPurchase, called by Deliver or
 * by the game. The listener is held weakly and locked for each call, so it may disappear at any
 * time between them.
 */
#include "engine/platform/LocalStore.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/json/JsonParse.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

namespace {

using Json = nlohmann::json;
using Clock = std::chrono::system_clock;

// The unit of the ledger's "time" member, which ReadEntry turns back into a time point; anything
// finer than a millisecond is lost.
int64_t ToMs(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

// One kept purchase, or nothing when a member is missing or of the wrong type.
std::optional<StorePurchase> ReadEntry(const Json& e) {
    if (!e.is_object()) {
        return std::nullopt;
    }
    // Gives a member only if it is a non-empty string, so a missing, mistyped or empty id is
    // rejected by the same null check.
    auto text = [&](const char* key) -> const Json* {
        auto it = e.find(key);
        return it != e.end() && it->is_string() && !it->get_ref<const std::string&>().empty()
                   ? &*it
                   : nullptr;
    };
    const Json* product = text("productId");
    const Json* transaction = text("transactionId");
    if (product == nullptr || transaction == nullptr) {
        return std::nullopt;
    }
    StorePurchase p;
    p.productId = product->get<std::string>();
    p.transactionId = transaction->get<std::string>();
    // The flag may be absent, but one of the wrong type drops the whole entry, because it decides
    // whether the purchase can be confirmed.
    if (auto deferred = e.find("deferred"); deferred != e.end()) {
        if (!deferred->is_boolean()) {
            return std::nullopt;
        }
        p.deferred = deferred->get<bool>();
    }
    if (auto time = e.find("time"); time != e.end()) {
        // A time that is no integer, such as 1.5 or a text, drops the entry, whereas an integer
        // out of range costs only the date.
        if (!time->is_number_integer()) {
            return std::nullopt;
        }
        // Milliseconds since 1970, up to the end of the year 9999: the clock's own range
        // ends long after, so nothing here can overflow it.
        constexpr uint64_t kLatestMs = 253402300799999;
        // The unsigned test comes first so that a negative number is never read as a huge unsigned
        // one: -5 goes to the warning below.
        if (time->is_number_unsigned() && time->get<uint64_t>() <= kLatestMs) {
            p.purchaseTime = Clock::time_point(
                std::chrono::milliseconds(static_cast<int64_t>(time->get<uint64_t>())));
        } else {
            Log::Warn("LocalStore",
                      "purchase {} has the time {}, which is not a date; it is kept without one",
                      p.transactionId, time->dump());
        }
    }
    return p;
}

// The counter part of a sandbox transaction id ("SANDBOX.12" or "SANDBOX.12.<time>"), or 0.
uint64_t CounterOf(const std::string& transactionId) {
    constexpr std::string_view prefix = "SANDBOX.";
    // rfind from position 0 can match only at the start, so this is a prefix test without a search
    // through the text.
    if (transactionId.rfind(prefix, 0) != 0) {
        return 0;
    }
    uint64_t n = 0;
    const char* begin = transactionId.data() + prefix.size();
    const char* end = transactionId.data() + transactionId.size();
    auto [ptr, ec] = std::from_chars(begin, end, n);
    // Parsing stops at the second dot, so "SANDBOX.12.3e8" gives 12. No digits, or a number too
    // large for 64 bits, gives 0.
    return ec == std::errc() && ptr != begin ? n : 0;
}

} // namespace

// The ledger is read here and not in Start, so Unconfirmed() already answers before Initialize.
// Delivery still waits for Start, when there is a listener.
LocalStore::LocalStore(Options options, StoreSettings settings,
                       std::shared_ptr<IPlatformPresenter> presenter)
    : options_(std::move(options)), settings_(settings), presenter_(std::move(presenter)) {
    LoadLedger();
}

void LocalStore::Initialize(std::vector<ProductDefinition> products,
                            std::weak_ptr<IStoreListener> listener) {
    // starting_ covers the time until the queued start runs and initialized_ the time after it.
    // With Start::Never starting_ stays set, so further calls are ignored as well.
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
            // Cleared before the listener is told, so that it can call Initialize again from
            // inside OnInitializeFailed.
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
        // The first definition of an id wins; a later duplicate is dropped even if its type
        // differs.
        if (std::any_of(products_.begin(), products_.end(),
                        [&](const StoreProduct& p) { return p.definition.id == def.id; })) {
            continue;
        }
        // A product without a price for this region and language is left out, and buying it then
        // fails with ProductUnavailable.
        if (auto meta = options_.prices.Lookup(def.id, options_.region, options_.language)) {
            products_.push_back(StoreProduct{def, true, *meta});
        }
    }
    // Both flags are set before OnInitialized, so the listener can look up products and start a
    // purchase from within that call.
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
        // Remembers whether any flag was set before it is cleared, so the file is rewritten only
        // when something changed.
        settled |= p.deferred;
        p.deferred = false;
    }
    if (settled) {
        SaveLedger();
    }
    // Must come before the loop below, which then delivers these purchases together with the ones
    // kept from earlier.
    AddStartPurchases();
    for (const auto& p : ledger_) {
        // Each delivery captures its own copy, because confirming one purchase erases from ledger_
        // and would leave references to its entries invalid.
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
        // Refusals are queued like real answers, so the listener is not called back while
        // InitiatePurchase is still running.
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
    // Allows one purchase at a time and is set only after the checks above, so a refused request
    // does not block the next one. Answer clears it, so a presenter has to call back for every
    // sheet it shows.
    purchasing_ = true;
    // Ask with no presenter to show a sheet counts as Complete; the other settings are used as
    // they are.
    if (settings_.buy != StoreSettings::Buy::Ask || !presenter_) {
        auto outcome =
            settings_.buy == StoreSettings::Buy::Ask ? StoreSettings::Buy::Complete : settings_.buy;
        queue_.Later([this, productId, outcome] { Answer(productId, outcome); });
        return;
    }
    // The sheet may be answered after the store is gone, when the captured this would dangle. The
    // token belongs to queue_, a member of the store, and so expires with it.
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
    // Cleared before any listener call, so the game can start another purchase from its success or
    // failure callback.
    purchasing_ = false;
    switch (outcome) {
    case StoreSettings::Buy::Fail:
        Fail(productId, PurchaseFailureReason::PaymentDeclined);
        return;
    case StoreSettings::Buy::Cancel:
        Fail(productId, PurchaseFailureReason::UserCancelled);
        return;
    // InitiatePurchase has already replaced Ask by a real outcome; the case is here to cover the
    // enum and would act as Complete.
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
    p.purchaseTime = Clock::now();
    // The counter orders the purchases; the time keeps an id unique even if the ledger was lost.
    p.transactionId = fmt::format("SANDBOX.{}.{:x}", nextTransaction_, ToMs(*p.purchaseTime));
    p.deferred = outcome == StoreSettings::Buy::Pending;
    // Kept before the game hears of it, so a crash while granting delivers it again. A purchase
    // the ledger cannot keep is refused before anything is charged.
    ++nextTransaction_;
    ledger_.push_back(p);
    if (!SaveLedger()) {
        // Undoes both steps, so memory again matches what was last saved and the number is free
        // for the next purchase.
        ledger_.pop_back();
        --nextTransaction_;
        Log::Error("LocalStore", "purchase of {} refused: the store could not record it",
                   productId);
        Fail(productId, PurchaseFailureReason::PurchasingUnavailable);
        return;
    }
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
    // A result other than Complete leaves the confirming to the game. A deferred purchase stays in
    // the ledger even on Complete and comes again at the next start, where Start marks it as paid.
    if (result == PurchaseProcessingResult::Complete && !purchase.deferred) {
        ConfirmPendingPurchase(purchase);
    }
}

void LocalStore::ConfirmPendingPurchase(const StorePurchase& purchase) {
    auto it = std::find_if(ledger_.begin(), ledger_.end(), [&](const StorePurchase& p) {
        return p.transactionId == purchase.transactionId;
    });
    // Unknown ids are ignored quietly. This also covers a listener that confirms inside
    // ProcessPurchase and then returns Complete, which makes Deliver confirm a second time.
    if (it == ledger_.end()) {
        return;
    }
    // The ledger's own flag decides, not the one in the caller's copy, which may be out of date.
    if (it->deferred) {
        Log::Warn("LocalStore", "purchase {} is not paid yet and cannot be confirmed",
                  it->transactionId);
        return;
    }
    ledger_.erase(it);
    // The entry is not put back if this fails: it is gone for this run, while the file may still
    // list it. The message uses purchase because erase has made the iterator invalid.
    if (!SaveLedger()) {
        Log::Warn("LocalStore",
                  "purchase {} is finished but may be delivered again at the next "
                  "start",
                  purchase.transactionId);
    }
}

void LocalStore::Fail(const std::string& productId, PurchaseFailureReason reason) {
    if (auto l = listener_.lock()) {
        StoreProduct product;
        if (auto found = FindProduct(productId)) {
            product = *found;
        } else {
            // An unknown product is reported with just its id filled in, so the listener can still
            // tell which request failed.
            product.definition.id = productId;
        }
        l->OnPurchaseFailed(product, reason);
    }
}

// Returns a copy, so a caller can confirm purchases while looping over the result.
std::vector<StorePurchase> LocalStore::Unconfirmed() const {
    return ledger_;
}

void LocalStore::AddStartPurchases() {
    for (const auto& id : settings_.deliverAtStart) {
        // Each id is delivered once per ledger, even if the settings list it twice or keep it for
        // later runs. Without a ledger file the memory lasts as long as this object.
        if (std::find(deliveredAtStart_.begin(), deliveredAtStart_.end(), id) !=
            deliveredAtStart_.end()) {
            continue;
        }
        StorePurchase p;
        p.productId = id;
        if (auto product = FindProduct(id)) {
            p.type = product->definition.type;
        }
        p.purchaseTime = Clock::now();
        p.transactionId = fmt::format("SANDBOX.{}.{:x}", nextTransaction_, ToMs(*p.purchaseTime));
        ++nextTransaction_;
        ledger_.push_back(p);
        deliveredAtStart_.push_back(id);
        // The purchase and the note that it was delivered go out in the same write, so the file
        // does not hold one without the other. On failure both are taken back, and the id is tried
        // again at the next start.
        if (!SaveLedger()) {
            ledger_.pop_back();
            deliveredAtStart_.pop_back();
            --nextTransaction_;
            Log::Error("LocalStore", "{} is not delivered: the store could not record it", id);
            continue;
        }
        Log::Info("LocalStore", "{} paid outside the game; delivered at the start", id);
    }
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
    if (auto next = root.find("nextTransaction");
        next != root.end() && next->is_number_unsigned() &&
        next->get<uint64_t>() < std::numeric_limits<uint64_t>::max()) {
        nextTransaction_ = std::max<uint64_t>(next->get<uint64_t>(), 1);
    } else if (next != root.end()) {
        Log::Warn("LocalStore", "{}: nextTransaction {} is not a count; it follows the kept ids",
                  options_.ledgerFile.string(), next->dump());
    }
    // Read before the unconfirmed list, because a missing or malformed list ends the function
    // early.
    if (auto given = root.find("deliveredAtStart"); given != root.end() && given->is_array()) {
        for (const auto& id : *given) {
            if (id.is_string()) {
                deliveredAtStart_.push_back(id.get<std::string>());
            }
        }
    }
    auto list = root.find("unconfirmed");
    if (list == root.end()) {
        return;
    }
    if (!list->is_array()) {
        Log::Error("LocalStore", "{}: unconfirmed is not a list; no unconfirmed purchases are kept",
                   options_.ledgerFile.string());
        return;
    }
    for (const auto& e : *list) {
        if (auto p = ReadEntry(e)) {
            if (uint64_t counter = CounterOf(p->transactionId);
                counter < std::numeric_limits<uint64_t>::max()) {
                // Keeps new numbers above every kept one, even if the stored count is behind: a
                // count of 5 with "SANDBOX.12.3e8" kept gives 13. Ids of another form count as 0
                // and change nothing.
                nextTransaction_ = std::max(nextTransaction_, counter + 1);
            }
            ledger_.push_back(std::move(*p));
        } else {
            Log::Warn("LocalStore", "skipped a broken unconfirmed purchase {}", e.dump());
        }
    }
}

bool LocalStore::SaveLedger() const {
    if (options_.ledgerFile.empty()) {
        // Without a file there is nothing to write, and reporting success keeps callers from
        // rolling the purchase back.
        return true;
    }
    Json list = Json::array();
    for (const auto& p : ledger_) {
        Json e{{"productId", p.productId},
               {"transactionId", p.transactionId},
               {"deferred", p.deferred}};
        // A purchase without a time is written without the member, which ReadEntry accepts as
        // absent.
        if (p.purchaseTime) {
            e["time"] = ToMs(*p.purchaseTime);
        }
        list.push_back(std::move(e));
    }
    Json root{{"nextTransaction", nextTransaction_}, {"unconfirmed", std::move(list)}};
    if (!deliveredAtStart_.empty()) {
        root["deliveredAtStart"] = deliveredAtStart_;
    }
    std::string error;
    if (!AtomicFile::Write(options_.ledgerFile, root.dump(2), &error)) {
        Log::Error("LocalStore", "could not keep the unconfirmed purchases: {}", error);
        return false;
    }
    return true;
}

} // namespace engine
