#include "engine/ui/Text.h"

namespace engine {

Text::Text() = default;
Text::~Text() = default;

void Text::SetText(std::string text) {
    text_ = std::move(text);
}
void Text::SetColor(Color c) {
    color_ = c;
}
float Text::preferredWidth() const {
    return 0;
}
float Text::preferredHeight() const {
    return 0;
}
void Text::PopulateDraws(DrawList& out, const GraphicContext& ctx) {}
void Text::OnRectTransformDimensionsChange() {}
void Text::OnDestroy() {}

} // namespace engine
