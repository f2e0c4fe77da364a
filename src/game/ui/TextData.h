#pragma once
// The "Json/textData" resource: one list of sentences per language.
#include <string>
#include <vector>

#include "engine/json/FieldVisitor.h"
#include "game/ui/Language.h"

namespace dm::game {

struct TextData {
  std::vector<std::string> ko, en, ja, zh_CN, zh_TW, de, it, es, fr, id, pt, vi, tr, th, ru, hi;

  void Fields(FieldVisitor& v) {
    v.Field("ko", ko);
    v.Field("en", en);
    v.Field("ja", ja);
    v.Field("zh_CN", zh_CN);
    v.Field("zh_TW", zh_TW);
    v.Field("de", de);
    v.Field("it", it);
    v.Field("es", es);
    v.Field("fr", fr);
    v.Field("id", id);
    v.Field("pt", pt);
    v.Field("vi", vi);
    v.Field("tr", tr);
    v.Field("th", th);
    v.Field("ru", ru);
    v.Field("hi", hi);
  }

  // The list of a language; an empty list for a value outside the sixteen.
  std::vector<std::string> GetLanguage(LANGUAGE languageCode) const;
};

}  // namespace dm::game
