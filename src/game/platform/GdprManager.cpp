/*
 * Decides whether a player must be asked for consent and stores the outcome. Init has to run
 * first, as it works out the country and the flags; checkGdprOn then either raises the popup flag
 * or records that no consent is needed. The IP check settles the same question by a server's
 * answer, racing a timer in Update. The preferences hold the lasting answer, while the public
 * flags are set afresh by each Init.
 */
#include "game/platform/GdprManager.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Http.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "engine/core/TextCut.h"

namespace dm::game {
namespace {

constexpr const char* kKeyCountry = "GDPR_COUNTRY";
constexpr const char* kKeyAgree = "GDPR_AGREE";
constexpr const char* kKeyCheckOn = "GDPR_CHECK_ON";
constexpr std::size_t kMaxCountryBytes = 16;

void Write(const std::string& text) { Log::Info("GdprManager - " + text); }

}  // namespace

// Entries are uppercase because IsEuCountry raises only its input's case. EU_COUNTRY_CNT must
// match the number of entries: a larger count would leave null pointers at the end, which that
// loop would read.
const std::array<const char*, GdprManager::EU_COUNTRY_CNT> GdprManager::eu_country = {
    "AT", "BE", "BG", "CY", "CZ", "DE", "DK", "EE", "ES", "FI", "FR", "GB", "GR", "HR", "HU", "IE",
    "IT", "LT", "LU", "LV", "MT", "NL", "PL", "PT", "RO", "SE", "SI", "SK", "IS", "LI", "NO"};

std::string GdprManager::getCountry() { return Preferences::GetString(kKeyCountry, ""); }
void GdprManager::setCountry(const std::string& country) { Preferences::SetString(kKeyCountry, country); }
int GdprManager::getGdprAgree() { return Preferences::GetInt(kKeyAgree, 0); }
void GdprManager::setGdprAgree(int agree) { Preferences::SetInt(kKeyAgree, agree); }
int GdprManager::getGdprCheckOn() { return Preferences::GetInt(kKeyCheckOn, 1); }
void GdprManager::setGdprCheckOn(int checkOn) { Preferences::SetInt(kKeyCheckOn, checkOn); }

bool GdprManager::gdpr_openUrl(const std::string& url) { return Application::OpenURL(url); }

std::string GdprManager::gdpr_getDeviceCountry() {
  // A desktop has no network operator: the "nation" setting stands in, else the locale's region.
  std::string code = Settings::Get().GetString("nation");
  if (code.empty()) code = Application::systemCountry();
  // The setting is free text, so it is limited to 16 bytes before Init stores it.
  code = CutUtf8(code, kMaxCountryBytes);
  return code;
}

// Trailing slashes go because the paths appended later begin with one; a setting of nothing but
// slashes ends up as unset.
std::string GdprManager::ConsentServer() {
  std::string server = Settings::Get().GetString("consentServer");
  while (!server.empty() && server.back() == '/') server.pop_back();
  if (server.empty()) return "";
  if (server.find("://") == std::string::npos) server = "http://" + server;
  return server;
}

bool GdprManager::IsEuCountry(const std::string& code) {
  if (code.size() < 2) return false;
  for (const char* entry : eu_country) {
    // Two letters decide, so "deu" matches DE. The cast is needed because toupper is undefined for
    // negative char values.
    if (std::toupper(static_cast<unsigned char>(code[0])) == entry[0] &&
        std::toupper(static_cast<unsigned char>(code[1])) == entry[1]) {
      return true;
    }
  }
  return false;
}

void GdprManager::Init() {
  isEu = isNoCountryCode = isGDPROptionBtnOn = isGdprPopOn = isGdprIpChecking = isGdprIpCheckTimerEnd = false;
  fGdprCheckIpDt = 0.0f;
  ++checkGeneration_;  // an answer still on its way belongs to a check that no longer runs
  const std::string server = ConsentServer();
  GDPR_IPCHECK_URL = server.empty() ? "" : server + kIpCheckPath;

  setCountry(gdpr_getDeviceCountry());
  isGDPROptionBtnOn = getGdprAgree() != 0;
  const std::string country = getCountry();
  isEu = IsEuCountry(country);
  isNoCountryCode = country.empty() || country == "null";
  Write("country " + (isNoCountryCode ? std::string("(none)") : country) + (isEu ? ", in the area" : ""));
}

bool GdprManager::checkGdprOn() {
  // A stored 0 settles the matter for later runs too, whatever country Init found.
  if (getGdprCheckOn() == 0) return false;
  if (isNoCountryCode || !isEu) {
    setNoEu();
    return false;
  }
  isGDPROptionBtnOn = true;
  isGdprPopOn = true;
  return true;
}

void GdprManager::setAgree() {
  setGdprAgree(1);
  setGdprCheckOn(0);
  isGDPROptionBtnOn = true;
}

void GdprManager::setDisAgree() {
  setGdprAgree(0);
  setGdprCheckOn(1);
  isGDPROptionBtnOn = false;
}

// Agree 0 with check 0 means that no consent was needed; setDisAgree leaves the check at 1, so the
// question comes up again.
void GdprManager::setNoEu() {
  setGdprAgree(0);
  setGdprCheckOn(0);
  isGDPROptionBtnOn = false;
}

void GdprManager::goDetailView() {
  const std::string server = ConsentServer();
  if (server.empty()) {
    Write("no consent server is set (setting consentServer): no detail page to open");
    return;
  }
  gdpr_openUrl(server + GDPR_URL_AOS);
}

void GdprManager::checkIp(const std::string& str_url) {
  fGdprCheckIpDt = 0.0f;
  isGdprIpChecking = true;
  isGdprIpCheckTimerEnd = false;
  const int generation = ++checkGeneration_;
  if (str_url.empty()) {
    Write("no consent server is set (setting consentServer): the IP check fails");
    // Takes the usual answer path with the current generation, so the checking flag is cleared and
    // setNoEu runs before checkIp returns.
    OnIpAnswer(generation, false, "");
    return;
  }
  Ref<GdprManager> self(this);
  // The timer in Update decides at 3 s; the request's own limit only frees the connection.
  Http::GetAsync(str_url, GDPR_CHECKIP_ENDTIME + 1.0f, [self, generation](const HttpResponse& answer) {
    if (GdprManager* live = self.get()) live->OnIpAnswer(generation, answer.ok, answer.body);
  });
}

void GdprManager::OnIpAnswer(int generation, bool ok, const std::string& body) {
  // A newer check or an Init has raised the counter since; returning before a flag is touched
  // keeps the old reply from ending the new check.
  if (generation != checkGeneration_) return;
  isGdprIpChecking = false;
  if (isGdprIpCheckTimerEnd) return;  // too late: the timer already settled it
  // An uppercase Y as the first byte means inside the area; "N", "y", an empty body and a failed
  // request all count as outside.
  if (!ok || body.empty() || body[0] != 'Y') {
    setNoEu();
    return;
  }
  isGDPROptionBtnOn = true;
  isGdprPopOn = true;
}

void GdprManager::Update() {
  if (!isGdprIpChecking) return;
  fGdprCheckIpDt += Time::deltaTime();
  if (fGdprCheckIpDt < GDPR_CHECKIP_ENDTIME) return;
  isGdprIpChecking = false;
  isGdprIpCheckTimerEnd = true;
  Write("IP check: no answer within 3 s");
  setNoEu();
}

}  // namespace dm::game
