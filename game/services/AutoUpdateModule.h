#pragma once
// The update prompt once the installed version is older than the published one: forced when an
// update is required, optional otherwise. Confirming opens the store page.

#include <cstdint>
#include <string>

namespace game {

class AutoUpdateModule {
public:
    enum class UpdateOptions : int32_t { Force = 0, Optional = 1 };

    // String-table ids of the dialog's texts.
    static constexpr const char* Title = "updatetitle";
    static constexpr const char* Confirm = "btn_confirm";
    static constexpr const char* ForceUpdate = "forceupdate";
    static constexpr const char* OptionalUpdate = "optionalupdate";
    static constexpr const char* NextTime = "btn_nexttime";

    // storePageUrl: where confirming leads; empty opens nothing.
    explicit AutoUpdateModule(std::string storePageUrl = {});

    // Showing the dialog
    void UpdateOption(bool updateRequire);
    void UpdateApp();
    UpdateOptions updateOption() const { return _updateOption; }
    void SetUpdateOption(UpdateOptions option) { _updateOption = option; }

private:
    UpdateOptions _updateOption = UpdateOptions::Optional;
    std::string storePageUrl_;
};

} // namespace game
