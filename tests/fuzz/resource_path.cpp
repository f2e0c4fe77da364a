// Resource paths from maps and data files: a normalised path never reaches outside the asset
// roots and normalising it again changes nothing.
#include "engine/resources/ResourcePath.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view path = dm::fuzz::AsText(data, size);
  std::string clean;
  if (dm::NormaliseResourcePath(path, clean)) {
    dm::fuzz::Require(clean.find('\0') == std::string::npos, "no NUL");
    dm::fuzz::Require(clean.empty() || clean.front() != '/', "relative");
    dm::fuzz::Require(("/" + clean + "/").find("/../") == std::string::npos, "no step up");
    std::string twice;
    dm::fuzz::Require(dm::NormaliseResourcePath(clean, twice) && twice == clean, "normalising is idempotent");
  }
  const std::string shown = dm::Printable(path);
  for (const char c : shown) dm::fuzz::Require(static_cast<unsigned char>(c) >= 0x20, "printable");
  (void)dm::ToLowerAscii(path);
  return 0;
}
