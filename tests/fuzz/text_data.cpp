// The localised text file: any text reads (or is refused) without harm, and every language's
// list can be asked for.
#include "engine/json/JsonUtility.h"
#include "game/ui/TextData.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  dm::game::TextData texts;
  if (!dm::JsonUtility::FromJson(dm::fuzz::AsText(data, size), texts)) return 0;
  for (int language = -1; language <= 16; ++language) {
    (void)texts.GetLanguage(static_cast<dm::game::LANGUAGE>(language));
  }
  (void)dm::JsonUtility::ToJson(texts);
  return 0;
}
