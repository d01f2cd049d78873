/*
 * Pins down how LenientValue reads a JSON value loosely: every kind turns into an int, a string
 * and a bool without failing, member lookups reach only into objects, and an exact whole-number
 * reading refuses anything that would need rounding, clamping or trimming. Each table row names
 * its case, and that name is streamed into every failed expectation.
 */
#include "commands/lenient_value.h"

#include <climits>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// AsInt takes a number only when it fits int32 (else 0) and truncates reals toward zero. It reads
// text as atoi does and clamps past the int32 range, so "  12abc" gives 12 and "-99999999999"
// gives INT_MIN.
TEST(LenientValue, ReadsEveryKindAsIntStringAndBool) {
  struct Case {
    const char* what;
    Json value;
    int asInt;
    std::string asString;
    bool asBool;
  };
  // AsBool is true only for the true literal and for non-zero numbers, so every string, even
  // "true", reads false. AsString prints reals with seventeen significant digits (2.9 becomes
  // 2.8999999999999999) and keeps ".0" on whole ones, while arrays and objects give an empty
  // string.
  const Case cases[] = {
      {"null", nullptr, 0, "", false},
      {"integer", 42, 42, "42", true},
      {"zero", 0, 0, "0", false},
      {"negative integer", -7, -7, "-7", true},
      {"int32 minimum", INT_MIN, INT_MIN, "-2147483648", true},
      {"integer above int32", int64_t{3000000000}, 0, "3000000000", true},
      {"integer below int32", int64_t{-2147483649}, 0, "-2147483649", true},
      {"unsigned", uint64_t{7}, 7, "7", true},
      {"unsigned above int32", std::numeric_limits<uint64_t>::max(), 0, "18446744073709551615", true},
      {"real truncates toward zero", 2.9, 2, "2.8999999999999999", true},
      {"negative real truncates toward zero", -2.9, -2, "-2.8999999999999999", true},
      {"whole real keeps its point", 3.0, 3, "3.0", true},
      {"real zero", 0.0, 0, "0.0", false},
      {"real above int32", 1e10, 0, "10000000000.0", true},
      {"real just above int32", 2147483647.5, 0, "2147483647.5", true},
      {"real with exponent", 1e21, 0, "1e+21", true},
      {"text with a leading number", "  12abc", 12, "  12abc", false},
      {"negative text", "-7", -7, "-7", false},
      {"text with a plus sign", "+3", 3, "+3", false},
      {"text without a number", "abc", 0, "abc", false},
      {"text beyond int32 clamps", "99999999999", INT_MAX, "99999999999", false},
      {"negative text beyond int32 clamps", "-99999999999", INT_MIN, "-99999999999", false},
      {"every atoi white space", "\t\n\v\f\r 5", 5, "\t\n\v\f\r 5", false},
      {"a sign apart from its digits", "- 5", 0, "- 5", false},
      {"a zero byte ends the number", std::string("1\0" "2", 3), 1, std::string("1\0" "2", 3), false},
      {"empty text", "", 0, "", false},
      {"text that says true", "true", 0, "true", false},
      {"true", true, 0, "true", true},
      {"false", false, 0, "false", false},
      {"array", Json::array({1}), 0, "", false},
      {"object", Json::object({{"a", 1}}), 0, "", false},
  };
  for (const Case& c : cases) {
    const LenientValue value(&c.value);
    EXPECT_EQ(value.AsInt(), c.asInt) << c.what;
    EXPECT_EQ(value.AsString(), c.asString) << c.what;
    EXPECT_EQ(value.AsBool(), c.asBool) << c.what;
  }
}

// Indexing anything other than an object, or an absent value, yields an absent value that reads as
// 0, "" and false, so chains like root["missing"]["deeper"] never fail.
TEST(LenientValue, LooksUpMembersOnlyInObjects) {
  const Json request = {{"tag", 5}, {"data", {{"name", "vm1"}, {"none", nullptr}}}, {"list", {1, 2}}};
  const LenientValue root(&request);
  EXPECT_EQ(root["tag"].AsInt(), 5);
  EXPECT_EQ(root["data"]["name"].AsString(), "vm1");

  const struct {
    const char* what;
    LenientValue value;
  } absent[] = {
      {"no such member", root["missing"]},
      {"below an absent member", root["missing"]["deeper"]},
      {"a number is not an object", root["tag"]["x"]},
      {"nor is an array", root["list"]["0"]},
      {"nor is null", root["data"]["none"]["x"]},
      {"nor is a string", root["data"]["name"]["x"]},
      {"nothing at all", LenientValue()["a"]},
  };
  for (const auto& c : absent) {
    EXPECT_EQ(c.value.AsInt(), 0) << c.what;
    EXPECT_EQ(c.value.AsString(), "") << c.what;
    EXPECT_FALSE(c.value.AsBool()) << c.what;
  }
}

// The exact reading the clone count takes: whole numbers only, nothing rounded or clamped.
TEST(LenientValue, ReadsExactlyWholeNumbers) {
  struct Case {
    const char* what;
    Json value;
    std::optional<int64_t> whole;
  };
  // Unlike AsInt, only exact text is accepted here: leading spaces, trailing words or a lone sign
  // give nullopt, as do reals with a fraction and values beyond int64, while 4294967297 comes back
  // whole.
  const Case cases[] = {
      {"integer", 512, 512},
      {"negative integer", -1, -1},
      {"integer above int32 is not cut", int64_t{4294967297}, int64_t{4294967297}},
      {"unsigned", uint64_t{7}, 7},
      {"unsigned beyond int64", std::numeric_limits<uint64_t>::max(), std::nullopt},
      {"real without a fraction", 3.0, 3},
      {"real with a fraction", 2.5, std::nullopt},
      {"real beyond int64", 1e21, std::nullopt},
      {"digits", "12", 12},
      {"signed digits", "-3", -3},
      {"digits and more", "3 clones", std::nullopt},
      {"white space before digits", " 3", std::nullopt},
      {"a sign alone", "-", std::nullopt},
      {"too many digits", "9999999999999999999", std::nullopt},
      {"empty text", "", std::nullopt},
      {"null", nullptr, std::nullopt},
      {"true", true, std::nullopt},
      {"array", Json::array({1}), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(LenientValue(&c.value).AsWholeNumber(), c.whole) << c.what;
  // A default-constructed value holds no JSON and reads as absent.
  EXPECT_EQ(LenientValue().AsWholeNumber(), std::nullopt) << "absent";
}

}  // namespace
