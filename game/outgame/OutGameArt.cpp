/*
 * Paints the street's pictures in code and registers them as placeholders. Decorations and shop
 * fronts are registered under a path prefix, and their handlers read the numbers in the rest of
 * the path to choose a painter or a colour; the awning, backdrop, cat and cart each have one fixed
 * path. The painters share one signature and mostly place their shapes as fractions of the
 * picture's width, so they scale with the bitmap. Shapes are laid back to front, so the order of
 * the calls within a painter matters.
 */
#include "game/outgame/OutGameArt.h"

#include <array>
#include <charconv>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "engine/resources/BitmapPainter.h"
#include "engine/resources/Resources.h"
#include "game/data/art/PlaceholderArt.h"

namespace game {

using engine::Bitmap;
using engine::BitmapPainter;
using engine::Color;
using engine::Rect;
using engine::Resources;
using engine::Vec2;

using art::Hex;

namespace {

constexpr std::string_view kDecoPrefix = "Img/Deco/";

// Twelve small shop things, three per group: the front (window, door, lamp), the greenery
// (potted plant, flower box, little tree), the furniture (table, bench, parasol) and the
// finishing touches (sign, string of lights, star).
void Window(BitmapPainter& p, float s) {
    // The frame is a full plate; the glass laid over it leaves a border of 0.06, and the two bars
    // then cross at the glass's centre.
    p.FillRoundedRect({s * .15f, s * .15f, s * .7f, s * .7f}, s * .06f, Hex(0x8A6A4A));
    p.FillRect({s * .21f, s * .21f, s * .58f, s * .58f}, Hex(0xBFE3F2));
    p.FillRect({s * .48f, s * .21f, s * .04f, s * .58f}, Hex(0x8A6A4A));
    p.FillRect({s * .21f, s * .48f, s * .58f, s * .04f}, Hex(0x8A6A4A));
}
void Door(BitmapPainter& p, float s) {
    p.FillRoundedRect({s * .28f, s * .12f, s * .44f, s * .78f}, s * .2f, Hex(0x9C5A3C));
    p.FillRoundedRect({s * .34f, s * .2f, s * .32f, s * .28f}, s * .14f, Hex(0xBFE3F2));
    p.FillCircle({s * .62f, s * .6f}, s * .04f, Hex(0xF2C14E));
}
void Lamp(BitmapPainter& p, float s) {
    p.FillRect({s * .47f, s * .35f, s * .06f, s * .55f}, Hex(0x4A4A52));
    p.FillRect({s * .35f, s * .86f, s * .3f, s * .06f}, Hex(0x4A4A52));
    p.FillCircle({s * .5f, s * .28f}, s * .17f, Hex(0xFFE08A));
    // The ring comes after the disc, so the outline stays visible on top of the light.
    p.StrokeCircle({s * .5f, s * .28f}, s * .17f, s * .04f, Hex(0x4A4A52));
}
void Plant(BitmapPainter& p, float s) {
    p.FillPolygon(
        {{s * .3f, s * .6f}, {s * .7f, s * .6f}, {s * .62f, s * .9f}, {s * .38f, s * .9f}},
        Hex(0xC8734A));
    p.FillEllipse({s * .5f, s * .4f}, {s * .12f, s * .22f}, Hex(0x5DA34E));
    p.FillEllipse({s * .33f, s * .45f}, {s * .14f, s * .08f}, Hex(0x4E9142));
    p.FillEllipse({s * .67f, s * .45f}, {s * .14f, s * .08f}, Hex(0x4E9142));
}
void FlowerBox(BitmapPainter& p, float s) {
    p.FillRoundedRect({s * .12f, s * .6f, s * .76f, s * .24f}, s * .04f, Hex(0x8A6A4A));
    const std::array<uint32_t, 4> petals{0xE86A8A, 0xF2C14E, 0xB07AD9, 0xE86A8A};
    for (int i = 0; i < 4; ++i) {
        // The stems stand at 0.22, 0.41, 0.60 and 0.79 of the width, inside the box that runs from
        // 0.12 to 0.88. Each reaches down to 0.61, just past the box's top at 0.6, so no gap
        // shows.
        float x = s * (.22f + .19f * static_cast<float>(i));
        p.FillRect({x - s * .015f, s * .45f, s * .03f, s * .16f}, Hex(0x4E9142));
        p.FillCircle({x, s * .4f}, s * .08f, Hex(petals[static_cast<size_t>(i)]));
        p.FillCircle({x, s * .4f}, s * .03f, Hex(0xFFF3C4));
    }
}
void Tree(BitmapPainter& p, float s) {
    p.FillRect({s * .45f, s * .55f, s * .1f, s * .35f}, Hex(0x8A6A4A));
    p.FillCircle({s * .5f, s * .38f}, s * .26f, Hex(0x5DA34E));
    p.FillCircle({s * .4f, s * .32f}, s * .05f, Hex(0xE8594A));
    p.FillCircle({s * .6f, s * .44f}, s * .05f, Hex(0xE8594A));
}
void Table(BitmapPainter& p, float s) {
    p.FillEllipse({s * .5f, s * .45f}, {s * .34f, s * .1f}, Hex(0xD9A066));
    p.FillRect({s * .46f, s * .5f, s * .08f, s * .34f}, Hex(0x8A6A4A));
    p.FillRect({s * .32f, s * .82f, s * .36f, s * .06f}, Hex(0x8A6A4A));
    p.FillRoundedRect({s * .38f, s * .28f, s * .12f, s * .14f}, s * .03f, Color::White());
}
void Bench(BitmapPainter& p, float s) {
    p.FillRoundedRect({s * .12f, s * .36f, s * .76f, s * .1f}, s * .03f, Hex(0xB5794A));
    p.FillRoundedRect({s * .12f, s * .52f, s * .76f, s * .1f}, s * .03f, Hex(0xB5794A));
    p.FillRect({s * .2f, s * .62f, s * .06f, s * .24f}, Hex(0x4A4A52));
    p.FillRect({s * .74f, s * .62f, s * .06f, s * .24f}, Hex(0x4A4A52));
}
void Parasol(BitmapPainter& p, float s) {
    p.FillRect({s * .48f, s * .35f, s * .04f, s * .55f}, Hex(0x4A4A52));
    p.FillPolygon({{s * .12f, s * .42f}, {s * .5f, s * .12f}, {s * .88f, s * .42f}}, Hex(0xE8594A));
    p.FillPolygon({{s * .38f, s * .42f}, {s * .5f, s * .12f}, {s * .62f, s * .42f}}, Hex(0xFFF3E6));
}
void Sign(BitmapPainter& p, float s) {
    p.DrawLine({s * .3f, s * .12f}, {s * .3f, s * .32f}, s * .03f, Hex(0x4A4A52));
    p.DrawLine({s * .7f, s * .12f}, {s * .7f, s * .32f}, s * .03f, Hex(0x4A4A52));
    // Painted after the two cords, which end at 0.32, so the board's top edge at 0.3 covers their
    // ends.
    p.FillRoundedRect({s * .14f, s * .3f, s * .72f, s * .42f}, s * .08f, Hex(0x3F7F74));
    p.StrokeRoundedRect({s * .18f, s * .34f, s * .64f, s * .34f}, s * .06f, s * .03f,
                        Hex(0xF2C14E));
    // The text scale is a whole number: 128 / 40 gives 3. The lower bound of 1 keeps the word from
    // vanishing on a picture narrower than 40.
    p.DrawTextCentered("OPEN", {s * .5f, s * .51f}, std::max(1, static_cast<int>(s / 40)),
                       Hex(0xFFF3C4));
}
void Lights(BitmapPainter& p, float s) {
    const std::array<uint32_t, 5> bulbs{0xF2C14E, 0xE86A8A, 0x6AB0E8, 0x7BC46A, 0xF2C14E};
    Vec2 prev{s * .08f, s * .3f};
    for (int i = 0; i < 5; ++i) {
        float t = static_cast<float>(i) / 4.f;
        // y grows downward, so adding the sine makes the wire sag: t runs 0, 0.25, 0.5, 0.75, 1,
        // and the height goes from 0.42 at both ends to 0.58 in the middle.
        Vec2 at{s * (.14f + .72f * t), s * (.42f + .16f * std::sin(t * engine::math::kPi))};
        p.DrawLine(prev, at, s * .02f, Hex(0x4A4A52));
        p.FillCircle({at.x, at.y + s * .08f}, s * .07f, Hex(bulbs[static_cast<size_t>(i)]));
        // The next stretch of wire starts where this one ended; the bulb hangs below that point
        // and is not part of the line.
        prev = at;
    }
    p.DrawLine(prev, {s * .92f, s * .3f}, s * .02f, Hex(0x4A4A52));
}
void StarBadge(BitmapPainter& p, float s) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 10; ++i) {
        // Ten corners, 36 degrees apart, alternate between the outer and inner radius. The quarter
        // turn taken off puts the first, outer one straight up, at y 0.52 - 0.38 = 0.14.
        float a = static_cast<float>(i) * engine::math::kPi / 5.f - engine::math::kPi / 2;
        float r = i % 2 == 0 ? s * .38f : s * .16f;
        pts.push_back({s * .5f + r * std::cos(a), s * .52f + r * std::sin(a)});
    }
    p.FillPolygon(pts, Hex(0xF2C14E));
    p.FillCircle({s * .5f, s * .52f}, s * .07f, Hex(0xFFF3C4));
}

using Paint = void (*)(BitmapPainter&, float);
// The order is what DecoIndex counts on: three neighbours per group, group 1 first. Moving an
// entry changes which picture a path gets.
constexpr std::array<Paint, 12> kDeco{Window, Door,  Lamp,    Plant, FlowerBox, Tree,
                                      Table,  Bench, Parasol, Sign,  Lights,    StarBadge};

// "{group}_{n}" after the prefix, or nothing.
int DecoIndex(std::string_view path) {
    // Expects a path that begins with the prefix, as those reaching the handler registered for it
    // do.
    auto name = path.substr(kDecoPrefix.size());
    auto sep = name.find('_');
    int group = 0, n = 0;
    if (sep == std::string_view::npos ||
        std::from_chars(name.data(), name.data() + sep, group).ec != std::errc() ||
        std::from_chars(name.data() + sep + 1, name.data() + name.size(), n).ec != std::errc()) {
        return -1;
    }
    // A group with more than three things repeats its pictures.
    return (group - 1) % 4 * 3 + (n - 1) % 3;
}

void Awning(BitmapPainter& p, float) {
    // Takes both sides from the painter, because this picture is not square and the shared size
    // argument carries only the width.
    float w = static_cast<float>(p.width());
    float h = static_cast<float>(p.height());
    for (int i = 0; i < 8; ++i) {
        float x = w * static_cast<float>(i) / 8.f;
        p.FillRect({x, 0, w / 8.f, h * .7f}, i % 2 == 0 ? Color::White() : Hex(0xFFFFFF, 0.35f));
        // The circle is as wide as its stripe and centred on its lower end, which gives the
        // scalloped edge. At 256 by 64 the stripes end at 44.8 and the scallops at 60.8, still
        // inside the picture.
        p.FillCircle({x + w / 16.f, h * .7f}, w / 16.f,
                     i % 2 == 0 ? Color::White() : Hex(0xFFFFFF, 0.35f));
    }
}

void Backdrop(BitmapPainter& p, float) {
    float w = static_cast<float>(p.width());
    float h = static_cast<float>(p.height());
    p.FillRect({0, 0, w, h * .8f}, Hex(0xCFE6F2));
    p.FillEllipse({w * .2f, h * .12f}, {w * .14f, h * .03f}, Color::White().WithAlpha(.8f));
    p.FillEllipse({w * .75f, h * .08f}, {w * .18f, h * .035f}, Color::White().WithAlpha(.8f));
    p.FillRect({0, h * .8f, w, h * .2f}, Hex(0xB9AFA3));
    for (int i = 0; i < 6; ++i) {
        p.FillRect({w * static_cast<float>(i) / 6.f, h * .8f, w * .005f, h * .2f}, Hex(0xA39889));
    }
    // The kerb line goes on last, over the top ends of the paving joints.
    p.FillRect({0, h * .8f, w, h * .012f}, Hex(0x8F8478));
}

void Cat(BitmapPainter& p, float s) {
    // Starts from full transparency, so the street shows around the figure.
    p.Clear(Color::Clear());
    Color fur = Hex(0xF2F0EA);
    Color ink = Hex(0x3C342E);
    p.FillEllipse({s * .5f, s * .58f}, {s * .36f, s * .3f}, fur);
    for (float x : {.24f, .76f}) {
        p.FillEllipse({s * x, s * .3f}, {s * .1f, s * .14f}, fur);
        p.FillEllipse({s * x, s * .32f}, {s * .05f, s * .08f}, Hex(0xF2B8C0));
    }
    p.FillEllipse({s * .38f, s * .54f}, {s * .045f, s * .06f}, ink);
    p.FillEllipse({s * .62f, s * .54f}, {s * .045f, s * .06f}, ink);
    p.FillEllipse({s * .5f, s * .66f}, {s * .04f, s * .025f}, Hex(0xE88A9A));
    // A halo: the cat collects for you.
    p.FillEllipse({s * .5f, s * .1f}, {s * .22f, s * .05f}, Hex(0xF2C14E));
    p.FillEllipse({s * .5f, s * .1f}, {s * .15f, s * .025f}, Color::Clear());
}

void Cart(BitmapPainter& p, float s) {
    p.Clear(Color::Clear());
    p.FillRect({s * .1f, s * .3f, s * .8f, s * .4f}, Hex(0xD36A8C));
    p.FillRect({s * .1f, s * .25f, s * .8f, s * .08f}, Hex(0xF6E7C8));
    p.FillRect({s * .45f, s * .05f, s * .04f, s * .25f}, Hex(0x8F8478));
    p.FillEllipse({s * .47f, s * .08f}, {s * .3f, s * .08f}, Hex(0x5B8FD1));
    // One pass per wheel: the tyre first, then the lighter hub on the same centre.
    for (float x : {.28f, .72f}) {
        p.FillEllipse({s * x, s * .76f}, {s * .11f, s * .11f}, Hex(0x3C342E));
        p.FillEllipse({s * x, s * .76f}, {s * .04f, s * .04f}, Hex(0xB9AFA3));
    }
}

// A floor's shop front in its colour: the awning, the sign, a window and a door.
void ShopFront(BitmapPainter& p, float s, Color floor) {
    p.Clear(Color::Clear());
    // The whole front is derived from the one floor colour: the wall takes 18 percent of it, the
    // awning uses it pure, and the sign and door darken it by 25 and 35 percent. A new floor
    // colour needs no other change here.
    p.FillRoundedRect({s * .08f, s * .3f, s * .84f, s * .64f}, s * .04f,
                      Color::Lerp(Hex(0xF6E7C8), floor, 0.18f));
    p.FillRoundedRect({s * .04f, s * .18f, s * .92f, s * .16f}, s * .04f, floor);
    for (float x : {.12f, .36f, .6f}) {
        p.FillRect({s * x, s * .2f, s * .12f, s * .12f}, Color::White().WithAlpha(0.5f));
    }
    p.FillRoundedRect({s * .2f, s * .05f, s * .6f, s * .12f}, s * .03f,
                      Color::Lerp(floor, Color::Black(), 0.25f));
    p.FillRoundedRect({s * .16f, s * .44f, s * .32f, s * .26f}, s * .02f, Hex(0xBFE0F0));
    // The door ends at 0.48 + 0.46 = 0.94, the same line as the wall's lower edge.
    p.FillRoundedRect({s * .58f, s * .48f, s * .24f, s * .46f}, s * .03f,
                      Color::Lerp(floor, Color::Black(), 0.35f));
    p.FillCircle({s * .77f, s * .72f}, s * .02f, Hex(0xF2C14E));
}

// Fits a painter of this file to the callback the art registry takes: the width becomes the size
// argument and the height is dropped.
void RegisterPainter(std::string_view path, int width, int height, Paint paint) {
    art::RegisterPainter(path, width, height,
                         [paint](BitmapPainter& p, float w, float) { paint(p, w); });
}

} // namespace

// Builds the path that DecoIndex takes apart again, so the two must keep the same form: group 2,
// thing 3 becomes "Img/Deco/2_3".
std::string OutGameArt::Deco(int group, int n) {
    return fmt::format("{}{}_{}", kDecoPrefix, group, n);
}

Color OutGameArt::FloorColor(int id) {
    static constexpr std::array<uint32_t, 8> kColors{0xC97B4A, 0xD9A441, 0xD36A8C, 0x5B8FD1,
                                                     0x7A9E5A, 0x4FA3A0, 0x8C6BB8, 0xE58F6B};
    // Adding 8 before the second remainder keeps the index in range for ids below 1 too: id 9
    // gives 0, the first colour again, and id 0 gives -1 + 8 = 7, the last.
    return Hex(kColors[static_cast<size_t>(((id - 1) % 8 + 8) % 8)]);
}

void OutGameArt::Register() {
    Resources::Placeholder deco;
    deco.width = 128;
    deco.height = 128;
    deco.paint = [](std::string_view path, Bitmap& bitmap) {
        int index = DecoIndex(path);
        // Returning false before the bitmap is touched reports that the path names no decoration.
        if (index < 0) {
            return false;
        }
        BitmapPainter p(bitmap);
        // Cleared here once for all twelve, since the decoration painters do not clear for
        // themselves; ShopFront below does.
        p.Clear(Color::Clear());
        kDeco[static_cast<size_t>(index)](p, static_cast<float>(bitmap.width));
        return true;
    };
    Resources::RegisterPlaceholder(std::string(kDecoPrefix), std::move(deco));
    Resources::Placeholder front;
    front.width = 256;
    front.height = 256;
    front.paint = [](std::string_view path, Bitmap& bitmap) {
        auto name = path.substr(kBuildPrefix.size());
        int id = 0;
        // The text after the prefix must begin with the floor id: "BLD12" paints floor 12 in the
        // fourth colour.
        if (std::from_chars(name.data(), name.data() + name.size(), id).ec != std::errc()) {
            return false;
        }
        BitmapPainter p(bitmap);
        ShopFront(p, static_cast<float>(bitmap.width), OutGameArt::FloorColor(id));
        return true;
    };
    Resources::RegisterPlaceholder(std::string(kBuildPrefix), std::move(front));
    RegisterPainter(kAwning, 256, 64, Awning);
    RegisterPainter(kStreet, 180, 320, Backdrop);
    RegisterPainter(kHolyCat, 128, 128, Cat);
    RegisterPainter(kCart, 128, 128, Cart);
}

} // namespace game
