/*
 * Reads the behaviour of the local services from JSON into a ServiceSettings that starts out with
 * its defaults. Load passes the file's text to Parse, which finds each section with Section and
 * fills most members through ReadEnum and ReadInt. A target is written only after its value has
 * passed the check, so one bad member costs just itself and the rest of the file still counts. The
 * sections do not depend on one another.
 */
#include "engine/platform/ServiceSettings.h"

#include <array>
#include <cstdint>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/json/JsonParse.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Matches the string exactly, case included. On an unknown value out is left alone while the log
// names the first pair, so the first pair of a table must be the member's default. For example,
// "Ask" for store.buy does not match "ask": buy keeps Buy::Ask and the log says "using ask".
template <class E, size_t N>
void ReadEnum(const Json& section, const char* sectionName, const char* member,
              const std::array<std::pair<const char*, E>, N>& names, E& out,
              std::string_view source) {
    auto it = section.find(member);
    if (it == section.end()) {
        return;
    }
    if (it->is_string()) {
        for (const auto& [name, value] : names) {
            if (*it == name) {
                out = value;
                return;
            }
        }
    }
    Log::Warn("ServiceSettings", "{}: {}.{} has the unknown value {}; using {}", source,
              sectionName, member, it->dump(), names[0].first);
}

void ReadInt(const Json& section, const char* sectionName, const char* member, int& out,
             std::string_view source) {
    auto it = section.find(member);
    if (it == section.end()) {
        return;
    }
    // Checked before the narrowing, so 4294967296 is refused rather than read as 0.
    if (it->is_number_unsigned() &&
        it->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())) {
        out = static_cast<int>(it->get<uint64_t>());
        return;
    }
    Log::Warn("ServiceSettings", "{}: {}.{} must be a whole number from 0 to {}, not {}; using {}",
              source, sectionName, member, std::numeric_limits<int>::max(), it->dump(), out);
}

// Returns a pointer into root, valid only while root lives, or null when the section is to keep
// its defaults. A missing section is silent; one of another type, null included, is logged.
const Json* Section(const Json& root, const char* name, std::string_view source) {
    auto it = root.find(name);
    if (it == root.end()) {
        return nullptr;
    }
    if (!it->is_object()) {
        Log::Warn("ServiceSettings", "{}: {} must be an object; using its defaults", source, name);
        return nullptr;
    }
    return &*it;
}

} // namespace

ServiceSettings ServiceSettings::Load(const std::filesystem::path& file) {
    auto text = AtomicFile::Read(file);
    if (!text) {
        return {};
    }
    return Parse(*text, file.string());
}

ServiceSettings ServiceSettings::Parse(std::string_view text, std::string_view source) {
    ServiceSettings s;
    auto parsed = ParseJsonAs<Json>(text);
    if (!parsed || !parsed.value().is_object()) {
        Log::Error("ServiceSettings",
                   "{} is not a JSON object ({}); every service uses its defaults", source,
                   parsed ? "another value" : parsed.error());
        return s;
    }
    // Refers into parsed, which therefore has to stay in scope until the last section is read.
    const Json& root = parsed.value();
    using SS = StoreSettings;
    if (const Json* j = Section(root, "store", source)) {
        ReadEnum(*j, "store", "start",
                 std::array{std::pair{"ready", SS::Start::Ready},
                            std::pair{"fail", SS::Start::Fail},
                            std::pair{"never", SS::Start::Never}},
                 s.store.start, source);
        ReadEnum(*j, "store", "buy",
                 std::array{std::pair{"ask", SS::Buy::Ask},
                            std::pair{"complete", SS::Buy::Complete},
                            std::pair{"pending", SS::Buy::Pending},
                            std::pair{"fail", SS::Buy::Fail}, std::pair{"cancel", SS::Buy::Cancel}},
                 s.store.buy, source);
        // The list is taken whole or not at all: ["a", ""] stops at the empty id and delivers
        // nothing, not just "a". An empty array is valid.
        if (auto it = j->find("deliverAtStart"); it != j->end()) {
            bool valid = it->is_array();
            std::vector<std::string> ids;
            // An empty array stands in for a value that is not a list, so the body is skipped and
            // valid stays false.
            for (const auto& id : valid ? *it : Json::array()) {
                if (!id.is_string() || id.get<std::string>().empty()) {
                    valid = false;
                    break;
                }
                ids.push_back(id.get<std::string>());
            }
            if (valid) {
                s.store.deliverAtStart = std::move(ids);
            } else {
                Log::Warn("ServiceSettings",
                          "{}: store.deliverAtStart must be a list of product ids, not {}; "
                          "nothing is delivered at start",
                          source, it->dump());
            }
        }
    }
    using AS = AdsSettings;
    if (const Json* j = Section(root, "ads", source)) {
        ReadEnum(*j, "ads", "load",
                 std::array{std::pair{"fill", AS::Load::Fill},
                            std::pair{"nofill", AS::Load::NoFill},
                            std::pair{"fail", AS::Load::Fail}, std::pair{"never", AS::Load::Never}},
                 s.ads.load, source);
        ReadEnum(*j, "ads", "show",
                 std::array{std::pair{"reward", AS::Show::Reward},
                            std::pair{"close", AS::Show::Close}, std::pair{"fail", AS::Show::Fail}},
                 s.ads.show, source);
        // ReadInt accepts 0, so a loadDelayMs or pointLimit of 0 replaces the default 300 or 10.
        ReadInt(*j, "ads", "loadDelayMs", s.ads.loadDelayMs, source);
        ReadInt(*j, "ads", "pointLimit", s.ads.pointLimit, source);
        ReadInt(*j, "ads", "pointReward", s.ads.pointReward, source);
        // Unlike the members above, a pointAccount or revenue of the wrong type is passed over
        // without a log. So is a negative revenue: -1 leaves 0.01 in place.
        if (auto it = j->find("pointAccount"); it != j->end() && it->is_string()) {
            s.ads.pointAccount = it->get<std::string>();
        }
        if (auto it = j->find("revenue"); it != j->end() && it->is_number() && *it >= 0) {
            s.ads.revenue = it->get<double>();
        }
    }
    using GS = GameServiceSettings;
    // One table serves both members because both default to Ok, the first pair; a member with
    // another default would need its own order.
    const std::array answers{std::pair{"ok", GS::Answer::Ok}, std::pair{"fail", GS::Answer::Fail},
                             std::pair{"never", GS::Answer::Never}};
    if (const Json* j = Section(root, "gameService", source)) {
        ReadEnum(*j, "gameService", "signIn", answers, s.gameService.signIn, source);
        ReadEnum(*j, "gameService", "savedGames", answers, s.gameService.savedGames, source);
    }
    using BS = BackendSettings;
    // BackendSettings has an Answer enum of its own, so the table above cannot be used here
    // although the words match.
    const std::array backendAnswers{std::pair{"ok", BS::Answer::Ok},
                                    std::pair{"fail", BS::Answer::Fail},
                                    std::pair{"never", BS::Answer::Never}};
    if (const Json* j = Section(root, "backend", source)) {
        ReadEnum(*j, "backend", "ready", backendAnswers, s.backend.ready, source);
        ReadEnum(*j, "backend", "fetch", backendAnswers, s.backend.fetch, source);
        ReadInt(*j, "backend", "fetchDelayMs", s.backend.fetchDelayMs, source);
    }
    using NS = NotificationSettings;
    if (const Json* j = Section(root, "notifications", source)) {
        ReadEnum(*j, "notifications", "permission",
                 std::array{std::pair{"ask", NS::Permission::Ask},
                            std::pair{"grant", NS::Permission::Grant},
                            std::pair{"deny", NS::Permission::Deny}},
                 s.notifications.permission, source);
    }
    using DS = DeviceSettings;
    if (const Json* j = Section(root, "device", source)) {
        ReadEnum(
            *j, "device", "links",
            std::array{std::pair{"open", DS::Links::Open}, std::pair{"record", DS::Links::Record}},
            s.device.links, source);
        ReadInt(*j, "device", "returnAfterMs", s.device.returnAfterMs, source);
    }
    return s;
}

} // namespace engine
