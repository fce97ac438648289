#include "engine/testing/PlayerView.h"

#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/testing/ObjectPath.h"
#include "engine/testing/OpenScreens.h"
#include "engine/ui/Text.h"

namespace engine::testing {

std::optional<std::string> PlayerView::TextOf(const GameObject& go) {
    if (auto* text = go.GetComponent<Text>()) {
        return text->text();
    }
    return std::nullopt;
}

Vec2 PlayerView::ScreenPoint(const GameObject& go) {
    if (auto* rect = go.GetComponent<RectTransform>()) {
        return rect->worldRect().center();
    }
    return go.transform().position().xy();
}

Rect PlayerView::ScreenRect(const GameObject& go) {
    if (auto* rect = go.GetComponent<RectTransform>()) {
        return rect->worldRect();
    }
    Vec2 p = ScreenPoint(go);
    return {p.x, p.y, 0, 0};
}

Rect PlayerView::ScreenRectTopLeft(const GameObject& go) {
    Rect r = ScreenRect(go);
    float height = static_cast<float>(Screen::Get().height);
    return {r.x, height - r.yMax(), r.width, r.height};
}

nlohmann::json PlayerView::Dump() {
    Engine& engine = Engine::Current();
    nlohmann::json objects = nlohmann::json::array();
    ObjectPath::ForEach([&](GameObject& go) {
        Rect r = ScreenRectTopLeft(go);
        std::optional<std::string> text = TextOf(go);
        objects.push_back({
            {"path", go.path()},
            {"active", go.activeInHierarchy()},
            {"text", text ? nlohmann::json(*text) : nlohmann::json(nullptr)},
            {"rect", {r.x, r.y, r.width, r.height}},
        });
    });
    return {
        {"scene", engine.scenes().active().name()},
        {"frame", engine.time().frameCount},
        {"screens", OpenScreens::Get().Names()},
        {"objects", std::move(objects)},
    };
}

bool PlayerView::WriteDump(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) {
        out << Dump().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    }
    if (!out) {
        Log::Error("PlayerView", "cannot write the scene dump to {}", file.string());
        return false;
    }
    return true;
}

} // namespace engine::testing
