/*
 * Holds a string that the keyboard edits while the field is focused, and mirrors it into a label
 * and a placeholder. Typed and assigned text both go through Filter before they are stored;
 * UpdateLabel then refreshes the visuals and onValueChanged is raised. Focus follows the
 * EventSystem's selection: being selected starts an edit and being deselected ends it, with
 * focused_ marking whether an edit is running.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace engine {

void InputField::SetText(std::string text) {
    Set(std::move(text), true);
}

void InputField::SetTextWithoutNotify(std::string text) {
    Set(std::move(text), false);
}

void InputField::Set(std::string text, bool notify) {
    // Text set from code obeys the same rules as typed text.
    std::string filtered = Filter("", text);
    // When filtering leaves the stored text as it was, no event is raised, but the label is still
    // refreshed in case it shows something else.
    if (filtered == text_) {
        UpdateLabel();
        return;
    }
    text_ = std::move(filtered);
    // The label is updated before listeners run, so a handler sees text and visuals in agreement.
    UpdateLabel();
    if (notify) {
        onValueChanged.Raise(text_);
    }
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = std::max(0, limit);
    // Passing the current text through the filter again cuts it to the new limit: "12345" with a
    // limit of 3 becomes "123" and listeners are told.
    Set(text_, true);
}

void InputField::SetContentType(ContentType t) {
    contentType_ = t;
    // Text typed under the old type is filtered too: "-1a2" becomes "-12" when switching to
    // IntegerNumber.
    Set(text_, true);
}

void InputField::SetTextComponent(Text* t) {
    textComponent_ = t;
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* g) {
    placeholder_ = g;
    UpdateLabel();
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent_.get()) {
        t->SetText(text_);
    }
    if (Graphic* p = placeholder_.get()) {
        p->SetEnabled(text_.empty());
    }
}

std::string InputField::Filter(const std::string& current, const std::string& typed) const {
    std::u32string out = TextLayout::Decode(current);
    for (char32_t c : TextLayout::Decode(typed)) {
        // The limit counts decoded characters, not bytes, and includes those already in current.
        if (characterLimit_ > 0 && static_cast<int>(out.size()) >= characterLimit_) {
            break;
        }
        if (c == U'\n' || c == U'\r' || c < 0x20) {
            continue;
        }
        if (contentType_ == ContentType::IntegerNumber) {
            bool digit = c >= U'0' && c <= U'9';
            // A minus passes only as the very first character, so one typed after "5" is dropped.
            // A lone "-" is accepted, so the text need not be a complete number.
            bool sign = c == U'-' && out.empty();
            if (!digit && !sign) {
                continue;
            }
        }
        out.push_back(c);
    }
    return TextLayout::Encode(out);
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    // OnSelect leads back to this method, so the selection is requested only when another object,
    // or none, holds it.
    if (EventSystem::Get().currentSelectedGameObject() != &gameObject()) {
        EventSystem::Get().SetSelectedGameObject(&gameObject());
    }
    focused_ = true;
}

void InputField::DeactivateInputField() {
    if (!focused_) {
        return;
    }
    // Cleared before the event, so a handler that calls back in returns at once and onEndEdit is
    // raised once per edit.
    focused_ = false;
    onEndEdit.Raise(text_);
}

void InputField::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) {
        EventSystem::Get().SetSelectedGameObject(&gameObject());
    }
}

void InputField::OnPointerClick(PointerEventData& e) {
    ActivateInputField();
}

void InputField::OnSelect() {
    ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (focused_) {
        DeactivateInputField();
        if (auto* es = Engine::Current().FindModule<EventSystem>();
            es && es->currentSelectedGameObject() == &gameObject()) {
            es->SetSelectedGameObject(nullptr);
        }
    }
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_) {
        return;
    }
    Input& input = Input::Get();
    // Backspace and typing work on a copy, so a frame with both raises onValueChanged at most
    // once.
    std::string next = text_;
    if (input.GetKeyDown(KeyCode::Backspace) && !next.empty()) {
        // Decoding first removes a whole character rather than the last byte of its encoding.
        std::u32string s = TextLayout::Decode(next);
        s.pop_back();
        next = TextLayout::Encode(s);
    }
    if (!input.inputString().empty()) {
        next = Filter(next, input.inputString());
    }
    if (next != text_) {
        text_ = std::move(next);
        UpdateLabel();
        onValueChanged.Raise(text_);
    }
    if (input.GetKeyDown(KeyCode::Enter)) {
        EventSystem::Get().SetSelectedGameObject(nullptr);
        // Does nothing if clearing the selection has already ended the edit through OnDeselect.
        DeactivateInputField();
    }
}

} // namespace engine
