#pragma once
// Puts the localised text of a string id on the label of its object when it starts, and looks
// it up again when the language changes: at once while it is enabled, else when it is enabled
// again. An empty id leaves the label's text as it was laid out. Arguments that are names (a
// character's, say) are given as their own string ids, so they follow the language too.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/task/Task.h"
#include "engine/ui/Text.h"

namespace game {

class Localize_TMP : public engine::Component {
public:
    // Settings, as the screen's builder lays them out
    bool useLineWrapping = true;
    bool useAutoSizing = false;
    std::string stringId;
    std::vector<std::string> stringIndex; // format arguments of the text
    const std::string& StringID() const { return stringId; }

    // The label on the same object, found when the component wakes.
    engine::Text* TMP() const { return tmp_.get(); }

    // Sets the label to the localised text of an id (with arguments when there are any).
    void ManualLocalizeMessage(std::string_view id, const std::vector<std::string>& strIdx);
    void ManualLocalizeMessage(std::string_view id);
    // The same with arguments that are string ids themselves, each looked up in the selected
    // language at every lookup.
    void LocalizeWithIds(std::string_view id, const std::vector<std::string>& argIds);
    // Puts the id (and its id arguments) on the label's component, adding one when the label
    // has none, and looks it up: the label then follows language changes.
    static void Localize(engine::Text& label, std::string_view id,
                         const std::vector<std::string>& argIds = {});
    // Sets the label to a text as it stands and ends after the end of the frame.
    engine::Task<> ManualMessage(std::string message);

    // Looks the last id up again in the selected language (the refresh after a change).
    void Relocalize();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void ApplySettings();

    engine::Ref<engine::Text> tmp_;
    void Lookup();

    std::string shownId_;
    std::vector<std::string> shownArgs_;
    bool argsAreIds_ = false;
    // The locale of the last lookup.
    std::string shownLocale_;
};

} // namespace game
