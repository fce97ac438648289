/*
 * Packs the texts of a forced or an optional update into one dialog description and passes it to
 * the device together with the caller's answer callback.
 */
#include "game/services/AOS_Native_Dialog.h"

#include "game/data/PlatformServices.h"

namespace game {

namespace {
void Show(engine::UpdateDialog dialog, AOS_Native_Dialog::Answer answer) {
    auto& device = PlatformServices::Instance().device();
    // The answer is moved into the handler so it lives until the player chooses. It is empty by
    // default, and calling an empty std::function would throw, hence the test.
    device.ShowUpdateDialog(dialog, [answer = std::move(answer)](engine::UpdateDialogChoice c) {
        if (answer) {
            answer(c);
        }
    });
}
} // namespace

void AOS_Native_Dialog::ShowForceUpdate(const std::string& title, const std::string& message,
                                        const std::string& yes, Answer answer) {
    Show({.forced = true, .title = title, .message = message, .confirm = yes}, std::move(answer));
}

void AOS_Native_Dialog::ShowOptionalUpdate(const std::string& title, const std::string& message,
                                           const std::string& yes, const std::string& nextTime,
                                           Answer answer) {
    Show(
        {.forced = false, .title = title, .message = message, .confirm = yes, .nextTime = nextTime},
        std::move(answer));
}

} // namespace game
