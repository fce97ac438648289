#pragma once
// One shop floor on the street, as a shop front: the name and level on its sign, its
// decoration slots row by row from the pavement up (a group a row), the manager's hire button
// once the floor is fully decorated, the manager's two work items with their countdowns and
// collect buttons once hired, and the button that takes the finished floor's reward. Bought
// decorations show their picture; open ones a faint outline with the price bubble; locked
// rows a padlock. The frame turns taps into calls on its controller and redraws itself from
// the model.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class OutGameBuild;
class OutGameBuildDecoItem;
class OutGameBuildWorkItem;

class OutGameBuildFrame : public engine::Component {
public:
    // What the frame asks of the street when the player taps.
    struct Actions {
        std::function<void(OutGameBuildFrame&, OutGameBuildDecoItem&)> purchaseDeco;
        std::function<void(OutGameBuildFrame&)> hireManager;
        std::function<void(OutGameBuildFrame&, int32_t workType)> collectWork;
        std::function<void(OutGameBuildFrame&)> completeReward;
        // A tap on a work item's box: collects a ready one, opens the upgrade screen otherwise.
        std::function<void(OutGameBuildFrame&, int32_t workType)> openWork;
    };

    // Builds the placeholder template of one floor under the parent: the frame's object is
    // named "Frame_{id}" and its buttons "deco_{idx}", "btnHire", "btnGold", "btnEnergy" and
    // "btnReward".
    static OutGameBuildFrame* Build(engine::Transform* parent, int32_t id);

    void SetBuild(OutGameBuild& build, Actions actions);
    OutGameBuild* GetBuild() const { return build_; }

    // Redraws everything from the model.
    void Refresh();
    bool IsDecoFinished() const;
    bool IsCharacterPurchased() const;
    // The frame's work items that are ready to collect (counted only once the manager works).
    int ReadyWorkCount() const;
    // The placement of the gold work item's box, where the manager stands and the cat lands.
    engine::Transform* GoldItemTransform() const;
    // The persistent mark of a floor whose finish was celebrated.
    static std::string ConfettiKey(int32_t id);
    // A short shake of a button the player could not afford.
    void Refuse(engine::Transform& what);

protected:
    void Update() override;

private:
    struct Slot {
        OutGameBuildDecoItem* item = nullptr;
        engine::Ref<engine::Button> button;
        engine::Ref<engine::Image> back;
        engine::Ref<engine::Image> picture;
        engine::Ref<engine::GameObject> lock;
        engine::Ref<engine::GameObject> bubble;
        engine::Ref<engine::Text> cost;
        engine::Subscription click;
    };
    struct Work {
        int32_t type = 0;
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::Button> button;
        engine::Ref<engine::Text> value;
        engine::Ref<engine::Text> timer;
        engine::Ref<engine::Button> box;
        engine::Subscription click;
        engine::Subscription boxClick;
    };

    void BuildSlots();
    // The finished floor's celebration, once per floor and install, and the button's pulse.
    void PlayParticles();
    void RefreshSlot(Slot& slot, int64_t gold);
    void RefreshWork(Work& work);
    OutGameBuildWorkItem& Item(const Work& work) const;

    OutGameBuild* build_ = nullptr;
    Actions actions_;
    int32_t id_ = 0;
    std::vector<Slot> slots_;
    Work gold_;
    Work energy_;
    engine::Ref<engine::Text> txtName;
    engine::Ref<engine::Text> txtLevel;
    engine::Ref<engine::Text> txtProgress;
    engine::Ref<engine::Image> progressFill;
    engine::Ref<engine::GameObject> progress;
    engine::Ref<engine::Button> btnHire;
    engine::Ref<engine::Text> txtHireCost;
    engine::Ref<engine::Text> txtManager;
    engine::Ref<engine::Button> btnReward;
    engine::Ref<engine::GameObject> manager_;
    engine::Subscription hireClick_;
    engine::Subscription rewardClick_;
    engine::Subscription goldChanged_;
    engine::Subscription diaChanged_;
    double nextTimerRefresh_ = 0;
    bool rewardShown_ = false;
};

} // namespace game
