#pragma once
// A choice among options: the caption shows the chosen option; a click opens a list of all of
// them in front of everything else (with a blocker behind it that closes the list on a press
// elsewhere); choosing one sets the value and closes the list.

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/render/Texture.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;
class Image;

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        SpritePtr image;
    };

    // Options and value
    const std::vector<OptionData>& options() const { return options_; }
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    int value() const { return value_; }
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    Event<int> onValueChanged{"Dropdown.onValueChanged"};

    // Parts: the caption's text and image show the chosen option
    Text* captionText() const { return captionText_.get(); }
    void SetCaptionText(Text* t);
    Image* captionImage() const { return captionImage_.get(); }
    void SetCaptionImage(Image* i);
    void RefreshShownValue();

    // The list's look
    float itemHeight = 0; // 0: the dropdown's own height
    int itemFontSize = 0; // 0: the caption's size
    Color listColor = Color::FromRgba8(250, 250, 250);
    Color itemColor = Color::FromRgba8(250, 250, 250);
    Color selectedItemColor = Color::FromRgba8(220, 230, 245);
    Color itemTextColor = Color::FromRgba8(40, 40, 40);

    // The list
    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    // The open list's object ("Dropdown List" under the root canvas, items "Item 0",
    // "Item 1", ...), or nullptr.
    GameObject* list() const { return list_.get(); }

    // A click opens or closes the list
    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Set(int v, bool notify);

    std::vector<OptionData> options_;
    int value_ = 0;
    Ref<Text> captionText_;
    Ref<Image> captionImage_;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
    SubscriptionSet listSubs_;
};

} // namespace engine
