/*
 * Forgiving reads over a pointer into a parsed JSON tree that may be null: indexing a missing
 * member yields an empty view instead of failing, and each As method switches on the stored JSON
 * kind. Strings go through one of two private parsers, an atoi-like clamping one for AsInt and a
 * strict one for AsWholeNumber.
 */
#include "commands/lenient_value.h"

#include <climits>
#include <cstdint>

#include "commands/reply_writer.h"

namespace {

using Json = nlohmann::ordered_json;

bool IsAtoiSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// atoi's reading: white space, a sign, then digits up to the first other byte.
// Values beyond int clamp to INT_MAX / INT_MIN.
int LeadingDecimal(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && IsAtoiSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // A negative number may reach 2147483648, so negating it gives exactly INT_MIN; a positive one
  // stops at 2147483647. For example, " -99999999999" gives INT_MIN and "42abc" gives 42.
  const int64_t limit = negative ? -static_cast<int64_t>(INT_MIN) : INT_MAX;
  int64_t magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    // Clamping after each digit keeps magnitude under ten times the limit, so the int64_t never
    // overflows however many digits follow.
    if (magnitude > limit) {
      magnitude = limit;
      break;
    }
  }
  return static_cast<int>(negative ? -magnitude : magnitude);
}

// A sign and up to 18 digits, nothing else: always within int64_t.
std::optional<int64_t> ExactDecimal(const std::string& text) {
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) i = 1;
  // Rejects empty text, a lone sign and more than 18 digits; 18 nines are still below 2^63, so the
  // loop cannot overflow.
  if (i == text.size() || text.size() - i > 18) return std::nullopt;
  int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    magnitude = magnitude * 10 + (text[i] - '0');
  }
  return negative ? -magnitude : magnitude;
}

}  // namespace

LenientValue LenientValue::operator[](const char* name) const {
  if (value_ == nullptr || !value_->is_object()) return LenientValue();
  const auto member = value_->find(name);
  if (member == value_->end()) return LenientValue();
  // The view points into the parent tree and is only valid while that tree lives.
  return LenientValue(&*member);
}

int LenientValue::AsInt() const {
  if (value_ == nullptr) return 0;
  switch (value_->type()) {
    case Json::value_t::number_integer: {
      const int64_t number = value_->get<int64_t>();
      // An out-of-range number reads as 0 rather than clamping, unlike a string: 3000000000 gives
      // 0, but "3000000000" gives INT_MAX.
      return number >= INT_MIN && number <= INT_MAX ? static_cast<int>(number) : 0;
    }
    case Json::value_t::number_unsigned: {
      const uint64_t number = value_->get<uint64_t>();
      return number <= static_cast<uint64_t>(INT_MAX) ? static_cast<int>(number) : 0;
    }
    case Json::value_t::number_float: {
      // Written as range checks that NaN fails too.
      const double number = value_->get<double>();
      // The cast truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
      return number >= INT_MIN && number <= INT_MAX ? static_cast<int>(number) : 0;
    }
    case Json::value_t::string:
      return LeadingDecimal(value_->get_ref<const std::string&>());
    default:
      return 0;
  }
}

std::string LenientValue::AsString() const {
  if (value_ == nullptr) return "";
  switch (value_->type()) {
    case Json::value_t::number_integer: return std::to_string(value_->get<int64_t>());
    case Json::value_t::number_unsigned: return std::to_string(value_->get<uint64_t>());
    case Json::value_t::number_float: return RealToText(value_->get<double>());
    case Json::value_t::string: return value_->get<std::string>();
    case Json::value_t::boolean: return value_->get<bool>() ? "true" : "false";
    default: return "";
  }
}

bool LenientValue::AsBool() const {
  if (value_ == nullptr) return false;
  switch (value_->type()) {
    case Json::value_t::number_integer: return value_->get<int64_t>() != 0;
    case Json::value_t::number_unsigned: return value_->get<uint64_t>() != 0;
    case Json::value_t::number_float: return value_->get<double>() != 0;
    case Json::value_t::boolean: return value_->get<bool>();
    default: return false;
  }
}

std::optional<int64_t> LenientValue::AsWholeNumber() const {
  if (value_ == nullptr) return std::nullopt;
  switch (value_->type()) {
    case Json::value_t::number_integer:
      return value_->get<int64_t>();
    case Json::value_t::number_unsigned: {
      const uint64_t number = value_->get<uint64_t>();
      // Unsigned values above INT64_MAX give nullopt.
      if (number > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
      return static_cast<int64_t>(number);
    }
    case Json::value_t::number_float: {
      // Within +-2^62 a double without a fraction converts exactly; NaN fails the range test.
      const double number = value_->get<double>();
      constexpr double kLimit = 4611686018427387904.0;
      if (!(number > -kLimit && number < kLimit)) return std::nullopt;
      const auto whole = static_cast<int64_t>(number);
      // Round-tripping detects a fraction: 3.5 truncates to 3, and 3.0 != 3.5 gives nullopt, while
      // 3.0 gives 3.
      if (static_cast<double>(whole) != number) return std::nullopt;
      return whole;
    }
    case Json::value_t::string:
      // There is no white-space skipping here: " 3" gives nullopt, although AsInt reads it as 3.
      return ExactDecimal(value_->get_ref<const std::string&>());
    default:
      return std::nullopt;
  }
}
