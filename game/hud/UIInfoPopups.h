#pragma once
// Small info screens: the new-generator popup (a generator placed for the first time, with the
// items it makes), the new-magic-tool popup (a clip of the tool at work over a turning glow,
// what it does and on which levels), the list of magic tools that opens the item book on each,
// and the player's profile panel (level, orders served, merges, first play date, player id).

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/VideoPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/event/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/tables/ItemData.h"
#include "game/ui/UIOpenInfoView.h"
#include "game/ui/ViewController.h"

namespace game {

class UIViews;

class UINewOriginItem : public ViewController, public INewItemPopups {
public:
    static constexpr const char* kName = "newOriginItem";
    static constexpr float kOpenDelay = 0.5f;
    static constexpr int kMergePassLevel = 5;

    engine::Ref<engine::Text> txtName;
    engine::Ref<engine::Image> imgItem;
    engine::Ref<engine::GameObject> rootItem;

    // Fills the popup for the generator; nullptr (and closed) when it has nothing to show.
    ViewController* SetItem(const BoardItemProperty* generator);
    const BoardItemProperty* Prop() const { return prop_; }
    // The cells of the spawn list as (group, value), in order.
    static std::vector<std::pair<int32_t, int32_t>> SpawnList(const BoardItemProperty& generator);

    // INewItemPopups
    void ShowNewOrigin(const BoardItemProperty& generator) override;

    static UINewOriginItem* Build(UIViews& views);

protected:
    void OnClose() override;

private:
    const BoardItemProperty* prop_ = nullptr;
    const BoardItemProperty* pending_ = nullptr;
    float pendingDelay_ = 0;
    engine::SubscriptionSet clicks_;
};

// A tool's clip for the new-magic-tool popup.
struct VideoType {
    MergeItemType mergeType = MergeItemType::MagicTool_Wand;
    std::string videoClip;
};

class UINewMagicItem : public ViewController, public INewMagicToolPopup {
public:
    static constexpr const char* kName = UIOpenInfoView::kNewMagicName;
    // Each clip (a strip of frames under Video/) plays over this many seconds, looping.
    static constexpr float kClipLength = 1.8f;

    engine::Ref<engine::Text> txtName;
    engine::Ref<engine::Image> imgItem;
    engine::Ref<engine::GameObject> highLight;
    engine::Ref<engine::Text> itemDesc;
    engine::Ref<engine::Text> itemGuide;
    engine::Ref<engine::VideoPlayer> player;
    std::vector<VideoType> videoData;

    void SetItem(const BoardItemProperty& tool);
    // Plays the tool's clip (nothing without one).
    void OnPlay();
    // The two numbers of a tool's guide text.
    static std::pair<int, int> GetMagicItemScope(MergeItemType type, int value);
    // The tool's short name: the kind's name after its first "_", in lower case.
    static std::string TypeName(MergeItemType type);

    static UINewMagicItem* Build(UIViews& views);

    // INewMagicToolPopup
    void ShowNewMagicTool(const BoardItemProperty& tool) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnWillOpen() override;
    void OnDidOpen() override { OnPlay(); }
    void OnClose() override;

private:
    const BoardItemProperty* prop_ = nullptr;
    // Tools seen for the first time whose popup has not shown yet, and whether the popup
    // waits in the opening queue.
    std::deque<const BoardItemProperty*> pending_;
    bool queued_ = false;
    engine::SubscriptionSet clicks_;
};

class UIMagicItemInfo : public ViewController {
public:
    static constexpr const char* kName = "magicItemInfo";
    static UIMagicItemInfo* Build(UIViews& views);

protected:
    void OnWillOpen() override;

private:
    struct Info {
        MergeItemType type;
        engine::Ref<engine::Text> itemName;
        const BoardItemProperty* property = nullptr;
    };
    std::vector<Info> infoBtns_;
    engine::SubscriptionSet clicks_;
};

class UIInfoPanel : public ViewController {
public:
    static constexpr const char* kName = "infoPanel";

    engine::Ref<engine::Text> lvTxt;
    engine::Ref<engine::Text> orderCntTxt;
    engine::Ref<engine::Text> mergeCntTxt;
    engine::Ref<engine::Text> gameStartTxt;
    engine::Ref<engine::Text> idTxt;

    void SetInfo();
    static UIInfoPanel* Build(UIViews& views);

protected:
    void OnWillOpen() override { SetInfo(); }

private:
    engine::SubscriptionSet clicks_;
};

} // namespace game
