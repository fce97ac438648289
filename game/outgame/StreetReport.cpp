/*
 * Registers a "street" section with the state report, holding a snapshot of the cat, the floor
 * characters and the cart. The callback runs when a report is asked for, so it reads live values
 * then instead of storing them at registration. The returned subscription belongs to the caller.
 */
#include "game/outgame/StreetReport.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/json/StateReport.h"
#include "game/data/UserAPI.h"
#include "game/outgame/BonixController.h"
#include "game/outgame/HolyCat.h"
#include "game/outgame/HolyCatBtn.h"
#include "game/outgame/MovingCart.h"
#include "game/outgame/OutGameBuildFrame.h"
#include "game/outgame/OutGameController.h"

namespace game {

engine::Subscription StreetReport::Add(OutGameController& ctr, MovingCart& cart) {
    // The callback can outlive both objects, so it captures references it can test. A part whose
    // object is gone is left out of the report.
    engine::Ref<OutGameController> ctrRef(&ctr);
    engine::Ref<MovingCart> cartRef(&cart);
    return engine::StateReport::Add("street", [ctrRef, cartRef] {
        nlohmann::ordered_json out;
        if (ctrRef) {
            auto* cat = ctrRef->Cat();
            // Without a cat the first three entries fall back to false, false and an empty name,
            // so the keys stay the same.
            out["holyCat"] = {{"playing", cat != nullptr && cat->isPlaying()},
                              {"shown", cat != nullptr && cat->gameObject().activeSelf()},
                              {"animation", cat != nullptr ? cat->animation() : ""},
                              {"ready", ctrRef->GetPossibleRewardCount()},
                              {"owned", HolyCatBtn::OwnsProduct()},
                              {"freeUseSpent", HolyCatBtn::FreeUseSpent()}};
            auto characters = nlohmann::ordered_json::array();
            // Cached frames can be empty and are skipped. The floor id is passed on because a
            // character's report needs it.
            for (const auto& [id, frame] : ctrRef->FrameCache()) {
                if (!frame) {
                    continue;
                }
                for (auto* bonix : frame->gameObject().GetComponentsInChildren<BonixController>()) {
                    characters.push_back(bonix->Report(id));
                }
            }
            out["characters"] = characters;
        }
        if (cartRef) {
            // The view count is read from user data, so it is reported as 0 until that has loaded.
            out["movingCart"] = {
                {"shown", cartRef->shown()},
                {"moving", cartRef->isMove()},
                {"adPending", cartRef->adPending()},
                {"seconds", cartRef->currentSeconds()},
                {"adViewCount", UserAPI::IsLoaded() ? MovingCart::CurrentAdViewCount() : 0},
                {"maxAdViewCount", cartRef->maxAdViewCount}};
        }
        return out;
    });
}

} // namespace game
