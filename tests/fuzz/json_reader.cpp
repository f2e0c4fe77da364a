// The JSON reader of every record and data file: the parse never throws or recurses without
// bound, what it accepts dumps to text that parses back to the same, and reading a record of
// every field kind from any document stays within the record.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/json/Json.h"
#include "engine/json/JsonUtility.h"
#include "support/FuzzSupport.h"

namespace {

struct Inner {
  std::string Name;
  std::vector<std::int32_t> Transform;
  void Fields(dm::FieldVisitor& v) {
    v.Field("Name", Name);
    v.Field("Transform", Transform);
  }
};

struct EveryKind {
  std::int32_t i = 1;
  std::int64_t l = 2;
  float f = 3.0f;
  bool b = true;
  std::string s = "s";
  glm::vec2 v2{0.0f};
  glm::vec3 v3{0.0f};
  glm::vec4 v4{0.0f};
  glm::ivec3 iv{0};
  std::vector<std::int32_t> li;
  std::vector<float> lf;
  std::vector<bool> lb;
  std::vector<std::string> ls;
  std::vector<glm::vec3> lv;
  Inner inner;
  std::vector<Inner> inners;
  void Fields(dm::FieldVisitor& v) {
    v.Field("i", i);
    v.Field("l", l);
    v.Field("f", f);
    v.Field("b", b);
    v.Field("s", s);
    v.Field("v2", v2);
    v.Field("v3", v3);
    v.Field("v4", v4);
    v.Field("iv", iv);
    v.Field("li", li);
    v.Field("lf", lf);
    v.Field("lb", lb);
    v.Field("ls", ls);
    v.Field("lv", lv);
    v.Field("inner", inner);
    v.Field("inners", inners);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = dm::fuzz::AsText(data, size);
  dm::Json doc;
  if (dm::ParseJson(text, doc)) {
    const std::string dumped = dm::DumpJson(doc);
    dm::Json again;
    std::string error;
    dm::fuzz::Require(dm::ParseJson(dumped, again, &error), "a dump parses back");
    dm::fuzz::Require(dm::DumpJson(again) == dumped, "a dump of the parse of a dump is the same text");
  }
  EveryKind record;
  if (dm::JsonUtility::FromJson(text, record)) {
    const std::string written = dm::JsonUtility::ToJson(record);
    EveryKind back;
    dm::fuzz::Require(dm::JsonUtility::FromJson(written, back), "a written record reads back");
  }
  nlohmann::json plain;
  if (dm::ParseJson(text, plain)) (void)dm::DumpJson(plain);
  return 0;
}
