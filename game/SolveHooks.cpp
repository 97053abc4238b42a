// The checks that the end of a solve hands to the services layer, each in its own section.
#include "game/LineDetector.h"

namespace Vorlicket {

// ---- the rating prompt's schedule ----

void LineDetector::ShowRate() {}

// ---- the interstitial cadence ----

void LineDetector::CheckShowInterAds() {}

void LineDetector::ShowinterAds() {}

// ---- the promotion popup's schedule ----

void LineDetector::ShowPush() {}

}  // namespace Vorlicket
