/*
 * Turns the parsed command line into an AppOptions and declares the settings keys. The table holds
 * the option names, value kinds and help texts; ReadAppOptions looks the values up by those names,
 * hands the window size and start target to the two parsers here, and refuses combinations that
 * cannot work together. A failure comes back as false with a message, and the options may then be
 * partly filled. DeclareSettings stands apart from this path: it registers the keys listed here,
 * then lets four game classes add their own.
 */
#include "app/AppOptions.h"

#include <charconv>

#include "game/match/GPGSManager.h"
#include "game/platform/AdmobManager.h"
#include "game/platform/SupportKit.h"
#include "game/stage/GameTypes.h"
#include "game/stage/MetaInfo.h"
#include "game/vehicle/KeyBindings.h"

namespace dm::app {

const std::vector<OptionSpec>& AppOptionTable() {
  // Built on the first call and kept to the end of the program, so the returned reference stays
  // valid. ReadAppOptions repeats these spellings as plain strings, so a renamed row must be
  // renamed there too.
  static const std::vector<OptionSpec> table = {
      {"--headless", OptionKind::Flag, "", "run without a window, GL or sound, 1/60 s per frame"},
      {"--frames", OptionKind::Int, "N", "quit after N frames", 1, INT32_MAX},
      {"--data-dir", OptionKind::Text, "DIR", "keep saves, preferences, settings and the log in DIR"},
      {"--seed", OptionKind::UInt64, "N", "seed the random generator with N (runs repeat exactly)"},
      {"--screenshot", OptionKind::Text, "FILE", "save the last frame drawn before quitting as a PNG (window only)"},
      {"--settings", OptionKind::Text, "FILE", "read settings from FILE instead of settings.json in the data folder"},
      {"--set", OptionKind::KeyValue, "key=value", "override one setting (may be given many times)"},
      {"--gles", OptionKind::Flag, "", "ask for a GLES 3.0 context instead of GL 3.3 core"},
      {"--fullscreen", OptionKind::Flag, "", "start in full screen (F11 or Alt+Enter toggles)"},
      {"--window", OptionKind::Text, "WxH", "open the window at this size (default 1280x720; any shape)"},
      {"--demo", OptionKind::Flag, "", "drive a test vehicle in a scene that shows the runtime's features"},
      {"--script", OptionKind::Text, "FILE",
       "play a QA script (wait, press, key, expect-view ...) and exit 0 when every line held, else 1"},
      {"--start", OptionKind::Text, "stage:N|challenge|multi:N",
       "go straight into a game (stage N, the challenge run or race map N), skipping intro and lobby"},
      {"--autopilot", OptionKind::Flag, "",
       "with --start: the autopilot plays the game, prints one result line and quits (exit 0 on a clear)"},
      {"--autopilot-skill", OptionKind::Int, "PERCENT",
       "how the autopilot drives: 100 fast and tidy (default), 50 average, 0 slow and careful", 0, 100},
      {"--bench-render", OptionKind::Text, "stage:N|challenge|multi:N",
       "time the game's frames in the window with the autopilot driving and no frame-rate cap: --frames N "
       "(default 600) in the orbit view, then as many in the cockpit view; prints fps and frame times"},
  };
  return table;
}

// The first check that fails decides the message. The order matters: --start is read before
// --bench-render, which tests hasStart and then sets it, and the autopilot check needs the outcome
// of both.
bool ReadAppOptions(const ParsedOptions& parsed, AppOptions& options, std::string& error) {
  options.headless = parsed.Has("--headless");
  options.gles = parsed.Has("--gles");
  options.fullScreen = parsed.Has("--fullscreen");
  options.demo = parsed.Has("--demo");
  // Without --window the size already in options stays, 1280x720 by default.
  if (parsed.Has("--window") &&
      !ParseWindowSize(parsed.Text("--window"), options.windowWidth, options.windowHeight, error)) {
    return false;
  }
  options.frames = static_cast<int>(parsed.Int("--frames", 0));
  options.dataDir = parsed.Text("--data-dir");
  // A seed of 0 is a possible choice, so hasSeed, not the value, tells whether one was given.
  options.hasSeed = parsed.Has("--seed");
  options.seed = parsed.UInt64("--seed", 0);
  options.screenshot = parsed.Text("--screenshot");
  options.script = parsed.Text("--script");
  options.settingsFile = parsed.Text("--settings");
  options.settingOverrides = parsed.All("--set");
  if (parsed.Has("--start")) {
    options.hasStart = true;
    if (!ParseStartTarget(parsed.Text("--start"), options.startMode, options.startNumber, error)) return false;
    if (options.demo) {
      error = "--start and --demo cannot go together";
      return false;
    }
  }
  // The benchmark fills the same startMode and startNumber as --start, so only one of the two may
  // be given.
  if (parsed.Has("--bench-render")) {
    if (options.hasStart || options.demo) {
      error = "--bench-render names its own game: leave out --start and --demo";
      return false;
    }
    if (options.headless) {
      error = "--bench-render needs a window: nothing is drawn with --headless";
      return false;
    }
    if (!ParseStartTarget(parsed.Text("--bench-render"), options.startMode, options.startNumber, error)) return false;
    // Set here so that the rest of the start-up sees an ordinary direct start, and so that the
    // autopilot check below passes.
    options.hasStart = true;
    options.benchRender = true;
  }
  options.autopilot = parsed.Has("--autopilot") || options.benchRender;
  options.autopilotSkill = static_cast<int>(parsed.Int("--autopilot-skill", 100));
  // A skill needs a game as well: --autopilot-skill 50 alone is refused, while with --start
  // stage:3 it is accepted but does not switch the autopilot on.
  if ((options.autopilot || parsed.Has("--autopilot-skill")) && !options.hasStart) {
    error = "--autopilot needs a game to play: add --start stage:N, challenge or multi:N";
    return false;
  }
  if (options.headless && !options.screenshot.empty()) {
    error = "--screenshot needs a window: nothing is drawn with --headless";
    return false;
  }
  return true;
}

// Splits at the first x or X: "1280x720" gives "1280" and "720", while "800x600x2" leaves "600x2"
// for the height and fails. width and height are written only when both parts pass, so a refused
// text leaves them as they were.
bool ParseWindowSize(const std::string& text, int& width, int& height, std::string& error) {
  constexpr int kMin = 160;
  constexpr int kMax = 7680;
  const size_t x = text.find_first_of("xX");
  int w = 0;
  int h = 0;
  const auto number = [](const std::string& part, int& value) {
    // std::stoi would take signs and leading spaces and throws on text without digits or numbers
    // too big for int. The digit test rules out the first, the empty test catches "x720", and five
    // digits at most keep the value in range; 99999 gets through here and fails against kMax.
    if (part.empty() || part.size() > 5 || part.find_first_not_of("0123456789") != std::string::npos) return false;
    value = std::stoi(part);
    return true;
  };
  // The npos test must come first. Without a separator, x + 1 wraps to 0 and both substr calls
  // return the whole text, so "800" would pass as 800x800.
  if (x == std::string::npos || !number(text.substr(0, x), w) || !number(text.substr(x + 1), h) || w < kMin ||
      h < kMin || w > kMax || h > kMax) {
    error = "--window takes WIDTHxHEIGHT, each from " + std::to_string(kMin) + " to " + std::to_string(kMax) +
            ", not \"" + text + "\"";
    return false;
  }
  width = w;
  height = h;
  return true;
}

// Matching is exact and case-sensitive. When the number after a known prefix is bad, mode and
// number have already been written, number as -1, so the caller must go by the return value.
bool ParseStartTarget(const std::string& text, int& mode, int& number, std::string& error) {
  using game::GameMode;
  const auto readNumber = [&](std::string_view digits, int max) {
    int value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first character that does not fit, so the end test refuses "12a".
    // Empty text and overflow come back in ec, and "-3" parses but falls below 1. As good values
    // start at 1, -1 can stand for failure.
    if (ec != std::errc() || end != digits.data() + digits.size() || value < 1 || value > max) return -1;
    return value;
  };
  const std::string_view t(text);
  if (t == "challenge") {
    mode = static_cast<int>(GameMode::GM_CHALLENGE);
    number = 0;
    return true;
  }
  // rfind with position 0 looks only at the start of the text, which makes it a prefix test. Both
  // prefixes are six characters long, so substr(6) turns "stage:12" into "12".
  if (t.rfind("stage:", 0) == 0) {
    number = readNumber(t.substr(6), game::MetaInfo::stageCount);
    mode = static_cast<int>(GameMode::GM_STAGE);
    if (number > 0) return true;
    error = "--start stage:N needs a stage number from 1 to " + std::to_string(game::MetaInfo::stageCount);
    return false;
  }
  if (t.rfind("multi:", 0) == 0) {
    number = readNumber(t.substr(6), game::MetaInfo::multiStageCount);
    mode = static_cast<int>(GameMode::GM_MULTI);
    if (number > 0) return true;
    error = "--start multi:N needs a race map number from 1 to " + std::to_string(game::MetaInfo::multiStageCount);
    return false;
  }
  error = "--start takes stage:N, challenge or multi:N, not \"" + text + "\"";
  return false;
}

void DeclareSettings(Settings& settings) {
  // Defaults are written as text whatever the type of the key, such as "false" or "60".
  // PrepareGame reads several of these keys by the same spelling, so a renamed key must change
  // there too.
  const SettingSpec keys[] = {
      {"language", SettingType::Text, "",
       "display language code (ko, en, ja, zh-hans, zh-hant, de, it, es, fr, id, pt, vi, tr, th, ru, hi); "
       "empty: the system's"},
      {"nation", SettingType::Text, "", "the player's country code; empty: the system locale's"},
      {"matchServer", SettingType::Text, "", "match server host:port; empty: localhost, else one in this process"},
      {"servicesServer", SettingType::Text, "", "services server URL (reward codes, analytics); empty: none"},
      {"consentServer", SettingType::Text, "", "consent server URL (host and port of the EU check)"},
      {"adsOff", SettingType::Bool, "false", "show no ads"},
      {"hideRaceButton", SettingType::Bool, "false", "hide the lobby's two-player race button"},
      {"playerName", SettingType::Text, "", "display name of the local play-services profile; empty: the login name"},
      {"debugFrame", SettingType::Bool, "false", "frame-rate overlay"},
      {"frameRateCap", SettingType::Int, "60", "frames per second the window is paced to when vsync is not; 0: no cap"},
      {"antiAliasing", SettingType::Text, "auto",
       "smooth edges: msaa (4 samples a pixel: cheap on a GPU, about 2.5 times the frame on a GL that draws "
       "on the CPU), auto (msaa unless the GL draws on the CPU) or off"},
      {"anisotropicFiltering", SettingType::Int, "1",
       "samples for ground textures seen at a low angle, 1 (off) to 16, where the GL offers it (a GL that "
       "draws on the CPU stalls for seconds with it)"},
      {"debugRecord", SettingType::Bool, "false", "record-debug mode (makes the built-in ghost records)"},
      {"debugStageOpen", SettingType::Bool, "false", "every stage can be played"},
      {"debugShowTimer", SettingType::Bool, "false", "show the stage timer"},
      {"safeAreaInset", SettingType::Float, "0",
       "how far the edge controls keep from the left and right screen edges (notched phones), in UI units "
       "of the 1280 x 720 layout"},
  };
  for (const SettingSpec& key : keys) settings.Declare(key);
  // These classes declare their own keys, so a new key for one of them belongs in its
  // DeclareSettings and not in the list above.
  game::KeyBindings::DeclareSettings(settings);
  game::SupportKit::DeclareSettings(settings);
  game::AdmobManager::DeclareSettings(settings);
  game::GPGSManager::DeclareSettings(settings);
}

}  // namespace dm::app
