#pragma once
// Reads a record's fields from the members of a JSON object, by name: members present
// overwrite the field, absent ones leave it untouched, unknown ones are ignored. The first
// member of the wrong type (a string where an int belongs, an int out of 32-bit range, a
// fraction where an int belongs, a non-array where a list belongs ...) is recorded with its
// path, e.g. "InGamePlane[3].Transform[2]: expected a 32-bit integer, found the number 1.5";
// that field is left as it was and reading goes on with the others. A record may thus be
// half read when Ok() is false: JsonUtility::FromJson reads into a copy for all-or-nothing.
//
// Accepted forms: integers only for int fields (no 5.0), any number for floats, true/false
// for bools, [x,y(,z(,w))] of exactly the vector's size, and arrays for lists.
#include <string>
#include <string_view>

#include "engine/json/FieldVisitor.h"
#include "engine/json/Json.h"

namespace dm {

class JsonReader final : public FieldVisitor {
 public:
  // `object` must outlive the reader. A non-object is recorded as a mismatch at once.
  explicit JsonReader(const Json& object);

  bool IsReading() const override { return true; }
  bool Ok() const { return error_.empty(); }
  // Empty while Ok().
  const std::string& Error() const { return error_; }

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

  // A reader for the record at member `name` (element `index` of it, for a list) of `parent`.
  JsonReader(const Json& object, const JsonReader* parent, const char* name, std::size_t index);
  // The path of a member for messages, built only when something is wrong: "InGamePlane[2].Name".
  std::string Where(const char* name, std::size_t index = kNoIndex) const;

  const Json* Member(const char* name) const;
  // Converts a present member with `read` (bool(const Json&, T&, std::string& problem)).
  template <class T, class Read>
  void ReadValue(const char* name, T& value, Read read);
  // The same for a list member, element by element; the list changes only if all succeed.
  template <class T, class Read>
  void ReadList(const char* name, std::vector<T>& values, Read read);
  void Fail(const std::string& where, std::string_view problem);
  void Adopt(const JsonReader& nested);

  const Json& object_;
  const JsonReader* parent_ = nullptr;
  const char* name_ = nullptr;
  std::size_t index_ = kNoIndex;
  std::string error_;
};

}  // namespace dm
