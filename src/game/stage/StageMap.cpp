/*
 * Turns the JSON of a stage map into a GSE_MainClass, builds game objects from its entries, and
 * records a built stage back into the same form. LoadStageMap fetches the text and ParseStageMap
 * reads it list by list; bad values are logged and replaced, and bad entries are logged and
 * skipped. PlaceStageEntry builds one object from one entry, and RecordStage goes the other way.
 * Numbers are stored as integers ten times the real value, with ToMapInt and FromMapInt converting
 * between the two. The tables kStageLists and kStageBehaviours tell both directions which lists
 * and option fields exist.
 */
#include "game/stage/StageMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <utility>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/json/FieldVisitor.h"
#include "engine/json/Json.h"
#include "engine/json/JsonUtility.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/core/TextCut.h"

namespace dm::game {

// The strings are the keys of the JSON. ReadName, ReadTransform and ReadOption look for the same
// keys, so a change here has to be made there too.
void GSE_SubClass::Fields(FieldVisitor& visitor) {
  visitor.Field("Name", Name);
  visitor.Field("Transform", Transform);
  visitor.Field("Option", Option);
}

// Reading goes by the list names in kStageLists; these keys have to match them for a written map
// to load again.
void GSE_MainClass::Fields(FieldVisitor& visitor) {
  visitor.Field("InGamePlane", InGamePlane);
  visitor.Field("InGameObject", InGameObject);
  visitor.Field("InGamePlayer", InGamePlayer);
  visitor.Field("InGameMissionObject", InGameMissionObject);
}

std::int32_t ToMapInt(float value) {
  // One single-precision product, then round-to-nearest-even (the default rounding mode).
  const float scaled = value * 10.0f;
  // NaN fails both comparisons below and would reach the cast, whose result is then undefined.
  if (std::isnan(scaled)) return 0;
  // The largest 32-bit integer has no exact float, so the test is against 2^31 itself. Larger
  // values are held at the limit because casting them would be undefined.
  if (scaled >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
  if (scaled <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  // Ties go to the even integer: 1.25 is scaled to 12.5 and stored as 12, while 1.75 is scaled to
  // 17.5 and stored as 18.
  return static_cast<std::int32_t>(std::nearbyint(scaled));
}

float FromMapInt(std::int32_t stored) { return static_cast<float>(stored) / 10.0f; }

// Unlike FromMapInt this divides as integers and so yields whole numbers: 25 becomes 2 and -25
// becomes -2.
float OptionFromMapInt(std::int32_t stored) { return static_cast<float>(stored / 10); }

// "Cone (3)" gives the template "Cone" and the number 3. A name without a well-formed number at
// its end still gives its template name, and the number keeps its default.
StageEntryName ParseEntryName(std::string_view name) {
  StageEntryName parsed;
  // Without a space, find returns npos and the whole name is the template name.
  parsed.templateName = std::string(name.substr(0, name.find(' ')));
  // Copies made in the layout tool are numbered "Name (n)".
  const std::size_t open = name.rfind(" (");
  // The shortest suffix, a space, two brackets and one digit, takes 4 characters.
  if (open == std::string_view::npos || name.size() < open + 4 || name.back() != ')') return parsed;
  const std::string_view digits = name.substr(open + 2, name.size() - open - 3);
  // Nine digits make at most 999999999, which fits an int, so the loop below cannot overflow.
  if (digits.empty() || digits.size() > 9) return parsed;
  int number = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return parsed;
    number = number * 10 + (c - '0');
  }
  parsed.number = number;
  return parsed;
}

// Multi maps have at least two digits, so 3 gives "M03"; numbered stages are not padded, so 3
// gives "3". Challenge mode has a single map and ignores the number.
std::string StageMapPath(GameMode gm, int stageNumber) {
  switch (gm) {
    case GameMode::GM_MULTI: {
      char digits[16] = {};
      std::snprintf(digits, sizeof digits, "%02d", stageNumber);
      return std::string("Json/mapData/M") + digits;
    }
    case GameMode::GM_CHALLENGE: return "Json/mapData/challenge";
    case GameMode::GM_STAGE: break;
  }
  return "Json/mapData/" + std::to_string(stageNumber);
}

namespace {

constexpr std::size_t kMaxLoggedNameLength = 64;

void MapWarning(std::string_view source, std::string_view problem) {
  Log::Warning("Stage map " + std::string(source) + ": " + std::string(problem));
}

// `List[index] "Name"`, or `List[index]` before the name is known.
std::string EntryLabel(const StageEntryRef& ref, std::string_view name = {}) {
  std::string label = std::string(ref.list) + "[" + std::to_string(ref.index) + "]";
  if (!name.empty()) {
    std::string shown = CutUtf8(name, kMaxLoggedNameLength);
    // The shortening is for the log; the entry itself keeps its name.
    if (name.size() > kMaxLoggedNameLength) shown += "...";
    label += " \"" + shown + "\"";
  }
  return label;
}

void EntryWarning(const StageEntryRef& ref, std::string_view name, std::string_view problem) {
  MapWarning(ref.source, EntryLabel(ref, name) + ": " + std::string(problem));
}

// One stored value: integers as they are (saturated to 32 bits), other numbers rounded
// half to even. False for anything that is not a number.
bool ReadStoredValue(const Json& value, std::int32_t& out, bool& wasRounded) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  wasRounded = false;
  // Unsigned numbers also pass is_number_integer, so they are taken first. Read as a signed 64-bit
  // value, a very large one could turn negative before it is clamped.
  if (value.is_number_unsigned()) {
    out = static_cast<std::int32_t>(std::min<std::uint64_t>(value.get<std::uint64_t>(), kMax));
    return true;
  }
  if (value.is_number_integer()) {
    out = static_cast<std::int32_t>(std::clamp<std::int64_t>(value.get<std::int64_t>(), kMin, kMax));
    return true;
  }
  if (value.is_number_float()) {
    const float number = value.get<float>();
    // An infinite or NaN value counts as unusable, and the caller puts its fallback in its place.
    if (!std::isfinite(number)) return false;
    const float rounded = std::nearbyint(number);
    out = rounded >= 2147483648.0f    ? std::numeric_limits<std::int32_t>::max()
          : rounded <= -2147483648.0f ? std::numeric_limits<std::int32_t>::min()
                                      : static_cast<std::int32_t>(rounded);
    // Set for any number held as floating point, even 3.0, whose value rounding does not change.
    wasRounded = true;
    return true;
  }
  return false;
}

// Reads an array of stored values into `out` (at most `maxCount`); unusable elements take
// the value of `fallback(index)`. Each kind of problem is logged once for the entry.
template <class Fallback, class Bound>
void ReadStoredList(const Json& array, std::size_t maxCount, const char* key, const StageEntryRef& ref,
                    std::string_view name, Fallback fallback, Bound bound, std::vector<std::int32_t>& out) {
  // The limit is applied before reserving, so an overlong list in the file does not decide how
  // much memory is taken.
  const std::size_t count = std::min(array.size(), maxCount);
  out.clear();
  out.reserve(count);
  bool rounded = false, unusable = false, clamped = false;
  for (std::size_t i = 0; i < count; ++i) {
    std::int32_t value = 0;
    bool wasRounded = false;
    if (!ReadStoredValue(array[i], value, wasRounded)) {
      unusable = true;
      // The element is replaced and not dropped, because the meaning of a value depends on its
      // position in the list.
      value = fallback(i);
    }
    rounded = rounded || wasRounded;
    const std::int32_t limit = bound(i);
    // The limit holds in both directions and is checked for fallback values too.
    if (value > limit || value < -limit) {
      clamped = true;
      value = std::clamp(value, -limit, limit);
    }
    out.push_back(value);
  }
  // Warnings wait until the loop is done: the flags merge any number of bad values into one
  // message per kind.
  const std::string field(key);
  if (array.size() > maxCount) {
    EntryWarning(ref, name, field + " has " + std::to_string(array.size()) + " values; only the first " +
                                std::to_string(maxCount) + " are kept");
  }
  if (unusable) EntryWarning(ref, name, field + " has values that are not numbers; they use the defaults");
  if (rounded) EntryWarning(ref, name, field + " has values that are not integers; they are rounded");
  if (clamped) EntryWarning(ref, name, field + " has values out of range; they are clamped");
}

// Indices 0 to 5 are position and angles, 6 to 8 the scale. Defaults are in stored form, so 10
// stands for a scale of 1.
std::int32_t TransformDefault(std::size_t index) { return index >= 6 ? 10 : 0; }  // scale 1
std::int32_t TransformBound(std::size_t index) {
  return index >= 6 ? kStageMaxStoredScale : kStageMaxStoredValue;
}

bool ReadName(const Json& entry, const StageEntryRef& ref, std::string& name) {
  const auto found = entry.find("Name");
  std::string problem;
  if (found == entry.end()) {
    problem = "no Name";
  } else if (!found->is_string()) {
    problem = "Name is not a string";
  } else {
    // Filled in before the checks, so the warning for a refused name can still quote it.
    name = found->get<std::string>();
    const std::string templateName = ParseEntryName(name).templateName;
    if (name.size() > kStageMaxNameLength) {
      problem = "Name is longer than " + std::to_string(kStageMaxNameLength) + " characters";
    } else if (templateName.empty()) {
      problem = "no template name before the first space";
    } else if (templateName.find_first_of("/\\") != std::string::npos || templateName == "." ||
               templateName == "..") {
      // PlaceStageEntry appends the template name to the folder of its group. A separator or a dot
      // name would make the path lead somewhere else.
      problem = "the template name is not a plain name";
    } else {
      return true;
    }
  }
  EntryWarning(ref, name, problem + "; skipped");
  return false;
}

// Leaves exactly nine values in out.Transform whatever the entry holds; ReadEntry indexes the
// scale values without checking the size.
void ReadTransform(const Json& entry, const StageEntryRef& ref, GSE_SubClass& out) {
  const auto found = entry.find("Transform");
  if (found == entry.end() || !found->is_array()) {
    EntryWarning(ref, out.Name,
                 std::string(found == entry.end() ? "no Transform" : "Transform is not a list") +
                     "; it is placed at position 0, angle 0, scale 1");
    out.Transform.clear();
  } else {
    ReadStoredList(*found, kStageTransformCount, "Transform", ref, out.Name, TransformDefault, TransformBound,
                   out.Transform);
  }
  if (out.Transform.size() < kStageTransformCount) {
    // A missing or wrongly typed Transform has been reported above; this message is for a list
    // that is too short.
    if (found != entry.end() && found->is_array()) {
      EntryWarning(ref, out.Name,
                   "Transform has " + std::to_string(out.Transform.size()) +
                       " values, not 9; the missing ones are position 0, angle 0, scale 1");
    }
    for (std::size_t i = out.Transform.size(); i < kStageTransformCount; ++i) out.Transform.push_back(TransformDefault(i));
  }
}

// An empty Option is a valid result: ApplyStageOptions then has no values to write, and the
// template's settings stay.
void ReadOption(const Json& entry, const StageEntryRef& ref, GSE_SubClass& out) {
  out.Option.clear();
  const auto found = entry.find("Option");
  if (found == entry.end()) {
    EntryWarning(ref, out.Name, "no Option; its behaviours keep their template settings");
    return;
  }
  if (!found->is_array()) {
    EntryWarning(ref, out.Name, "Option is not a list; its behaviours keep their template settings");
    return;
  }
  // An element that is not a number becomes 0, so the options after it keep their places.
  ReadStoredList(
      *found, kStageMaxOptionCount, "Option", ref, out.Name, [](std::size_t) { return 0; },
      [](std::size_t) { return kStageMaxStoredValue; }, out.Option);
}

bool ReadEntry(const Json& entry, const StageEntryRef& ref, GSE_SubClass& out) {
  if (!entry.is_object()) {
    EntryWarning(ref, {}, "not an object; skipped");
    return false;
  }
  // The name is read first because the warnings of the later steps quote it. On a false return the
  // entry may be partly filled, and ReadList drops it.
  if (!ReadName(entry, ref, out.Name)) return false;
  ReadTransform(entry, ref, out);
  // A zero scale flattens the object to nothing: its colliders and the autopilot's view of it
  // divide by that scale. (Stored values are integers, so every one of them is finite.)
  for (std::size_t i = 6; i < kStageTransformCount; ++i) {
    // Tested on the stored integer, after rounding: a scale written as 0.4 has become 0 by now and
    // is skipped as well.
    if (out.Transform[i] == 0) {
      EntryWarning(ref, out.Name, "Transform has a scale of 0; skipped");
      return false;
    }
  }
  ReadOption(entry, ref, out);
  return true;
}

void ReadList(const Json& root, const StageList& list, std::string_view source, GSE_MainClass& out) {
  // The table holds a pointer to a member, so one function fills whichever vector of the map the
  // list belongs to.
  std::vector<GSE_SubClass>& entries = out.*(list.entries);
  entries.clear();
  const auto found = root.find(list.listName);
  const std::string listName(list.listName);
  if (found == root.end()) {
    MapWarning(source, "no " + listName + " list; it stays empty");
    return;
  }
  if (!found->is_array()) {
    MapWarning(source, listName + " is not a list; it stays empty");
    return;
  }
  const std::size_t count = std::min(found->size(), kStageMaxEntriesPerList);
  if (found->size() > count) {
    MapWarning(source, listName + " has " + std::to_string(found->size()) + " entries; only the first " +
                           std::to_string(count) + " are kept");
  }
  entries.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    GSE_SubClass entry;
    // The index in warnings is the position in the file. After a skipped entry it differs from the
    // position in the resulting vector.
    if (ReadEntry((*found)[i], StageEntryRef{source, list.listName, i}, entry)) entries.push_back(std::move(entry));
  }
}

// Reads or writes the option fields of one behaviour through the component's field list;
// every other field is left alone.
class OptionFieldVisitor final : public FieldVisitor {
 public:
  // Keeps a reference to the behaviour, which must outlive the visitor; both callers pass an
  // element of kStageBehaviours.
  OptionFieldVisitor(const StageBehaviour& behaviour, bool reading) : behaviour_(behaviour), reading_(reading) {}

  // Values to write into the component (reading) for the first `count` options.
  void SetIncoming(const std::array<float, kStageOptionsPerBehaviour>& values, std::size_t count) {
    values_ = values;
    count_ = count;
  }
  const std::array<float, kStageOptionsPerBehaviour>& values() const { return values_; }

  // Tells the component the direction: true when values go into its fields, false when they are
  // collected from them.
  bool IsReading() const override { return reading_; }
  void Field(const char* name, float& value) override {
    for (std::size_t i = 0; i < kStageOptionsPerBehaviour; ++i) {
      // Fields are matched by name, so the order in which the component lists them does not
      // matter; the place in optionFields decides which option belongs to which field.
      if (std::string_view(name) != behaviour_.optionFields[i]) continue;
      if (reading_) {
        // Fields from count_ on keep what the template gave them. With two options supplied, the
        // third field is not touched.
        if (i < count_) value = values_[i];
      } else {
        values_[i] = value;
      }
    }
  }
  void Field(const char*, std::int32_t&) override {}
  void Field(const char*, std::int64_t&) override {}
  void Field(const char*, bool&) override {}
  void Field(const char*, std::string&) override {}
  void Field(const char*, glm::vec2&) override {}
  void Field(const char*, glm::vec3&) override {}
  void Field(const char*, glm::vec4&) override {}
  void Field(const char*, glm::ivec3&) override {}
  void Field(const char*, std::vector<std::int32_t>&) override {}
  void Field(const char*, std::vector<float>&) override {}
  void Field(const char*, std::vector<bool>&) override {}
  void Field(const char*, std::vector<std::string>&) override {}
  void Field(const char*, std::vector<glm::vec3>&) override {}

 protected:
  void RecordField(const char*, const VisitRecord&) override {}
  void RecordListField(const char*, std::size_t, const ResetList&, const VisitElement&) override {}

 private:
  const StageBehaviour& behaviour_;
  bool reading_ = false;
  // Starts at zero, so when collecting, an option field the component does not list comes out as
  // 0.
  std::array<float, kStageOptionsPerBehaviour> values_{};
  std::size_t count_ = 0;
};

// The behaviour of the table a component is, if any.
const StageBehaviour* BehaviourOf(const Component& component) {
  const std::string_view type = component.TypeName();
  for (const StageBehaviour& behaviour : kStageBehaviours) {
    // Returns the address of the table element itself; ReadStageOptions compares these addresses
    // to tell behaviours apart.
    if (type == behaviour.typeName) return &behaviour;
  }
  return nullptr;
}

// Looks at direct children and returns the first match; deeper objects of the same name are not
// considered.
Transform* ChildNamed(const Transform& parent, std::string_view name) {
  for (Transform* child : parent.children()) {
    if (child->gameObject()->name() == name) return child;
  }
  return nullptr;
}

}  // namespace

bool ParseStageMap(std::string_view text, std::string_view source, GSE_MainClass& out) {
  // Reset before anything can fail, so a false return leaves an empty map and no entries from an
  // earlier stage.
  out = GSE_MainClass{};
  Json root;
  std::string error;
  if (!ParseJson(text, root, &error, kStageMaxMapBytes)) {
    MapWarning(source, "not readable (" + error + "); nothing is placed");
    return false;
  }
  if (!root.is_object()) {
    MapWarning(source, "not a JSON object; nothing is placed");
    return false;
  }
  for (const StageList& list : kStageLists) ReadList(root, list, source, out);
  // A stage has one player's bus; further entries would be built and driven by the same
  // controls.
  if (out.InGamePlayer.size() > 1) {
    MapWarning(source, "InGamePlayer has " + std::to_string(out.InGamePlayer.size()) +
                           " entries; only the first bus is kept");
    out.InGamePlayer.resize(1);
  }
  // True means that the text was a JSON object. Lists may still be empty and entries may have been
  // skipped, each with its own warning.
  return true;
}

bool LoadStageMap(std::string_view resourcePath, GSE_MainClass& out) {
  // Needed here as well, because the two early returns below do not reach the reset in
  // ParseStageMap.
  out = GSE_MainClass{};
  const auto asset = Resources::Load<TextAsset>(resourcePath);
  if (!asset) {
    MapWarning(resourcePath, "no such map; nothing is placed");
    return false;
  }
  if (asset->text.empty()) {
    MapWarning(resourcePath, "the map is empty; nothing is placed");
    return false;
  }
  // The resource path also serves as the source name in the warnings.
  return ParseStageMap(asset->text, resourcePath, out);
}

bool LoadStageMap(GameMode gm, int stageNumber, GSE_MainClass& out) {
  return LoadStageMap(StageMapPath(gm, stageNumber), out);
}

std::string StageMapToJson(const GSE_MainClass& map) { return JsonUtility::ToJson(map); }

void ApplyStageOptions(GameObject& object, const std::vector<std::int32_t>& option, const StageEntryRef& ref,
                       std::string_view entryName) {
  for (const auto& component : object.components()) {
    // A destroyed component can still be in the object's list and must not be given options.
    if (component->IsDestroyed()) continue;
    const StageBehaviour* behaviour = BehaviourOf(*component);
    if (behaviour == nullptr) continue;
    // Values beyond the options a behaviour takes are not used here, and a shorter list is allowed
    // after a warning.
    const std::size_t count = std::min(option.size(), kStageOptionsPerBehaviour);
    if (count < kStageOptionsPerBehaviour) {
      EntryWarning(ref, entryName,
                   std::string(behaviour->typeName) + " needs 3 options, the entry has " + std::to_string(count) +
                       "; the others keep the template's values");
    }
    std::array<float, kStageOptionsPerBehaviour> values{};
    for (std::size_t i = 0; i < count; ++i) {
      // Stored options of 20, 35 and 0 reach the component as 2, 3 and 0.
      values[i] = OptionFromMapInt(option[i]);
      // Tested after the division: a stored -5 has already become 0 and raises no warning, while
      // -10 becomes -1 and is replaced by 0 unless the table allows negative values for that
      // option.
      if (values[i] < 0.0f && !behaviour->mayBeNegative[i]) {
        EntryWarning(ref, entryName,
                     std::string(behaviour->typeName) + " option " + behaviour->optionFields[i] + " is negative; 0 is used");
        values[i] = 0.0f;
      }
    }
    OptionFieldVisitor visitor(*behaviour, true);
    visitor.SetIncoming(values, count);
    // The component's own field list drives the writing; the visitor picks out the float fields
    // named in the table.
    component->Fields(visitor);
  }
}

std::vector<std::int32_t> ReadStageOptions(const GameObject& object) {
  std::vector<std::int32_t> option;
  // Written in table order, whatever order the components were added in.
  for (const StageBehaviour& behaviour : kStageBehaviours) {
    for (const auto& component : object.components()) {
      // Comparing addresses is enough, since BehaviourOf returns a pointer into the same table
      // this loop walks through.
      if (component->IsDestroyed() || BehaviourOf(*component) != &behaviour) continue;
      OptionFieldVisitor visitor(behaviour, false);
      component->Fields(visitor);
      // An option of 3 is recorded as 30, which OptionFromMapInt turns back into 3.
      for (const float value : visitor.values()) option.push_back(ToMapInt(value));
      // One live component is recorded for each behaviour; a second one of the same type on the
      // object is passed over.
      break;
    }
  }
  return option;
}

// Returns null when the group is null or the template is missing or cannot be built, and leaves
// the other entries to the caller.
GameObject* PlaceStageEntry(Transform* group, const GSE_SubClass& entry, const StageEntryRef& ref,
                            std::string_view templateOverride) {
  if (group == nullptr) return nullptr;
  // An override replaces the template that is built; the object still takes its name, transform
  // and options from the entry.
  const std::string templateName =
      templateOverride.empty() ? ParseEntryName(entry.Name).templateName : std::string(templateOverride);
  // The name of the group's object is also the name of the template folder, so renaming a group
  // changes where its templates are looked for.
  const std::string path = "Prefabs/Ingame/" + group->gameObject()->name() + "/" + templateName;
  if (templateName.empty() || !Resources::Exists<Prefab>(path)) {
    EntryWarning(ref, entry.Name, "no template " + path + "; skipped");
    return nullptr;
  }
  const auto prefab = Resources::Load<Prefab>(path);
  GameObject* object = prefab ? Instantiate(*prefab, group) : nullptr;
  if (object == nullptr) {
    EntryWarning(ref, entry.Name, "the template " + path + " could not be built; skipped");
    return nullptr;
  }
  // The full name is kept, with a copy number such as "(3)", so RecordStage writes the same name
  // back.
  object->SetName(entry.Name);

  // Entries from ParseStageMap have nine values by now; this covers an entry that was put together
  // in another way.
  if (entry.Transform.size() != kStageTransformCount) {
    EntryWarning(ref, entry.Name,
                 "Transform has " + std::to_string(entry.Transform.size()) +
                     " values, not 9; the missing ones are position 0, angle 0, scale 1");
  }
  const auto value = [&entry](std::size_t i) {
    // The default is in stored form and passes through FromMapInt as well: a missing scale value
    // of 10 becomes 1.0.
    return FromMapInt(i < entry.Transform.size() ? entry.Transform[i] : TransformDefault(i));
  };
  Transform* transform = object->transform();
  transform->SetLocalPosition(glm::vec3(value(0), value(1), value(2)));
  transform->SetLocalEulerAngles(glm::vec3(value(3), value(4), value(5)));
  transform->SetLocalScale(glm::vec3(value(6), value(7), value(8)));
  ApplyStageOptions(*object, entry.Option, ref, entry.Name);
  return object;
}

GSE_SubClass RecordStageEntry(const GameObject& object, std::string name) {
  GSE_SubClass entry;
  entry.Name = std::move(name);
  const Transform* transform = object.transform();
  const glm::vec3 position = transform->localPosition();
  const glm::vec3 angles = transform->localEulerAngles();
  const glm::vec3 scale = transform->localScale();
  // The order is fixed, position, angles and then scale, because PlaceStageEntry reads them back
  // by index as 0 to 2, 3 to 5 and 6 to 8.
  entry.Transform = {ToMapInt(position.x), ToMapInt(position.y), ToMapInt(position.z),
                     ToMapInt(angles.x),   ToMapInt(angles.y),   ToMapInt(angles.z),
                     ToMapInt(scale.x),    ToMapInt(scale.y),    ToMapInt(scale.z)};
  entry.Option = ReadStageOptions(object);
  return entry;
}

GSE_MainClass RecordStage(const Transform& root) {
  GSE_MainClass map;
  for (const StageList& list : kStageLists) {
    const Transform* group = ChildNamed(root, list.groupName);
    // A stage without this group leaves its list empty and the other lists are still recorded.
    if (group == nullptr) continue;
    // The bus is recorded as "PlayerCar" whatever its object is called, which makes that its
    // template name when the map is placed again without an override.
    const bool isPlayer = std::string_view(list.groupName) == "Player";
    std::vector<GSE_SubClass>& entries = map.*(list.entries);
    for (const Transform* child : group->children()) {
      const GameObject& object = *child->gameObject();
      entries.push_back(RecordStageEntry(object, isPlayer ? std::string("PlayerCar") : object.name()));
    }
  }
  return map;
}

}  // namespace dm::game
