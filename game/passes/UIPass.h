#pragma once
// The permanent passes' screen: one tab per pass, each a list of its milestone rows, and a
// bottom area that sells an IAP pass's paid line or says how an ad pass's paid line opens.
// An existing player is told once that the passes changed; a new player is not.

#include <array>
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Text.h"
#include "game/passes/PassManager.h"
#include "game/ui/ViewController.h"

namespace game {

class Pass;
class PassManager;
class UIPassContent;
class UIViews;

class UIPass : public ViewController {
public:
    static constexpr const char* kName = "pass";
    static constexpr const char* kResetPopupKey = PassManager::kResetMessageKey;

    engine::Ref<engine::Text> txtIapPrice;
    engine::Ref<engine::GameObject> btnIap;
    engine::Ref<engine::Text> txtBottomMsg;
    std::vector<engine::Ref<engine::GameObject>> btns;
    std::vector<engine::Ref<UIPassContent>> contents;
    engine::Ref<UIPassContent> currentContent;
    Pass* selectedPass = nullptr;

    void Setup(PassManager& manager) { manager_ = &manager; }
    // Builds the tabs before the first open.
    void PreInit();
    void OnClickMenu(int idx);
    UIPass& SetIsNewUser(bool value);
    void OnClickPassIAP();
    void UpdateBottomUI(const Pass& pass);
    void ShowResetPopup();
    static bool IsResetMessageShown();

    static UIPass* Build(UIViews& views);

protected:
    void Init() override;
    void OnWillOpen() override;

private:
    void Refresh();

    PassManager* manager_ = nullptr;
    bool preInit_ = false;
    bool built_ = false;
    bool isNewUser_ = false;
    bool buying_ = false;
    engine::SubscriptionSet subs_;
};

} // namespace game
