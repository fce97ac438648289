#pragma once
// The services' sheets drawn in the game window with the UI toolkit, above everything else:
// the sandbox purchase sheet, the full-window test ad with its countdown and close button, the
// permission dialog, the update dialog and the audio ad's icon. Each sheet blocks the game
// below it until the player answers, even while the game has its input switched off; its buttons
// carry names (btnBuy, btnClose, ...) so tests and scripts reach them by path under
// "PlatformSheet".

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/platform/IPlatformPresenter.h"

namespace engine {

class GameObject;
class Text;
class Transform;

class WindowPresenter : public IPlatformPresenter {
public:
    WindowPresenter();
    ~WindowPresenter() override;

    void ShowPurchaseSheet(const PurchaseSheet& sheet,
                           std::function<void(PurchaseSheetChoice)> answer) override;
    void ShowTestAd(const TestAd& ad, std::function<void(bool watchedToEnd)> answer) override;
    void ShowPermissionDialog(const PermissionDialog& dialog,
                              std::function<void(bool granted)> answer) override;
    void ShowUpdateDialog(const UpdateDialog& dialog,
                          std::function<void(UpdateDialogChoice)> answer) override;
    void ShowAudioIcon(const AudioIcon& icon) override;
    void HideAudioIcon(const std::string& placement) override;

    // Above the game's own canvases.
    static constexpr int kSortingOrder = 32000;
    static constexpr const char* kRootName = "PlatformSheet";
    size_t openSheets() const { return sheets_.size(); }

private:
    struct Countdown {
        Ref<Text> label;
        double remaining;
        int shown;
        bool rewarded;
    };
    struct Sheet {
        uint64_t id;
        Ref<GameObject> root;
        SubscriptionSet clicks;
        std::vector<Countdown> countdowns;
    };
    Sheet& NewSheet(const std::string& title, float panelHeight, bool fullWindow);
    Transform& Panel(Sheet& sheet);
    void AddButton(Sheet& sheet, const std::string& name, const std::string& label, float x,
                   float y, float width, std::function<void()> onClick);
    void Close(uint64_t id);
    // Whether the sheet's countdown has run out (closing before that gives no reward).
    bool CountdownDone(uint64_t id) const;
    void Tick();

    std::vector<Sheet> sheets_;
    std::map<std::string, Ref<GameObject>> icons_;
    uint64_t nextId_ = 1;
    Subscription tick_;
};

} // namespace engine
