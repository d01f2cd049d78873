/*
 * Checks that CheckVboxCloneInput accepts clone counts at the bounds 1 and 512, and refuses 0 and
 * 513 with a refusal naming the "number" field.
 */
#include "commands/clone_input_check.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// The count's bounds: 1 and 512 clone, one beyond either is refused.
TEST(CloneInputCheck, CountsFromOneTo512AreAccepted) {
  VboxPrefs prefs;
  prefs.MasterName = "master";
  prefs.StoragePath = "D:\\vbox";
  prefs.NamePrefix = "vm";
  for (const int accepted : {1, 512}) {
    const Json number = accepted;
    EXPECT_FALSE(CheckVboxCloneInput(prefs, LenientValue(&number))) << accepted;
  }
  for (const int refused : {0, 513}) {
    const Json number = refused;
    const auto refusal = CheckVboxCloneInput(prefs, LenientValue(&number));
    // ASSERT_TRUE stops this case before an empty refusal would be dereferenced for its field,
    // reason and message.
    ASSERT_TRUE(refusal) << refused;
    EXPECT_STREQ(refusal->field, "number");
    EXPECT_STREQ(refusal->reason, "out_of_range");
    EXPECT_EQ(refusal->message, "The number of clones (number) must be a whole number from 1 to 512.");
  }
}

}  // namespace
