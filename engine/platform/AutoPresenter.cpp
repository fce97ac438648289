/*
 * Answers platform sheets without showing them: a call records a line for tests to read and puts
 * the answer on the queue instead of calling back at once. The choice is copied into the queued
 * call, so changing a field later affects only sheets shown after that.
 */
#include "engine/platform/AutoPresenter.h"

#include <algorithm>

namespace engine {

AutoPresenter::AutoPresenter() = default;

void AutoPresenter::ShowPurchaseSheet(const PurchaseSheet& sheet,
                                      std::function<void(PurchaseSheetChoice)> answer) {
    shown_.push_back("purchase " + sheet.productId);
    queue_.Later([answer = std::move(answer), choice = purchaseChoice] { answer(choice); });
}

void AutoPresenter::ShowTestAd(const TestAd& ad, std::function<void(bool)> answer) {
    shown_.push_back("ad " + ad.network);
    // Read once, so the delay and the answer agree: early gives 0 seconds and false, otherwise the
    // ad's full countdown and true.
    bool early = closeAdEarly;
    queue_.After(early ? 0 : ad.seconds, [answer = std::move(answer), early] { answer(!early); });
}

void AutoPresenter::ShowPermissionDialog(const PermissionDialog& dialog,
                                         std::function<void(bool)> answer) {
    shown_.push_back("permission " + dialog.permission);
    queue_.Later([answer = std::move(answer), grant = grantPermission] { answer(grant); });
}

void AutoPresenter::ShowUpdateDialog(const UpdateDialog& dialog,
                                     std::function<void(UpdateDialogChoice)> answer) {
    shown_.push_back(dialog.forced ? "update forced" : "update optional");
    // A forced update ignores optionalUpdateChoice, since confirming is its only answer here.
    auto choice = dialog.forced ? UpdateDialogChoice::Confirm : optionalUpdateChoice;
    queue_.Later([answer = std::move(answer), choice] { answer(choice); });
}

void AutoPresenter::ShowAudioIcon(const AudioIcon& icon) {
    audioIcons_.push_back(icon.placement);
}

void AutoPresenter::HideAudioIcon(const std::string& placement) {
    std::erase(audioIcons_, placement);
}

} // namespace engine
