#include <gtest/gtest.h>

#include <string>

#include "engine/core/TextCut.h"

namespace dm {
namespace {

TEST(TextCut, CutsOnCharacterBoundaries) {
  struct Case {
    std::string text;
    std::size_t max;
    std::string expected;
  };
  const std::string euro = "\xE2\x82\xAC";  // three bytes
  const std::string emoji = "\xF0\x9F\x9A\x8C";  // four bytes
  const Case cases[] = {
      {"short", 16, "short"},
      {"exactly", 7, "exactly"},
      {"abcdef", 3, "abc"},
      {euro + euro + euro + euro + euro + euro, 16, euro + euro + euro + euro + euro},  // 15 of 18 bytes
      {euro + euro, 3, euro},
      {euro + euro, 4, euro},
      {euro, 2, ""},
      {"a" + emoji + "b", 4, "a"},
      {"a" + emoji + "b", 5, "a" + emoji},
      {"\xC3\xA9\xC3\xA9", 3, "\xC3\xA9"},
      // Bytes that are not UTF-8 are cut like single characters and never made worse.
      {"\xFF\xFE\xFD", 2, "\xFF\xFE"},
      {"\x80\x80\x80\x80\x80", 2, "\x80\x80"},
      {"", 0, ""},
      {"abc", 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CutUtf8(c.text, c.max), c.expected) << c.text.size() << " bytes cut to " << c.max;
  }
}

}  // namespace
}  // namespace dm
