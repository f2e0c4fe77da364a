/*
 * Checks how the data folder is chosen from an XDG value and a home folder, and how an override
 * replaces that choice and is made on disk. Product and override are set through static calls and
 * outlive a test, so each test resets what it changed before it ends.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "TempFolder.h"

namespace dm {
namespace {

TEST(DataFolder, DefaultFollowsXdgRulesAndIsNamedAfterTheProduct) {
  Product product;
  product.fileName = "parkgame";
  Application::SetProduct(product);
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/srv/data", "/home/p", "/srv/data/parkgame"},
      {"/srv/data/", "/home/p", "/srv/data/parkgame"},
      {nullptr, "/home/p", "/home/p/.local/share/parkgame"},
      {"", "/home/p", "/home/p/.local/share/parkgame"},
      {"relative/dir", "/home/p/", "/home/p/.local/share/parkgame"},  // relative XDG values are invalid
      {nullptr, nullptr, "./parkgame-data"},
  };
  for (const Case& c : cases) {
    // Streaming a null char pointer is undefined, so the message puts "(null)" in its place.
    EXPECT_EQ(DataFolder::DefaultFor(c.xdg, c.home), c.expected)
        << (c.xdg ? c.xdg : "(null)") << " / " << (c.home ? c.home : "(null)");
  }
  Application::SetProduct(Product());
}

TEST(DataFolder, OverrideIsCreatedOnDemand) {
  test::TempFolder temp;
  // The trailing slash is dropped again by Path(). Setting the override touches no disk; Ensure()
  // makes "b" together with its missing parent "a".
  DataFolder::SetOverride(temp.File("a/b") + "/");
  EXPECT_EQ(DataFolder::Path(), temp.File("a/b"));
  EXPECT_FALSE(temp.Exists("a/b"));
  EXPECT_TRUE(DataFolder::Ensure());
  EXPECT_TRUE(temp.Exists("a/b"));
  // File() joins with exactly one slash, whether or not the name starts with one.
  EXPECT_EQ(DataFolder::File("/Json/userInfo.json"), temp.File("a/b") + "/Json/userInfo.json");
  EXPECT_EQ(DataFolder::File("settings.json"), temp.File("a/b") + "/settings.json");

  // A file where the folder should be: a clear error, no crash.
  temp.Write("plain", "x");
  DataFolder::SetOverride(temp.File("plain"));
  LogCapture log;
  EXPECT_FALSE(DataFolder::Ensure());
  EXPECT_TRUE(log.Contains("Cannot create the data folder"));
  DataFolder::SetOverride("");
}

}  // namespace
}  // namespace dm
