// The quillory executable: reads the command line and runs the game.

#include "app/App.h"
#include "app/AppOptions.h"
#include "game/root/GameEntry.h"

namespace {

// The game's entry as the app calls it: the command line's language and region reach the game.
void StartGame(engine::Engine& engine, const quillory::AppOptions& options) {
    game::GameEntry::Start(engine, {.language = options.language,
                                    .region = options.region,
                                    .firstPlayTutorial = options.firstPlayTutorial});
}

} // namespace

int main(int argc, char** argv) {
    quillory::AppOptions options;
    if (auto exitStatus = quillory::AppOptions::Parse(argc, argv, options)) {
        return *exitStatus;
    }
    return quillory::App(options).Run(&StartGame);
}
