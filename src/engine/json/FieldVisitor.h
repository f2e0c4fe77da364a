#pragma once
// The one list of a record's fields, walked by whatever needs them (the JSON writer and
// reader, prefab loading, copying components). A record (or a component) lists its fields
// once, in the order they are saved:
//   void Fields(FieldVisitor& v) { v.Field("gold", gold); v.Field("itemList", itemList); }
// and the visitor decides whether each call reads into the field or writes it out.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace dm {

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual bool IsReading() const = 0;

  virtual void Field(const char* name, std::int32_t& value) = 0;
  virtual void Field(const char* name, std::int64_t& value) = 0;
  virtual void Field(const char* name, float& value) = 0;
  virtual void Field(const char* name, bool& value) = 0;
  virtual void Field(const char* name, std::string& value) = 0;
  virtual void Field(const char* name, glm::vec2& value) = 0;   // JSON [x,y]
  virtual void Field(const char* name, glm::vec3& value) = 0;   // [x,y,z]
  virtual void Field(const char* name, glm::vec4& value) = 0;   // [x,y,z,w] (also colours r,g,b,a)
  virtual void Field(const char* name, glm::ivec3& value) = 0;  // [x,y,z]
  virtual void Field(const char* name, std::vector<std::int32_t>& value) = 0;
  virtual void Field(const char* name, std::vector<float>& value) = 0;
  virtual void Field(const char* name, std::vector<bool>& value) = 0;
  virtual void Field(const char* name, std::vector<std::string>& value) = 0;
  virtual void Field(const char* name, std::vector<glm::vec3>& value) = 0;  // [[x,y,z],...]

  // Nested record R (has void Fields(FieldVisitor&)).
  template <class R>
  void Field(const char* name, R& record) {
    static_assert(requires(R& r, FieldVisitor& v) { r.Fields(v); },
                  "FieldVisitor::Field: the type is neither a supported value type nor a "
                  "record with void Fields(FieldVisitor&)");
    RecordField(name, [&record](FieldVisitor& visitor) { record.Fields(visitor); });
  }

  // List of records. A reader replaces the whole list: every element starts as a
  // default-constructed R, so members absent from an element keep R's constructor values.
  template <class R>
  void Field(const char* name, std::vector<R>& records) {
    static_assert(requires(R& r, FieldVisitor& v) { r.Fields(v); },
                  "FieldVisitor::Field: the list's element type is neither a supported value "
                  "type nor a record with void Fields(FieldVisitor&)");
    RecordListField(
        name, records.size(),
        [&records](std::size_t count) {
          records.clear();
          records.resize(count);
        },
        [&records](std::size_t index, FieldVisitor& visitor) { records[index].Fields(visitor); });
  }

 protected:
  using VisitRecord = std::function<void(FieldVisitor& visitor)>;
  using ResetList = std::function<void(std::size_t count)>;
  using VisitElement = std::function<void(std::size_t index, FieldVisitor& visitor)>;

  // The type-erased hooks behind the two templates. A visitor hands `visit` a visitor for
  // the nested record. For a list, a writer visits elements 0 to size-1; a reader calls
  // reset(count) first (leaving `count` default records) and then visits each of them.
  virtual void RecordField(const char* name, const VisitRecord& visit) = 0;
  virtual void RecordListField(const char* name, std::size_t size, const ResetList& reset,
                               const VisitElement& visit) = 0;
};

}  // namespace dm
