#pragma once
// The UI library's message modal: an optional title, a message and up to two buttons, each
// with its label's string id and its action. Open it through the controller, then set it up:
//
//   auto* modal = controller.Open<MessageModal>(UIType::MessageModal, "Popup-1");
//   modal->SetupMessage("cloud_save_title", "cloud_save_desc");
//   modal->SetupBtn({{"btn_confirm", [] { Save(); }}, {"btn_cancel", [modal] { modal->Close();
//   }}});
//
// A button's action runs once; the modal closes only when an action (or the backdrop) says so.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/ui/Localize_TMP.h"
#include "game/ui/library/Confirm_Btn.h"
#include "game/ui/library/UI_Base.h"

namespace engine {
class Transform;
}

namespace game {

class MessageModal : public UI_Base {
public:
    struct BtnAction {
        std::string btnKey;
        std::function<void()> btnAction;
    };

    static constexpr int kButtons = 2;

    engine::Ref<Localize_TMP> title;
    engine::Ref<Localize_TMP> message;
    std::vector<engine::Ref<Confirm_Btn>> btns;

    UIType uiType() const override { return UIType::MessageModal; }
    // An empty id hides that part.
    void SetupMessage(const std::string& titleKey, const std::string& messageKey);
    // Shows one button per entry, in order; the rest stay hidden.
    void SetupBtn(const std::vector<BtnAction>& btnActions);
    void OpenExecute(const std::string& id, int sortOrder) override;

    // Lays the modal out under the controller, hidden.
    static MessageModal* Build(engine::Transform* parent);
};

} // namespace game
