#include "app/TitleScene.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace quillory {

namespace {
// One world unit is 100 screen pixels, so the title's texture is drawn at its own size.
constexpr float kPixelsPerUnit = 100;
constexpr int kTitlePixels = 120;
} // namespace

void TitleScene::Start(engine::Engine& engine, const AppOptions& options) {
    engine.scenes().Register(kName, [](engine::Scene&) {
        using namespace engine;
        const Screen& screen = Screen::Get();
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        auto* camera = cameraObject->AddComponent<Camera>();
        camera->SetOrthographicSize(static_cast<float>(screen.height) / (2 * kPixelsPerUnit));

        // Drawn once into a texture; the text is white so the tint gives its colour.
        FontStyle style{kTitlePixels, true};
        Bitmap line = RenderModule::Get().fonts().RasterizeLine(U"Quillory", style);
        SpritePtr sprite = MakeSprite(Texture::Create(line), "Title", kPixelsPerUnit);
        GameObject* title = GameObject::Create("Title");
        title->transform().SetPosition({0, 1.5f, 0});
        auto* renderer = title->AddComponent<SpriteRenderer>(sprite);
        renderer->SetColor(Color::FromRgba8(0xf6, 0xe7, 0xc8));
        renderer->SetSortingLayerName("UI");
    });
    engine.scenes().LoadSceneNow(kName);
}

} // namespace quillory
