/*
 * Checks the identifier stored under /Json/uuid, the layout of generated UUIDs and the text lookup
 * by language. The identifier and language cases go through the MainManager singleton on the
 * fixture's data folder, while the UUID case calls the generator directly. The stored identifier
 * is compared with the manager's field as well, so the disk and the memory copy have to agree.
 */
#include <cctype>
#include <set>

#include "game/progress/MainManager.h"
#include "game/progress/UUID.h"
#include "game/ui/TextManager.h"
#include "game/support/GameTestFixture.h"

namespace dm::game {
namespace {

using testing::GameTest;

class InstallIdTest : public GameTest {};

TEST_F(InstallIdTest, FreshInstallWritesTwelveHexDigitsWithOddSecondDigit) {
  MainManager* mm = MainManager::Instance();
  const std::string stored = ReadData("/Json/uuid");
  ASSERT_EQ(stored.size(), 12u);
  EXPECT_EQ(stored, mm->uuid);
  for (char c : stored) EXPECT_TRUE(std::isdigit(c) || (c >= 'A' && c <= 'F')) << stored;
  // Turns one hex digit into its value, so 'B' gives 11, which is odd and passes.
  const int second = std::isdigit(stored[1]) ? stored[1] - '0' : stored[1] - 'A' + 10;
  EXPECT_EQ(second % 2, 1) << stored;
}

TEST_F(InstallIdTest, StoredIdentifierIsKeptAsIs) {
  // This text is neither hex nor twelve characters long, so the case passes only if loading does
  // not validate the format.
  WriteData("/Json/uuid", "hello world");
  EXPECT_TRUE(MainManager::Instance()->InitUUIDFromFile());
  EXPECT_EQ(MainManager::Instance()->uuid, "hello world");
}

TEST(UUID, LayoutAndUniquenessWithinOneSecond) {
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    const std::string u = UUID::M_Create_UUID();
    ASSERT_EQ(u.size(), 36u);
    EXPECT_EQ(u[8], '-');
    EXPECT_EQ(u[13], '-');
    EXPECT_EQ(u[14], '1');  // version 1
    EXPECT_EQ(u[18], '-');
    EXPECT_EQ(u[23], '-');
    EXPECT_TRUE(u[19] >= '8' && u[19] <= 'B');  // clock_seq_hi has its top bits 10
    seen.insert(u.substr(24));
  }
  // The set drops repeated tails, so at least 46 of the 50 have to differ.
  EXPECT_GT(seen.size(), 45u);
  // With a zero seed the multiplier drops out of the generator's step, leaving just the increment:
  // 2531011 >> 16 is 38.
  UUID::g_nSeed = 0;
  EXPECT_EQ(UUID::_rand(), (2531011u >> 16) & 0x7FFF);
}

class TextTest : public GameTest {};

TEST_F(TextTest, FirstTextUsesStartLanguageAndSwitchesWithoutRestart) {
  // The language has to be set before the first lookup, which loads the table for it.
  MainManager::Instance()->language = LANGUAGE::KO;
  TextManager* text = TextManager::Instance();
  EXPECT_EQ(text->GetText(TextList::APP_EXIT), "게임을 종료할까요?");
  text->ReadTextData(LANGUAGE::EN);
  EXPECT_EQ(text->GetText(TextList::APP_EXIT), "Do you want to quit the game?");
  text->ReadTextData(LANGUAGE::IN);  // Indonesian lives under "id"
  EXPECT_FALSE(text->GetText(TextList::APP_EXIT).empty());
  EXPECT_NE(text->GetText(TextList::APP_EXIT), "Do you want to quit the game?");
  EXPECT_EQ(text->GetText(static_cast<TextList>(40)), "");
}

}  // namespace
}  // namespace dm::game
