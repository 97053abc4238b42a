#include "services/Rv_Ads.h"

// Built in the next commits.
