/*
 * Calls the game's small helper functions with fixed input and compares what they return with
 * known values or expected shares. Where a helper needs random numbers the test passes the
 * generator in: a constant one forces a known draw, a seeded one gives a stream that can be
 * replayed. The screen test is the one that builds an engine and a game run, because it needs a
 * camera and the measurement is kept for the length of a run. The tests pass no results to each
 * other, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/data/ArrayUtil.h"
#include "game/data/ColorUtil.h"
#include "game/data/DateTimeExtension.h"
#include "game/data/MergeItemComparer.h"
#include "game/data/RandomPicker.h"
#include "game/data/ScreenSize.h"
#include "game/data/StringUtil.h"
#include "game/data/VectorUtil.h"
#include "game/root/GameEntry.h"

using engine::TimeSpan;
using engine::Vec3;
using game::MergeItemComparer;
using game::MergeItemType;
using game::RandomPicker;
using game::StringUtil;

TEST(StringUtil, AmountsAndDurationsReadAsTheHudShowsThem) {
    struct Case {
        std::string actual;
        std::string expected;
    };
    // The edge cases show which parts of a span are dropped. ToMinSec shows the minutes within the
    // hour, so 65 minutes read "05:00", and it loses the sign, so -75 seconds read "01:15".
    // ConvertToTimeStr drops whole days, while ToHourMinSec lets hours run past 24. RemainTime
    // moves to smaller units as the span shrinks: days, hours and minutes, then hours and minutes,
    // then minutes alone, then seconds. INT64_MIN is there because negating it does not fit in an
    // int64_t.
    const Case cases[] = {
        {StringUtil::ConvertToCurrency(1234567), "1,234,567"},
        {StringUtil::ConvertToCurrency(0), "0"},
        {StringUtil::ConvertToCurrency(999), "999"},
        {StringUtil::ConvertToCurrency(1000), "1,000"},
        {StringUtil::ConvertToCurrency(-45210), "-45,210"},
        {StringUtil::ConvertToCurrency(INT64_MIN), "-9,223,372,036,854,775,808"},
        {StringUtil::ToCurrencyUnit(int32_t{5000000}), "5,000,000"},
        {StringUtil::ToMinSec(TimeSpan(1, 5, 7)), "05:07"},
        {StringUtil::ToMinSec(TimeSpan::FromMinutes(65)), "05:00"},
        {StringUtil::ToMinSec(TimeSpan::FromSeconds(-75)), "01:15"},
        {StringUtil::ConvertToTimeStr(3 * 86400 + 2 * 3600 + 61), "02:01:01"},
        {StringUtil::ConvertToTimeStr(59), "00:00:59"},
        {StringUtil::ToHourMinSec(TimeSpan(30, 4, 5)), "30:04:05"},
        {StringUtil::ToHourMinSec(TimeSpan(0, 0, 9)), "00:00:09"},
        {StringUtil::RemainTime(TimeSpan(2, 3, 4, 0)), "2D : 3 : 4"},
        {StringUtil::RemainTime(TimeSpan(1, 0, 0, 0)), "1D : 0 : 0"},
        {StringUtil::RemainTime(TimeSpan(3, 15, 20)), "3 : 15"},
        {StringUtil::RemainTime(TimeSpan(0, 5, 9)), "5m"},
        {StringUtil::RemainTime(TimeSpan(0, 0, 59)), "59s"},
        {StringUtil::RemainTime(TimeSpan::Zero()), "0s"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.actual, c.expected);
    }
}

namespace {

// A random stream that returns its lowest or highest value, to reach both ends of a draw.
struct FixedRandom {
    using result_type = uint64_t;
    result_type value;
    // With result_type, min and max this type meets the standard's requirements for a random bit
    // generator, so it can be passed where a std::mt19937_64 is.
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return UINT64_MAX; }
    result_type operator()() { return value; }
};

} // namespace

TEST(RandomPicker, WalksTheWeightsInOrder) {
    FixedRandom low{0};
    FixedRandom high{UINT64_MAX};
    // The first two weights are zero, so the whole total of 100 belongs to 'c'. The low draw still
    // stops at 'a', because a draw of 0 is already reached by a running sum of 0.
    RandomPicker<char> zeroFirst({'a', 'b', 'c'}, {0, 0, 100});
    EXPECT_EQ(zeroFirst.PickRandomValue(low), 'a'); // a draw of exactly 0 picks the first
    EXPECT_EQ(zeroFirst.PickRandomValue(high), 'c');
    EXPECT_EQ(zeroFirst.PickRandomIndex(low), 0);
    EXPECT_EQ(zeroFirst.PickRandomIndex(high), 2);

    // Values beyond the weights weigh nothing; with no weights the last value stands.
    engine::LogCapture log;
    // Three values meet two weights. The total is 10, all of it on 8, so even the highest draw
    // stops at 8 and cannot reach 9.
    RandomPicker<int> short_({7, 8, 9}, {0, 10});
    EXPECT_TRUE(log.Contains(
        "[RandomPicker] The number of values must be equal to the number of probabilities."));
    EXPECT_EQ(short_.PickRandomValue(high), 8);
    EXPECT_EQ(RandomPicker<int>({7, 8, 9}, {}).PickRandomValue(low), 9);
    // With neither values nor weights there is no index to return, and -1 says so.
    EXPECT_EQ(RandomPicker<int>(std::vector<float>{}).PickRandomIndex(high), -1);
}

TEST(RandomPicker, SeededStreamsFollowTheWeights) {
    std::mt19937_64 random(7);
    RandomPicker<int> picker({1, 2, 3}, {70, 20, 10});
    // Slot 0 stays empty, so the picked values 1 to 3 can serve as indexes directly.
    int counts[4] = {};
    for (int i = 0; i < 20000; ++i) {
        ++counts[picker.PickRandomValue(random)];
    }
    // For a share of 0.70 over 20000 draws the standard deviation is about 0.003, so a margin of
    // 0.02 leaves ample room and still catches swapped weights.
    EXPECT_NEAR(counts[1] / 20000.0, 0.70, 0.02);
    EXPECT_NEAR(counts[2] / 20000.0, 0.20, 0.02);
    EXPECT_NEAR(counts[3] / 20000.0, 0.10, 0.02);

    std::mt19937_64 again(7);
    std::mt19937_64 same(7);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(picker.PickRandomIndex(again), picker.PickRandomIndex(same));
    }
}

TEST(ArrayUtil, ShuffleKeepsTheElementsAndTheInput) {
    std::vector<int> input(40);
    for (int i = 0; i < 40; ++i) {
        input[i] = i;
    }
    std::mt19937_64 random(3);
    auto shuffled = game::ArrayUtil::Shuffle(input, random);
    EXPECT_NE(shuffled, input);
    // Sorting a copy and comparing it with the input proves two things: no element was lost or
    // doubled, and the input itself still runs from 0 to 39.
    auto sorted = shuffled;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, input);
    std::mt19937_64 replay(3);
    EXPECT_EQ(game::ArrayUtil::Shuffle(input, replay), shuffled);
    // Equal keys keep their order.
    FixedRandom constant{42};
    EXPECT_EQ(game::ArrayUtil::Shuffle(input, constant), input);
}

TEST(VectorUtil, CurvePointsLieBesideTheFlight) {
    // When start and end coincide there is no direction to stand beside, so the point itself must
    // come back and not a NaN from dividing by a zero length.
    auto same = game::VectorUtil::CalcMidCurvePoint({1, 2, 3}, {1, 2, 3}, 0.3f, true);
    EXPECT_EQ(same, Vec3(1, 2, 3));

    // A flight to the right: left of it is up.
    auto left = game::VectorUtil::CalcMidCurvePoint({0, 0, 0}, {4, 0, 0}, 0.5f, true);
    // The flight is 4 long and the ratio 0.5. Both points lie above or below the middle, x = 2, at
    // a distance of 1, and the flag does no more than flip the side.
    auto right = game::VectorUtil::CalcMidCurvePoint({0, 0, 0}, {4, 0, 0}, 0.5f, false);
    EXPECT_NEAR(left.x, 2, 1e-5);
    EXPECT_NEAR(left.y, 1, 1e-5);
    EXPECT_NEAR(right.y, -1, 1e-5);

    auto bottom = game::VectorUtil::CalcBottomCurvePoint({0, 1, 0}, {4, 1, 0}, 0.5f, true);
    EXPECT_NEAR(bottom.x, 0.2f, 1e-5);
    EXPECT_NEAR(bottom.y, 0.8f, 1e-5);
    EXPECT_EQ(bottom.z, 0);
}

TEST(MergeItemComparer, OrdersKindsByMode) {
    using M = MergeItemType;
    struct Case {
        MergeItemComparer::SortMode mode;
        M x, y;
        int expected;
    };
    // The kind that the mode puts first compares as greater: Origin against Object gives 1 under
    // OriginFirst and -1 under ObjectFirst. A plain ascending sort would therefore place it last.
    // The results are compared as exactly 1, 0 or -1, not just by sign.
    const Case cases[] = {
        {MergeItemComparer::SortMode::OriginFirst, M::Origin, M::Object, 1},
        {MergeItemComparer::SortMode::OriginFirst, M::Gold, M::Origin, -1},
        {MergeItemComparer::SortMode::OriginFirst, M::Object, M::Gold, -1},
        {MergeItemComparer::SortMode::OriginFirst, M::Origin, M::Origin, 0},
        {MergeItemComparer::SortMode::ObjectFirst, M::Origin, M::Object, -1},
        {MergeItemComparer::SortMode::ObjectFirst, M::Object, M::MagicPot, 1},
        {MergeItemComparer::SortMode::ObjectFirst, M::Gold, M::Object, -1},
        {MergeItemComparer::SortMode::ObjectFirst, M::Dia, M::Energy, 1},
        {MergeItemComparer::SortMode::ObjectFirst, M::Star, M::Star, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MergeItemComparer(c.mode).Compare(c.x, c.y), c.expected)
            << static_cast<int>(c.x) << " vs " << static_cast<int>(c.y);
    }
}

TEST(ColorUtil, ParsesHtmlColours) {
    auto orange = game::ColorUtil::HexToColor("#A93800");
    EXPECT_EQ(orange.ToRgba8(), engine::Color::FromRgba8(0xA9, 0x38, 0x00).ToRgba8());
    // Eight digits carry the alpha in the last pair: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(game::ColorUtil::HexToColor("#FFCC0080").a, 0x80 / 255.f, 1e-3);
    EXPECT_EQ(game::ColorUtil::HexToColor("Red"), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(game::ColorUtil::HexToColor("#12"), engine::Color::Clear());
    EXPECT_EQ(game::ColorUtil::HexToColor("no colour"), engine::Color::Clear());
    EXPECT_TRUE(game::DateTimeExtension::IsDefault(engine::DateTime()));
    EXPECT_FALSE(game::DateTimeExtension::IsDefault(engine::DateTime(2026, 1, 1, 0, 0, 0)));
}

TEST(ScreenSize, ClassicPhonesKeepAMarginTallOnesUseTheWidth) {
    struct Case {
        int width, height;
        float widthShare;
        float panel;
    };
    // The view is 10 units high, so 1080 x 1920 is 5.625 wide and is limited to 0.93 of that,
    // about 5.23. At 1080 x 2400 it is 4.5 wide and the full width is used.
    const Case cases[] = {{1080, 1920, 0.93f, 0.8f}, {1080, 2400, 1.0f, 0.8f}};
    for (const auto& c : cases) {
        // A new engine and run for each case lets Calc measure afresh.
        engine::Engine engine{
            engine::EngineOptions{.screenWidth = c.width, .screenHeight = c.height, .seed = 1}};
        game::GameEntry::MakeRun(engine);
        auto* go = engine::GameObject::Create("Main Camera");
        auto* camera = go->AddComponent<engine::Camera>();
        // The orthographic size is half the height of the view, so 5 gives 10 units.
        camera->SetOrthographicSize(5);
        auto& screen = game::ScreenSize::Get();
        screen.Calc(*camera, c.width, c.height);
        float viewWidth = 10.f * c.width / c.height;
        EXPECT_NEAR(screen.size.x, viewWidth, 1e-4) << c.height;
        EXPECT_NEAR(screen.size.y, 10.f, 1e-4);
        EXPECT_NEAR(screen.px, c.height / 10.f, 1e-3);
        EXPECT_NEAR(screen.limitSize.x, c.widthShare * viewWidth, 1e-4) << c.height;
        EXPECT_NEAR(screen.sprPanelAdjustmentValue, c.panel, 1e-6);
        // Measured once per run.
        camera->SetOrthographicSize(50);
        // Had this second call measured again, the height would now be 100.
        screen.Calc(*camera, c.width, c.height);
        EXPECT_NEAR(screen.size.y, 10.f, 1e-4);
    }
    // A view wider than 9:16 is limited to the 9:16 width.
    engine::Engine engine{
        engine::EngineOptions{.screenWidth = 1600, .screenHeight = 1600, .seed = 1}};
    game::GameEntry::MakeRun(engine);
    auto* camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(5);
    auto& wide = game::ScreenSize::Get();
    wide.Calc(*camera, 1600, 1600);
    // The square view is 10 by 10. Its 9:16 width is 5.625, and 0.9 of that is 5.0625; the height
    // limit is 0.9 of 10.
    EXPECT_NEAR(wide.limitSize.x, 0.9f * 10 * 0.5625f, 1e-4);
    EXPECT_NEAR(wide.limitSize.y, 9.f, 1e-4);
    EXPECT_NEAR(wide.sprPanelAdjustmentValue, 0.65f, 1e-6);
}
