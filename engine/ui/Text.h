#pragma once
// A text label: font size, colour, nine alignments, wrapping that also breaks Korean, Japanese
// and Chinese between characters while keeping Latin words whole, overflow, line spacing,
// best fit, a small rich-text subset and a two-colour vertical gradient. The laid-out text is
// rasterised into one texture once per change and drawn at 1:1.

#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Text : public Graphic, public ILayoutElement {
public:
    Text();
    ~Text() override;

    // Content
    const std::string& text() const { return text_; }
    void SetText(std::string text);

    // Look
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    bool bold() const { return bold_; }
    void SetBold(bool bold);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a);
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode m);
    VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode m);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    bool supportRichText() const { return richText_; }
    void SetSupportRichText(bool rich);
    void SetColor(Color c) override;

    // Best fit: the largest size from max down to min at which the text fits its rect.
    bool resizeTextForBestFit() const { return bestFit_; }
    void SetResizeTextForBestFit(bool on);
    int resizeTextMinSize() const { return bestFitMin_; }
    int resizeTextMaxSize() const { return bestFitMax_; }
    void SetResizeTextMinSize(int size);
    void SetResizeTextMaxSize(int size);

    // A vertical gradient from top to bottom that replaces the colour's red, green and blue
    // (the colour's alpha still applies).
    void SetGradient(Color top, Color bottom);
    void ClearGradient();
    bool hasGradient() const { return gradient_; }
    Color gradientTop() const { return gradientTop_; }
    Color gradientBottom() const { return gradientBottom_; }

    // Measures
    // The size the text wants: its widest line unwrapped, and its height wrapped at the
    // current width.
    float preferredWidth() const override;
    float preferredHeight() const override;
    // The font size actually used (best fit may shrink it).
    int cachedFontSize() const;
    // Whether the text shows whole inside its rect as laid out (after best fit): no line
    // dropped, no word cut, nothing past the rect's edges but hanging closing marks.
    bool ShowsWhole() const;
    // The lines as laid out for the current rect (for tests and the caret).
    const TextLayoutResult& layout() const;

    void PopulateDraws(DrawList& out, const GraphicContext& ctx) override;

protected:
    void OnDestroy() override;

private:
    void Invalidate(bool layoutToo);
    void EnsureLayout() const;
    void EnsureTexture();
    const std::vector<TextRun>& Runs() const;
    TextSettings Settings(int size, Vec2 extents) const;

    std::string text_;
    int fontSize_ = 24;
    bool bold_ = false;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
    float lineSpacing_ = 1;
    bool richText_ = true;
    bool bestFit_ = false;
    int bestFitMin_ = 10;
    int bestFitMax_ = 40;
    bool gradient_ = false;
    Color gradientTop_ = Color::White();
    Color gradientBottom_ = Color::White();

    // Caches: the parsed runs, the layout for the last rect size, and the texture.
    mutable bool layoutValid_ = false;
    mutable Vec2 layoutSize_{-1, -1};
    mutable TextLayoutResult layout_;
    mutable std::vector<TextRun> runs_;
    mutable bool runsValid_ = false;
    mutable int usedFontSize_ = 24;
    mutable bool preferredValid_ = false;
    mutable float preferredWidth_ = 0;
    mutable float preferredHeight_ = 0;
    mutable float preferredHeightWidth_ = -1;
    bool textureValid_ = false;
    Vec2 textureLayoutSize_{-1, -1};
    TexturePtr texture_;
};

} // namespace engine
