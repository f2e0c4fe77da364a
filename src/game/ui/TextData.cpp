/*
 * Maps a language code to one of TextData's sentence lists and returns it by value, so callers get
 * a copy of their own.
 */
#include "game/ui/TextData.h"

namespace dm::game {

std::vector<std::string> TextData::GetLanguage(LANGUAGE languageCode) const {
  switch (languageCode) {
    case LANGUAGE::KO: return ko;
    case LANGUAGE::EN: return en;
    case LANGUAGE::JA: return ja;
    case LANGUAGE::ZH_CH: return zh_CN;
    case LANGUAGE::ZH_TW: return zh_TW;
    case LANGUAGE::DE: return de;
    case LANGUAGE::IT: return it;
    case LANGUAGE::ES: return es;
    case LANGUAGE::FR: return fr;
    case LANGUAGE::IN: return id;
    case LANGUAGE::PT: return pt;
    case LANGUAGE::VI: return vi;
    case LANGUAGE::TR: return tr;
    case LANGUAGE::TH: return th;
    case LANGUAGE::RU: return ru;
    case LANGUAGE::HI: return hi;
  }
  // A value without a case above falls through to this empty list.
  return {};
}

}  // namespace dm::game
