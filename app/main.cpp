// The quillory executable: reads the command line and runs the game.

#include "app/App.h"
#include "app/AppOptions.h"
#include "app/TitleScene.h"

int main(int argc, char** argv) {
    quillory::AppOptions options;
    if (auto exitStatus = quillory::AppOptions::Parse(argc, argv, options)) {
        return *exitStatus;
    }
    return quillory::App(options).Run(&quillory::TitleScene::Start);
}
