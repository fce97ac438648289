#pragma once
// A two-colour gradient, left to right, drawn over its rect. The colours live in a small
// material ("_Color" at the left edge, "_Color2" at the right) that several gradients may
// share; GradientImage puts its own pair into it each time it shows, and GradientGraphic draws
// from it in thin vertical strips (the engine has no shaders).

#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace game {

class GradientMaterial {
public:
    static constexpr const char* kColor = "_Color";
    static constexpr const char* kColor2 = "_Color2";

    void SetColor(const std::string& name, engine::Color c) { colors_[name] = c; }
    engine::Color GetColor(const std::string& name) const {
        auto it = colors_.find(name);
        return it == colors_.end() ? engine::Color::White() : it->second;
    }

private:
    std::map<std::string, engine::Color> colors_;
};

class GradientGraphic : public engine::Graphic {
public:
    std::shared_ptr<GradientMaterial> material;

    void PopulateDraws(engine::DrawList& out, const engine::GraphicContext& ctx) override;
};

class GradientImage : public engine::Component {
public:
    std::shared_ptr<GradientMaterial> material;
    engine::Color leftColor = engine::Color::White();
    engine::Color rightColor = engine::Color::White();

protected:
    void OnEnable() override;
};

} // namespace game
