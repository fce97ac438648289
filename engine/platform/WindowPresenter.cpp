/*
 * Draws platform dialogs, test ads and audio icons as UI objects in the game window. The purchase,
 * ad, permission and update methods each build a sheet with NewSheet, fill its panel through Label
 * and AddButton and return at once; the answer callback runs later, from a button's click, after
 * which Close removes the sheet. Sheets are found again by id, since they can close in any order.
 * The Update hook drives Tick, which runs the ad countdowns that CountdownDone reads. Audio icons
 * are kept apart, one per placement.
 */
#include "engine/platform/WindowPresenter.h"

#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

constexpr Color kDim = Color::FromRgba8(20, 24, 32, 170);
constexpr Color kPanel = Color::FromRgba8(250, 246, 238);
constexpr Color kInk = Color::FromRgba8(52, 48, 60);
constexpr Color kPrimary = Color::FromRgba8(88, 170, 110);
constexpr Color kSecondary = Color::FromRgba8(200, 192, 180);
constexpr Color kAdBack = Color::FromRgba8(28, 30, 44);
constexpr float kPanelWidth = 600;

// Dereferences without a check, so it is only for objects that have a RectTransform, such as those
// made by CreateUI.
RectTransform& RectOf(GameObject* go) {
    return *go->transform().rectTransform();
}

// A rect centred at (x, y) from its parent's centre.
GameObject* Centered(const std::string& name, Transform& parent, float x, float y, float w,
                     float h) {
    GameObject* go = GameObject::CreateUI(name, &parent);
    RectTransform& rt = RectOf(go);
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta({w, h});
    rt.SetAnchoredPosition({x, y});
    return go;
}

// x and y count from the parent's centre with y upwards, as in Centered, and the text is centred
// in its box.
Text* Label(const std::string& name, Transform& parent, const std::string& text, int size, float x,
            float y, float w, float h, Color color = kInk) {
    GameObject* go = Centered(name, parent, x, y, w, h);
    auto* t = go->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlignment(TextAnchor::MiddleCenter);
    return t;
}

// Where a dialog's buttons go: rows counted from the panel's bottom edge, inside its margin.
constexpr float kButtonHeight = 84;
constexpr float kBottomMargin = 28;
// A button height of 84 plus a gap of 8 between rows.
constexpr float kRowStep = 92;
// Gives the centre of a button for Centered, so half the panel and half the button come in. In a
// panel 440 high, row 0 lies at -220 + 28 + 42 = -150 and row 1 at -58.
float ButtonRowY(float panelHeight, int rowFromBottom) {
    return -panelHeight / 2 + kBottomMargin + kButtonHeight / 2 +
           static_cast<float>(rowFromBottom) * kRowStep;
}

// The permission dialog in the device's language, as the system words it.
struct PermissionTexts {
    const char* title;
    const char* purpose;
    const char* allow;
    const char* deny;
};
// Takes the language by value because it lower-cases its own copy, so "zh-Hant" and "ZH_TW" are
// both recognised. An unlisted language gets English. The returned pointers refer to string
// literals and stay valid.
PermissionTexts PermissionTextsFor(std::string language) {
    for (auto& c : language) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (language.starts_with("ko")) {
        return {"Quillory에서 알림을 보내도록 허용하시겠습니까?",
                "생산기와 에너지가 준비되면 알려 드려요.", "허용", "허용 안함"};
    }
    if (language.starts_with("ja")) {
        return {"Quillory に通知の送信を許可しますか?",
                "ジェネレーターとエネルギーの準備ができたらお知らせします。", "許可", "許可しない"};
    }
    if (language.starts_with("zh")) {
        // A script or region mark selects the traditional texts; a bare "zh" or "zh-CN" gets the
        // simplified ones.
        bool traditional = language.find("hant") != std::string::npos ||
                           language.find("tw") != std::string::npos ||
                           language.find("hk") != std::string::npos;
        return traditional ? PermissionTexts{"允許「Quillory」傳送通知給你嗎？",
                                             "產生器和體力就緒時通知你。", "允許", "不允許"}
                           : PermissionTexts{"允许“Quillory”向你发送通知吗？",
                                             "生成器和体力就绪时通知你。", "允许", "不允许"};
    }
    return {"Allow Quillory to send you notifications?",
            "Hear when generators and energy are ready.", "Allow", "Don't allow"};
}

std::string CountdownText(int seconds, bool rewarded) {
    if (seconds > 0) {
        return (rewarded ? "Reward in " : "Ad ends in ") + std::to_string(seconds);
    }
    return rewarded ? "Reward earned" : "Ad finished";
}

} // namespace

// Without a current engine there is no hook, so countdowns do not advance.
WindowPresenter::WindowPresenter() {
    if (Engine* engine = Engine::TryCurrent()) {
        tick_ = engine->AddHook(Engine::Phase::Update, [this] { Tick(); });
    }
}

// Removes the sheets and icons still open, whose roots are marked to outlast scene loads. With no
// current engine the objects are left alone.
WindowPresenter::~WindowPresenter() {
    if (!Engine::TryCurrent()) {
        return;
    }
    for (auto& s : sheets_) {
        // The Ref is checked because the object may already have been destroyed elsewhere.
        if (GameObject* go = s.root.get()) {
            GameObject::Destroy(go);
        }
    }
    for (auto& [placement, icon] : icons_) {
        if (GameObject* go = icon.get()) {
            GameObject::Destroy(go);
        }
    }
}

// Builds the root canvas, the backdrop and the titled panel, and records the sheet. panelHeight is
// ignored for a full window. The child's name "Panel" is what Panel() searches for, so the two
// must change together.
WindowPresenter::Sheet& WindowPresenter::NewSheet(const std::string& title, float panelHeight,
                                                  bool fullWindow) {
    GameObject* root = GameObject::CreateUI(kRootName);
    GameObject::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Canvas>();
    // The device's sheets answer the player even while the game holds its input off.
    canvas->SetAboveInputSwitch(true);
    canvas->SetSortingLayerName(SortingLayers::kPlatform);
    // With one sheet open, the next gets an order one higher than the first.
    canvas->SetSortingOrder(kSortingOrder + static_cast<int>(sheets_.size()));
    // The backdrop takes every touch, so the game below waits for the answer.
    GameObject* dim = GameObject::CreateUI("Backdrop", &root->transform());
    RectOf(dim).Stretch();
    dim->AddComponent<Image>()->SetColor(fullWindow ? kAdBack : kDim);
    // The button has no handler; it is there to catch the touch.
    dim->AddComponent<Button>();
    GameObject* panel = fullWindow
                            ? GameObject::CreateUI("Panel", &root->transform())
                            : Centered("Panel", root->transform(), 0, 0, kPanelWidth, panelHeight);
    if (fullWindow) {
        RectOf(panel).Stretch();
    } else {
        panel->AddComponent<Image>()->SetColor(kPanel);
    }
    // Dialog titles get room for two lines; the full-window ad has one short line.
    Label("Title", panel->transform(), title, fullWindow ? 40 : 34, 0,
          fullWindow ? 420 : panelHeight / 2 - 70, kPanelWidth - 40, fullWindow ? 60 : 100,
          fullWindow ? Color::White() : kInk);
    sheets_.push_back(Sheet{nextId_++, Ref<GameObject>(root), {}, {}});
    return sheets_.back();
}

// Needs the sheet's root to be alive, which holds while a Show method is still building it.
Transform& WindowPresenter::Panel(Sheet& sheet) {
    return *sheet.root.get()->transform().Find("Panel");
}

// Adds a button that runs onClick and then closes its sheet, so callers do not close it
// themselves. The width of the label leaves 8 units free on each side.
void WindowPresenter::AddButton(Sheet& sheet, const std::string& name, const std::string& label,
                                float x, float y, float width, std::function<void()> onClick) {
    GameObject* go = Centered(name, Panel(sheet), x, y, width, kButtonHeight);
    auto* image = go->AddComponent<Image>();
    // The object's name decides the colour, so renaming one of these three buttons also turns it
    // secondary.
    image->SetColor(name == "btnBuy" || name == "btnConfirm" || name == "btnAllow" ? kPrimary
                                                                                   : kSecondary);
    auto* button = go->AddComponent<Button>();
    button->SetTargetGraphic(image);
    Label("Label", go->transform(), label, 30, 0, 0, width - 16, 70);
    // The handler keeps the id, not the reference, since the sheet list may have changed by the
    // time of the click.
    uint64_t id = sheet.id;
    // The raise holds the handler while it runs, so closing the sheet inside it is safe.
    sheet.clicks += button->onClick.Subscribe([this, id, onClick = std::move(onClick)] {
        // The handler must come before Close: the test ad's handler asks CountdownDone, which
        // answers true for a sheet that is gone. If the handler opens another sheet, the id still
        // closes the right one.
        onClick();
        Close(id);
    });
}

// An id that is no longer listed is ignored, so closing twice does no harm.
void WindowPresenter::Close(uint64_t id) {
    for (auto it = sheets_.begin(); it != sheets_.end(); ++it) {
        if (it->id == id) {
            if (GameObject* go = it->root.get()) {
                GameObject::Destroy(go);
            }
            sheets_.erase(it);
            // Leaves at once, as the erase has made the iterator invalid.
            return;
        }
    }
}

void WindowPresenter::ShowPurchaseSheet(const PurchaseSheet& sheet,
                                        std::function<void(PurchaseSheetChoice)> answer) {
    Sheet& s = NewSheet("Sandbox purchase", 520, false);
    Transform& panel = Panel(s);
    // A product without a title is shown by its id.
    Label("Product", panel, sheet.title.empty() ? sheet.productId : sheet.title, 32, 0, 110, 560,
          50);
    Label("Price", panel, sheet.price, 44, 0, 40, 560, 60);
    Label("Note", panel, "No money is spent in the sandbox store.", 22, 0, -20, 560, 36);
    // Binds one choice to a handler without arguments. answer is copied because the click comes
    // after this method has returned.
    auto choose = [answer](PurchaseSheetChoice c) { return [answer, c] { answer(c); }; };
    AddButton(s, "btnBuy", "Buy", 0, -100, 520, choose(PurchaseSheetChoice::Buy));
    // Two buttons 250 wide at -135 and 135 span -260 to 260, in line with the 520 of the buy
    // button.
    AddButton(s, "btnPending", "Pending", -135, -200, 250, choose(PurchaseSheetChoice::Pending));
    AddButton(s, "btnCancel", "Cancel", 135, -200, 250, choose(PurchaseSheetChoice::Cancel));
}

// The player can close the ad at any moment; the answer is true only when the countdown has run
// out. ad.rewarded changes the wording alone, not the answer.
void WindowPresenter::ShowTestAd(const TestAd& ad, std::function<void(bool)> answer) {
    Sheet& s = NewSheet("Test ad", 0, true);
    Transform& panel = Panel(s);
    Label("Network", panel, ad.network + (ad.placement.empty() ? "" : " · " + ad.placement), 28, 0,
          340, 680, 50, Color::White());
    // Rounded up as in Tick, so 4.2 seconds start at 5 and the label is first rewritten when 4 is
    // reached.
    int whole = static_cast<int>(std::ceil(ad.seconds));
    Text* countdown = Label("Countdown", panel, CountdownText(whole, ad.rewarded), 44, 0, 0, 680,
                            80, Color::White());
    s.countdowns.push_back(Countdown{Ref<Text>(countdown), ad.seconds, whole, ad.rewarded});
    uint64_t id = s.id;
    AddButton(s, "btnClose", "Close", 250, 560, 160,
              [this, id, answer] { answer(CountdownDone(id)); });
}

void WindowPresenter::ShowPermissionDialog(const PermissionDialog& dialog,
                                           std::function<void(bool)> answer) {
    constexpr float kHeight = 440;
    PermissionTexts texts = PermissionTextsFor(dialog.language);
    Sheet& s = NewSheet(texts.title, kHeight, false);
    // The system names the permission in its own words, not by its identifier.
    Label("Permission", Panel(s), texts.purpose, 22, 0, 30, 560, 60);
    // Allow goes in the upper row, at -58, and deny below it, at -150.
    AddButton(s, "btnAllow", texts.allow, 0, ButtonRowY(kHeight, 1), 520,
              [answer] { answer(true); });
    AddButton(s, "btnDeny", texts.deny, 0, ButtonRowY(kHeight, 0), 520,
              [answer] { answer(false); });
}

void WindowPresenter::ShowUpdateDialog(const UpdateDialog& dialog,
                                       std::function<void(UpdateDialogChoice)> answer) {
    // The message sits between the title and the buttons, one row fewer when forced.
    const int rows = dialog.forced ? 1 : 2;
    const float height = 330 + kRowStep * static_cast<float>(rows);
    Sheet& s = NewSheet(dialog.title, height, false);
    // The message runs from 12 above the top button up to the lower edge of the title, which
    // NewSheet centres 70 below the panel's top with a height of 100, hence the 120. With two rows
    // that is -41 to 137.
    const float messageBottom = ButtonRowY(height, rows - 1) + kButtonHeight / 2 + 12;
    const float messageTop = height / 2 - 120;
    Label("Message", Panel(s), dialog.message, 28, 0, (messageTop + messageBottom) / 2, 560,
          messageTop - messageBottom);
    // Confirm takes the top row; when forced that is also the bottom one, and no later button is
    // made.
    AddButton(s, "btnConfirm", dialog.confirm.empty() ? "OK" : dialog.confirm, 0,
              ButtonRowY(height, rows - 1), 520, [answer] { answer(UpdateDialogChoice::Confirm); });
    if (!dialog.forced) {
        AddButton(s, "btnNextTime", dialog.nextTime.empty() ? "Later" : dialog.nextTime, 0,
                  ButtonRowY(height, 0), 520, [answer] { answer(UpdateDialogChoice::NextTime); });
    }
}

void WindowPresenter::ShowAudioIcon(const AudioIcon& icon) {
    // Removes an earlier icon of this placement first; otherwise the assignment at the end would
    // drop the only reference to it and leave it on screen.
    HideAudioIcon(icon.placement);
    GameObject* root = GameObject::CreateUI("AudioIcon");
    GameObject::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetSortingLayerName(SortingLayers::kPlatform);
    // One below the order of the first sheet.
    canvas->SetSortingOrder(kSortingOrder - 1);
    canvas->SetAboveInputSwitch(true);
    GameObject* go = GameObject::CreateUI(icon.placement, &root->transform());
    RectTransform& rt = RectOf(go);
    // Positions run from the top-left corner across, then down, as the network numbers them.
    float ax = static_cast<float>(icon.position % 3) / 2;
    // The integer division gives the row before the cast: position 5 has column 2 and row 1, so ax
    // is 1 and ay is 0.5, the middle of the right edge.
    float ay = 1 - static_cast<float>(icon.position / 3) / 2;
    rt.SetAnchors({ax, ay}, {ax, ay});
    // With the pivot equal to the anchor, the icon's own corner or edge sits on the matching one
    // of the screen.
    rt.SetPivot({ax, ay});
    // A size of 0 or less becomes 70.
    float size = static_cast<float>(icon.size > 0 ? icon.size : 70);
    rt.SetSizeDelta({size, size});
    // At the right and top edges the sign is turned, so positive offsets move the icon inwards
    // from any corner. In a centred column or row they move it right or up.
    rt.SetAnchoredPosition({static_cast<float>(icon.offsetX) * (ax > 0.5f ? -1.f : 1.f),
                            static_cast<float>(icon.offsetY) * (ay > 0.5f ? -1.f : 1.f)});
    go->AddComponent<Image>()->SetColor(kPrimary);
    Label("Glyph", go->transform(), "♪", static_cast<int>(size * 0.6f), 0, 0, size, size,
          Color::White());
    icons_[icon.placement] = Ref<GameObject>(root);
}

void WindowPresenter::HideAudioIcon(const std::string& placement) {
    auto it = icons_.find(placement);
    if (it == icons_.end()) {
        return;
    }
    if (GameObject* go = it->second.get()) {
        GameObject::Destroy(go);
    }
    icons_.erase(it);
}

// Tests the exact remaining time, not the number shown. A sheet without countdowns, or an unknown
// id, counts as done.
bool WindowPresenter::CountdownDone(uint64_t id) const {
    for (const auto& s : sheets_) {
        if (s.id == id) {
            for (const auto& c : s.countdowns) {
                if (c.remaining > 0) {
                    return false;
                }
            }
        }
    }
    return true;
}

void WindowPresenter::Tick() {
    // Unscaled time keeps an ad counting while the game's time scale is 0.
    double dt = Engine::Current().time().unscaledDeltaTime;
    for (auto& s : sheets_) {
        for (auto& c : s.countdowns) {
            c.remaining -= dt;
            // Rounds up, so 2.4 seconds left show as 3 and 0 appears only once the time is over.
            // remaining may go on below zero, which CountdownDone also takes as done.
            int whole = c.remaining > 0 ? static_cast<int>(std::ceil(c.remaining)) : 0;
            // Sets the text only when the whole number changes, not on each frame.
            if (whole != c.shown) {
                c.shown = whole;
                if (Text* t = c.label.get()) {
                    t->SetText(CountdownText(whole, c.rewarded));
                }
            }
        }
    }
}

} // namespace engine
