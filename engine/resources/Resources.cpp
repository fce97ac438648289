/*
 * Resolves asset names to sprites, sounds and prefabs, ignoring case. A sprite request is cleaned,
 * looked up in the cache, searched for on disk and finally painted by a registered placeholder or
 * the default art. Sounds take a similar route but end in silence, while prefabs are builders
 * called by name. The caches and registrations live in the Resources module of the current engine,
 * so an engine must be running. They are used without locking, so calls must not overlap between
 * threads.
 */
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderModule.h"
#include "engine/resources/PlaceholderArt.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The order sets priority: with both hero.png and hero.jpg in a folder, "hero" finds the PNG.
constexpr std::string_view kImageExtensions[] = {".png", ".jpg", ".jpeg"};
constexpr std::string_view kSoundExtensions[] = {".ogg", ".wav", ".mp3", ".flac"};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// The key of a path: lower case, without an image extension ("a/B.png" and "A/b" are one).
std::string CacheKey(std::string_view clean, std::span<const std::string_view> extensions) {
    std::string key = Lower(clean);
    for (std::string_view ext : extensions) {
        // A segment that is nothing but an extension, as in "Img/.png", keeps it, since stripping
        // would leave an empty name. Only one extension is removed, so "a.jpg.png" becomes
        // "a.jpg".
        if (key.size() > ext.size() && key.ends_with(ext) &&
            key[key.size() - ext.size() - 1] != '/') {
            key.resize(key.size() - ext.size());
            break;
        }
    }
    return key;
}

std::string_view LastSegment(std::string_view path) {
    auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Names that usually stretch (panels, buttons, bars) get a sliceable panel, not a token.
bool LooksLikePanel(std::string_view path) {
    std::string last = Lower(LastSegment(path));
    for (std::string_view word : {"panel", "popup", "bg", "frame", "btn", "button", "bar", "window",
                                  "slot", "cell", "dim"}) {
        // The words match anywhere in the last segment, so "Barrel" counts as a "bar" and gets a
        // panel.
        if (last.find(word) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The entry of `dir` whose name equals `name` ignoring case (an exact match wins).
std::optional<fs::path> MatchEntry(const fs::path& dir, std::string_view name, bool wantDirectory) {
    std::error_code ec;
    fs::path exact = dir / std::string(name);
    // An exact hit avoids listing the folder. The kind must match too, so a folder named like the
    // wanted file is not returned.
    if (fs::exists(exact, ec) && fs::is_directory(exact, ec) == wantDirectory) {
        return exact;
    }
    std::string lower = Lower(name);
    std::optional<fs::path> found;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (Lower(it->path().filename().string()) != lower) {
            continue;
        }
        if (it->is_directory(ec) != wantDirectory) {
            continue;
        }
        // Several spellings of one name: the first in sorted order, so runs agree.
        if (!found || it->path().filename() < found->filename()) {
            found = it->path();
        }
    }
    return found;
}

} // namespace

Resources::Resources(Engine& engine) {}

Resources::~Resources() = default;

Resources& Resources::Get() {
    return Engine::Current().Module<Resources>();
}

// Rebuilds the path from its segments, dropping empty ones and ".", so "Img//./a" becomes "Img/a".
// A ".." is refused even where it would stay inside the folder, so no segment ever has to be
// undone.
std::optional<std::string> Resources::CleanPath(std::string_view path) {
    auto refuse = [&](const char* why) -> std::optional<std::string> {
        Log::Warn("Resources", "refused path \"{}\": {}", path, why);
        return std::nullopt;
    };
    if (path.empty()) {
        return refuse("empty");
    }
    // A NUL would end the name early in C string interfaces, and a backslash separates folders on
    // Windows, where it would escape the split on '/' below.
    if (path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos) {
        return refuse("invalid character");
    }
    // The colon test catches drive prefixes such as "C:", with or without a slash after them.
    if (path.front() == '/' || (path.size() >= 2 && path[1] == ':')) {
        return refuse("absolute path");
    }
    std::string out;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        std::string_view seg = path.substr(start, end - start);
        if (seg == "..") {
            return refuse("leaves the asset folder");
        }
        if (!seg.empty() && seg != ".") {
            if (!out.empty()) {
                out.push_back('/');
            }
            out.append(seg);
        }
        start = end + 1;
    }
    // Paths such as "." or "./" pass the earlier checks but leave no segment.
    if (out.empty()) {
        return refuse("empty");
    }
    return out;
}

std::optional<fs::path> Resources::FindFile(std::string_view path,
                                            std::span<const std::string_view> extensions) {
    auto clean = CleanPath(path);
    if (!clean) {
        return std::nullopt;
    }
    std::error_code ec;
    fs::path root = Engine::Current().assetsDir();
    // Without an assets folder each lookup simply finds nothing, and callers go on to placeholders
    // or silence.
    if (!fs::is_directory(root, ec)) {
        return std::nullopt;
    }
    fs::path dir = root;
    std::string_view rest = *clean;
    while (true) {
        auto slash = rest.find('/');
        if (slash == std::string_view::npos) {
            break;
        }
        // One folder is chosen per level and the walk never goes back, so with both "Img" and
        // "img" present only the chosen one is searched.
        auto next = MatchEntry(dir, rest.substr(0, slash), true);
        if (!next) {
            return std::nullopt;
        }
        dir = *next;
        rest = rest.substr(slash + 1);
    }
    std::optional<fs::path> file;
    // Extensions are appended before the bare name is tried, so "b" prefers b.png to a file called
    // b. A request for "b.png" tries b.png.png and the like first, then matches b.png in the
    // fallback below.
    for (std::string_view ext : extensions) {
        if (auto f = MatchEntry(dir, std::string(rest) + std::string(ext), false)) {
            file = f;
            break;
        }
    }
    if (!file) {
        file = MatchEntry(dir, rest, false);
    }
    if (!file) {
        return std::nullopt;
    }
    // A link inside the assets folder must not lead out of it either.
    fs::path real = fs::weakly_canonical(*file, ec);
    fs::path realRoot = fs::weakly_canonical(root, ec);
    // Both paths have their links resolved by now, so the comparison sees real locations. An empty
    // result means no relative path exists, as between two drives, and is refused like one that
    // starts with "..".
    auto rel = real.lexically_relative(realRoot);
    if (ec || rel.empty() || *rel.begin() == "..") {
        Log::Warn("Resources", "refused path \"{}\": the file lies outside the asset folder", path);
        return std::nullopt;
    }
    return file;
}

bool Resources::HasFile(std::string_view path) {
    return FindFile(path, kImageExtensions).has_value();
}

// Accepts the default art as a last resort, so it returns null only for a path that CleanPath
// refuses.
SpritePtr Resources::Load(std::string_view path) {
    return Get().LoadImpl(path, true);
}

// Returns null unless a file or a registered painter supplies the sprite, which lets callers test
// for specific art.
SpritePtr Resources::TryLoad(std::string_view path) {
    return Get().LoadImpl(path, false);
}

SpritePtr Resources::LoadImpl(std::string_view path, bool allowDefault) {
    auto clean = CleanPath(path);
    if (!clean) {
        return nullptr;
    }
    std::string key = CacheKey(*clean, kImageExtensions);
    // Cached sprites hold textures of the back end that created them, so the cache is emptied once
    // a different back end object is in use.
    const void* backend = &RenderModule::Get().backend();
    if (backend != spriteBackend_) {
        sprites_.clear();
        spriteBackend_ = backend;
    }
    if (auto it = sprites_.find(key); it != sprites_.end()) {
        // Default art cached by an earlier Load stays hidden from TryLoad, so its answer does not
        // depend on who asked first.
        return (it->second.specific || allowDefault) ? it->second.sprite : nullptr;
    }
    // Lowering the case keeps the length, so the key's length can cut the extension off the
    // original spelling: "Img/Hero.PNG" has the key "img/hero" and the name "Hero".
    std::string name(
        LastSegment(key.size() < clean->size() ? clean->substr(0, key.size()) : *clean));
    auto& renderer = RenderModule::Get().backend();
    // The disk is not searched when the back end cannot decode images, as the file would be of no
    // use.
    auto file = renderer.DecodesImages() ? FindFile(*clean, kImageExtensions) : std::nullopt;
    if (file) {
        Bitmap bitmap;
        if (renderer.LoadImage(*file, bitmap) && !bitmap.empty()) {
            auto sprite =
                std::const_pointer_cast<Sprite>(MakeSprite(Texture::Create(bitmap), name));
            sprites_[key] = {sprite, true};
            return sprite;
        }
        Log::Warn("Resources", "could not decode \"{}\"; drawing a placeholder", file->string());
    }
    Placeholder recipe;
    bool specific = false;
    Bitmap bitmap = PaintPlaceholder(*clean, &recipe, &specific);
    // Nothing is cached here, so the next TryLoad searches again and can find a file or painter
    // added in the meantime.
    if (!specific && !allowDefault) {
        return nullptr;
    }
    // MakeSprite hands out a pointer to const, but the object itself was created non-const, so the
    // cast allows the border to be filled in before anyone else sees the sprite.
    auto sprite = std::const_pointer_cast<Sprite>(
        MakeSprite(Texture::Create(bitmap), name, recipe.pixelsPerUnit));
    for (size_t i = 0; i < 4; ++i) {
        sprite->border[i] = recipe.border[i];
    }
    sprites_[key] = {sprite, specific};
    return sprite;
}

void Resources::UnloadUnusedAssets() {
    auto& self = Get();
    // A count of one means only the cache still holds the asset. Anything in use elsewhere stays,
    // so later loads keep sharing it.
    std::erase_if(self.sprites_, [](const auto& kv) { return kv.second.sprite.use_count() <= 1; });
    std::erase_if(self.clips_, [](const auto& kv) { return kv.second.use_count() <= 1; });
}

AudioClipPtr Resources::LoadAudio(std::string_view path) {
    auto clean = CleanPath(path);
    if (!clean) {
        return AudioClip::Silence(std::string(LastSegment(path)));
    }
    auto& self = Get();
    std::string key = CacheKey(*clean, kSoundExtensions);
    if (auto it = self.clips_.find(key); it != self.clips_.end()) {
        return it->second;
    }
    std::string name(LastSegment(*clean));
    AudioClipPtr clip;
    if (auto file = FindFile(*clean, kSoundExtensions)) {
        clip = AudioClip::Load(*file);
    } else {
        Log::Debug("Resources", "no sound file for \"{}\"; it stays silent", *clean);
    }
    // Covers both a missing file and a load that returned null. The silent clip is cached as well,
    // so a sound file added later is not noticed until the entry is unloaded.
    if (!clip) {
        clip = AudioClip::Silence(name);
    }
    self.clips_[key] = clip;
    return clip;
}

void Resources::RegisterPlaceholder(std::string prefix, Placeholder placeholder) {
    auto& self = Get();
    std::string key = Lower(prefix);
    // Registering a prefix again replaces its painter. An empty prefix matches every path, so it
    // works as a catch-all and empties the whole sprite cache. Sprites already handed out keep
    // their old look.
    self.placeholders_[key] = std::move(placeholder);
    // Sprites drawn before this painter existed would keep the old look.
    std::erase_if(self.sprites_, [&](const auto& kv) { return kv.first.starts_with(key); });
}

Bitmap Resources::PaintPlaceholder(std::string_view path, Placeholder* usedRecipe, bool* specific) {
    auto& self = Get();
    std::string key = Lower(path);
    // Longest matching prefix first: the map is sorted, so walk the candidates by length.
    std::vector<const std::pair<const std::string, Placeholder>*> matches;
    for (const auto& kv : self.placeholders_) {
        if (key.starts_with(kv.first)) {
            matches.push_back(&kv);
        }
    }
    // For "Img/Item/3", a painter for "img/item/" is asked before one for "img/", and the shorter
    // prefix gets its turn only if the longer one declines.
    std::sort(matches.begin(), matches.end(),
              [](auto* a, auto* b) { return a->first.size() > b->first.size(); });
    for (auto* m : matches) {
        const Placeholder& recipe = m->second;
        if (!recipe.paint) {
            continue;
        }
        // Each attempt starts on a fresh bitmap of at least one pixel a side, so strokes from a
        // painter that then declined do not show through.
        Bitmap bitmap(std::max(1, recipe.width), std::max(1, recipe.height));
        // Only a painter that returns true counts. If Guard comes back without a result, this is
        // still false and the next recipe is tried.
        bool drawn = false;
        Engine::Guard("placeholder painter", [&] { drawn = recipe.paint(path, bitmap); });
        if (drawn && !bitmap.empty()) {
            if (usedRecipe) {
                *usedRecipe = recipe;
            }
            if (specific) {
                *specific = true;
            }
            return bitmap;
        }
    }
    if (specific) {
        *specific = false;
    }
    Placeholder recipe;
    Bitmap bitmap(recipe.width, recipe.height);
    if (LooksLikePanel(path)) {
        float radius = 24;
        PlaceholderArt::DrawPanel(bitmap, PlaceholderArt::PaletteColor(PlaceholderArt::Hash(path)),
                                  radius);
        // DrawPanel's outline at radius 24 is 3.6 pixels wide, so a border of 28 holds both the
        // corner and the outline, and only the plain middle stretches. The radius and border must
        // change together.
        recipe.border = {radius + 4, radius + 4, radius + 4, radius + 4};
    } else {
        PlaceholderArt::DrawDefault(bitmap, path);
    }
    if (usedRecipe) {
        *usedRecipe = recipe;
    }
    return bitmap;
}

void Resources::RegisterPrefab(std::string name, PrefabBuilder builder) {
    // Names ignore case, and registering one again replaces the earlier builder.
    Get().prefabs_[Lower(name)] = std::move(builder);
}

bool Resources::HasPrefab(std::string_view name) {
    return Get().prefabs_.contains(Lower(name));
}

GameObject* Resources::Instantiate(std::string_view name, Transform* parent) {
    auto& self = Get();
    auto it = self.prefabs_.find(Lower(name));
    if (it == self.prefabs_.end()) {
        Log::Warn("Resources", "no prefab named \"{}\"", name);
        return nullptr;
    }
    // Stays null if the builder yields nothing, so callers must handle null here just as for an
    // unknown name.
    GameObject* made = nullptr;
    PrefabBuilder builder = it->second; // the builder may register more prefabs
    Engine::Guard("prefab builder", [&] { made = builder(parent); });
    if (!made) {
        Log::Warn("Resources", "prefab \"{}\" built nothing", name);
    }
    return made;
}

} // namespace engine
