#pragma once
// Loads what the game names by path relative to the assets folder ("Img/Item/1_3",
// "Img/Icon/Gold"): sprites from image files and sound clips, found case-insensitively with the
// extension optional, and cached by path; where no file exists, a generated placeholder painted by
// the most specific painter the game registered for the path's prefix. Also the registry of prefab
// builders. Paths never leave the assets folder.

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Texture.h"

namespace engine {

class GameObject;
class Transform;

class Resources : public EngineModule {
public:
    // How a placeholder for a path prefix is made. `paint` draws into a bitmap already of the
    // given size (it may replace the bitmap to change the size) and returns false when it does
    // not know the path, so the next shorter prefix, and finally the default, is tried.
    struct Placeholder {
        int width = 128;
        int height = 128;
        float pixelsPerUnit = 100;
        std::array<float, 4> border{0, 0, 0, 0}; // nine-slice: left, bottom, right, top
        std::function<bool(std::string_view path, Bitmap& bitmap)> paint;
    };
    using PrefabBuilder = std::function<GameObject*(Transform* parent)>;

    explicit Resources(Engine& engine);
    ~Resources() override;
    static Resources& Get();

    // Sprites: from a file, else a placeholder; nullptr only for a refused path.
    static SpritePtr Load(std::string_view path);
    // A sprite only where a file exists or a registered painter knows the path (not the
    // default painter): for the game's fallbacks between variants of a sprite.
    static SpritePtr TryLoad(std::string_view path);
    // Whether an image file exists for the path.
    static bool HasFile(std::string_view path);
    // Drops cached sprites nobody holds any more.
    static void UnloadUnusedAssets();

    // Sound clips ("Sound/Bgm/Main"): from a file, cached by path; silence where none exists.
    static AudioClipPtr LoadAudio(std::string_view path);

    // Placeholders: painters by path prefix (case-insensitive, longest prefix first).
    static void RegisterPlaceholder(std::string prefix, Placeholder placeholder);
    // The placeholder bitmap for a path, with the recipe that made it; `specific` tells whether
    // a registered painter (not the default) drew it.
    static Bitmap PaintPlaceholder(std::string_view path, Placeholder* usedRecipe = nullptr,
                                   bool* specific = nullptr);

    // Prefabs: builders by name, creating their object under a parent.
    static void RegisterPrefab(std::string name, PrefabBuilder builder);
    static bool HasPrefab(std::string_view name);
    static GameObject* Instantiate(std::string_view name, Transform* parent = nullptr);

    // A path with '/' separators and no empty or "." segments, or nothing when it is
    // absolute, climbs with "..", or holds a backslash or a NUL (logged).
    static std::optional<std::string> CleanPath(std::string_view path);
    // The file for a path under the assets folder, matched case-insensitively, trying the
    // given extensions when the last segment has none that exists.
    static std::optional<std::filesystem::path>
    FindFile(std::string_view path, std::span<const std::string_view> extensions);

private:
    SpritePtr LoadImpl(std::string_view path, bool allowDefault);

    // A cached sprite, and whether it came from a file or a registered painter.
    struct Entry {
        SpritePtr sprite;
        bool specific = false;
    };
    std::map<std::string, Entry> sprites_;
    // The drawing back end the cached textures live in; a new back end empties the cache.
    const void* spriteBackend_ = nullptr;             // by lower-case clean path
    std::map<std::string, AudioClipPtr> clips_;       // by lower-case clean path
    std::map<std::string, Placeholder> placeholders_; // by lower-case prefix
    std::map<std::string, PrefabBuilder> prefabs_;    // by lower-case name
};

} // namespace engine
