#pragma once
// The shine's material: the named values its band is drawn from, shared by every image of one
// view. The engine has no shaders, so the view draws the band itself from these values (see
// LightingEffectView); the names are those of the band's shader.

#include <map>
#include <string>

#include "engine/core/Math.h"

namespace game {

class LightingMaterial {
public:
    static constexpr const char* kShader = "Custom/LightingEffectUnlit";

    void SetFloat(const std::string& name, float v) { floats_[name] = v; }
    void SetVector(const std::string& name, engine::Vec3 v) { vectors_[name] = v; }
    void SetColor(const std::string& name, engine::Color c) { colors_[name] = c; }
    float GetFloat(const std::string& name) const {
        auto it = floats_.find(name);
        return it == floats_.end() ? 0.f : it->second;
    }
    engine::Vec3 GetVector(const std::string& name) const {
        auto it = vectors_.find(name);
        return it == vectors_.end() ? engine::Vec3{} : it->second;
    }
    engine::Color GetColor(const std::string& name) const {
        auto it = colors_.find(name);
        return it == colors_.end() ? engine::Color::White() : it->second;
    }

private:
    std::map<std::string, float> floats_;
    std::map<std::string, engine::Vec3> vectors_;
    std::map<std::string, engine::Color> colors_;
};

// The band's value names and setters.
class LightingEffectShaderPropertiesExtension {
public:
    static constexpr const char* UseScreenCoordinates = "_UseScreenCoordinates";
    static constexpr const char* LightColor = "_LightColor";
    static constexpr const char* LightWidth = "_LightWidth";
    static constexpr const char* LightIntensity = "_LightIntensity";
    static constexpr const char* LightAngle = "_LightAngle";
    static constexpr const char* ParentPosition = "_ParentPosition";
    static constexpr const char* ParentRect = "_ParentRect";
    static constexpr const char* Progress = "_Progress";

    static void SetScreenCoordinates(LightingMaterial& m, float v) {
        m.SetFloat(UseScreenCoordinates, v);
    }
    static void SetLightingEffectProperties(LightingMaterial& m, engine::Color lightColor,
                                            float lightWidth, float lightIntensity,
                                            float lightAngle, engine::Vec2 parentPosition,
                                            engine::Vec2 parentSize) {
        m.SetColor(LightColor, lightColor);
        m.SetFloat(LightWidth, lightWidth);
        m.SetFloat(LightIntensity, lightIntensity);
        m.SetFloat(LightAngle, lightAngle);
        m.SetVector(ParentPosition, {parentPosition.x, parentPosition.y, 0});
        m.SetVector(ParentRect, {parentSize.x, parentSize.y, 0});
    }
    static void SetProgress(LightingMaterial& m, float v) { m.SetFloat(Progress, v); }
};

} // namespace game
