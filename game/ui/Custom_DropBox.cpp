/*
 * Copies the current language code into the drop-down beside it once at start, using the code as
 * the option index.
 */
#include "game/ui/Custom_DropBox.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "game/ui/LanguageDropBox.h"

namespace game {

void Custom_DropBox::Start() {
    auto* dropdown = GetComponent<engine::Dropdown>();
    if (!dropdown) {
        return;
    }
    int code = static_cast<int>(LanguageDropBox::CurrentLangCode());
    const auto& options = dropdown->options();
    // A code beyond the option list leaves the caption as it was, yet SetValue still receives it.
    if (auto* caption = dropdown->captionText();
        caption && code < static_cast<int>(options.size())) {
        caption->SetText(options[static_cast<size_t>(code)].text);
    }
    dropdown->SetValue(code);
}

} // namespace game
