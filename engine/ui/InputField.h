#pragma once
// A one-line text entry: a click focuses it, typed text (from Input's text events) is added
// as the content type and character limit allow, backspace removes the last character, and
// Enter or a press elsewhere ends the edit. The placeholder shows while the text is empty.

#include <string>

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class ContentType { Standard, IntegerNumber };

    // Content
    const std::string& text() const { return text_; }
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    // In characters; 0 is no limit.
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    ContentType contentType() const { return contentType_; }
    void SetContentType(ContentType t);
    Event<const std::string&> onValueChanged{"InputField.onValueChanged"};
    Event<const std::string&> onEndEdit{"InputField.onEndEdit"};

    // Parts
    Text* textComponent() const { return textComponent_.get(); }
    void SetTextComponent(Text* t);
    Graphic* placeholder() const { return placeholder_.get(); }
    void SetPlaceholder(Graphic* g);

    // Focus
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    // Pointer and selection events that focus and end the edit
    void OnPointerClick(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void OnDisable() override;
    void Update() override;

private:
    void Set(std::string text, bool notify);
    // Applies the content type and the limit to typed text.
    std::string Filter(const std::string& current, const std::string& typed) const;
    void UpdateLabel();

    std::string text_;
    int characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    bool focused_ = false;
};

} // namespace engine
