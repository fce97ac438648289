#pragma once
// A running engine with one full-screen canvas, and helpers to build rects and drive the
// pointer through engine::Input frame by frame.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace engine::uitest {

struct UiFixture : ::testing::Test {
    Engine engine{EngineOptions{.seed = 1}};
    Canvas* canvas = nullptr;

    UiFixture() {
        GameObject* root = GameObject::CreateUI("Canvas");
        canvas = root->AddComponent<Canvas>();
    }

    // A rect anchored at its parent's bottom-left with its pivot at its own bottom-left, so
    // `pos` is its bottom-left corner in the parent.
    GameObject* MakeRect(const std::string& name, Transform* parent, Vec2 pos, Vec2 size) {
        GameObject* go = GameObject::CreateUI(name, parent ? parent : &canvas->transform());
        RectTransform& rt = *go->transform().rectTransform();
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(pos);
        return go;
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            engine.Step(1.0 / 60.0);
        }
    }
    Input& input() { return engine.Module<Input>(); }
    void Tap(Vec2 p) {
        input().PointerDown(p);
        Frame();
        input().PointerUp(p);
        Frame();
    }
    // Press, `steps` moves a frame each, release at the end.
    void Drag(Vec2 from, Vec2 to, int steps = 10) {
        input().PointerDown(from);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            input().PointerMove(Vec2::Lerp(from, to, static_cast<float>(i) / steps));
            Frame();
        }
        input().PointerUp(to);
        Frame();
    }
};

} // namespace engine::uitest
