#pragma once
// The rate prompt: five stars the player presses and slides across. Four or five stars offer
// the store page, one to three a support mail with the device's details and the recent errors;
// with no touch for three seconds a disabled "later" button appears. The choice is kept in the
// log "rate_app" (1 mail, 2 store), and a rated player is not asked again. Offered half a
// second after the second or third cutscene.

#include <array>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/task/Task.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Text.h"
#include "game/services/RatePrompt.h"
#include "game/ui/ViewController.h"

namespace game {

// One star: press, enter and release tell the prompt its index.
class UIRateAppCell : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IPointerEnterHandler,
                      public engine::IPointerUpHandler {
public:
    int idx = 0;
    std::function<void(int)> onSelect, onPressDown, onPressUp;
    void SetCheck(bool on);
    void OnPointerDown(engine::PointerEventData&) override;
    void OnPointerEnter(engine::PointerEventData&) override;
    void OnPointerUp(engine::PointerEventData&) override;
};

class UIRateApp : public ViewController {
public:
    static constexpr const char* kLogKey = RatePrompt::kLogKey;
    static constexpr double kIdleSeconds = 3;
    enum Mode { None = 0, Mail = 1, Store = 2, TimedOut = 3 };

    static bool IsRated();
    // The cutscene screen's offer: after cutscene 2 or 3, when the player has not rated.
    static bool IsDueAfterCutScene(int cutSceneId);
    static UIRateApp* Build(engine::Transform* parent);

    void OnPressDown(int idx);
    void OnSelect(int idx);
    void OnPressUp(int idx);
    void OnClickBtn();
    int mode() const { return mode_; }

    // The support mail.
    std::string GetSubject() const;
    std::string GetEmailBody() const;
    void Contact();
    // The store's page of this game.
    static void OpenRateUI();

protected:
    void Init() override;
    void OnWillOpen() override;

private:
    engine::Task<> IdleWait(int serial);
    void ShowButton(const char* stringId, bool enabled);

    engine::Ref<engine::GameObject> rootCell;
    engine::Ref<engine::GameObject> btn;
    engine::Ref<engine::Text> txtBtn;
    std::array<engine::Ref<UIRateAppCell>, 5> cells_{};
    bool pressDown_ = false;
    int mode_ = None;
    int waitSerial_ = 0;
    std::string deviceInfo_;
    engine::SubscriptionSet clicks_;
};

} // namespace game
