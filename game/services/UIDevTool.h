#pragma once
// The developer tool: more than 20 taps on its tap area (the settings screen's version label)
// show a digit pad ("devAlert"); the build's 7-digit code reveals the button that opens the
// developer panel ("devTool"), whose buttons act through the same owners as play (the wallet,
// the board, the game clock). The code is a build setting: the build carries only its digest,
// nothing of it is saved or logged, and a build without a code has no tool at all.

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/data/ContentsType.h"
#include "game/ui/ViewController.h"
#include "game/ui/library/UI_Base.h"

namespace game {

class UIViews;

// The tap area: counts taps, shows the pad past kLockCount, starts again when hidden.
class Dev_Locker : public engine::Component {
public:
    static constexpr int LockCount = 20;
    void OnClick();
    int currentCount() const { return currentCount_; }

protected:
    void OnDisable() override { currentCount_ = 0; }

private:
    int currentCount_ = 0;
    engine::Subscription click_;
    friend class UIDevTool;
};

// The digit pad, a panel of the UI library.
class DevAlert : public UI_Base {
public:
    static constexpr const char* kName = "devAlert";
    UIType uiType() const override { return UIType::DevAlert; }
    // The run's pad, when this build has one.
    static DevAlert* Current();
    static constexpr size_t kCodeLength = 7;

    // Whether this build has a code at all.
    static bool Available();
    void InPutPassCode(int digit);
    // True when the first seven digits are the code. Fewer than seven keep the pad open.
    bool ValidatePassCode();

    engine::Ref<engine::GameObject> devBtn;
    size_t enteredCount() const { return inputPassCodes_.size(); }

protected:
    // Each showing starts with no digits.
    void OnEnable() override {
        UI_Base::OnEnable();
        inputPassCodes_.clear();
    }

private:
    std::deque<int> inputPassCodes_;
    engine::SubscriptionSet clicks_;
    friend class UIDevTool;
};

// The developer panel.
class UIDevTool : public ViewController {
public:
    static constexpr const char* kName = "devTool";

    engine::Ref<engine::Text> txtDate;
    engine::Ref<engine::Text> txtDay;
    // An event item as "group_value", and a board item id.
    engine::Ref<engine::InputField> inputField;
    engine::Ref<engine::InputField> itemIdInputField;
    std::vector<engine::Ref<engine::GameObject>> pages;
    int currentPage() const { return currentPage_; }

    // The grants, by index: 0 charge batteries, 1 star points, 2 gold, 3 experience, 4 energy,
    // 5 eighteen levels, 6 diamonds, 7 level the generators up, 8 drain the batteries, 9 clear
    // the board, 10 unlock the locked generators in 10 s.
    void OnClick(int idx);
    void OnClickGoldZero();
    void OnClickNewRewardBox();
    // Puts the event item "group_value" into the event box; Confirm takes it from inputField.
    void OnClickMagic(const std::string& val);
    void OnClickConfirm();
    // Grants one board item of the id in itemIdInputField.
    void OnClickGetBoardItem();
    // The street's purchase zoom on or off.
    void OnClickOnOffDecoAction();
    // Ten level-4 items of the running season onto its event board's stock.
    void OnClickAddSeasonEventItems();
    // The offer wall's partner flags back to a fresh player's.
    void OnClickResetFreeCash();
    // Sixty merges on the season pass's quests.
    void OnClickSeasonPassMerge();
    // Buys the running season's diamond package through the store, as the event page does.
    void OnClickGetSeasonEventPackage();
    // The package of a season: "qz_<theme>_dia_pkg"; empty for none.
    static std::string SeasonEventPackageId(ContentsType type);
    void OnClickNextPage();
    void OnClickPrevPage();
    // The game clock: a day back, a day ahead, back to the real date.
    void OnClickPrevTimer();
    void OnClickNextTimer();
    void OnClickResetTimer();
    // Customer quests: start the first character's, ten more items on the running one.
    void OnClickCustomerQuest();
    void OnClickAddCustomerQuestCount();
    void RefreshDate();

    // Puts the tap area on an object (the settings' version label) when the build has a code.
    static void AttachLocker(engine::GameObject& area);
    // Lays the pad and the panel out in the registry, hidden, and the panel's button on the
    // settings' page (built first).
    static void Build(UIViews& views);

protected:
    void OnWillOpen() override { RefreshDate(); }

private:
    engine::Task<> ClearBoard();
    void ShowPage(int page);
    engine::SubscriptionSet clicks_;
    int currentPage_ = 0;
};

} // namespace game
