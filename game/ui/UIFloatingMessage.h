#pragma once
// A one-line floating message over the game: a text in one of three colour styles with an
// optional icon, shown at a world position on a named drawing layer. Showing it again restarts
// its little show (pop in, rise, fade out), and the end of the show hides it. The board's and
// the street's messages build on it.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class UIFloatingMessage : public engine::Component {
public:
    // The text styles: gold, green and red.
    enum Style { Gold = 0, Green = 1, Red = 2 };
    // How long a message stays before it fades, and how far it rises (screen pixels).
    static constexpr float kStaySeconds = 1.1f;
    static constexpr float kFadeSeconds = 0.35f;
    static constexpr float kRise = 40;

    // Scene references: the gradient text and the optional icon beside it.
    engine::Ref<engine::Text> txtMsg;
    engine::Ref<engine::Image> imgItem;

    // Takes the canvas when first needed, puts it on the layer and order, and (re)starts the
    // show from its beginning.
    void Show(int sort, const std::string& layerName);
    // Style 0, 1 or 2; any other value leaves the text's colours as they are.
    void SetColor(int type);
    void SetMsg(const std::string& msg);
    void HideMsg();
    // The merge-guide switch's confirmation, with the switch's new state.
    void ShowMergeGuideMessage(bool isOn);

    // What shows now ("" when hidden), its layer and order.
    std::string text() const;
    bool IsShowing() const;
    const engine::Canvas* canvas() const { return canvas_.get(); }

protected:
    // Text of a string id, icon on or off, style, world position; then Show.
    void ShowLocalized(std::string_view stringId, bool icon, int style, engine::Vec3 worldPos,
                       int sort, const std::string& layerName);
    // Puts the panel over the world position (through the main camera), kept on screen.
    void PlaceAt(engine::Vec3 worldPos);
    // Builds the panel, text and icon under a full-screen object with its own canvas.
    static void BuildInto(UIFloatingMessage& message, engine::GameObject& root);
    void OnDisable() override;

private:
    void StartShow();

    engine::Ref<engine::GameObject> panel_;
    engine::Ref<engine::Canvas> canvas_;
    engine::SequenceHandle show_;
};

} // namespace game
