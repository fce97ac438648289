/*
 * Ties each Texture handle to one back end texture id, from upload through in-place updates to
 * release, and builds sprites that cover a whole texture.
 */
#include "engine/render/Texture.h"

#include "engine/render/RenderModule.h"

namespace engine {

Texture::~Texture() {
    // A handle can outlive the engine or its render module, so both are looked up without assuming
    // they exist, and the release is skipped otherwise.
    if (auto* e = Engine::TryCurrent()) {
        if (auto* r = e->FindModule<RenderModule>()) {
            r->backend().DestroyTexture(id_);
        }
    }
}

void Texture::Update(const Bitmap& bitmap) {
    width_ = bitmap.width;
    height_ = bitmap.height;
    RenderModule::Get().backend().UpdateTexture(id_, bitmap);
}

std::shared_ptr<Texture> Texture::Create(const Bitmap& bitmap) {
    uint32_t id = RenderModule::Get().backend().CreateTexture(bitmap);
    return std::make_shared<Texture>(id, bitmap.width, bitmap.height);
}

SpritePtr MakeSprite(TexturePtr texture, std::string name, float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->rect =
        Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    s->texture = std::move(texture);
    s->pixelsPerUnit = pixelsPerUnit;
    return s;
}

} // namespace engine
