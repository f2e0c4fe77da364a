/*
 * Answers the game's questions about its host from one process-wide state and the environment, and
 * hands web addresses to the desktop. An address must pass the scheme check before it reaches the
 * opener, which is either the replacement or a spawned xdg-open. Language and country are both cut
 * from the same locale name, after its code set and modifier are dropped. Quitting sets a flag
 * here and also tells the current runtime.
 */
#include "engine/platform/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TextCut.h"

extern char** environ;

namespace dm {
namespace {

constexpr size_t kMaxUrlLength = 8192;

struct AppState {
  bool quit = false;
  std::string version = "0.0.0";
  Product product;
  int targetFrameRate = 60;
  Application::UrlOpener opener;
};

// Built on the first call, so the setters work even during static initialisation of other files.
AppState& State() {
  static AppState state;
  return state;
}

std::string Lower(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // The cast matters: tolower is undefined for negative values, which bytes above 0x7f become
  // where char is signed.
  for (const char c : text) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// True means the program was started, not that a page opened; its exit status is dropped.
bool SpawnXdgOpen(const std::string& url) {
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number instead of setting errno, hence strerror(error) below.
  const int error = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (error != 0) {
    Log::Error("OpenURL: cannot start xdg-open: " + std::string(std::strerror(error)));
    return false;
  }
  // Reap the child when it ends so it does not linger as a zombie.
  std::thread([pid] {
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so EINTR tries again.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

// The part of a locale name before the modifier and the code set: "ko_KR.UTF-8@x" -> "ko_KR".
std::string_view LocaleBase(std::string_view locale) {
  const size_t end = locale.find_first_of(".@");
  return end == std::string_view::npos ? locale : locale.substr(0, end);
}

}  // namespace

bool Application::IsOpenableUrl(std::string_view url) {
  if (url.empty() || url.size() > kMaxUrlLength) return false;
  for (const char c : url) {
    // Refuses control characters, spaces and DEL. Bytes from 0x80 up pass, because the cast keeps
    // them from counting as negative.
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  }
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string scheme = Lower(url.substr(0, colon));
  const std::string_view rest = url.substr(colon + 1);
  if (scheme == "http" || scheme == "https") return rest.size() > 2 && rest.substr(0, 2) == "//";
  if (scheme == "mailto") return !rest.empty();
  return false;
}

bool Application::OpenURL(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Log::Warning("OpenURL: refusing \"" + CutUtf8(url, 200) + "\" (only http, https and mailto addresses open)");
    return false;
  }
  Log::Info("OpenURL: " + url);
  AppState& s = State();
  return s.opener ? s.opener(url) : SpawnXdgOpen(url);
}

void Application::SetUrlOpener(UrlOpener opener) { State().opener = std::move(opener); }

void Application::Quit() {
  State().quit = true;
  if (Runtime* runtime = Runtime::Current()) runtime->Quit();
}

bool Application::quitRequested() { return State().quit; }
void Application::ClearQuitRequest() { State().quit = false; }

std::string Application::platform() { return "Linux"; }

const Product& Application::product() { return State().product; }
void Application::SetProduct(Product product) { State().product = std::move(product); }

const std::string& Application::version() { return State().version; }
void Application::SetVersion(const std::string& version) { State().version = version; }

int Application::targetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) {
  // Negative rates are stored as 0, the one value that means uncapped.
  State().targetFrameRate = framesPerSecond > 0 ? framesPerSecond : 0;
}

std::string Application::systemLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset, so the next name is tried.
    if (value != nullptr && value[0] != '\0') return value;
  }
  return "C";
}

std::string Application::userName() {
  const char* user = std::getenv("USER");
  return user != nullptr ? user : "";
}

std::string Application::systemLanguage() { return LanguageOfLocale(systemLocale()); }
std::string Application::systemCountry() { return CountryOfLocale(systemLocale()); }

std::string Application::LanguageOfLocale(std::string_view locale) {
  const std::string_view base = LocaleBase(locale);
  // Without a separator find_first_of gives npos and substr keeps the whole base: "pt_BR.UTF-8"
  // gives "pt", "C.UTF-8" gives "C", which becomes "en" below.
  const std::string_view language = base.substr(0, base.find_first_of("_-"));
  const std::string lower = Lower(language);
  if (lower.empty() || lower == "c" || lower == "posix") return "en";
  for (const char c : lower) {
    if (c < 'a' || c > 'z') return "en";
  }
  return lower;
}

std::string Application::CountryOfLocale(std::string_view locale) {
  const std::string_view base = LocaleBase(locale);
  const size_t sep = base.find_first_of("_-");
  // A bare language such as "ko" has no region. "de_AT@euro" gives "AT"; a digit or a second
  // separator, as in "es_419" or "zh-Hans-CN", gives an empty string.
  if (sep == std::string_view::npos) return "";
  std::string country;
  for (const char c : base.substr(sep + 1)) {
    if (!std::isalpha(static_cast<unsigned char>(c))) return "";
    country += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return country;
}

}  // namespace dm
