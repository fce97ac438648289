/*
 * Connects the permanent passes to the running game. Start builds the screen, hands it the
 * manager, and then hooks up three ways to reach it: the switch to the street, which prepares it,
 * the side button, and the unlock feature's tap. The handlers hold the screen through a Ref and
 * test it first, so an event arriving after the screen is gone does nothing. The subscriptions
 * live in members, which ties them to this object.
 */
#include "game/passes/PermanentPasses.h"

#include "engine/json/StateReport.h"
#include "engine/ui/Button.h"
#include "game/data/GameEvents.h"
#include "game/data/GameMode.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameRun.h"
#include "game/data/UserAPI.h"
#include "game/hud/InGameUI.h"
#include "game/passes/PassManager.h"
#include "game/passes/UIPass.h"
#include "game/ui/UIViews.h"
#include "game/unlocks/GameUnlockContents.h"

namespace game {

PermanentPasses* PermanentPasses::Current() {
    return GameRun::FindCurrent<PermanentPasses>();
}

void PermanentPasses::Start(PassManager& manager, UIViews& views, engine::GameObject* button) {
    // A second call would build another screen and subscribe the handlers twice, so one tap would
    // open two screens.
    if (started_) {
        return;
    }
    started_ = true;
    manager_ = &manager;
    // The dump shows each pass's count, whether its paid line is bought and its claimed rewards
    // ("line_row_index").
    report_ = engine::StateReport::Add("passes", [this] {
        auto out = nlohmann::ordered_json::array();
        for (const auto& pass : manager_->AllPasses()) {
            int64_t count = 0;
            switch (pass.ID()) {
            case PassManager::kLoginPass:
                count = UserAPI::GetContentsData().LoginDay;
                break;
            case PassManager::kLevelPass:
                count = UserAPI::GetLevelData().Level;
                break;
            case PassManager::kMergePass:
                count = UserAPI::GetPassData().mergeCount;
                break;
            // The sales pass has no case of its own: any ID other than the three above reports
            // salesCount.
            default:
                count = UserAPI::GetPassData().salesCount;
            }
            auto claimed = nlohmann::ordered_json::array();
            // The slash after the ID keeps pass 1 from picking up keys of a pass 11. For pass 3,
            // the key "3/received/0_2_1" starts with "3/received/" and is listed as "0_2_1";
            // entries stored as false are left out.
            const std::string prefix = std::to_string(pass.ID()) + "/received/";
            for (const auto& [key, received] : UserAPI::GetPassData().receivePassReward) {
                if (received && key.rfind(prefix, 0) == 0) {
                    claimed.push_back(key.substr(prefix.size()));
                }
            }
            out.push_back({{"id", pass.ID()},
                           {"count", count},
                           {"paidLine", pass.HasActivePass()},
                           {"claimed", claimed}});
        }
        return out;
    });
    auto* screen = UIPass::Build(views);
    screen->Setup(manager);
    screen_ = engine::Ref<UIPass>(screen);
    engine::Ref<UIPass> ref(screen);
    // PreInit runs on each switch to the street, not just the first, so it has to bear being
    // called again.
    subs_ += GameEvents::OnSwitchInOut().Subscribe([ref](GameMode mode) {
        if (ref && mode == GameMode::OutGame) {
            ref->PreInit();
        }
    });
    if (button) {
        InGameUI::DecorateSideButton(button, GameResLoader::Exp(), "pass_button");
        if (auto* press = button->GetComponent<engine::Button>()) {
            subs_ += press->onClick.Subscribe([ref] {
                if (!ref) {
                    return;
                }
                // A player with no claims from before has nothing to be told about.
                if (UserAPI::GetPassData().receivePassReward.empty()) {
                    ref->SetIsNewUser(true);
                }
                ref->Open();
            });
        }
    }
    auto feature = GameUnlockContents::Preset(UnLockContent::Pass);
    // The button may be null. The wiring above is then skipped, but the unlock is still
    // registered, with a getter that returns null.
    engine::Ref<engine::GameObject> buttonRef(button);
    feature.button = [buttonRef] { return buttonRef.get(); };
    // At level 4 on the street the spotlight would take the overlay from the first-play
    // tutorial's hire step: it follows the tutorial, the button pops in at once.
    feature.afterFirstPlay = true;
    // Unlike the side button, this path sets the new-user mark without looking at earlier claims.
    feature.onTap = [ref] {
        if (ref) {
            ref->SetIsNewUser(true);
            ref->Open();
        }
    };
    subs_ += GameUnlockContents::Instance().Register(std::move(feature));
}

} // namespace game
