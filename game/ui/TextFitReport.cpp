/*
 * Walks the loaded scenes from their roots and lists the visible labels whose text is cut off. Add
 * hooks Collect into the state report as a callback, so the scenes are walked when the report asks
 * for the section.
 */
#include "game/ui/TextFitReport.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/i18n/Localization.h"
#include "engine/json/StateReport.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

void Walk(engine::GameObject& go, const std::string& language, nlohmann::ordered_json& out) {
    // An inactive object hides its whole subtree, so its children are skipped with it.
    if (!go.activeSelf()) {
        return;
    }
    auto* label = go.GetComponent<engine::Text>();
    if (label && label->enabled() && !label->text().empty() && !label->ShowsWhole()) {
        out.push_back({{"path", go.path()}, {"language", language}, {"text", label->text()}});
    }
    auto& transform = go.transform();
    for (int i = 0; i < transform.childCount(); ++i) {
        Walk(transform.GetChild(i)->gameObject(), language, out);
    }
}

} // namespace

nlohmann::ordered_json TextFitReport::Collect() {
    // Made an array explicitly, so that a run with nothing cut reports [] and not null.
    auto cut = nlohmann::ordered_json::array();
    const std::string& language = engine::Localization::Get().selectedLocale();
    for (engine::Scene* scene : engine::Engine::Current().scenes().loaded()) {
        for (engine::GameObject* root : scene->roots()) {
            Walk(*root, language, cut);
        }
    }
    return cut;
}

engine::Subscription TextFitReport::Add() {
    return engine::StateReport::Add("textFit", [] { return Collect(); });
}

} // namespace game
