/*
 * Builds a tree of JSON values from a record as its fields are visited, one member per call. A
 * nested record or list element gets a child writer over a fresh object, which is moved into the
 * parent's tree once its visit returns. Each child points back to its parent, so a warning can
 * name the full path by climbing that chain. The parents sit further up the call stack and so
 * outlive their children.
 */
#include "engine/json/JsonWriter.h"

#include <cmath>
#include <utility>

namespace dm {

JsonWriter::JsonWriter(Json& object) : JsonWriter(object, nullptr, nullptr, kNoIndex) {}

JsonWriter::JsonWriter(Json& object, const JsonWriter* parent, const char* name,
                       std::size_t index)
    : object_(object), parent_(parent), name_(name), index_(index) {
  // An object that already has members keeps them; a later Field call replaces the one of the same
  // name.
  if (!object_.is_object()) object_ = Json::object();
}

std::string JsonWriter::Where(const char* name, std::size_t index) const {
  // The recursion ends at the root writer, which has no parent and adds no prefix. A child with
  // name_ "points" and index_ 2, asked for "x", gets "points[2]" from its parent and returns
  // "points[2].x".
  std::string where = parent_ != nullptr ? parent_->Where(name_, index_) + "." : std::string();
  where += name;
  if (index != kNoIndex) where += "[" + std::to_string(index) + "]";
  return where;
}

// `index` is the list element, `component` the vector component (kNoIndex when not part of one).
Json JsonWriter::FloatValue(float value, const char* name, std::size_t index,
                            std::size_t component) const {
  if (std::isfinite(value)) return Json(value);
  std::string where = Where(name, index);
  // The component comes after any list index: component 1 of element 3 of "path" reads
  // "path[3][1]", that of a lone vector just "path[1]".
  if (component != kNoIndex) where += "[" + std::to_string(component) + "]";
  ReportJsonWarning("JSON: " + where + " is " + (std::isnan(value) ? "NaN" : "infinite") +
                    ", which JSON cannot hold; written as 0");
  // A number must still take the slot, since JsonReader accepts a vector only as an array of
  // exactly its size.
  return Json(0.0f);
}

template <class Vector>
Json JsonWriter::VectorArray(const Vector& value, const char* name, std::size_t index) const {
  Json array = Json::array();
  for (glm::length_t i = 0; i < Vector::length(); ++i) {
    array.push_back(FloatValue(value[i], name, index, static_cast<std::size_t>(i)));
  }
  return array;
}

void JsonWriter::Field(const char* name, std::int32_t& value) { object_[name] = value; }
void JsonWriter::Field(const char* name, std::int64_t& value) { object_[name] = value; }
void JsonWriter::Field(const char* name, bool& value) { object_[name] = value; }
void JsonWriter::Field(const char* name, std::string& value) { object_[name] = value; }

void JsonWriter::Field(const char* name, float& value) {
  object_[name] = FloatValue(value, name, kNoIndex, kNoIndex);
}

void JsonWriter::Field(const char* name, glm::vec2& value) {
  object_[name] = VectorArray(value, name, kNoIndex);
}

void JsonWriter::Field(const char* name, glm::vec3& value) {
  object_[name] = VectorArray(value, name, kNoIndex);
}

void JsonWriter::Field(const char* name, glm::vec4& value) {
  object_[name] = VectorArray(value, name, kNoIndex);
}

void JsonWriter::Field(const char* name, glm::ivec3& value) {
  // Integers are always finite, so these need no FloatValue check.
  object_[name] = Json::array({value.x, value.y, value.z});
}

void JsonWriter::Field(const char* name, std::vector<std::int32_t>& value) {
  object_[name] = Json(value);
}

void JsonWriter::Field(const char* name, std::vector<float>& value) {
  Json array = Json::array();
  for (std::size_t i = 0; i < value.size(); ++i) {
    array.push_back(FloatValue(value[i], name, i, kNoIndex));
  }
  object_[name] = std::move(array);
}

void JsonWriter::Field(const char* name, std::vector<bool>& value) {
  Json array = Json::array();
  // Iterating a vector<bool> yields proxy objects; the named bool turns each into a plain value
  // for Json.
  for (const bool flag : value) array.push_back(flag);
  object_[name] = std::move(array);
}

void JsonWriter::Field(const char* name, std::vector<std::string>& value) {
  object_[name] = Json(value);
}

void JsonWriter::Field(const char* name, std::vector<glm::vec3>& value) {
  Json array = Json::array();
  for (std::size_t i = 0; i < value.size(); ++i) array.push_back(VectorArray(value[i], name, i));
  object_[name] = std::move(array);
}

void JsonWriter::RecordField(const char* name, const VisitRecord& visit) {
  Json nested = Json::object();
  JsonWriter writer(nested, this, name, kNoIndex);
  visit(writer);
  // The child writer holds a reference to `nested`, so the move has to wait until the visit is
  // over.
  object_[name] = std::move(nested);
}

void JsonWriter::RecordListField(const char* name, std::size_t size, const ResetList& /*reset*/,
                                 const VisitElement& visit) {
  // An empty list is still written, as []: JsonReader leaves a field untouched when its member is
  // absent, so old elements would otherwise survive a load.
  Json array = Json::array();
  for (std::size_t i = 0; i < size; ++i) {
    Json element = Json::object();
    JsonWriter writer(element, this, name, i);
    visit(i, writer);
    array.push_back(std::move(element));
  }
  object_[name] = std::move(array);
}

}  // namespace dm
