/*
 * Checks the geometry of filled images on the unit square, then the draw commands that a canvas of
 * images produces. The first tests call FillPieces and IsFilled directly and need no scene. The
 * others build objects under the fixture's canvas and read the last frame's commands through
 * Draws, which runs a Frame first. UI positions have y running up while commands have rows running
 * down a screen 1280 high, so a top edge at y lands on row 1280 - y. Several tests walk a table of
 * steps that change one scene in turn, so what a step expects depends on those before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "UiFixture.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"

using namespace engine;
using namespace engine::uitest;

namespace {

using FM = Image::FillMethod;

// Overlapping pieces count twice, so a sum that matches the fill amount also speaks against
// overlaps.
float Area(const std::vector<Rect>& pieces) {
    float a = 0;
    for (const Rect& r : pieces) {
        a += r.width * r.height;
    }
    return a;
}

TEST(ImageFillTest, LinearFillsCutFromTheirOrigin) {
    // The same vector goes into each call: FillPieces must replace its content and not append, or
    // p[0] would stay the first result and the empty check would fail.
    std::vector<Rect> p;
    Image::FillPieces(FM::Horizontal, 0, true, 0.3f, 8, p);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0], Rect(0, 0, 0.3f, 1));
    Image::FillPieces(FM::Horizontal, 1, true, 0.3f, 8, p);
    // Compared with a tolerance because 0.3 and 0.7 have no exact float form; the quarters below
    // do, so they are compared exactly.
    EXPECT_NEAR(p[0].x, 0.7f, 1e-6);
    Image::FillPieces(FM::Vertical, 0, true, 0.25f, 8, p);
    EXPECT_EQ(p[0], Rect(0, 0, 1, 0.25f));
    Image::FillPieces(FM::Vertical, 1, true, 0.25f, 8, p);
    EXPECT_EQ(p[0], Rect(0, 0.75f, 1, 0.25f));
    // Nothing filled gives no piece at all, and a full circle gives the one whole square instead
    // of a stack of rows.
    Image::FillPieces(FM::Radial360, 0, true, 0, 8, p);
    EXPECT_TRUE(p.empty());
    Image::FillPieces(FM::Radial360, 0, true, 1, 8, p);
    EXPECT_EQ(p, (std::vector<Rect>{Rect(0, 0, 1, 1)}));
}

TEST(ImageFillTest, RadialWedgesCoverTheirShareAndStartWhereTheOriginSays) {
    // Over the unit square, wedges of whole eighths from an edge centre or a corner cover
    // exactly that share of the area; rows approximate the slanted edges.
    struct Case {
        FM method;
        int origin;
        bool clockwise;
        float amount;
        // Points in the unit square, y up, one that the wedge must contain and one that it must
        // not. Reversing the direction swaps the two in the mirrored cases.
        Vec2 inside, outside;
    } cases[] = {
        // A clock from twelve: the first quarter is the top-right.
        {FM::Radial360, 2, true, 0.25f, {0.75f, 0.75f}, {0.25f, 0.75f}},
        {FM::Radial360, 2, false, 0.25f, {0.25f, 0.75f}, {0.75f, 0.75f}},
        {FM::Radial360, 0, true, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
        {FM::Radial360, 0, true, 0.125f, {0.3f, 0.1f}, {0.1f, 0.3f}},
        {FM::Radial360, 3, true, 0.75f, {0.5f, 0.9f}, {0.1f, 0.4f}},
        // From the bottom-left corner, clockwise starts along the left edge.
        {FM::Radial90, 0, true, 0.5f, {0.1f, 0.9f}, {0.9f, 0.1f}},
        {FM::Radial90, 0, false, 0.5f, {0.9f, 0.1f}, {0.1f, 0.9f}},
        {FM::Radial90, 2, true, 0.5f, {0.9f, 0.1f}, {0.1f, 0.9f}},
        // From the bottom edge, clockwise goes over the top from the left.
        {FM::Radial180, 0, true, 0.5f, {0.1f, 0.5f}, {0.9f, 0.5f}},
        {FM::Radial180, 1, true, 0.5f, {0.5f, 0.9f}, {0.5f, 0.1f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin "
                                        << c.origin << " cw " << c.clockwise << " " << c.amount);
        EXPECT_TRUE(Image::IsFilled(c.method, c.origin, c.clockwise, c.amount, c.inside));
        // For origin 0, clockwise, 0.125, the wedge runs 45 degrees from straight down towards the
        // left. (0.3, 0.1) lies about 27 degrees round and is inside; (0.1, 0.3) lies about 63
        // degrees round and is outside.
        EXPECT_FALSE(Image::IsFilled(c.method, c.origin, c.clockwise, c.amount, c.outside));
        std::vector<Rect> p;
        // The slanted edges become steps, so this uses 64 where the linear test uses 8, to keep
        // the area within 0.01 of the amount.
        Image::FillPieces(c.method, c.origin, c.clockwise, c.amount, 64, p);
        EXPECT_NEAR(Area(p), c.amount, 0.01f);
        for (const Rect& r : p) {
            // Every piece lies in the square and its centre is filled.
            EXPECT_GE(r.x, -1e-6f);
            EXPECT_LE(r.xMax(), 1 + 1e-6f);
            EXPECT_TRUE(Image::IsFilled(c.method, c.origin, c.clockwise, c.amount, r.center()));
        }
    }
}

struct ImageDrawTest : UiFixture {
    SpritePtr sprite;
    // The sprite covers its whole 40 x 20 texture, and its four borders all differ, so a mix-up of
    // sides shows in the expected numbers.
    ImageDrawTest() {
        auto tex = Texture::Create(Bitmap(40, 20));
        auto s = std::make_shared<Sprite>();
        s->texture = tex;
        s->rect = Rect(0, 0, 40, 20);
        s->border[0] = 4; // left
        s->border[1] = 2; // bottom
        s->border[2] = 6; // right
        s->border[3] = 8; // top
        sprite = s;
    }
    // Each call advances the scene by a frame. The result refers to the render module's last frame
    // and is not a copy, so read it before the next Frame and fetch it again after a change.
    const std::vector<DrawCommand>& Draws() {
        Frame();
        return RenderModule::Get().lastFrame().commands();
    }
};

TEST_F(ImageDrawTest, FilledImageMapsTheCutToScreenAndTexture) {
    GameObject* go = MakeRect("bar", nullptr, {100, 200}, {200, 50});
    auto* img = go->AddComponent<Image>();
    img->SetSprite(sprite);
    img->SetType(Image::Type::Filled);
    img->SetFillMethod(FM::Horizontal);
    img->SetFillAmount(0.25f);
    const auto& cmds = Draws();
    ASSERT_EQ(cmds.size(), 1u);
    // Screen y runs down: the rect's top at y = 250 is row 1030.
    EXPECT_EQ(cmds[0].dest, Rect(100, 1030, 50, 50));
    // The same quarter is cut from both: 50 of 200 pixels on screen and 10 of 40 in the texture,
    // so the image is cropped and not squeezed.
    EXPECT_EQ(cmds[0].source, Rect(0, 0, 10, 20));

    img->SetFillMethod(FM::Vertical);
    img->SetFillOrigin(0);
    img->SetFillAmount(0.5f);
    const auto& v = Draws();
    ASSERT_EQ(v.size(), 1u);
    // The filled half spans y = 200 to 225, so its top row is 1280 - 225 = 1055.
    EXPECT_EQ(v[0].dest, Rect(100, 1055, 200, 25));
    // The bottom half of the sprite is its lower rows.
    EXPECT_EQ(v[0].source, Rect(0, 10, 40, 10));
}

TEST_F(ImageDrawTest, SlicedImageKeepsCornersAndStretchesTheMiddle) {
    GameObject* go = MakeRect("panel", nullptr, {0, 0}, {100, 60});
    auto* img = go->AddComponent<Image>();
    img->SetSprite(sprite);
    img->SetType(Image::Type::Sliced);
    const auto& cmds = Draws();
    // Three rows of three, from the bottom up and left to right, which makes index 4 the centre
    // and index 8 the top-right corner.
    ASSERT_EQ(cmds.size(), 9u);
    // Bottom-left corner first: 4 x 2 screen pixels from the bottom-left texture corner.
    EXPECT_EQ(cmds[0].dest, Rect(0, 1278, 4, 2));
    EXPECT_EQ(cmds[0].source, Rect(0, 18, 4, 2));
    // The centre stretches to what the borders leave.
    EXPECT_EQ(cmds[4].dest, Rect(4, 1228, 90, 50));
    // The borders leave 40 - 4 - 6 = 30 by 20 - 2 - 8 = 10 texels, starting under the 8 top rows.
    // On screen the same borders leave 90 x 50 of the 100 x 60 panel.
    EXPECT_EQ(cmds[4].source, Rect(4, 8, 30, 10));
    // The top-right corner.
    EXPECT_EQ(cmds[8].dest, Rect(94, 1220, 6, 8));
    EXPECT_EQ(cmds[8].source, Rect(34, 0, 6, 8));
}

TEST_F(ImageDrawTest, CanvasDrawsParentsBeforeChildrenWithGroupAlphaAndClip) {
    GameObject* panel = MakeRect("panel", nullptr, {0, 0}, {100, 100});
    panel->AddComponent<Image>()->SetColor(Color(1, 0, 0, 1));
    panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    panel->AddComponent<RectMask2D>();
    GameObject* child = MakeRect("child", &panel->transform(), {50, 50}, {100, 100});
    child->AddComponent<Image>()->SetColor(Color(0, 1, 0, 0.5f));
    GameObject* hidden = MakeRect("hidden", &panel->transform(), {0, 0}, {10, 10});
    hidden->AddComponent<Image>();
    hidden->SetActive(false);
    const auto& cmds = Draws();
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_FLOAT_EQ(cmds[0].tint.a, 0.5f);
    // A mask clips what is below it in the hierarchy, not the image on its own object.
    EXPECT_FALSE(cmds[0].clipped);
    EXPECT_FLOAT_EQ(cmds[1].tint.g, 1.f);
    // The child's own 0.5 times the group's 0.5.
    EXPECT_FLOAT_EQ(cmds[1].tint.a, 0.25f);
    ASSERT_TRUE(cmds[1].clipped);
    // The clip is the panel's rect, y = 0 to 100, turned into rows 1180 to 1280; the child reaches
    // beyond it to 150.
    EXPECT_EQ(cmds[1].clip, Rect(0, 1180, 100, 100));
}

TEST_F(ImageDrawTest, NestedCanvasesSortByLayerAndOrder) {
    GameObject* popup = MakeRect("popup", nullptr, {0, 0}, {10, 10});
    auto* popupCanvas = popup->AddComponent<Canvas>();
    popupCanvas->SetOverrideSorting(true);
    popupCanvas->SetSortingLayerName("Popup-1");
    popup->AddComponent<Image>()->SetColor(Color(0, 0, 1, 1));
    GameObject* back = MakeRect("back", nullptr, {0, 0}, {10, 10});
    back->AddComponent<Image>()->SetColor(Color(1, 0, 0, 1));
    // Drawn after its sibling although it comes first: it sorts on the popup layer.
    const auto& cmds = Draws();
    ASSERT_EQ(cmds.size(), 2u);
    // The colours tell the two apart: red is `back`, blue is the popup.
    EXPECT_FLOAT_EQ(cmds[0].tint.r, 1.f);
    EXPECT_FLOAT_EQ(cmds[1].tint.b, 1.f);
    EXPECT_EQ(popupCanvas->sortingLayer(), SortingLayers::IndexOf("Popup-1"));
}

TEST_F(ImageDrawTest, RawImageShowsItsUvRectAndHiddenCanvasesDrawNothing) {
    GameObject* go = MakeRect("video", nullptr, {0, 0}, {100, 50});
    auto* raw = go->AddComponent<RawImage>();
    raw->SetTexture(sprite->texture);
    raw->SetUvRect(Rect(0.5f, 0, 0.5f, 0.5f)); // the bottom-right quarter of a 40 x 20 texture
    const auto& cmds = Draws();
    ASSERT_EQ(cmds.size(), 1u);
    // The uv rect has y running up, so its lower half is rows 10 to 20 of the texture.
    EXPECT_EQ(cmds[0].source, Rect(20, 10, 20, 10));

    canvas->gameObject().SetActive(false);
    EXPECT_TRUE(Draws().empty());
    // Activating the canvas again must bring the image back without any change to the image
    // itself.
    canvas->gameObject().SetActive(true);
    EXPECT_EQ(Draws().size(), 1u);
    // The image goes with its canvas, so neither a draw nor a hit at a point it used to cover may
    // remain.
    GameObject::Destroy(&canvas->gameObject());
    Frame();
    EXPECT_TRUE(Draws().empty());
    EXPECT_EQ(EventSystem::Get().Raycast({10, 10}), nullptr);
}

TEST_F(ImageDrawTest, TheCanvasDrawsWhatTheHierarchyHoldsAfterEachChange) {
    // Images named by their red channel; the frame reads back as "b c* a", * for clipped.
    auto image = [&](const char* name, Transform* parent, float red) {
        GameObject* go = MakeRect(name, parent, {10, 10}, {500, 500});
        go->AddComponent<Image>()->SetColor(Color(red, 0, 0, 1));
        return go;
    };
    GameObject* panel = MakeRect("panel", nullptr, {0, 0}, {100, 100});
    GameObject* a = image("a", &panel->transform(), 0.1f);
    GameObject* b = image("b", &panel->transform(), 0.2f);
    GameObject* c = nullptr;
    auto frame = [&] {
        std::string out;
        for (const auto& cmd : Draws()) {
            out += out.empty() ? "" : " ";
            // Red 0.1 gives 'a' and 0.3 gives 'c'. Rounding is needed because 0.3f * 10 need not
            // be a whole number.
            out += static_cast<char>('a' + std::lround(cmd.tint.r * 10) - 1);
            out += cmd.clipped ? "*" : "";
        }
        return out;
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* drawn;
    };
    // The steps are cumulative. The expected strings are in depth-first order, a parent before its
    // children and siblings in their order.
    const Step steps[] = {
        {"as built", [] {}, "a b"},
        {"a child added", [&] { c = image("c", &b->transform(), 0.3f); }, "a b c"},
        {"its image disabled", [&] { c->GetComponent<Image>()->SetEnabled(false); }, "a b"},
        {"enabled again and its parent moved first",
         [&] {
             c->GetComponent<Image>()->SetEnabled(true);
             // `c` moves along with its parent, so both now come before `a`.
             b->transform().SetAsFirstSibling();
         },
         "b c a"},
        {"an object deactivated", [&] { a->SetActive(false); }, "b c"},
        {"active again under another parent",
         [&] {
             a->SetActive(true);
             // `a` joins as the last child of `b`, after `c`.
             a->transform().SetParent(&b->transform(), false);
         },
         "b c a"},
        {"a mask added", [&] { b->AddComponent<RectMask2D>(); }, "b c* a*"},
        {"the mask disabled", [&] { b->GetComponent<RectMask2D>()->SetEnabled(false); }, "b c a"},
        {"an object destroyed",
         [&] {
             // The extra Frame lets the destruction take effect before the frame that is checked;
             // no later step touches `c`.
             GameObject::Destroy(c);
             Frame();
         },
         "b a"},
        {"a nested canvas that sorts on its own",
         [&] { a->AddComponent<Canvas>()->SetOverrideSorting(true); }, "b a"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        EXPECT_EQ(frame(), s.drawn);
    }
    // Group alpha is read as it is on every frame, without any change to the hierarchy.
    auto* group = panel->AddComponent<CanvasGroup>();
    // This frame takes in the added component, so that the alpha set next is the only change left
    // for the following frame to show.
    Frame();
    group->SetAlpha(0.5f);
    const auto& cmds = Draws();
    ASSERT_FALSE(cmds.empty());
    EXPECT_FLOAT_EQ(cmds[0].tint.a, 0.5f);
}

TEST_F(ImageDrawTest, QuadsFollowEveryMoveAboveThemBetweenFrames) {
    GameObject* panel = MakeRect("panel", nullptr, {0, 0}, {100, 100});
    GameObject* child = GameObject::CreateUI("child", &panel->transform());
    // The child fills its parent and is not moved itself until the last step, so its quads can
    // only be right if changes above it reach them.
    child->transform().rectTransform()->Stretch();
    auto* img = child->AddComponent<Image>();
    img->SetSprite(sprite);
    img->SetType(Image::Type::Sliced);
    // Draws once before any change, so the steps test the refresh of existing quads and not their
    // first build.
    ASSERT_EQ(Draws().size(), 9u);
    GameObject* other = MakeRect("other", nullptr, {300, 300}, {100, 100});
    struct Step {
        const char* what;
        std::function<void()> change;
        Rect centre; // the middle slice, in screen pixels
        float rotation = 0;
    };
    const Step steps[] = {
        {"as built", [] {}, Rect(4, 1188, 90, 90)},
        {"the parent moved",
         [&] {
             // The middle slice starts 4 right of the panel's left edge, 54. Its top is 8 below
             // the panel's top at y = 120, so row 1280 - 112 = 1168.
             panel->transform().rectTransform()->SetAnchoredPosition({50, 20});
         },
         Rect(54, 1168, 90, 90)},
        {"the parent resized",
         [&] {
             panel->transform().rectTransform()->SetSizeDelta({200, 100});
         },
         Rect(54, 1168, 190, 90)},
        {"the canvas scaled about the screen's centre",
         [&] {
             // Distances from (360, 640) double: x is 360 + (54 - 360) * 2 = -252 and the row is
             // 640 + (1168 - 640) * 2 = 1696. That is off the screen, yet the commands are still
             // expected.
             canvas->transform().SetLocalScale({2, 2, 1});
         },
         Rect(-252, 1696, 380, 180)},
        {"the canvas turned a quarter",
         [&] {
             canvas->transform().SetLocalScale({1, 1, 1});
             // The dest stays unrotated and the angle is given apart, negative because rows run
             // down. The panel's centre (150, 70) turns about (360, 640) to (930, 430). The
             // slice's centre keeps its unturned offset of 1 left and 3 down, (929, 427), which
             // puts the 190 x 90 rect at x = 834, row 808.
             canvas->transform().SetLocalEulerAngles({0, 0, 90});
         },
         Rect(834, 808, 190, 90), -90},
        {"turned back", [&] { canvas->transform().SetLocalEulerAngles({}); },
         Rect(54, 1168, 190, 90)},
        // Neither a move nor a size: the parent's span across the canvas.
        {"the parent's anchors spread over half the canvas",
         [&] {
             // Half of 720 plus the size delta of 200 is 560, less 10 for the borders is 550. At a
             // screen width of 360, the next step, the same sum gives 180 + 200 - 10 = 370.
             panel->transform().rectTransform()->SetAnchors({0, 0}, {0.5f, 0});
         },
         Rect(54, 1168, 550, 90)},
        {"the screen narrowed", [&] { Screen::Get().width = 360; }, Rect(54, 1168, 370, 90)},
        {"the screen widened again and the child moved to another parent",
         [&] {
             // The screen is shared state, so the width changed by the step before is put back
             // here. The child then stretches over its new parent at (300, 300).
             Screen::Get().width = 720;
             child->transform().SetParent(&other->transform(), false);
         },
         Rect(304, 888, 90, 90)},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        const auto& cmds = Draws();
        ASSERT_EQ(cmds.size(), 9u);
        EXPECT_NEAR(cmds[4].dest.x, s.centre.x, 1e-3f);
        EXPECT_NEAR(cmds[4].dest.y, s.centre.y, 1e-3f);
        EXPECT_NEAR(cmds[4].dest.width, s.centre.width, 1e-3f);
        EXPECT_NEAR(cmds[4].dest.height, s.centre.height, 1e-3f);
        EXPECT_NEAR(cmds[4].rotation, s.rotation, 1e-3f);
    }
}

TEST_F(ImageDrawTest, ARadialFillRedrawsItsWedgeWhenAnyOfItsSettingsChange) {
    GameObject* go = MakeRect("timer", nullptr, {100, 100}, {200, 200});
    auto* img = go->AddComponent<Image>();
    img->SetType(Image::Type::Filled);
    img->SetFillMethod(FM::Radial360);
    struct Step {
        const char* what;
        std::function<void()> change;
        float amount;
    };
    // Settings carry over from step to step: the half disc is still filled counter-clockwise from
    // origin 2, and the last step changes the rect alone.
    const Step steps[] = {
        {"a quarter", [&] { img->SetFillAmount(0.25f); }, 0.25f},
        {"three quarters", [&] { img->SetFillAmount(0.75f); }, 0.75f},
        {"counter-clockwise", [&] { img->SetFillClockwise(false); }, 0.75f},
        {"from the top", [&] { img->SetFillOrigin(2); }, 0.75f},
        // Half of a half disc is half the square, either way round.
        {"half of a half disc",
         [&] {
             img->SetFillMethod(FM::Radial180);
             img->SetFillAmount(0.5f);
         },
         0.5f},
        {"the rect grown",
         [&] {
             go->transform().rectTransform()->SetSizeDelta({400, 400});
         },
         0.5f},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        // Taken after the change, so the grown rect is measured against its own size and the
        // expected share stays 0.5.
        const Rect box = go->transform().rectTransform()->worldRect();
        float covered = 0;
        // The range expression is evaluated once, so the whole loop reads a single frame.
        for (const auto& cmd : Draws()) {
            covered += cmd.dest.width * cmd.dest.height;
            // Each piece's centre, back in the unit square (screen rows run down), is filled.
            Vec2 unit{(cmd.dest.center().x - box.x) / box.width,
                      (1280 - cmd.dest.center().y - box.y) / box.height};
            // With the box at y = 100 and 200 high, a centre on row 1080 gives (1280 - 1080 - 100)
            // / 200 = 0.5.
            EXPECT_TRUE(Image::IsFilled(img->fillMethod(), img->fillOrigin(), img->fillClockwise(),
                                        img->fillAmount(), unit))
                << unit.x << ", " << unit.y;
        }
        // The pieces only approximate the slanted edges, hence the tolerance. This total also
        // catches missing pieces, which the check on each centre cannot see.
        EXPECT_NEAR(covered / (box.width * box.height), s.amount, 0.02f);
    }
}

} // namespace
