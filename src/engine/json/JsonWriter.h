#pragma once
// Writes a record's fields as members of a JSON object, in the order Fields() lists them.
// Floats that are NaN or infinite cannot be JSON: they are written as 0 and reported
// through ReportJsonWarning with the member's path.
#include <cstddef>
#include <string>

#include "engine/json/FieldVisitor.h"
#include "engine/json/Json.h"

namespace dm {

class JsonWriter final : public FieldVisitor {
 public:
  // `object` becomes an empty JSON object first if it is not an object; it must outlive the writer.
  explicit JsonWriter(Json& object);

  bool IsReading() const override { return false; }

  using FieldVisitor::Field;
  void Field(const char* name, std::int32_t& value) override;
  void Field(const char* name, std::int64_t& value) override;
  void Field(const char* name, float& value) override;
  void Field(const char* name, bool& value) override;
  void Field(const char* name, std::string& value) override;
  void Field(const char* name, glm::vec2& value) override;
  void Field(const char* name, glm::vec3& value) override;
  void Field(const char* name, glm::vec4& value) override;
  void Field(const char* name, glm::ivec3& value) override;
  void Field(const char* name, std::vector<std::int32_t>& value) override;
  void Field(const char* name, std::vector<float>& value) override;
  void Field(const char* name, std::vector<bool>& value) override;
  void Field(const char* name, std::vector<std::string>& value) override;
  void Field(const char* name, std::vector<glm::vec3>& value) override;

 protected:
  void RecordField(const char* name, const VisitRecord& visit) override;
  void RecordListField(const char* name, std::size_t size, const ResetList& reset,
                       const VisitElement& visit) override;

 private:
  static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);

  // A writer for the record at member `name` (element `index` of it, for a list) of `parent`.
  JsonWriter(Json& object, const JsonWriter* parent, const char* name, std::size_t index);
  // The path of a member for warnings, built only when one is needed: "samples[1].position".
  std::string Where(const char* name, std::size_t index = kNoIndex) const;
  Json FloatValue(float value, const char* name, std::size_t index, std::size_t component) const;
  template <class Vector>
  Json VectorArray(const Vector& value, const char* name, std::size_t index) const;

  Json& object_;
  const JsonWriter* parent_ = nullptr;
  const char* name_ = nullptr;
  std::size_t index_ = kNoIndex;
};

}  // namespace dm
