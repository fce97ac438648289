#pragma once
// A sprite (or a solid colour when there is none) drawn simple, nine-sliced or filled: filled
// images show a fraction of themselves, cut horizontally, vertically or as a radial wedge of
// 90, 180 or 360 degrees from an origin, clockwise or not.

#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // The fill origins: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1; Radial90 the
    // corners BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3; Radial180 and Radial360 the
    // edges Bottom 0, Left 1, Top 2, Right 3.
    enum class OriginHorizontal { Left, Right };
    enum class OriginVertical { Bottom, Top };
    enum class Origin90 { BottomLeft, TopLeft, TopRight, BottomRight };
    enum class Origin180 { Bottom, Left, Top, Right };
    enum class Origin360 { Bottom, Right, Top, Left };

    // Content
    const SpritePtr& sprite() const { return sprite_; }
    void SetSprite(SpritePtr sprite);
    Type type() const { return type_; }
    void SetType(Type t) { type_ = t; }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) { preserveAspect_ = v; }
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool v) { fillCenter_ = v; }
    // Sliced borders are drawn at their pixel size divided by this.
    float pixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    void SetPixelsPerUnitMultiplier(float v) { pixelsPerUnitMultiplier_ = v > 0 ? v : 1; }

    // Filling
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v) { fillAmount_ = math::Clamp01(v); }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool v) { fillClockwise_ = v; }
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }

    // Sizes the rect to the sprite's pixels.
    void SetNativeSize();

    // Layout sizes: the sprite's size (none for sliced images and solids)
    float preferredWidth() const override;
    float preferredHeight() const override;

    void PopulateDraws(DrawList& out, const GraphicContext& ctx) override;

    // Fill geometry. The filled part of a unit square as axis-aligned pieces (rows of a radial
    // wedge), in coordinates 0..1 from the bottom-left; the draw maps each to the rect and the
    // sprite. Radial wedges are cut into `rows` rows (rounded up to an even count).
    static void FillPieces(FillMethod method, int origin, bool clockwise, float amount, int rows,
                           std::vector<Rect>& out);
    // Whether a point of the unit square is inside the fill.
    static bool IsFilled(FillMethod method, int origin, bool clockwise, float amount, Vec2 p);

private:
    // The rect drawn into, after preserving the sprite's aspect.
    Rect DrawRect() const;
    void EmitPiece(DrawList& out, const GraphicContext& ctx, const Rect& draw, const Rect& unit,
                   Color c) const;
    void EmitSliced(DrawList& out, const GraphicContext& ctx, const Rect& draw, Color c) const;

    SpritePtr sprite_;
    Type type_ = Type::Simple;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    float pixelsPerUnitMultiplier_ = 1;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1;
    bool fillClockwise_ = true;
    int fillOrigin_ = 0;
    // The fill's pieces and what they were cut for: a radial wedge costs trigonometry per row.
    struct FillCut {
        FillMethod method = FillMethod::Radial360;
        int origin = 0;
        bool clockwise = true;
        float amount = -1;
        int rows = 0;
        bool operator==(const FillCut&) const = default;
    };
    FillCut piecesCut_;
    std::vector<Rect> pieces_;
};

} // namespace engine
