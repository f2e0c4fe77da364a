// Draymarch: start-up. Reads the command line and the settings, sets up the data folder,
// the log and the resources, adds the runtime's systems in frame order and runs the loop.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/DemoScene.h"
#include "app/RenderBench.h"
#include "app/LocalMatchServer.h"
#include "app/Startup.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/platform/AppLoop.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/LogFile.h"
#include "engine/platform/desktop/SdlWindowBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "game/stage/GameScene.h"
#include "engine/services/RealTimeMultiplayerClient.h"
#include "game/ui/SceneLoader.h"
#include "game/vehicle/KeyBindings.h"
#include "qa/autopilot/AutopilotRun.h"
#include "qa/ScriptRunner.h"

namespace {

// Kept apart from 1, which a script that cannot be parsed or is not reached to its end returns.
constexpr int kExitBadUsage = 2;

// Returns the exit code as well as printing, so main can leave with a single return statement.
int BadUsage(const std::string& message) {
  std::fprintf(stderr, "draymarch: %s\nTry 'draymarch --help' for the options.\n", message.c_str());
  return kExitBadUsage;
}

// Declares the keys on a temporary Settings object, so asking for help neither reads a settings
// file nor touches the live settings.
std::string HelpText(const dm::CommandLine& commandLine) {
  dm::Settings keys;
  dm::app::DeclareSettings(keys);
  return commandLine.HelpText("draymarch", "Draymarch, a bus-parking game.") +
         "\nSettings (settings.json in the data folder, or --set key=value):\n" + keys.HelpText() +
         "\nThe data folder is $XDG_DATA_HOME/draymarch, else ~/.local/share/draymarch.\n"
         "Without a display run with --headless, or under a virtual display: xvfb-run -a ./draymarch\n";
}

}  // namespace

int main(int argc, char** argv) {
  const dm::CommandLine commandLine(dm::app::AppOptionTable());
  const dm::ParsedOptions parsed = commandLine.Parse(argc, argv);
  if (parsed.helpRequested && parsed.ok) {
    std::fputs(HelpText(commandLine).c_str(), stdout);
    return 0;
  }
  if (!parsed.ok) return BadUsage(parsed.error);
  dm::app::AppOptions options;
  std::string problem;
  if (!dm::app::ReadAppOptions(parsed, options, problem)) return BadUsage(problem);

  // A benchmark plays on a fresh record of its own, so every run starts the same and the
  // player's camera and progress stay as they were.
  std::string benchDataDir;
  if (options.benchRender && options.dataDir.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "draymarch-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return BadUsage("--bench-render: cannot make a temporary data folder");
    benchDataDir = options.dataDir = pattern;
  }
  // The game's name, then the data folder named after it and the log, so everything after
  // is on record.
  dm::app::NameProduct();
  if (!options.dataDir.empty()) dm::DataFolder::SetOverride(options.dataDir);
  if (dm::DataFolder::Ensure()) dm::StartLogFile(dm::DataFolder::Path());
  dm::Application::SetVersion(DM_VERSION);
  dm::Log::Info("Draymarch " + dm::Application::version() + " on " + dm::Application::platform() +
                ", locale " + dm::Application::systemLocale() + ", data folder " + dm::DataFolder::Path());

  dm::Settings& settings = dm::Settings::Get();
  dm::app::DeclareSettings(settings);
  if (!options.settingsFile.empty() && !std::filesystem::is_regular_file(options.settingsFile)) {
    return BadUsage("--settings: cannot read the file " + options.settingsFile);
  }
  settings.LoadFile(options.settingsFile.empty() ? dm::DataFolder::File("settings.json") : options.settingsFile);
  for (const std::string& pair : options.settingOverrides) {
    const size_t eq = pair.find('=');
    if (!settings.SetFromText(pair.substr(0, eq), pair.substr(eq + 1), problem)) return BadUsage(problem);
  }
  // A binding refused on the command line stops the run; one in the settings file is logged
  // and the defaults drive.
  if (!dm::game::KeyBindings::Current().Load(settings, problem)) {
    for (const std::string& pair : options.settingOverrides) {
      if (pair.rfind("key.", 0) == 0 || pair.rfind("pad.", 0) == 0) return BadUsage(problem);
    }
    dm::Log::Warning("Key bindings refused, using the defaults: " + problem);
  }
  // A benchmark times frames as fast as they come.
  dm::Application::SetTargetFrameRate(options.benchRender ? 0 : settings.GetInt("frameRateCap"));

  // A script is parsed whole before the game starts, so a typo fails at once.
  std::vector<dm::game::ScriptLine> scriptLines;
  if (!options.script.empty()) {
    const dm::game::ParsedScript script = dm::game::ParseScriptFile(options.script);
    if (!script.ok()) {
      std::fprintf(stderr, "script: %s\n", script.error.c_str());
      return 1;
    }
    scriptLines = script.lines;
  }

  const std::uint64_t seed = options.hasSeed ? options.seed : std::random_device{}();
  dm::Random::Seed(seed);
  dm::Log::Info("Random seed " + std::to_string(seed));

  // Headless runs have no sound card to talk to.
  if (options.headless) setenv("SDL_AUDIODRIVER", "dummy", /*overwrite=*/0);

  dm::Runtime runtime;
  dm::app::SetUp(runtime, {dm::app::kAllSystems, {DM_ASSETS_DIR, DM_GENERATED_ASSETS_DIR}});
  dm::app::PrepareGame();
  dm::game::ScriptRunner* scriptRunner = nullptr;
  if (!options.script.empty()) {
    scriptRunner = runtime.AddSystem<dm::game::ScriptRunner>();
    scriptRunner->Load(std::move(scriptLines));
    scriptRunner->SetWindowed(!options.headless);
    scriptRunner->SetQuitWhenDone(true);
  }
  if (options.demo) dm::app::BuildDemoScene();
  // A direct start loads the game scene the way the lobby does, and the stage builds itself.
  if (options.hasStart) {
    dm::game::SceneLoader::Instance()->SceneLoad(dm::game::SceneLoader::kGame, options.startNumber,
                                                 static_cast<dm::game::GameMode>(options.startMode), false);
  } else if (!options.demo) {
    // Otherwise the game begins where a player's does: the intro, which hands over to the lobby.
    runtime.LoadScene(dm::game::SceneLoader::kIntro);
  }

  dm::game::AutopilotRun* autopilot = options.autopilot ? dm::app::StartAutopilot(runtime, options.autopilotSkill, !options.headless) : nullptr;
  constexpr int kDefaultBenchFrames = 600;
  dm::app::RenderBench* bench =
      options.benchRender ? runtime.AddSystem<dm::app::RenderBench>(options.frames > 0 ? options.frames : kDefaultBenchFrames)
                          : nullptr;

  // In the window the stage build times its real work; headless runs keep the counted clock
  // so they come out the same on every machine.
  if (!options.headless) dm::game::GameScene::SetWorkClock(&dm::game::GameScene::SteadySeconds);
  std::unique_ptr<dm::AppBackend> backend;
  if (options.headless) {
    backend = std::make_unique<dm::HeadlessBackend>();
  } else {
    dm::WindowConfig window;
    window.gles = options.gles;
    window.fullScreen = options.fullScreen;
    window.width = options.windowWidth;
    window.height = options.windowHeight;
    const std::string antiAliasing = settings.GetString("antiAliasing");
    if (antiAliasing == "msaa" || antiAliasing == "auto") {
      window.multisamples = 4;
      window.multisampleInSoftware = antiAliasing == "msaa";
    } else if (antiAliasing != "off") {
      dm::Log::Warning("antiAliasing \"" + antiAliasing + "\" is not auto, msaa or off; drawing without it");
    }
    dm::Texture::SetAnisotropy(static_cast<float>(settings.GetInt("anisotropicFiltering")));
    backend = std::make_unique<dm::SdlWindowBackend>(window);
  }
  dm::AppLoop loop(runtime, std::move(backend));
  if (!options.screenshot.empty() || scriptRunner != nullptr) {
    loop.SetBeforePresent([path = options.screenshot, scriptRunner](bool lastFrame) {
      if (scriptRunner != nullptr) scriptRunner->BeforePresent();
      if (lastFrame && !path.empty() && dm::RenderSystem::Get()->SaveScreenshot(path)) {
        dm::Log::Info("Screenshot saved to " + path);
      }
    });
  }
  if (bench != nullptr) {
    loop.SetAfterFrame([bench](const dm::FrameTimings& timings) { bench->OnFrame(timings); });
    const int benchCode = loop.Run();
    std::error_code ignored;
    if (!benchDataDir.empty()) std::filesystem::remove_all(benchDataDir, ignored);
    std::fputs(bench->Report(options.startMode == 0 ? "stage " + std::to_string(options.startNumber)
                                                    : "game " + std::to_string(options.startNumber))
                   .c_str(),
               stdout);
    return benchCode != 0 ? benchCode : (bench->complete() ? 0 : 1);
  }
  const int loopCode = loop.Run(options.frames);
  // Leave the match service politely (the opponent hears of it at once), then close the
  // match server this game may have hosted.
  dm::RealTimeMultiplayerClient::SetCurrent(nullptr);
  dm::app::StopLocalMatchServer();
  if (autopilot != nullptr && loopCode == 0) {
    if (!autopilot->finished()) std::printf("autopilot: undecided (the run ended first)\n");
    return autopilot->exitCode();
  }
  if (scriptRunner == nullptr || loopCode != 0) return loopCode;
  if (!scriptRunner->finished()) {
    std::fprintf(stderr, "script: line %d: not reached before the run ended\n", scriptRunner->currentLineNumber());
    return 1;
  }
  // A failed line was already logged (and printed) by the runner.
  return scriptRunner->exitCode();
}
