/*
 * Checks how resource paths are matched to files, cached, listed and refused. The Resources
 * functions work on static state, so each test starts with a TempAssets that replaces the roots
 * with a fresh folder. Files written through its helpers are indexed at once, while files written
 * directly stay unseen until Refresh. Loads give shared pointers, and comparing these shows
 * whether the cache was used.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "TempAssets.h"

namespace dm {
namespace {

TEST(Resources, PathsMatchWithoutRegardToCase) {
  test::TempAssets assets;
  assets.Write("Prefabs/InGame/Object/Bus_01.txt", "bus");
  assets.Write("Json/textData.json", "\xEF\xBB\xBF{\"a\":1}");

  const auto a = Resources::Load<TextAsset>("Prefabs/InGame/Object/Bus_01");
  const auto b = Resources::Load<TextAsset>("Prefabs/Ingame/Object/bus_01");
  // A doubled slash, a "." step and a trailing slash are all dropped before matching.
  const auto c = Resources::Load<TextAsset>("PREFABS//ingame/./OBJECT/BUS_01/");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->text, "bus");
  // Pointer equality, not equal text: both spellings share one cache entry.
  EXPECT_EQ(a, b);  // one resource, cached once
  EXPECT_EQ(a, c);

  const auto text = Resources::Load<TextAsset>("json/TEXTDATA");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "{\"a\":1}");  // the byte-order mark is not part of the text

  EXPECT_TRUE(Resources::Exists<TextAsset>("prefabs/ingame/object/BUS_01"));
  // The file exists only as .txt, so asking for png alone finds nothing.
  EXPECT_FALSE(Resources::Resolve("Prefabs/InGame/Object/Bus_01", {"png"}).has_value());
}

TEST(Resources, EarlierRootsWinAndLaterRootsFillIn) {
  test::TempAssets assets;
  const auto second = assets.AddSecondRoot();
  assets.Write("Sounds/a.txt", "first");
  // The same resource as in the first root, though the case differs; the first root must still
  // win.
  test::TempAssets::WriteIn(second, "sounds/A.txt", "second");
  test::TempAssets::WriteIn(second, "Sounds/b.json", "only in second");

  EXPECT_EQ(Resources::Load<TextAsset>("Sounds/A")->text, "first");
  EXPECT_EQ(Resources::Load<TextAsset>("Sounds/B")->text, "only in second");
  // Within one root, extensions are tried in the order asked.
  assets.Write("Sounds/c.txt", "txt");
  assets.Write("Sounds/c.json", "json");
  auto leaf = [](const std::vector<std::string>& extensions) {
    // The result of Resolve is dereferenced unchecked, so this helper is only for resources that
    // exist.
    return std::filesystem::path(*Resources::Resolve("Sounds/C", extensions)).filename().string();
  };
  EXPECT_EQ(leaf({"txt", "json"}), "c.txt");
  // An extension may be given with a leading dot and in either case.
  EXPECT_EQ(leaf({".JSON", "txt"}), "c.json");
}

TEST(Resources, MissingAndEscapingPathsAreLoggedAndGiveNull) {
  test::TempAssets assets;
  assets.Write("Json/inside.txt", "inside");
  // A file next to the root that a request must never reach.
  test::TempAssets::WriteIn(assets.base(), "secret.txt", "outside");

  LogCapture log;
  EXPECT_EQ(Resources::Load<TextAsset>("Json/nothing"), nullptr);
  EXPECT_TRUE(log.Contains("Resource not found: Json/nothing"));

  // Ways of naming something outside the root: steps upward, also with backslashes, absolute paths
  // and a drive letter. The last holds a zero byte, and its explicit length of 13 keeps that byte
  // and the x after it; without the length the string would end at "Json/inside", which exists.
  const std::string escapes[] = {
      "../secret", "Json/../../secret", "Json\\..\\..\\secret", "/etc/passwd",
      std::string(assets.base().string() + "/secret"), "C:\\secret", std::string("Json/inside\0x", 13),
  };
  for (const std::string& path : escapes) {
    // Cleared on each pass, so that every path has to produce its own message.
    log.Clear();
    EXPECT_EQ(Resources::Load<TextAsset>(path), nullptr) << path;
    EXPECT_TRUE(log.Contains("Resource path rejected")) << path;
    EXPECT_TRUE(Resources::List(path).empty()) << path;
  }
}

TEST(Resources, BrokenResourceIsLoggedAndGivesNull) {
  // The smallest type this test can load: a list of extensions and a loader. The loader gives null
  // although the file is there, which sets a failed read apart from a missing file.
  struct Failing {
    static std::vector<std::string> FileExtensions() { return {"bin"}; }
    static std::shared_ptr<Failing> LoadFromFile(const std::string&, const std::string&) { return nullptr; }
  };
  test::TempAssets assets;
  assets.Write("Data/broken.bin", "x");
  LogCapture log;
  EXPECT_EQ(Resources::Load<Failing>("Data/Broken"), nullptr);
  EXPECT_TRUE(log.Contains("Resource could not be read: Data/Broken"));
}

TEST(Resources, ListGivesDirectChildrenSortedInTheirOwnCase) {
  test::TempAssets assets;
  const auto second = assets.AddSecondRoot();
  assets.Write("Json/recordData/7_1.json", "");
  assets.Write("Json/recordData/7_0.json", "");
  // Names sort as text and not as numbers, so 10_0 comes before 7_0.
  assets.Write("Json/recordData/10_0.txt", "");
  assets.Write("Json/recordData/Nested/7_9.json", "");
  assets.Write("Json/recordData/.hidden.json", "");
  test::TempAssets::WriteIn(second, "json/RecordData/7_2.json", "");
  test::TempAssets::WriteIn(second, "Json/recordData/7_0.JSON", "");  // the same resource again

  // The nested file and the dot file are left out. 7_0 appears once, as the first root spells it,
  // while 7_2 keeps the folder spelling of the second root.
  const std::vector<std::string> expected = {"Json/recordData/10_0", "Json/recordData/7_0", "Json/recordData/7_1",
                                             "json/RecordData/7_2"};
  EXPECT_EQ(Resources::List("Json/recordData/"), expected);
  EXPECT_EQ(Resources::List("JSON/RECORDDATA"), expected);
  EXPECT_TRUE(Resources::List("Json/nothing").empty());
  EXPECT_EQ(Resources::List("").size(), 0u);  // no files at the top
}

TEST(Resources, RefreshFindsNewFilesAndUnloadAllForgetsCached) {
  test::TempAssets assets;
  assets.Write("Json/a.txt", "one");
  const auto first = Resources::Load<TextAsset>("Json/a");
  // A tool rewrites the file: the cache keeps what was loaded until it is unloaded.
  std::ofstream(assets.dir() / "Json/a.txt") << "two";
  // Written directly, because the Write helper would call Refresh itself. The temporary stream
  // closes at the end of the statement, so the content is on disk before the next line.
  std::ofstream(assets.dir() / "Json/b.txt") << "new";
  EXPECT_FALSE(Resources::Exists<TextAsset>("Json/b"));
  Resources::Refresh();
  EXPECT_TRUE(Resources::Exists<TextAsset>("Json/b"));
  // Refresh looks for files anew but leaves cached resources alone, so the rewritten file still
  // gives the old object.
  EXPECT_EQ(Resources::Load<TextAsset>("Json/a"), first);
  Resources::UnloadAll();
  EXPECT_EQ(Resources::Load<TextAsset>("Json/a")->text, "two");
  EXPECT_EQ(first->text, "one");  // still alive while held
}

}  // namespace
}  // namespace dm
