#pragma once
// A magic pot lying on the board: the pot's item with its gauge "12/48", the floating "+6" of
// a feed, and its animations "idle", "consume" and "reward" on the pot's picture. The pot's
// rules live in its BoardMagicPot, made when the pot gets a row with spawn data; its id comes
// from the save's pot counter and stays with the pot wherever it moves.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/event/Event.h"
#include "game/board/BoardItemBehaviour.h"
#include "game/board/BoardMagicPot.h"

namespace game {

class BoardMagicPotItemBehaviour : public BoardItemBehaviour {
public:
    static constexpr const char* kPotCounter = "pot_latest_id";
    // The content mark of the first pot's item-book page.
    static constexpr const char* kPortalContent = "magic_portal";

    // The pot's rules, or none for a row without spawn data.
    BoardMagicPot* Pot() const { return pot_.get(); }

    // An id of 0 takes the next one of the pot counter.
    void SetOriginId(int64_t id);
    void CreateOriginId();
    void UpdateCountUI();
    void ConsumeItem(BoardItemBehaviour& targetItem);
    void ShowFloatingValue(int32_t points);

    // Plays a named animation from its start, looping, after settling the running one; returns
    // its length in seconds (0 for a name the pot does not have).
    float PlayAnimation(std::string_view name);
    const std::string& CurrentAnimation() const { return animation_; }
    // The gauge's text as shown ("" without pot rules).
    const std::string& CountText() const { return countText_; }

    // Views
    engine::Ref<engine::GameObject> skeleton;
    engine::Ref<engine::GameObject> txtMagicCount;
    engine::Ref<engine::GameObject> txtFloatingValue;

protected:
    void OnInit() override;
    void OnDestroy() override;

private:
    void BuildViews();
    // The first-time item-book page of a working pot.
    void OpenMagicPortal();

    std::unique_ptr<BoardMagicPot> pot_;
    engine::Subscription added_;
    std::string animation_;
    std::string countText_;
};

} // namespace game
