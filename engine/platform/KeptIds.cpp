/*
 * Hands out ids by name from a JSON object, making one when the name is not there yet. Get reads
 * the whole object on each call, from the file or, when the path is empty, from a string in
 * memory, and after adding an id writes the whole object back. NewUuid and NewDigits can serve as
 * its generators.
 */
#include "engine/platform/KeptIds.h"

#include <random>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/json/JsonParse.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

namespace {
std::mt19937_64& Random() {
    // One engine per thread, seeded on first use there, so draws need no lock.
    thread_local std::mt19937_64 rng{std::random_device{}()};
    return rng;
}
} // namespace

KeptIds::KeptIds(std::filesystem::path file) : file_(std::move(file)) {}

std::string KeptIds::Get(const std::string& name, const std::function<std::string()>& make) {
    using Json = nlohmann::json;
    Json root = Json::object();
    if (!file_.empty()) {
        if (auto text = AtomicFile::Read(file_)) {
            auto parsed = ParseJsonAs<Json>(*text);
            if (parsed && parsed.value().is_object()) {
                root = std::move(parsed).value();
            } else {
                // root stays an empty object, so the write below replaces the file with one
                // holding just the new id.
                Log::Error("KeptIds", "{} is not a JSON object ({}); its ids are made again",
                           file_.string(), parsed ? "another value" : parsed.error());
            }
        }
    } else if (!memory_.empty()) {
        if (auto parsed = ParseJsonAs<Json>(memory_); parsed && parsed.value().is_object()) {
            root = std::move(parsed).value();
        }
    }
    // An entry that is not a string counts as missing and is made again.
    if (auto it = root.find(name); it != root.end() && it->is_string() && !it->empty()) {
        return it->get<std::string>();
    }
    std::string id = make();
    root[name] = id;
    if (file_.empty()) {
        memory_ = root.dump();
    } else if (std::string error; !AtomicFile::Write(file_, root.dump(2), &error)) {
        Log::Error("KeptIds", "could not keep {} in {}: {}", name, file_.string(), error);
    }
    return id;
}

std::string KeptIds::NewUuid() {
    std::uniform_int_distribution<uint32_t> d;
    uint32_t a = d(Random()), b = d(Random()), c = d(Random()), e = d(Random());
    // The third group must start with 4, the version, and the fourth with the bits 10, the
    // variant: a c of ffffffff becomes bfffffff, so the fourth group prints as bfff.
    b = (b & 0xFFFF0FFFu) | 0x00004000u;
    c = (c & 0x3FFFFFFFu) | 0x80000000u;
    return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:04x}{:08x}", a, b >> 16, b & 0xFFFF, c >> 16,
                       c & 0xFFFF, e);
}

std::string KeptIds::NewDigits(int count) {
    std::uniform_int_distribution<int> d(0, 9);
    std::string out;
    for (int i = 0; i < count; ++i) {
        out.push_back(static_cast<char>('0' + d(Random())));
    }
    // A leading zero becomes 1, so 0472 comes out as 1472 and keeps its length when read as a
    // number.
    if (!out.empty() && out[0] == '0') {
        out[0] = '1';
    }
    return out;
}

} // namespace engine
