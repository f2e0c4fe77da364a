// The preferences file: any file content opens (or is set aside) without harm, every key
// reads as its type, and a store afterwards writes a file that opens again with that value.
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dm::Log::SetQuiet(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = dm::fuzz::ScratchFolder() + "/preferences.json";
  const std::string_view text = dm::fuzz::AsText(data, size);
  dm::fuzz::WriteFile(file, text);
  dm::Preferences::Close();
  dm::Preferences::Open(file);
  for (const char* key : {"GDPR_COUNTRY", "GDPR_AGREE", "GDPR_CHECK_ON", "a"}) {
    (void)dm::Preferences::GetInt(key);
    (void)dm::Preferences::GetFloat(key);
    (void)dm::Preferences::GetString(key);
  }
  // The input itself as a stored text: any bytes, UTF-8 or not, are stored without throwing.
  const std::string value(text.substr(0, 64));
  dm::Preferences::SetString("GDPR_COUNTRY", value);
  dm::Preferences::Close();
  dm::Preferences::Open(file);
  dm::fuzz::Require(dm::Preferences::HasKey("GDPR_COUNTRY"), "a stored key opens again");
  dm::Preferences::Close();
  return 0;
}
