/*
 * Shows a forced or an optional update dialog with texts from the string table. UpdateOption
 * stores the choice and shows the dialog at once, while UpdateApp shows it with whatever choice is
 * stored.
 */
#include "game/services/AutoUpdateModule.h"

#include "engine/core/Log.h"
#include "game/data/GameRun.h"
#include "game/data/PlatformServices.h"
#include "game/services/AOS_Native_Dialog.h"
#include "game/ui/StringTables.h"

namespace game {

AutoUpdateModule::AutoUpdateModule(std::string storePageUrl)
    : storePageUrl_(std::move(storePageUrl)) {}

void AutoUpdateModule::UpdateOption(bool updateRequire) {
    _updateOption = updateRequire ? UpdateOptions::Force : UpdateOptions::Optional;
    UpdateApp();
}

void AutoUpdateModule::UpdateApp() {
    auto& strings = StringTables::Current();
    const std::string title = strings.Get(Title);
    const std::string confirm = strings.Get(Confirm);
    // The callback copies the url and looks up the services only when the answer comes, so it does
    // not depend on this module still existing. If the lookup gives null, nothing is opened.
    auto onAnswer = [url = storePageUrl_](engine::UpdateDialogChoice choice) {
        if (choice != engine::UpdateDialogChoice::Confirm || url.empty()) {
            return;
        }
        auto* services = GameRun::FindCurrent<PlatformServices>();
        if (services && !services->device().OpenUrl(url)) {
            engine::Log::Warn("AutoUpdateModule", "the store page could not be opened");
        }
    };
    if (_updateOption == UpdateOptions::Force) {
        AOS_Native_Dialog::ShowForceUpdate(title, strings.Get(ForceUpdate), confirm, onAnswer);
    } else {
        AOS_Native_Dialog::ShowOptionalUpdate(title, strings.Get(OptionalUpdate), confirm,
                                              strings.Get(NextTime), onAnswer);
    }
}

} // namespace game
