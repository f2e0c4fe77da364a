/*
 * Fills record fields from a JSON object. A record's Fields call lands in the Field overloads,
 * which look the name up, convert the value and write it back only when the conversion succeeds.
 * An absent member leaves its field alone; a value of the wrong kind does too, but also records an
 * error. Nested records and list elements get a reader of their own that points back to its
 * parent, so an error can name its full path, and that error is then copied upwards. Reading
 * carries on after a mismatch, and only the first message is kept.
 */
#include "engine/json/JsonReader.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace dm {
namespace {

// A short description of a JSON value for messages: `found a string "100"`.
std::string Describe(const Json& value) {
  constexpr std::size_t kMaxShown = 24;
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::string: {
      const std::string& text = value.get_ref<const std::string&>();
      // The cut is by bytes: a 30-byte string shows its first 24 and "...". A UTF-8 character
      // split by the cut does not throw, because DumpJson replaces invalid bytes.
      const Json shown = text.size() > kMaxShown ? Json(text.substr(0, kMaxShown) + "...") : value;
      return "a string " + DumpJson(shown);
    }
    case Json::value_t::number_float: return "the number " + DumpJson(value);
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "the integer " + DumpJson(value);
    default: return "an unreadable value";
  }
}

bool ReadInt64(const Json& value, std::int64_t& out, std::string& problem) {
  // nlohmann counts unsigned values as integers too, so this test must come before
  // is_number_integer; otherwise 9223372036854775808 would skip the range check and turn negative.
  if (value.is_number_unsigned()) {
    const std::uint64_t wide = value.get<std::uint64_t>();
    if (wide > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      problem = Describe(value) + " is out of the 64-bit integer range";
      return false;
    }
    out = static_cast<std::int64_t>(wide);
    return true;
  }
  if (value.is_number_integer()) {
    out = value.get<std::int64_t>();
    return true;
  }
  problem = "expected a 64-bit integer, found " + Describe(value);
  return false;
}

bool ReadInt32(const Json& value, std::int32_t& out, std::string& problem) {
  if (!value.is_number_integer()) {
    problem = "expected a 32-bit integer, found " + Describe(value);
    return false;
  }
  // An unsigned value is capped at kMax + 1 before the cast: 18446744073709551615 becomes
  // 2147483648 and is rejected, whereas cast directly it would become -1 and pass. kMax is held in
  // 64 bits so that adding 1 cannot overflow.
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  // An unsigned value too large for int64 is out of range all the same.
  const std::int64_t wide =
      value.is_number_unsigned()
          ? static_cast<std::int64_t>(std::min<std::uint64_t>(value.get<std::uint64_t>(), kMax + 1))
          : value.get<std::int64_t>();
  if (wide < kMin || wide > kMax) {
    problem = Describe(value) + " is out of the 32-bit integer range";
    return false;
  }
  out = static_cast<std::int32_t>(wide);
  return true;
}

// Any JSON number: floats come parsed as 32-bit already, integers are converted.
bool ReadFloat(const Json& value, float& out, std::string& problem) {
  if (value.is_number_float()) {
    out = value.get<float>();
  } else if (value.is_number_unsigned()) {
    // Large integers may be rounded: 16777217 reads as 16777216.
    out = static_cast<float>(value.get<std::uint64_t>());
  } else if (value.is_number_integer()) {
    out = static_cast<float>(value.get<std::int64_t>());
  } else {
    problem = "expected a number, found " + Describe(value);
    return false;
  }
  return true;
}

bool ReadBool(const Json& value, bool& out, std::string& problem) {
  if (!value.is_boolean()) {
    problem = "expected true or false, found " + Describe(value);
    return false;
  }
  out = value.get<bool>();
  return true;
}

bool ReadString(const Json& value, std::string& out, std::string& problem) {
  if (!value.is_string()) {
    problem = "expected a string, found " + Describe(value);
    return false;
  }
  out = value.get_ref<const std::string&>();
  return true;
}

// [x,y,...] with exactly the vector's size; each component read by `read`.
template <class Vector, class Component>
bool ReadVector(const Json& value, Vector& out, std::string& problem,
                bool (*read)(const Json&, Component&, std::string&)) {
  constexpr auto kSize = static_cast<std::size_t>(Vector::length());
  if (!value.is_array() || value.size() != kSize) {
    problem = "expected an array of " + std::to_string(kSize) + " numbers, found " +
              (value.is_array() ? "one of " + std::to_string(value.size()) : Describe(value));
    return false;
  }
  // Works on a copy, so a bad third component does not leave the first two changed.
  Vector result = out;
  for (std::size_t i = 0; i < kSize; ++i) {
    std::string componentProblem;
    if (!read(value[i], result[static_cast<glm::length_t>(i)], componentProblem)) {
      problem = "component " + std::to_string(i) + ": " + componentProblem;
      return false;
    }
  }
  out = result;
  return true;
}

template <class Vector>
bool ReadFloatVector(const Json& value, Vector& out, std::string& problem) {
  return ReadVector(value, out, problem, &ReadFloat);
}

bool ReadIntVector(const Json& value, glm::ivec3& out, std::string& problem) {
  return ReadVector(value, out, problem, &ReadInt32);
}

}  // namespace

JsonReader::JsonReader(const Json& object) : object_(object) {
  if (!object_.is_object()) Fail("top level", "expected an object, found " + Describe(object_));
}

// Does not check the kind of value, since RecordField and RecordListField do so before they build
// a nested reader. The parent is kept by pointer and must outlive this reader, which holds because
// nested readers are locals of the parent's own calls.
JsonReader::JsonReader(const Json& object, const JsonReader* parent, const char* name,
                       std::size_t index)
    : object_(object), parent_(parent), name_(name), index_(index) {}

std::string JsonReader::Where(const char* name, std::size_t index) const {
  // Recurses to the root and builds the path on the way back. For member "count" in the third
  // element of "itemList", the parent yields "itemList[2]" and the result is "itemList[2].count".
  std::string where = parent_ != nullptr ? parent_->Where(name_, index_) + "." : std::string();
  where += name;
  if (index != kNoIndex) where += "[" + std::to_string(index) + "]";
  return where;
}

// A null pointer means the member is absent, which callers take as nothing to read. A member whose
// JSON value is null is still returned, and then fails its type check.
const Json* JsonReader::Member(const char* name) const {
  if (!object_.is_object()) return nullptr;
  const auto found = object_.find(name);
  return found != object_.end() ? &*found : nullptr;
}

void JsonReader::Fail(const std::string& where, std::string_view problem) {
  if (!error_.empty()) return;  // keep the first mismatch
  error_.append(where).append(": ").append(problem);
}

void JsonReader::Adopt(const JsonReader& nested) {
  // The nested message already carries the full path from Where, so it is copied without a prefix.
  if (error_.empty()) error_ = nested.error_;
}

template <class T, class Read>
void JsonReader::ReadValue(const char* name, T& value, Read read) {
  const Json* member = Member(name);
  if (member == nullptr) return;
  T result = value;
  std::string problem;
  if (read(*member, result, problem)) {
    value = std::move(result);
  } else {
    Fail(Where(name), problem);
  }
}

template <class T, class Read>
void JsonReader::ReadList(const char* name, std::vector<T>& values, Read read) {
  const Json* member = Member(name);
  if (member == nullptr) return;
  if (!member->is_array()) {
    Fail(Where(name), "expected an array, found " + Describe(*member));
    return;
  }
  // The new list is built aside, so one bad element keeps the old list whole: [1,"x",3] read as
  // integers changes nothing and reports index 1. An empty array does empty the field.
  std::vector<T> result(member->size());
  for (std::size_t i = 0; i < member->size(); ++i) {
    // A local element gives `read` a real T& to fill; the elements of std::vector<bool> are
    // proxies and cannot bind to bool&.
    T element{};
    std::string problem;
    if (!read((*member)[i], element, problem)) {
      Fail(Where(name, i), problem);
      return;
    }
    result[i] = std::move(element);
  }
  values = std::move(result);
}

void JsonReader::Field(const char* name, std::int32_t& value) { ReadValue(name, value, ReadInt32); }
void JsonReader::Field(const char* name, std::int64_t& value) { ReadValue(name, value, ReadInt64); }
void JsonReader::Field(const char* name, float& value) { ReadValue(name, value, ReadFloat); }
void JsonReader::Field(const char* name, bool& value) { ReadValue(name, value, ReadBool); }
void JsonReader::Field(const char* name, std::string& value) { ReadValue(name, value, ReadString); }

void JsonReader::Field(const char* name, glm::vec2& value) {
  ReadValue(name, value, ReadFloatVector<glm::vec2>);
}
void JsonReader::Field(const char* name, glm::vec3& value) {
  ReadValue(name, value, ReadFloatVector<glm::vec3>);
}
void JsonReader::Field(const char* name, glm::vec4& value) {
  ReadValue(name, value, ReadFloatVector<glm::vec4>);
}
void JsonReader::Field(const char* name, glm::ivec3& value) {
  ReadValue(name, value, ReadIntVector);
}

void JsonReader::Field(const char* name, std::vector<std::int32_t>& value) {
  ReadList(name, value, ReadInt32);
}
void JsonReader::Field(const char* name, std::vector<float>& value) {
  ReadList(name, value, ReadFloat);
}
void JsonReader::Field(const char* name, std::vector<std::string>& value) {
  ReadList(name, value, ReadString);
}
void JsonReader::Field(const char* name, std::vector<glm::vec3>& value) {
  ReadList(name, value, ReadFloatVector<glm::vec3>);
}

void JsonReader::Field(const char* name, std::vector<bool>& value) {
  ReadList(name, value, ReadBool);
}

void JsonReader::RecordField(const char* name, const VisitRecord& visit) {
  const Json* member = Member(name);
  if (member == nullptr) return;
  if (!member->is_object()) {
    Fail(Where(name), "expected an object, found " + Describe(*member));
    return;
  }
  // The nested reader writes straight into the record, so when one member mismatches, the others
  // that read correctly keep their new values.
  JsonReader nested(*member, this, name, kNoIndex);
  visit(nested);
  Adopt(nested);
}

void JsonReader::RecordListField(const char* name, std::size_t /*size*/, const ResetList& reset,
                                 const VisitElement& visit) {
  const Json* member = Member(name);
  if (member == nullptr) return;
  if (!member->is_array()) {
    Fail(Where(name), "expected an array, found " + Describe(*member));
    return;
  }
  // Check the element kinds before the list is touched.
  for (std::size_t i = 0; i < member->size(); ++i) {
    // The reset below discards the existing elements, so a non-object noticed later would cost the
    // old list. [{},5] stops here with the list intact and index 1 in the message.
    if (!(*member)[i].is_object()) {
      Fail(Where(name, i), "expected an object, found " + Describe((*member)[i]));
      return;
    }
  }
  // From here the old elements are gone. A mismatch inside one new element leaves that field at
  // its default, and the remaining elements are still read.
  reset(member->size());
  for (std::size_t i = 0; i < member->size(); ++i) {
    JsonReader nested((*member)[i], this, name, i);
    visit(i, nested);
    Adopt(nested);
  }
}

}  // namespace dm
