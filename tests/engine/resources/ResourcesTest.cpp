/*
 * Checks how resource paths turn into sprites, prefabs and sounds, and what is handed out when
 * nothing matches. The fixture gives each test a temporary folder with an assets folder inside, an
 * engine pointed at it and a back end that pretends to decode whatever file exists. A sprite 3
 * pixels wide therefore came from a file, while other sizes come from placeholder painters. The
 * back end's list of loaded files shows whether a lookup reached the disk or was answered from the
 * cache.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderModule.h"
#include "engine/resources/PlaceholderArt.h"
#include "engine/resources/Resources.h"
#include "engine/testing/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Decodes any existing file as a 3x2 image, so file lookup can be told from placeholders.
class FileBackend : public NullRenderBackend {
public:
    // Claims that images can be decoded; the files that Touch writes hold a single letter, so
    // their contents play no part.
    bool DecodesImages() const override { return true; }
    // A missing file returns false and leaves both the output bitmap and the list untouched.
    bool LoadImage(const fs::path& file, Bitmap& out) override {
        if (!fs::exists(file)) {
            return false;
        }
        loaded.push_back(file);
        out = Bitmap(3, 2, 0xFF0000FF);
        return true;
    }
    // One entry for each successful decode, so its size counts decodes and not requests.
    std::vector<fs::path> loaded;
};

// The test's folder with its empty assets folder.
fs::path MakeAssets(const fs::path& dir) {
    fs::create_directories(dir / "assets");
    return dir;
}

// Creates the parent folders first, since an output stream does not create them. The temporary
// stream closes at the end of its statement, so the file is complete on return.
void Touch(const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
}

// Alpha is the low byte of a pixel, and it must exceed 0x80 to count, so exactly half-transparent
// pixels are left out.
int OpaquePixels(const Bitmap& b) {
    return static_cast<int>(std::count_if(b.pixels.begin(), b.pixels.end(),
                                          [](uint32_t px) { return (px & 0xFF) > 0x80; }));
}

// The order of the members matters: the temporary folder comes first, then the assets folder
// inside it, then the engine that is given both paths. The destructor body detaches the back end
// before that member is destroyed, so the render module is not left pointing at a dead object.
struct ResourcesTest : ::testing::Test {
    engine::testing::TempDir temp;
    fs::path dir = MakeAssets(temp.path);
    Engine engine{EngineOptions{.dataDir = dir, .assetsDir = dir / "assets", .seed = 1}};
    FileBackend backend;
    ResourcesTest() { RenderModule::Get().SetBackend(&backend); }
    ~ResourcesTest() override { RenderModule::Get().SetBackend(nullptr); }
};

// The target really exists beside the assets folder, so a null result means refusal and not a
// missing file. "Img/../../secret" climbs out because the first step up merely cancels "Img" and
// the second leaves the root. A path with backslashes is refused even where its steps would stay
// inside.
TEST_F(ResourcesTest, PathsOutsideTheAssetFolderAreRefusedWithALogLine) {
    Touch(dir / "secret.png");
    const char* refused[] = {
        "../secret", "Img/../../secret",      "/etc/passwd", "Img\\..\\secret", "C:/x",
        "",          "Img/./../../secret.png"};
    for (const char* path : refused) {
        // A new capture for each path, so that every refusal has to write its own line.
        LogCapture log;
        EXPECT_EQ(Resources::Load(path), nullptr) << path;
        EXPECT_TRUE(log.Contains("[Resources]")) << path;
        EXPECT_TRUE(log.Contains("refused")) << path;
    }
    EXPECT_TRUE(backend.loaded.empty());
}

// The path text has no step upwards here, so checking the text alone would let it through. The
// refusal depends on where the link really leads.
TEST_F(ResourcesTest, LinksLeadingOutOfTheAssetFolderAreRefused) {
    Touch(dir / "outside" / "leak.png");
    fs::create_directories(dir / "assets" / "img");
    fs::create_directory_symlink(dir / "outside", dir / "assets" / "img" / "link");
    LogCapture log;
    EXPECT_FALSE(Resources::HasFile("Img/Link/leak"));
    EXPECT_TRUE(log.Contains("outside the asset folder"));
}

// Letter case, the ".png" ending, doubled slashes and "." segments all reduce to the same cache
// entry. That is why three loads return one pointer and leave one decode in the back end's list.
TEST_F(ResourcesTest, FilesAreFoundIgnoringCaseWithOptionalExtensionAndCached) {
    Touch(dir / "assets" / "img" / "Item" / "APPLE.png");
    auto a = Resources::Load("Img/Item/apple");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->texture->width(), 3) << "decoded from the file, not a placeholder";
    EXPECT_EQ(Resources::Load("img/ITEM/Apple.png"), a) << "one cache entry per path";
    EXPECT_EQ(Resources::Load("Img//Item/./apple"), a);
    EXPECT_EQ(backend.loaded.size(), 1u);
    EXPECT_TRUE(Resources::HasFile("IMG/item/apple"));

    // Textures belong to one back end: a new one loads afresh.
    FileBackend other;
    RenderModule::Get().SetBackend(&other);
    // Drops the sprite made under the first back end, so the next load cannot be mistaken for it.
    a.reset();
    EXPECT_NE(Resources::Load("Img/Item/apple"), nullptr);
    EXPECT_EQ(other.loaded.size(), 1u);
    // The local back end dies at the end of this test, so the module must be pointed away from it
    // first.
    RenderModule::Get().SetBackend(&backend);
    EXPECT_FALSE(Resources::HasFile("Img/Item/pear"));
}

// A painter is registered for a path prefix and may decline a path by returning false. For
// "Img/Item/1_3" it paints at its own 96 x 64; for "Img/Item/1_3_o" it declines, and TryLoad then
// returns null.
TEST_F(ResourcesTest, MissingSpriteGetsAPlaceholderOfTheRequestedSize) {
    Resources::RegisterPlaceholder(
        "Img/Item/", {.width = 96, .height = 64, .paint = [](std::string_view path, Bitmap& b) {
                          if (path.ends_with("_o")) {
                              return false; // not a variant it knows
                          }
                          PlaceholderArt::DrawToken(b, {.shape = PlaceholderArt::Shape::Circle,
                                                        .color = PlaceholderArt::PaletteColor(1),
                                                        .label = "3",
                                                        .pips = 3});
                          return true;
                      }});
    auto item = Resources::Load("Img/Item/1_3");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->texture->width(), 96);
    EXPECT_EQ(item->texture->height(), 64);
    Bitmap painted = Resources::PaintPlaceholder("Img/Item/1_3");
    EXPECT_EQ(painted.width, 96);
    EXPECT_GT(OpaquePixels(painted), 96 * 64 / 4) << "a placeholder must be visible";

    // The default painter answers everything else, but only Load takes it: TryLoad lets the
    // game fall back from a variant it has no art for.
    EXPECT_NE(Resources::Load("Img/Icon/Gold"), nullptr);
    // Asked after Load has already produced a default placeholder for the same path, which shows
    // that TryLoad does not pass that one off as real art.
    EXPECT_EQ(Resources::TryLoad("Img/Icon/Gold"), nullptr);
    EXPECT_EQ(Resources::TryLoad("Img/Item/1_3_o"), nullptr);
    EXPECT_NE(Resources::TryLoad("Img/Item/1_3"), nullptr);
    Bitmap fallback = Resources::PaintPlaceholder("Img/Icon/Gold");
    // The default painter works at 128 x 128, so more than 4096 pixels must be mostly opaque.
    EXPECT_EQ(fallback.width, 128);
    EXPECT_GT(OpaquePixels(fallback), 128 * 128 / 4);
}

TEST_F(ResourcesTest, DefaultPlaceholdersDifferByPathAndPanelsCanBeSliced) {
    Bitmap gold = Resources::PaintPlaceholder("Img/Icon/Gold");
    Bitmap energy = Resources::PaintPlaceholder("Img/Icon/Energy");
    EXPECT_NE(gold.pixels, energy.pixels);
    auto panel = Resources::Load("Img/BasicBtn/BasicGrayBtn");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->hasBorder());
    // The two horizontal borders must leave some width between them, or a sliced panel would have
    // no middle to stretch.
    EXPECT_LT(panel->border[0] + panel->border[2], panel->rect.width);
    EXPECT_FALSE(Resources::Load("Img/Icon/Gold")->hasBorder());
}

// The folders are ignored. A capital after a small letter starts a new initial, a run of capitals
// gives just its first ("BLD5" becomes "B5"), and digits are kept. The result is upper-cased and
// cut to three characters, so "101_12" gives "101"; a segment with neither letters nor digits
// gives "?".
TEST(PlaceholderArtTest, InitialsOfTheLastSegment) {
    struct Case {
        const char* path;
        const char* initials;
    } cases[] = {{"Img/Icon/BasicGrayBtn", "BGB"}, {"Img/Item/1_3", "13"},
                 {"Img/Build/BLD5", "B5"},         {"Img/Icon/gold", "G"},
                 {"Img/Item/101_12", "101"},       {"Img/x/__", "?"}};
    for (const auto& c : cases) {
        EXPECT_EQ(PlaceholderArt::Initials(c.path), c.initials) << c.path;
    }
}

// The registered function receives the parent and builds the object under it. The lookup ignores
// case, and an unknown name returns null and logs the name as it was asked for.
TEST_F(ResourcesTest, PrefabsAreBuiltUnderTheGivenParent) {
    auto* parent = GameObject::Create("parent");
    Resources::RegisterPrefab("Prefab/Coin",
                              [](Transform* p) { return GameObject::Create("coin", p); });
    GameObject* coin = Resources::Instantiate("prefab/coin", &parent->transform());
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->transform().parent(), &parent->transform());
    LogCapture log;
    EXPECT_EQ(Resources::Instantiate("Prefab/Missing", nullptr), nullptr);
    EXPECT_TRUE(log.Contains("[Resources] no prefab named \"Prefab/Missing\""));
}

// Callers get a usable clip even without a file: it is silent, named after the last path segment
// and cached without regard to case. A path that climbs out of the folder also yields a silent
// clip, whereas Load returns null for one.
TEST_F(ResourcesTest, MissingSoundIsSilence) {
    auto clip = Resources::LoadAudio("Sound/Sfx/Merge");
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->silent());
    EXPECT_EQ(clip->name(), "Merge");
    EXPECT_EQ(Resources::LoadAudio("sound/sfx/merge"), clip);
    EXPECT_TRUE(Resources::LoadAudio("../x")->silent());
}

} // namespace
