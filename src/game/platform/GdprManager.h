#pragma once
// Consent for players in the European economic area. At start-up it reads the device's
// country (the "nation" setting, else the system locale), decides whether the consent scene
// must be shown, and keeps the answer in the preferences "GDPR_COUNTRY", "GDPR_AGREE" and
// "GDPR_CHECK_ON". The IP check asks the consent server (setting "consentServer") whether
// the player's address is in the area, with a 3 s limit.
#include <array>
#include <string>

#include "engine/core/MonoSingleton.h"

namespace dm::game {

class GdprManager : public MonoSingleton<GdprManager> {
 public:
  static constexpr float GDPR_CHECKIP_ENDTIME = 3.0f;
  static constexpr int EU_COUNTRY_CNT = 31;
  static const std::array<const char*, EU_COUNTRY_CNT> eu_country;
  static constexpr const char* kIpCheckPath = "/GdprServer/euip.aspx";
  static constexpr const char* GDPR_URL_AOS = "/GdprServer/aosdesc.html";
  static constexpr const char* GDPR_URL_IOS = "/GdprServer/iosdesc.html";

  std::string GDPR_IPCHECK_URL;  // the consent server's address plus kIpCheckPath; empty when none is set
  bool isEu = false;
  bool isNoCountryCode = false;
  bool isGDPROptionBtnOn = false;
  bool isGdprPopOn = false;
  bool isGdprIpChecking = false;
  bool isGdprIpCheckTimerEnd = false;
  float fGdprCheckIpDt = 0.0f;

  void Initialize() override { Init(); }
  void Init();
  // True when the consent scene must be shown.
  bool checkGdprOn();
  void setAgree();
  void setDisAgree();
  void goDetailView();
  // The IP check for a device without a country; the consent scene waits for its end.
  void StartIpCheck() { checkIp(GDPR_IPCHECK_URL); }

  void Update() override;

  static std::string getCountry();
  static void setCountry(const std::string& country);
  static int getGdprAgree();
  static void setGdprAgree(int agree);
  static int getGdprCheckOn();
  static void setGdprCheckOn(int checkOn);
  static bool gdpr_openUrl(const std::string& url);
  // The device's country code: the "nation" setting, else the locale's territory ("" when unknown).
  static std::string gdpr_getDeviceCountry();
  // The consent server's base address from the setting ("" when unset), with a scheme.
  static std::string ConsentServer();
  // Whether a country code is in the list (its first two characters, case ignored).
  static bool IsEuCountry(const std::string& code);

 private:
  void setNoEu();
  void checkIp(const std::string& str_url);
  void OnIpAnswer(int generation, bool ok, const std::string& body);

  int checkGeneration_ = 0;  // tells a stale answer from the current check's
};

}  // namespace dm::game
