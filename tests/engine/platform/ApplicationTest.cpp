/*
 * Checks how the application opens addresses, derives language and country from the locale, and
 * passes on a quit request. Address tests either install a recording opener or leave the default
 * one to look up xdg-open through PATH. Much of this depends on process-wide state, namely
 * environment variables, the opener and the quit flag, so each test restores or clears what it
 * changed.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "TempFolder.h"

namespace dm {
namespace {

// Sets an environment variable for one scope and puts the old value back afterwards.
class ScopedEnv {
 public:
  // A null value unsets the variable. The old text is copied before the change, since the pointer
  // from getenv may not survive setenv.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // Nested scopes on the same variable unwind in reverse order, so each puts back what it found.
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Kept as a pointer, not copied, so the name must outlive the object; the tests pass literals.
  const char* name_;
  // Empty means the variable was not set at all, which differs from being set to an empty string.
  std::optional<std::string> old_;
};

TEST(Application, OnlyWebAndMailAddressesOpen) {
  struct Case {
    const char* url;
    bool opens;
  };
  // The refused rows cover other schemes, missing slashes or scheme, an address with nothing after
  // mailto:, embedded white space, and a leading dash that a command could read as an option.
  const Case cases[] = {
      {"https://example.org/help", true},  {"HTTP://example.org", true},    {"mailto:help@example.org", true},
      {"file:///etc/passwd", false},       {"javascript:alert(1)", false},  {"http:example.org", false},
      {"example.org", false},              {"", false},                     {"https://a b", false},
      {"https://x\n--evil", false},        {"mailto:", false},              {"-https://x", false},
  };
  std::vector<std::string> opened;
  Application::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  for (const Case& c : cases) {
    EXPECT_EQ(Application::IsOpenableUrl(c.url), c.opens) << c.url;
    EXPECT_EQ(Application::OpenURL(c.url), c.opens) << c.url;
  }
  // The opener refers to the local vector by reference, so it must be removed before the test
  // returns.
  Application::SetUrlOpener(nullptr);
  // Refused addresses never got to the opener, and accepted ones arrived unchanged, with HTTP
  // still in capitals.
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/help", "HTTP://example.org", "mailto:help@example.org"}));
}

TEST(Application, AddressReachesXdgOpenAsOneArgumentWithoutAShell) {
  test::TempFolder temp;
  // A stand-in xdg-open that records how many arguments it got and the first one.
  temp.Write("xdg-open", "#!/bin/sh\nprintf '%s\\n%s\\n' \"$#\" \"$1\" > \"$DM_TEST_OUT.part\"\n"
                         "mv \"$DM_TEST_OUT.part\" \"$DM_TEST_OUT\"\n");
  ::chmod(temp.File("xdg-open").c_str(), 0755);
  const std::string path = temp.path() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
  ScopedEnv pathEnv("PATH", path.c_str());
  ScopedEnv outEnv("DM_TEST_OUT", temp.File("args").c_str());

  // A shell would act on the &, $( ), ; and backquotes here and create the file pwned. ${IFS}
  // takes the place of a space, which the address check refuses.
  const std::string url = "https://example.invalid/p?a=1&b=$(touch${IFS}" + temp.File("pwned") + ");`id`|x";
  ASSERT_TRUE(Application::OpenURL(url));
  // The script may finish after OpenURL returns, so wait up to 500 x 10 ms = 5 s. It writes under
  // another name and then renames, so a half-written file is never read.
  for (int i = 0; i < 500 && !temp.Exists("args"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(temp.Read("args"), "1\n" + url + "\n");
  EXPECT_FALSE(temp.Exists("pwned")) << "the address was never run by a shell";
}

TEST(Application, MissingOpenerIsAnErrorNotACrash) {
  ScopedEnv pathEnv("PATH", "/nonexistent-folder");
  EXPECT_FALSE(Application::OpenURL("https://example.org"));
}

TEST(Application, LanguageAndCountryFromTheLocale) {
  struct Case {
    const char* locale;
    const char* language;
    const char* country;
  };
  // Text after a dot or @ is dropped, and letter case is normalised. C, POSIX and an empty locale
  // give English with no country. In 1x_YY the language is malformed and falls back to en, while
  // the country is still taken.
  const Case cases[] = {
      {"ko_KR.UTF-8", "ko", "KR"}, {"de_DE@euro", "de", "DE"}, {"zh_TW", "zh", "TW"}, {"pt-BR", "pt", "BR"},
      {"C.UTF-8", "en", ""},       {"POSIX", "en", ""},        {"", "en", ""},      {"fr", "fr", ""},
      {"EN_us.utf8", "en", "US"},  {"1x_YY", "en", "YY"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Application::LanguageOfLocale(c.locale), c.language) << c.locale;
    EXPECT_EQ(Application::CountryOfLocale(c.locale), c.country) << c.locale;
  }
}

TEST(Application, LocaleVariablesInPosixOrder) {
  ScopedEnv lang("LANG", "ja_JP.UTF-8");
  ScopedEnv messages("LC_MESSAGES", nullptr);
  {
    ScopedEnv all("LC_ALL", nullptr);
    EXPECT_EQ(Application::systemLanguage(), "ja");
    EXPECT_EQ(Application::systemCountry(), "JP");
    // LANG is still set to Japanese, so Italian here shows that LC_MESSAGES goes before it.
    ScopedEnv messagesSet("LC_MESSAGES", "it_IT.UTF-8");
    EXPECT_EQ(Application::systemLanguage(), "it");
  }
  // The inner scope has ended and LC_MESSAGES is unset again, so this shows LC_ALL winning over
  // LANG.
  ScopedEnv all("LC_ALL", "es_ES.UTF-8");
  EXPECT_EQ(Application::systemLocale(), "es_ES.UTF-8");
  EXPECT_EQ(Application::systemLanguage(), "es");
}

TEST(Application, QuitStopsTheRuntime) {
  Runtime rt;
  // Starts from a known state in case a request is already pending.
  Application::ClearQuitRequest();
  Application::Quit();
  EXPECT_TRUE(Application::quitRequested());
  EXPECT_TRUE(rt.quitRequested());
  Application::ClearQuitRequest();
  EXPECT_EQ(Application::platform(), "Linux");
}

}  // namespace
}  // namespace dm
