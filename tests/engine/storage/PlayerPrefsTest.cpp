/*
 * Uses the static PlayerPrefs calls while an Engine is alive, then looks at what remains once it
 * is gone. With a data directory the values end up in prefs.db, which is read back directly
 * through PrefsStore; without one they last no longer than the engine.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PrefsStore.h"
#include "engine/testing/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using engine::testing::TempDir;

} // namespace

TEST(PlayerPrefsTest, FacadeUsesPrefsDbInTheDataDirectory) {
    TempDir dir;
    fs::path data = dir.path / "data";
    {
        Engine engine{EngineOptions{.dataDir = data, .seed = 1}};
        PlayerPrefs::SetString("USERDATA", "{}");
        PlayerPrefs::SetInt("GameLanguage", 2);
        EXPECT_TRUE(PlayerPrefs::HasKey("USERDATA"));
        EXPECT_TRUE(PlayerPrefs::Save());
        // This write and the deletion below come after the explicit save, so only the engine's
        // teardown can bring them to the file.
        PlayerPrefs::SetFloat("late", 2.5f);
        PlayerPrefs::DeleteKey("GameLanguage");
    }
    PrefsStore store(data / "prefs.db");
    EXPECT_EQ(store.GetString("USERDATA"), "{}");
    EXPECT_FALSE(store.HasKey("GameLanguage")) << "pending writes are saved at teardown";
    EXPECT_FLOAT_EQ(store.GetFloat("late"), 2.5f);
}

TEST(PlayerPrefsTest, EngineWithoutDataDirectoryKeepsValuesInMemory) {
    {
        Engine engine{EngineOptions{.seed = 1}};
        PlayerPrefs::SetInt("k", 1);
        EXPECT_TRUE(PlayerPrefs::Save());
        EXPECT_EQ(PlayerPrefs::GetInt("k"), 1);
        PlayerPrefs::DeleteAll();
        EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    }
    Engine engine{EngineOptions{.seed = 1}};
    EXPECT_FALSE(PlayerPrefs::HasKey("k")) << "each engine starts with a fresh store";
}
