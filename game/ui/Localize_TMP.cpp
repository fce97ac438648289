#include "game/ui/Localize_TMP.h"

#include "engine/core/GameObject.h"
#include "engine/i18n/FormatArg.h"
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
        tmp_->SetResizeTextForBestFit(useAutoSizing);
        tmp_->SetHorizontalOverflow(useLineWrapping ? engine::HorizontalWrapMode::Wrap
                                                    : engine::HorizontalWrapMode::Overflow);
    }
}

void Localize_TMP::OnEnable() {
    TMP_Refresh::RegisterText(tmp_.get());
}

void Localize_TMP::OnDisable() {
    TMP_Refresh::UnregisterText(tmp_.get());
}

void Localize_TMP::Start() {
    // Builders set the flags after adding the component, which wakes it at once.
    ApplySettings();
    ManualLocalizeMessage(stringId, stringIndex);
}

void Localize_TMP::ManualLocalizeMessage(std::string_view id,
                                         const std::vector<std::string>& strIdx) {
    if (id.empty() || !tmp_) {
        return;
    }
    shownId_ = std::string(id);
    shownArgs_ = strIdx;
    if (strIdx.empty()) {
        tmp_->SetText(StringTables::Current().Get(id));
        return;
    }
    std::vector<engine::FormatArg> args(strIdx.begin(), strIdx.end());
    tmp_->SetText(StringTables::Current().Get(id, args));
}

void Localize_TMP::ManualLocalizeMessage(std::string_view id) {
    ManualLocalizeMessage(id, {});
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
    if (!shownId_.empty()) {
        ManualLocalizeMessage(std::string(shownId_), std::vector<std::string>(shownArgs_));
    }
}

} // namespace game
