#pragma once
// The cutscene screen ("cutscene" in the screen registry): a chat of speech bubbles, one line
// per tap on the screen, each popping in under the one before and the list scrolling up to
// keep it in view. The main character (id 0) speaks from the right, or, when they are not in
// the scene, whoever speaks first. Opening it writes "cutscene/history/{id - 1}"; passing the
// last line, or the skip button, writes "cutscene/Finish_{id}" and, after cutscenes 2 and 3,
// offers the rate prompt while the player has not rated the game.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Text.h"
#include "game/data/tables/CutSceneData.h"
#include "game/ui/ViewController.h"

namespace game {

class UIViews;

// One bubble.
class UICutsceneCell : public engine::Component {
public:
    engine::Ref<engine::GameObject> imgCharacter;
    engine::Ref<engine::Text> txtName;
    engine::Ref<engine::Text> txtScript;
    engine::Ref<engine::GameObject> imgScriptPanel;
};

class UICutscene : public ViewController {
public:
    static constexpr const char* kName = "cutscene";
    // The bubble's width and the room around its text; the pop-in and the scroll.
    static constexpr float kBubbleWidth = 520;
    static constexpr float kBubblePadding = 100;
    static constexpr float kPopSeconds = 0.4f;
    static constexpr float kScrollSeconds = 0.3f;
    // The log value that marks the rate prompt as answered.
    static constexpr const char* kRatedKey = "rate_app";

    // Prepares the screen for a cutscene; open it next.
    UICutscene* SetSequence(int32_t id, std::vector<ScriptInfo> lines);
    // A tap: the next line, or the close after the last.
    void OnTap();
    // The skip button.
    void Skip();

    // Raised once when the screen closes, then cleared.
    std::function<void()> onFinish;

    // State, for tests and the dump.
    int32_t ID() const { return id_; }
    int idx() const { return idx_; }
    bool finish() const { return finish_; }
    const std::vector<ScriptInfo>& seq() const { return seq_; }
    // The bubbles shown, first first.
    std::vector<UICutsceneCell*> Cells() const;

    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::GameObject> rootCell;
    float scrollHeight = 0;

    static UICutscene* Build(UIViews& views);

protected:
    void OnWillOpen() override;
    void OnDidOpen() override;
    void OnClose() override;

private:
    void ProgressCutscene();
    void Finish(bool skipped);
    void OfferRating();
    UICutsceneCell* AddCell(int pos, const ScriptInfo& line);

    std::vector<ScriptInfo> seq_;
    int32_t id_ = 0;
    int idx_ = 0;
    bool finish_ = false;
    bool containMainCharacter_ = false;
    float contentHeight_ = 0;
    engine::TweenHandle scroll_;
    engine::SubscriptionSet clicks_;
};

} // namespace game
