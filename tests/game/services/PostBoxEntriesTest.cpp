/*
 * Passes single mail-box entries, each a key and a JSON text, to ParsePostData and checks which of
 * them come back as a post, and with what quantity.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/json/JsonParse.h"
#include "game/services/PostBoxProcessor.h"

using game::PostBoxProcessor;

// Entries as an operator's tool or a partner's server would leave them in the mail box.
TEST(PostBoxEntries, QuantitiesAndIndexesOutsideAnIntOrBelowOneAreUnreadable) {
    struct Case {
        const char* key;
        const char* entry;
        bool readable;
        int32_t qty;
    };
    // Several rows sit where a cut to 32 bits would hide the fault: 4294967296 would become 0 and
    // -4294967295 would become 1, a quantity that looks valid. 2147483648 is one above the largest
    // int. The last row has a good quantity, but its key would wrap to 0.
    const Case cases[] = {
        {"0", R"({"ItemType":"Dia","ItemName":"Dia","Qty":50})", true, 50},
        {"1", R"({"ItemType":"Dia","ItemName":"Dia","Qty":"2147483647"})", true, 2147483647},
        {"2", R"({"ItemType":"Dia","ItemName":"Dia","Qty":4294967296})", false, 0},
        {"3", R"({"ItemType":"Dia","ItemName":"Dia","Qty":2147483648})", false, 0},
        {"4", R"({"ItemType":"Dia","ItemName":"Dia","Qty":-4294967295})", false, 0},
        {"5", R"({"ItemType":"Dia","ItemName":"Dia","Qty":0})", false, 0},
        {"6", R"({"ItemType":"Dia","ItemName":"Dia","Qty":-3})", false, 0},
        {"7", R"({"ItemType":"Dia","ItemName":"Dia","Qty":"99999999999"})", false, 0},
        {"4294967296", R"({"ItemType":"Dia","ItemName":"Dia","Qty":1})", false, 0},
    };
    for (const auto& c : cases) {
        auto entry = engine::ParseJsonAs<engine::DatabaseValue>(c.entry);
        // The text itself has to parse, so a refusal below comes from ParsePostData.
        ASSERT_TRUE(entry) << entry.error();
        auto post = PostBoxProcessor::ParsePostData(c.key, entry.value());
        ASSERT_EQ(post.has_value(), c.readable) << c.key << " " << c.entry;
        if (post) {
            EXPECT_EQ(post->Qty, c.qty) << c.entry;
        }
    }
}
