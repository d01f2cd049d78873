#pragma once
// Forgiving reads of request members: a missing member or one of the wrong
// kind never fails, it reads as 0, "" or false. Kept as is: so a power request
// without data means type 0, every clone; users' scripts send such requests.
//
//  read       | absent/null | number                         | string           | bool       | array/object
//  AsInt      | 0           | int32 (real truncated), 0 when | leading decimal  | 0          | 0
//             |             | it does not fit                | number (atoi)    |            |
//  AsString   | ""          | decimal text                   | the text         | true/false | ""
//  AsBool     | false       | not zero                       | false            | the value  | false

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

class LenientValue {
 public:
  LenientValue() = default;
  explicit LenientValue(const nlohmann::ordered_json* value) : value_(value) {}

  // The member `name`; absent when this is not an object or has no such member.
  LenientValue operator[](const char* name) const;

  int AsInt() const;
  std::string AsString() const;
  bool AsBool() const;

  // The value when it is exactly a whole number: a JSON integer, a real
  // without a fraction, or a string of decimal digits with an optional sign
  // and nothing else. nullopt for anything else (absent, a fraction, "3 abc").
  std::optional<int64_t> AsWholeNumber() const;

 private:
  const nlohmann::ordered_json* value_ = nullptr;
};
