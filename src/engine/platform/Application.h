#pragma once
// The host application as the game sees it: quitting, opening web pages, which platform
// and version this is, and the player's language from the system locale.
#include <functional>
#include <string>
#include <string_view>

#include "engine/platform/Product.h"

namespace dm {

class Application {
 public:
  // Opens an http, https or mailto address in the desktop's browser or mail program
  // (xdg-open, started directly with the address as its one argument, never through a
  // shell). False and a log line for any other scheme or when nothing could be started.
  static bool OpenURL(const std::string& url);
  // True for the addresses OpenURL accepts.
  static bool IsOpenableUrl(std::string_view url);
  // Replaces the program that opens pages (tests); null brings xdg-open back.
  using UrlOpener = std::function<bool(const std::string& url)>;
  static void SetUrlOpener(UrlOpener opener);

  // Ends the app loop after the current frame.
  static void Quit();
  static bool quitRequested();
  static void ClearQuitRequest();

  // "Linux" on the desktop build.
  static std::string platform();
  // The game's names, given once at start-up before the data folder is first used.
  static const Product& product();
  static void SetProduct(Product product);
  static const std::string& version();
  static void SetVersion(const std::string& version);

  // The frame rate the window back end paces to when the display's vsync does not; 0 (or
  // less) lets frames run as fast as they are drawn, which is what a frame-time benchmark
  // wants. The frame time of a first frame assumes 60 fps when there is no cap.
  static int targetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);
  static bool frameRateCapped() { return targetFrameRate() > 0; }

  // The system locale: LC_ALL, else LC_MESSAGES, else LANG ("ko_KR.UTF-8"); "C" when none.
  static std::string systemLocale();
  // Its language as a lower-case ISO 639 code ("ko"); "en" for the C and POSIX locales.
  static std::string systemLanguage();
  // Its region as an upper-case ISO 3166 code ("KR"); empty when the locale names none.
  static std::string systemCountry();
  // The system's name for the player: the login name ($USER); empty when unknown.
  static std::string userName();

  static std::string LanguageOfLocale(std::string_view locale);
  static std::string CountryOfLocale(std::string_view locale);
};

}  // namespace dm
