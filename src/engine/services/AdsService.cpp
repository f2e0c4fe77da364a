/*
 * Owns the run's ads service in one function-local static, null until SetCurrent() installs one,
 * and spells precisions as text.
 */
#include "engine/services/AdsService.h"

namespace dm {
namespace {
std::unique_ptr<AdsService>& Slot() {
  static std::unique_ptr<AdsService> service;
  return service;
}
}  // namespace

const char* AdPrecisionName(AdPrecision precision) {
  switch (precision) {
    case AdPrecision::Estimated: return "ESTIMATED";
    case AdPrecision::PublisherProvided: return "PUBLISHER_PROVIDED";
    case AdPrecision::Precise: return "PRECISE";
    // A value outside the enum, such as a cast 7, also ends at UNKNOWN.
    case AdPrecision::Unknown: break;
  }
  return "UNKNOWN";
}

AdsService* AdsService::Current() { return Slot().get(); }
void AdsService::SetCurrent(std::unique_ptr<AdsService> service) { Slot() = std::move(service); }

}  // namespace dm
