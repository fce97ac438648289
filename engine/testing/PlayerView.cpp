/*
 * Turns game objects into what is visible on the screen: text, points and rects, and a JSON dump
 * of the whole scene. UI rects are taken as screen coordinates already, while world positions and
 * bounds go through the main camera. Dump visits the objects with ObjectPath::ForEach and
 * describes each with the same helpers that serve single queries; WriteDump puts the result in a
 * file.
 */
#include "engine/testing/PlayerView.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/json/StateReport.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/ObjectPath.h"
#include "engine/ui/OpenScreens.h"
#include "engine/ui/Text.h"

namespace engine::testing {

std::optional<std::string> PlayerView::TextOf(const GameObject& go) {
    if (auto* text = go.GetComponent<Text>()) {
        return text->text();
    }
    return std::nullopt;
}

namespace {

// World points as the main camera puts them on the screen; without a camera the world is
// taken to be the screen itself.
Vec2 WorldToScreen(Vec3 world) {
    if (Camera* camera = Camera::main()) {
        return camera->WorldToScreenPoint(world).xy();
    }
    return world.xy();
}

Rect WorldRectToScreen(const Rect& world, float z) {
    // Projects two opposite corners, then orders them, so the size stays non-negative even when
    // the view mirrors an axis: corners (300, 200) and (100, 250) give x 100, y 200, width 200,
    // height 50.
    Vec2 a = WorldToScreen({world.x, world.y, z});
    Vec2 b = WorldToScreen({world.xMax(), world.yMax(), z});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Hundredths of a pixel, so that a dump reads 410 rather than 409.99997.
double Tidy(float v) {
    // Adding zero turns a rounded -0 into 0.
    return std::round(static_cast<double>(v) * 100.0) / 100.0 + 0.0;
}

} // namespace

Vec2 PlayerView::ScreenPoint(const GameObject& go) {
    if (auto* rect = go.GetComponent<RectTransform>()) {
        return rect->worldRect().center();
    }
    return WorldToScreen(go.transform().position());
}

bool PlayerView::OnScreen(Vec2 point) {
    const Screen& screen = Screen::Get();
    return Rect(0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height))
        .Contains(point);
}

Rect PlayerView::ScreenRect(const GameObject& go) {
    if (auto* rect = go.GetComponent<RectTransform>()) {
        return rect->worldRect();
    }
    float z = go.transform().position().z;
    // A renderer without a sprite draws nothing to measure, so it falls through to the collider.
    if (auto* sprite = go.GetComponent<SpriteRenderer>(); sprite && sprite->sprite()) {
        return WorldRectToScreen(sprite->bounds(), z);
    }
    if (auto* collider = go.GetComponent<Collider2D>()) {
        return WorldRectToScreen(collider->bounds(), z);
    }
    Vec2 p = ScreenPoint(go);
    return {p.x, p.y, 0, 0};
}

Rect PlayerView::ScreenRectTopLeft(const GameObject& go) {
    Rect r = ScreenRect(go);
    float height = static_cast<float>(Screen::Get().height);
    // The top edge becomes the new y: on a screen 1080 high, a rect at y 100 with height 50 has
    // yMax 150 and starts at row 930.
    return {r.x, height - r.yMax(), r.width, r.height};
}

nlohmann::ordered_json PlayerView::Dump() {
    Engine& engine = Engine::Current();
    // Started as an array so that a scene without objects dumps as [] and not null.
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    ObjectPath::ForEach([&](GameObject& go) {
        Rect r = ScreenRectTopLeft(go);
        std::optional<std::string> text = TextOf(go);
        // nlohmann::json makes an object of a list whose entries are all pairs starting with a
        // string; the four plain numbers of the rect become an array.
        objects.push_back({
            {"path", go.path()},
            {"active", go.activeInHierarchy()},
            {"text", text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr)},
            {"rect", {Tidy(r.x), Tidy(r.y), Tidy(r.width), Tidy(r.height)}},
        });
    });
    // clang-format off
    return {
        {"scene", engine.scenes().active().name()},
        {"frame", engine.time().frameCount},
        {"screens", OpenScreens::Get().Names()},
        {"objects", std::move(objects)},
        {"state", StateReport::Collect()},
    };
    // clang-format on
}

bool PlayerView::WriteDump(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) {
        // The error code keeps this from throwing; if the folder is missing afterwards, opening
        // the file fails and is reported below.
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) {
        // The replace handler swaps invalid UTF-8 in names or labels for a replacement character,
        // where the default handler would throw.
        out << Dump().dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    }
    // Covers both a file that did not open and a write the stream reported as failed.
    if (!out) {
        Log::Error("PlayerView", "cannot write the scene dump to {}", file.string());
        return false;
    }
    return true;
}

} // namespace engine::testing
