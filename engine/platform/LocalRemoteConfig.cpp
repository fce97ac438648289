/*
 * Values pass through three maps: Fetch fills fetched_ from the JSON file, Activate copies it into
 * active_, and GetValue looks in active_ first and in defaults_ after it. A fetch alone therefore
 * changes nothing a reader sees until Activate has run. Callbacks go through queue_, and the state
 * they report is changed in the same queued step, except for the defaults, which apply at once.
 */
#include "engine/platform/LocalRemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/json/JsonParse.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

// The whole text must match, ignoring case: "Yes" is true, while "2", " true" with its space and
// an empty text are false.
bool ConfigValue::BooleanValue() const {
    std::string t = text;
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    return t == "1" || t == "true" || t == "t" || t == "yes" || t == "y" || t == "on";
}

double ConfigValue::DoubleValue() const {
    double v = 0;
    const char* b = text.data();
    // from_chars does not skip leading white space itself, so " 2.5" would fail without this loop.
    while (b < text.data() + text.size() && std::isspace(static_cast<unsigned char>(*b))) {
        ++b;
    }
    auto r = std::from_chars(b, text.data() + text.size(), v);
    // Parsing stops at the first character that is not part of the number, so "12abc" gives 12.
    // The finite check is needed because from_chars also accepts "inf" and "nan".
    return r.ec == std::errc() && std::isfinite(v) ? v : 0;
}

int64_t ConfigValue::LongValue() const {
    double v = std::trunc(DoubleValue());
    // Casting a double outside the int64_t range is undefined, so the limits sit just inside it.
    // Fractions are cut towards zero: "-3.9" gives -3.
    if (v >= 9.2e18 || v <= -9.2e18) {
        return 0;
    }
    return static_cast<int64_t>(v);
}

LocalRemoteConfig::LocalRemoteConfig(std::filesystem::path file, BackendSettings settings)
    : file_(std::move(file)), settings_(settings) {}

std::map<std::string, std::string>
LocalRemoteConfig::ReadValues(const std::filesystem::path& file) {
    std::map<std::string, std::string> values;
    auto text = AtomicFile::Read(file);
    if (!text) {
        return values;
    }
    auto parsed = ParseJsonAs<nlohmann::json>(*text);
    if (!parsed || !parsed.value().is_object()) {
        Log::Error("LocalRemoteConfig", "{} is not a JSON object ({}); only the defaults apply",
                   file.string(), parsed ? "another value" : parsed.error());
        return values;
    }
    auto& root = parsed.value();
    for (auto& [k, v] : root.items()) {
        // dump() would put quotes around a string, so strings are taken out directly; the number 5
        // becomes "5" and null becomes "null".
        values[k] = v.is_string() ? v.get<std::string>() : v.dump();
    }
    return values;
}

void LocalRemoteConfig::SetDefaults(std::map<std::string, std::string> defaults,
                                    std::function<void()> done) {
    defaults_ = std::move(defaults);
    queue_.Later([done = std::move(done)] {
        if (done) {
            done();
        }
    });
}

void LocalRemoteConfig::Fetch(std::chrono::milliseconds cacheExpiration,
                              std::function<void(FetchOutcome)> done) {
    // The status stays Pending and done is dropped without being called.
    if (settings_.fetch == BackendSettings::Answer::Never) {
        info_.lastFetchStatus = LastFetchStatus::Pending;
        return;
    }
    auto now = std::chrono::system_clock::now();
    // Decided when Fetch is called, not when the delayed answer runs. With an expiry of 60000 ms,
    // a fetch 20 seconds after the last success reuses fetched_.
    bool cached = hasFetched_ && info_.fetchTime && now - *info_.fetchTime < cacheExpiration;
    info_.lastFetchStatus = LastFetchStatus::Pending;
    queue_.After(settings_.fetchDelayMs / 1000.0, [this, cached, done = std::move(done)] {
        FetchOutcome outcome = FetchOutcome::Completed;
        // Read when the answer runs, so a SetSettings during the delay still decides the outcome.
        // A failure keeps the earlier fetched_ and fetchTime.
        if (settings_.fetch == BackendSettings::Answer::Fail) {
            info_.lastFetchStatus = LastFetchStatus::Failure;
            outcome = FetchOutcome::Failed;
        } else {
            if (!cached) {
                fetched_ = ReadValues(file_);
            }
            hasFetched_ = true;
            info_.lastFetchStatus = LastFetchStatus::Success;
            info_.fetchTime = std::chrono::system_clock::now();
        }
        if (done) {
            done(outcome);
        }
    });
}

void LocalRemoteConfig::Activate(std::function<void(bool)> done) {
    queue_.Later([this, done = std::move(done)] {
        // Compared before the copy, since afterwards the two maps are equal. Before a first
        // successful fetch this reports false and leaves active_ alone.
        bool changed = hasFetched_ && fetched_ != active_;
        if (hasFetched_) {
            active_ = fetched_;
        }
        if (done) {
            done(changed);
        }
    });
}

ConfigValue LocalRemoteConfig::GetValue(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) {
        return ConfigValue{it->second, ConfigValueSource::RemoteValue};
    }
    if (auto it = defaults_.find(key); it != defaults_.end()) {
        return ConfigValue{it->second, ConfigValueSource::DefaultValue};
    }
    return ConfigValue{};
}

std::vector<std::string> LocalRemoteConfig::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [k, v] : defaults_) {
        keys.push_back(k);
    }
    for (const auto& [k, v] : active_) {
        // Keeps a key that is in both maps from being listed twice: defaults a, b with active b, c
        // give a, b, c.
        if (!defaults_.contains(k)) {
            keys.push_back(k);
        }
    }
    return keys;
}

} // namespace engine
