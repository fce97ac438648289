#include "game/ui/Localize_TMP.h"

#include "engine/core/GameObject.h"
#include "engine/i18n/FormatArg.h"
#include "engine/i18n/Localization.h"
#include "engine/task/Tasks.h"
#include "game/ui/StringTables.h"
#include "game/ui/TMP_Refresh.h"

namespace game {

void Localize_TMP::Awake() {
    tmp_ = GetComponent<engine::Text>();
    ApplySettings();
}

void Localize_TMP::ApplySettings() {
    if (tmp_) {
        // Turns shrinking on; a label its builder set to shrink keeps shrinking.
        if (useAutoSizing) {
            tmp_->SetResizeTextForBestFit(true);
        }
        tmp_->SetHorizontalOverflow(useLineWrapping ? engine::HorizontalWrapMode::Wrap
                                                    : engine::HorizontalWrapMode::Overflow);
    }
}

void Localize_TMP::OnEnable() {
    TMP_Refresh::RegisterText(tmp_.get());
    // The language changed while the label was away.
    if (tmp_ && !shownId_.empty() && shownLocale_ != engine::Localization::Get().selectedLocale()) {
        Lookup();
    }
}

void Localize_TMP::OnDisable() {
    TMP_Refresh::UnregisterText(tmp_.get());
}

void Localize_TMP::Start() {
    // Builders set the flags after adding the component, which wakes it at once.
    ApplySettings();
    // A lookup asked for before the first frame stands; else the laid-out id.
    if (!shownId_.empty() && tmp_) {
        Lookup();
        return;
    }
    ManualLocalizeMessage(stringId, stringIndex);
}

void Localize_TMP::ManualLocalizeMessage(std::string_view id,
                                         const std::vector<std::string>& strIdx) {
    if (id.empty()) {
        return;
    }
    shownId_ = std::string(id);
    shownArgs_ = strIdx;
    argsAreIds_ = false;
    // A label not awake yet (its screen is still hidden) shows it when it starts.
    if (tmp_) {
        Lookup();
    }
}

void Localize_TMP::ManualLocalizeMessage(std::string_view id) {
    ManualLocalizeMessage(id, {});
}

void Localize_TMP::LocalizeWithIds(std::string_view id, const std::vector<std::string>& argIds) {
    if (id.empty()) {
        return;
    }
    shownId_ = std::string(id);
    shownArgs_ = argIds;
    argsAreIds_ = true;
    if (tmp_) {
        Lookup();
    }
}

void Localize_TMP::Localize(engine::Text& label, std::string_view id,
                            const std::vector<std::string>& argIds) {
    auto* localized = label.GetComponent<Localize_TMP>();
    if (localized == nullptr) {
        localized = label.gameObject().AddComponent<Localize_TMP>();
    }
    // Kept as the label's own id, so its first start says the same.
    localized->stringId = std::string(id);
    localized->stringIndex.clear();
    localized->LocalizeWithIds(id, argIds);
}

void Localize_TMP::Lookup() {
    auto& strings = StringTables::Current();
    shownLocale_ = engine::Localization::Get().selectedLocale();
    if (shownArgs_.empty()) {
        tmp_->SetText(strings.Get(shownId_));
        return;
    }
    std::vector<engine::FormatArg> args;
    args.reserve(shownArgs_.size());
    for (const auto& arg : shownArgs_) {
        args.emplace_back(argsAreIds_ ? strings.Get(arg) : arg);
    }
    tmp_->SetText(strings.Get(shownId_, args));
}

engine::Task<> Localize_TMP::ManualMessage(std::string message) {
    shownId_.clear();
    shownArgs_.clear();
    if (tmp_) {
        tmp_->SetText(std::move(message));
    }
    co_await engine::Tasks::EndOfFrame();
}

void Localize_TMP::Relocalize() {
    if (!shownId_.empty() && tmp_) {
        Lookup();
    }
}

} // namespace game
