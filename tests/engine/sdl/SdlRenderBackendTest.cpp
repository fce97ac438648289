/*
 * Draws command lists into a 64 x 64 frame with the SDL render back end, reads the pixels back and
 * probes chosen points. Many cases aim at shortcuts whose result must look the same as plain
 * drawing: cached copies of resized textures, frames that skip the clear, and quads hidden under
 * an opaque one. Such tests often draw a white frame first or draw the same frame twice, so that
 * leftovers and copies get a chance to show. Commands hold raw texture pointers, so a texture must
 * stay alive while its command is drawn.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"
#include "engine/sdl/SdlContext.h"
#include "engine/sdl/SdlRenderBackend.h"
#include "engine/testing/TempDir.h"

using namespace engine;

namespace {

// Pixels are packed as red, green, blue and alpha from the highest byte down, hence the shifts 24,
// 16, 8 and 0 in the checks.
constexpr uint32_t kRed = 0xFF0000FFu;
constexpr uint32_t kGreen = 0x00FF00FFu;
constexpr uint32_t kBlue = 0x0000FFFFu;
constexpr uint32_t kBlack = 0x000000FFu;

// The destructor body takes the back end out of the render module before the members go. The
// context is declared first, so it outlives both the back end and the engine.
class SdlRenderBackendTest : public ::testing::Test {
protected:
    SdlRenderBackendTest() { RenderModule::Get().SetBackend(&backend); }
    ~SdlRenderBackendTest() override { RenderModule::Get().SetBackend(nullptr); }

    // A texture whose left half is red and right half green.
    TexturePtr Halves(int w, int h) {
        Bitmap b(w, h, kRed);
        for (int y = 0; y < h; ++y) {
            for (int x = w / 2; x < w; ++x) {
                b.at(x, y) = kGreen;
            }
        }
        return Texture::Create(b);
    }
    // One command makes a whole frame on black. Calling it twice therefore means two consecutive
    // frames, which the cache tests depend on.
    Bitmap DrawOne(const DrawCommand& c) {
        DrawList list;
        list.Add(c);
        backend.Draw(list, Color::Black());
        return backend.ReadPixels();
    }

    SdlContext context{true};
    SdlRenderBackend backend{nullptr, SdlRenderOptions{.width = 64, .height = 64}};
    Engine engine{EngineOptions{.seed = 1}};
};

} // namespace

TEST_F(SdlRenderBackendTest, DrawsTheListIntoTheViewAtItsOwnSize) {
    TexturePtr tex = Halves(8, 8);
    struct Probe {
        int x, y;
        uint32_t rgba;
    };
    struct Case {
        const char* what;
        DrawCommand command;
        std::vector<Probe> probes;
    };
    // Without a texture the command fills its rectangle with the tint.
    DrawCommand solid;
    solid.dest = Rect(10, 20, 5, 5);
    solid.tint = Color(0, 0, 1);
    DrawCommand halfSolid = solid;
    halfSolid.tint = Color(1, 1, 1, 0.5f);
    DrawCommand image;
    image.texture = tex.get();
    image.source = Rect(0, 0, 8, 8);
    image.dest = Rect(0, 0, 8, 8);
    DrawCommand flipped = image;
    flipped.flipX = true;
    DrawCommand tinted = image;
    tinted.tint = Color(0, 0, 0, 1);
    DrawCommand halfTinted = image;
    // Tint multiplies the texture and alpha then blends over black: full red becomes 255 * 128 /
    // 255 = 128 (0x80), and green at half tint becomes about 64 (0x40).
    halfTinted.tint = Color(1, 0.5f, 0, 128 / 255.f);
    DrawCommand clipped = image;
    clipped.clipped = true;
    clipped.clip = Rect(0, 0, 2, 8);
    DrawCommand rotated = image;
    rotated.rotation = 180;
    DrawCommand partial = image;
    // Takes just the green right half of the texture, so red at the probe would mean that the
    // source rectangle was ignored.
    partial.source = Rect(4, 0, 4, 8);
    partial.dest = Rect(30, 30, 4, 8);

    // Probes sit on both sides of an edge where possible. The solid covers x 10 to 14, so 14 is
    // blue and 15 is black. The clip ends before x 2, so (3, 1) is black though the image reaches
    // it.
    const Case cases[] = {
        {"solid", solid, {{10, 20, kBlue}, {14, 24, kBlue}, {15, 20, kBlack}, {9, 20, kBlack}}},
        {"half-transparent solid", halfSolid, {{12, 22, 0x808080FFu}}},
        {"image", image, {{1, 1, kRed}, {6, 6, kGreen}, {9, 1, kBlack}}},
        {"flipped", flipped, {{1, 1, kGreen}, {6, 6, kRed}}},
        {"tinted black", tinted, {{1, 1, kBlack}, {6, 6, kBlack}}},
        {"tinted at half alpha", halfTinted, {{1, 1, 0x800000FFu}, {6, 6, 0x004000FFu}}},
        {"clipped", clipped, {{1, 1, kRed}, {3, 1, kBlack}, {6, 6, kBlack}}},
        {"rotated half a turn", rotated, {{1, 1, kGreen}, {6, 6, kRed}}},
        {"part of a texture", partial, {{31, 31, kGreen}, {29, 31, kBlack}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bitmap frame = DrawOne(c.command);
        ASSERT_EQ(frame.width, 64);
        ASSERT_EQ(frame.height, 64);
        for (const auto& p : c.probes) {
            uint32_t got = frame.at(p.x, p.y);
            // Blending may round a channel by one.
            for (int shift : {24, 16, 8, 0}) {
                EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF),
                            static_cast<int>((p.rgba >> shift) & 0xFF), 1)
                    << "at " << p.x << "," << p.y << " got " << std::hex << got;
            }
        }
    }
}

// A texture drawn at another size gets a scaled copy once a second frame in a row uses that size.
// Both ways must give the same pixels, so the first frame is checked as well as the second.
TEST_F(SdlRenderBackendTest, ASizeDrawnTwiceRunningGetsACachedCopy) {
    TexturePtr tex = Halves(8, 8);
    DrawCommand big;
    big.texture = tex.get();
    big.source = Rect(0, 0, 8, 8);
    big.dest = Rect(0, 0, 16, 16);
    Bitmap first = DrawOne(big);
    EXPECT_EQ(backend.cachedCopies(), 0u) << "one frame could be a tween passing through";
    Bitmap second = DrawOne(big);
    EXPECT_EQ(backend.cachedCopies(), 1u);
    EXPECT_EQ(first.at(2, 2), kRed);
    EXPECT_EQ(second.at(2, 2), kRed);
    EXPECT_EQ(second.at(13, 13), kGreen);
    EXPECT_EQ(second.at(17, 2), kBlack);

    // A changed texture must not be drawn from a stale copy.
    tex->Update(Bitmap(8, 8, kBlue));
    EXPECT_EQ(backend.cachedCopies(), 0u);
    // The first frame after the update draws without a copy and the next one makes it again, so
    // the line below checks the new copy.
    DrawOne(big);
    EXPECT_EQ(DrawOne(big).at(13, 13), kBlue);
    // A clip set before a copy is made still holds after it.
    DrawCommand clippedBig = big;
    // A new size, so the pair of frames below makes another copy, this time while a clip is in
    // force. The point (10, 10) lies inside the quad but outside the clip.
    clippedBig.dest = Rect(0, 0, 20, 20);
    clippedBig.clipped = true;
    clippedBig.clip = Rect(0, 0, 4, 4);
    DrawOne(clippedBig);
    Bitmap clippedFrame = DrawOne(clippedBig);
    EXPECT_EQ(clippedFrame.at(2, 2), kBlue);
    EXPECT_EQ(clippedFrame.at(10, 10), kBlack);
    // Destroying the texture releases its copies too. The commands above still hold its address
    // and must not be drawn after this.
    tex.reset();
    EXPECT_EQ(backend.cachedCopies(), 0u);
}

// One texture goes from opaque to see-through and back, so whatever the back end has noted about
// its opacity must be worked out again at each update. The quad starts at (8, 8), so a probe at
// (16, 16) reads texel (8, 8).
TEST_F(SdlRenderBackendTest, ATextureUpdatedInPlaceDrawsItsNewPixels) {
    TexturePtr tex = Texture::Create(Bitmap(16, 16, kRed));
    DrawCommand c;
    c.texture = tex.get();
    c.source = Rect(0, 0, 16, 16);
    c.dest = Rect(8, 8, 16, 16);
    DrawCommand white;
    white.dest = Rect(0, 0, 64, 64);
    // Clear, see-through, solid; a panel with clear corners; a solid with a hole in its middle.
    Bitmap mixed(16, 16, 0xFF000080u);
    mixed.at(0, 0) = 0;
    mixed.at(1, 0) = kGreen;
    Bitmap panel(16, 16, kBlue);
    for (int y : {0, 15}) {
        for (int x : {0, 15}) {
            panel.at(x, y) = 0;
        }
    }
    Bitmap holed(16, 16, kGreen);
    // A single clear texel in the middle, with solid edges and corners around it: looking at the
    // border alone would take this bitmap for opaque.
    holed.at(8, 8) = 0;
    struct Probe {
        int x, y;
        uint32_t rgba;
    };
    struct Case {
        const char* what;
        Bitmap bitmap;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {"opaque", Bitmap(16, 16, kRed), {{8, 8, kRed}, {16, 16, kRed}}},
        {"mixed", mixed, {{8, 8, kBlack}, {9, 8, kGreen}, {16, 16, 0x800000FFu}}},
        {"a panel", panel, {{8, 8, kBlack}, {9, 8, kBlue}, {16, 16, kBlue}}},
        {"a solid with a hole", holed, {{16, 16, kBlack}, {15, 16, kGreen}}},
        {"opaque again", Bitmap(16, 16, kRed), {{16, 16, kRed}}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // The update comes before the white frame, so the white frame is the last thing drawn
        // before the one that is checked.
        tex->Update(k.bitmap);
        // Last frame's pixels must never show through.
        DrawOne(white);
        Bitmap frame = DrawOne(c);
        for (const auto& p : k.probes) {
            uint32_t got = frame.at(p.x, p.y);
            for (int shift : {24, 16, 8, 0}) {
                EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF),
                            static_cast<int>((p.rgba >> shift) & 0xFF), 1)
                    << "at " << p.x << "," << p.y << " got " << std::hex << got;
            }
        }
    }
}

// A PNG must bring back the same pixels, including a translucent one.
TEST_F(SdlRenderBackendTest, ImagesRoundTripAndBadFilesAreReported) {
    engine::testing::TempDir temp;
    const auto& dir = temp.path;
    Bitmap b(3, 2, kRed);
    // Four different bytes, so swapped channels or colours multiplied by alpha would show in the
    // comparison.
    b.at(2, 1) = 0x12345678u;
    ASSERT_TRUE(backend.SavePng(b, dir / "a.png"));
    Bitmap back;
    ASSERT_TRUE(backend.LoadImage(dir / "a.png", back));
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, b.pixels);

    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // load.
    std::ofstream(dir / "broken.png") << "not an image";
    LogCapture log;
    Bitmap none;
    EXPECT_FALSE(backend.LoadImage(dir / "broken.png", none));
    EXPECT_TRUE(log.Contains("broken.png"));
    EXPECT_FALSE(backend.LoadImage(dir / "missing.png", none));
    // Saving does not create missing folders; it reports failure.
    EXPECT_FALSE(backend.SavePng(b, dir / "no-such-folder" / "a.png"));
}

// A quarter turn about the centre maps the square onto itself, so both quads cover (4, 4) and the
// one added later must win. Drawing rotated quads in a batch of their own would break one of the
// two orders.
TEST_F(SdlRenderBackendTest, RotatedQuadsKeepTheirPlaceInTheOrder) {
    TexturePtr tex = Texture::Create(Bitmap(8, 8, kRed));
    DrawCommand turned;
    turned.texture = tex.get();
    turned.source = Rect(0, 0, 8, 8);
    turned.dest = Rect(0, 0, 8, 8);
    turned.rotation = 90;
    DrawCommand cover;
    cover.dest = Rect(2, 2, 4, 4);
    cover.tint = Color(0, 0, 1);
    for (bool rotatedFirst : {true, false}) {
        DrawList list;
        list.Add(rotatedFirst ? turned : cover);
        list.Add(rotatedFirst ? cover : turned);
        backend.Draw(list, Color::Black());
        EXPECT_EQ(backend.ReadPixels().at(4, 4), rotatedFirst ? kBlue : kRed);
    }
}

// The clear may be skipped just where an opaque quad is sure to paint. Each case follows a white
// frame, so a clear that was wrongly left out shows up as white, or as too bright a blend under a
// translucent quad.
TEST_F(SdlRenderBackendTest, OnlyOpaqueQuadsSpareTheFrameItsClear) {
    TexturePtr opaque = Texture::Create(Bitmap(16, 16, kRed));
    TexturePtr seeThrough = Texture::Create(Bitmap(16, 16, 0xFF000080u));
    DrawCommand image;
    image.texture = opaque.get();
    image.source = Rect(0, 0, 16, 16);
    image.dest = Rect(8, 8, 16, 16);
    DrawCommand clipped = image;
    clipped.clipped = true;
    clipped.clip = Rect(8, 8, 4, 4);
    DrawCommand faded = image;
    faded.tint = Color(1, 1, 1, 0.5f);
    DrawCommand translucent = image;
    translucent.texture = seeThrough.get();
    DrawCommand turned = image;
    turned.rotation = 45;
    DrawCommand offFrame = image;
    // Reaches from 56 to 72 in a frame that ends at 64, so the part covered has to be cut to the
    // frame.
    offFrame.dest = Rect(56, 56, 16, 16);
    // A panel with see-through corners, drawn twice its size: its inside covers the clear.
    Bitmap panel(16, 16, kRed);
    for (int y : {0, 1, 14, 15}) {
        for (int x : {0, 1, 14, 15}) {
            panel.at(x, y) = 0;
        }
    }
    TexturePtr rounded = Texture::Create(panel);
    DrawCommand roundedPanel = image;
    roundedPanel.texture = rounded.get();
    // At twice the size the 2 x 2 clear corner covers pixels 8 to 11 each way. The probe at (11,
    // 9) reads texel (1, 0), close to the edge of the hole, while (24, 24) lies well inside the
    // solid part.
    roundedPanel.dest = Rect(8, 8, 32, 32);
    struct Case {
        const char* what;
        DrawCommand command;
        int x, y;
        uint32_t rgba;
    };
    // The turned image has its centre at (16, 16) and reaches about 11.3 px along the axes, so the
    // corner (8, 8) of its unturned rectangle stays bare. The clip covers 8 to 11, which leaves
    // (14, 14) uncovered although the image itself spans it.
    const Case cases[] = {
        {"beside an opaque image", image, 4, 4, kBlack},
        {"on an opaque image", image, 10, 10, kRed},
        {"clipped off an opaque image", clipped, 14, 14, kBlack},
        {"under a faded opaque image", faded, 10, 10, 0x800000FFu},
        {"under a translucent image", translucent, 10, 10, 0x800000FFu},
        {"in the corner of a turned image", turned, 8, 8, kBlack},
        {"past an image that leaves the frame", offFrame, 40, 40, kBlack},
        {"on an image that leaves the frame", offFrame, 60, 60, kRed},
        {"in a see-through corner of a panel", roundedPanel, 8, 8, kBlack},
        {"by a see-through corner of a panel", roundedPanel, 11, 9, kBlack},
        {"inside a panel with see-through corners", roundedPanel, 24, 24, kRed},
    };
    DrawCommand white;
    white.dest = Rect(0, 0, 64, 64);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Last frame's pixels must never show through.
        DrawOne(white);
        uint32_t got = DrawOne(c.command).at(c.x, c.y);
        for (int shift : {24, 16, 8, 0}) {
            EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF),
                        static_cast<int>((c.rgba >> shift) & 0xFF), 1)
                << std::hex << got;
        }
    }
}

// What lies under an opaque quad that fills the frame need not be drawn, but what comes after it
// must be. Blue at the corner shows the red quad hidden, and the half-transparent green quad must
// still change the pixels it covers.
TEST_F(SdlRenderBackendTest, AFullFrameOpaqueScreenHidesWhatIsUnderItAndShowsWhatIsOnIt) {
    TexturePtr screen = Texture::Create(Bitmap(64, 64, kBlue));
    Bitmap cornered(64, 64, kBlue);
    cornered.at(0, 0) = 0;
    TexturePtr seeThroughCorner = Texture::Create(cornered);
    DrawCommand under;
    under.dest = Rect(0, 0, 64, 64);
    under.tint = Color(1, 0, 0, 1);
    DrawCommand full;
    full.texture = screen.get();
    full.source = Rect(0, 0, 64, 64);
    full.dest = Rect(0, 0, 64, 64);
    DrawCommand onTop;
    onTop.dest = Rect(30, 30, 4, 4);
    onTop.tint = Color(0, 1, 0, 0.5f);
    DrawList list;
    list.Add(under);
    list.Add(full);
    list.Add(onTop);
    backend.Draw(list, Color::Black());
    Bitmap frame = backend.ReadPixels();
    EXPECT_EQ(frame.at(0, 0), kBlue);
    EXPECT_EQ(frame.at(20, 20), kBlue);
    EXPECT_NE(frame.at(31, 31), kBlue) << "what lies on the screen is drawn";

    // A screen that lets one pixel through hides nothing.
    full.texture = seeThroughCorner.get();
    DrawList corner;
    corner.Add(under);
    corner.Add(full);
    backend.Draw(corner, Color::Black());
    // The red quad shows through the single clear texel, so it must have been drawn.
    EXPECT_EQ(backend.ReadPixels().at(0, 0), kRed);
}

// A positive rotation turns clockwise on the screen, and mirroring is applied before the turn.
// Four different quarters tell each combination of turn and flip apart, which a texture with two
// halves could not do.
TEST_F(SdlRenderBackendTest, TurnedAndMirroredQuadsShowEachQuarterWhereItBelongs) {
    // Quarters of an 8 x 8 texture: red top-left, green top-right, blue bottom-left, white
    // bottom-right.
    Bitmap b(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            b.at(x, y) = y < 4 ? (x < 4 ? kRed : kGreen) : (x < 4 ? kBlue : 0xFFFFFFFFu);
        }
    }
    TexturePtr tex = Texture::Create(b);
    DrawCommand base;
    base.texture = tex.get();
    base.source = Rect(0, 0, 8, 8);
    base.dest = Rect(8, 8, 8, 8);
    auto with = [&](float rotation, bool flipX, bool flipY) {
        DrawCommand c = base;
        c.rotation = rotation;
        c.flipX = flipX;
        c.flipY = flipY;
        return c;
    };
    DrawCommand aboutCorner = with(90, false, false);
    // The pivot is a fraction of the dest, so this one is its top-left corner. Turning clockwise
    // about it swings the quad from x 8 to 16 over to x 0 to 8, and the four probes find black.
    aboutCorner.pivot = {0, 0};
    DrawCommand doubled = with(180, false, false);
    // The dest now ends at 24, so the four probes all fall in its top-left quarter, which shows
    // white after half a turn.
    doubled.dest = Rect(8, 8, 16, 16);
    DrawCommand clipped = with(180, false, false);
    clipped.clipped = true;
    // Covers pixels 8 to 11, so of the four probes just (9, 9) is inside. The clip stays fixed on
    // the screen and does not turn with the quad.
    clipped.clip = Rect(8, 8, 4, 4);
    DrawCommand faded = with(180, false, false);
    faded.tint = Color(1, 1, 1, 0.5f);
    DrawCommand solid = with(45, false, false);
    solid.texture = nullptr;
    solid.tint = Color(0, 0, 1);
    constexpr uint32_t kWhite = 0xFFFFFFFFu;
    struct Case {
        const char* what;
        DrawCommand command;
        // What shows at the screen's top-left, top-right, bottom-left and bottom-right
        // quarter of the 8 x 8 dest.
        uint32_t tl, tr, bl, br;
    };
    // Example for the quarter turn clockwise: the bottom-left quarter moves to the top left, so
    // blue shows there, and red moves on to the top right. With the mirroring done first, white is
    // at the bottom left before the turn and ends at the top left.
    const Case cases[] = {
        {"a quarter turn clockwise", with(90, false, false), kBlue, kRed, kWhite, kGreen},
        {"half a turn", with(180, false, false), kWhite, kBlue, kGreen, kRed},
        {"a quarter turn back", with(-90, false, false), kGreen, kWhite, kRed, kBlue},
        {"mirrored left to right", with(0, true, false), kGreen, kRed, kWhite, kBlue},
        {"mirrored top to bottom", with(0, false, true), kBlue, kWhite, kRed, kGreen},
        {"mirrored, then a quarter turn", with(90, true, false), kWhite, kGreen, kBlue, kRed},
        {"turned about its top-left corner", aboutCorner, kBlack, kBlack, kBlack, kBlack},
        {"twice the size, half a turn", doubled, kWhite, kWhite, kWhite, kWhite},
        {"half a turn, clipped to a quarter", clipped, kWhite, kBlack, kBlack, kBlack},
        {"half a turn at half alpha", faded, 0x808080FFu, 0x000080FFu, 0x008000FFu, 0x800000FFu},
        {"a solid an eighth of a turn", solid, kBlue, kBlue, kBlue, kBlue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bitmap frame = DrawOne(c.command);
        // One point well inside each quarter, clear of the seams at 12 where neighbouring colours
        // may mix.
        const struct {
            int x, y;
            uint32_t rgba;
        } probes[] = {{9, 9, c.tl}, {14, 9, c.tr}, {9, 14, c.bl}, {14, 14, c.br}};
        for (const auto& p : probes) {
            uint32_t got = frame.at(p.x, p.y);
            for (int shift : {24, 16, 8, 0}) {
                EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF),
                            static_cast<int>((p.rgba >> shift) & 0xFF), 1)
                    << "at " << p.x << "," << p.y << " got " << std::hex << got;
            }
        }
    }
    // Where the quads above go: the corner turn lands left of its dest, the turned solid
    // leaves the corners of its dest.
    EXPECT_EQ(DrawOne(aboutCorner).at(5, 9), kRed);
    // The turned square reaches 4 * 1.41 = 5.7 px from its centre (12, 12) along the axes. Pixel
    // (12, 7) is above the dest yet covered, while (8, 8) is left bare.
    Bitmap turnedSolid = DrawOne(solid);
    EXPECT_EQ(turnedSolid.at(8, 8), kBlack);
    EXPECT_EQ(turnedSolid.at(12, 7), kBlue);
}

// Checks the ratio between the channels rather than exact colours, so one rule serves for all
// sizes, turns and alphas.
TEST_F(SdlRenderBackendTest, TintsKeepTheirChannelsOnEveryPathOfTheSoftwareRenderer) {
    // A white panel with soft, translucent corners, as the screens' panels are, so every
    // blend path runs: opaque rows, translucent pixels and wide rows of both.
    Bitmap panel(16, 16, 0xFFFFFFFFu);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            if ((x < 2 || x > 13) && (y < 2 || y > 13)) {
                panel.at(x, y) = 0xFFFFFF80u;
            }
        }
    }
    TexturePtr tex = Texture::Create(panel);
    // A warm cream at two alphas: drawn over black it must stay warm (red above blue).
    DrawCommand base;
    base.texture = tex.get();
    base.source = Rect(0, 0, 16, 16);
    base.dest = Rect(4, 4, 16, 16);
    // Three different channels, so an exchange of red and blue changes the result, which white or
    // grey would hide.
    base.tint = Color::FromRgba8(255, 200, 120, 255);
    struct Case {
        const char* what;
        float width;
        float rotation;
        bool flipX;
        uint8_t alpha;
    };
    // A width of 16 draws the texture at its own size and 40 forces scaling. Turning, mirroring
    // and translucency are combined with both sizes, since each may take a different way through
    // the renderer.
    const Case cases[] = {
        {"one to one", 16, 0, false, 255}, {"one to one, translucent", 16, 0, false, 150},
        {"resized", 40, 0, false, 255},    {"resized, translucent", 40, 0, false, 150},
        {"mirrored", 16, 0, true, 200},    {"mirrored and resized", 40, 0, true, 200},
        {"turned", 16, 30, false, 255},    {"turned, translucent", 40, 30, false, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DrawCommand command = base;
        command.dest = Rect(4, 4, c.width, c.width);
        command.rotation = c.rotation;
        command.flipX = c.flipX;
        command.tint = base.tint.WithAlpha(c.alpha / 255.f);
        // Twice: the first frame of a new size is drawn nearest, the next from a made copy.
        for (int frame = 0; frame < 2; ++frame) {
            Bitmap shot = DrawOne(command);
            // The middle is 12 for a width of 16 and 24 for 40. Points up to 5 px from it stay in
            // the opaque inside of the panel, even when turned.
            const int mid = 4 + static_cast<int>(c.width) / 2;
            for (auto [x, y] :
                 {std::pair{mid, mid}, std::pair{mid - 5, mid}, std::pair{mid, mid - 5}}) {
                uint32_t got = shot.at(x, y);
                int r = static_cast<int>(got >> 24), g = static_cast<int>((got >> 16) & 0xFF),
                    b = static_cast<int>((got >> 8) & 0xFF);
                EXPECT_GT(r, b) << "frame " << frame << " at " << x << "," << y << " got "
                                << std::hex << got;
                EXPECT_GE(r, g) << "frame " << frame << " at " << x << "," << y;
                // Over black both channels shrink by the same alpha, so red to blue stays 255 to
                // 120 and the two products match. At alpha 150 red is 150 and blue about 71,
                // giving 18000 against 18105. The tolerance of 510 equals blue being off by two.
                EXPECT_NEAR(r * 120, b * 255, 255 * 2)
                    << "the tint's proportions at " << x << "," << y << " got " << std::hex << got;
            }
        }
    }
}
