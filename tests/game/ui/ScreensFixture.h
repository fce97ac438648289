#pragma once
// A running engine with a fresh data directory, the screen registry built as the game scene
// builds it (with its back key and input lock) and a test driver to play it.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TempDir.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/EventSystem.h"
#include "game/data/GameRun.h"
#include "game/root/GameEntry.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIViews.h"
#include "game/ui/ViewController.h"

namespace game::uitest {

// A fresh folder that goes away with the test.
using engine::testing::TempDir;

struct EngineFixture : ::testing::Test {
    TempDir data;
    engine::Engine engine{engine::EngineOptions{
        .dataDir = data.path, .assetsDir = engine::Engine::SourceAssetsDir(), .seed = 1}};
    game::GameRun& run_ = game::GameEntry::MakeRun(engine);
    engine::testing::TestDriver driver{engine};
};

struct ScreensFixture : EngineFixture {
    UIViews* views = nullptr;
    ScreensFixture() { views = UIViews::Build(); }

    // A plain popup of the registry, built like the game's screens: a panel and a close button.
    ViewController* MakeView(const std::string& name, int order = 0,
                             ViewController::TweenType tween = ViewController::TweenType::None,
                             bool dim = true) {
        auto* root = UIFactory::Fill(name, &views->transform());
        auto* view = root->AddComponent<ViewController>();
        view->order = order;
        view->tweenType = tween;
        view->showDim = dim;
        auto* panel = UIFactory::Rect("Panel", &root->transform(), {400, 300});
        UIFactory::Panel(panel, engine::Color::White());
        root->SetActive(false);
        views->Add(name, view);
        return view;
    }

    int SortOf(const ViewController* view) {
        return view->gameObject().GetComponent<engine::Canvas>()->sortingOrder();
    }
    int DimSortOf(const ViewController* view) {
        return view->dim()->GetComponent<engine::Canvas>()->sortingOrder();
    }
};

} // namespace game::uitest
