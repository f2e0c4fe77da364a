#pragma once
// Records to compact JSON text and back, the form of every save, map and drive record:
//   std::string text = JsonUtility::ToJson(userInfo);
//   if (!JsonUtility::FromJson(text, userInfo, &error)) Log::Warning(error);
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "engine/json/FieldVisitor.h"
#include "engine/json/Json.h"
#include "engine/json/JsonReader.h"
#include "engine/json/JsonWriter.h"

namespace dm::JsonUtility {

// Compact, members in field order, no trailing newline.
template <class R>
std::string ToJson(const R& record) {
  Json object = Json::object();
  JsonWriter writer(object);
  // Fields() is one non-const list for reading and writing; a writer only reads the values.
  const_cast<R&>(record).Fields(writer);
  return DumpJson(object);
}

// Fills the record from a parsed object: members present overwrite, absent ones keep their
// current values, unknown ones are ignored. A mismatch is reported and leaves the record
// exactly as it was (it is read into a copy first). Never throws.
template <class R>
bool FromJson(const Json& object, R& record, std::string* error = nullptr) {
  try {
    R copy = record;
    JsonReader reader(object);
    copy.Fields(reader);
    if (!reader.Ok()) {
      if (error != nullptr) *error = reader.Error();
      return false;
    }
    record = std::move(copy);
    return true;
  } catch (const std::exception& e) {
    if (error != nullptr) *error = std::string("reading the record failed: ") + e.what();
    return false;
  }
}

// The same from text; malformed text and a non-object top level are failures too.
template <class R>
bool FromJson(std::string_view text, R& record, std::string* error = nullptr) {
  Json object;
  if (!ParseJson(text, object, error)) return false;
  return FromJson(object, record, error);
}

// Without these a std::string or a literal would convert equally well to std::string_view
// and to Json, and the call would be ambiguous.
template <class R>
bool FromJson(const std::string& text, R& record, std::string* error = nullptr) {
  return FromJson(std::string_view(text), record, error);
}
template <class R>
bool FromJson(const char* text, R& record, std::string* error = nullptr) {
  return FromJson(std::string_view(text), record, error);
}

}  // namespace dm::JsonUtility
