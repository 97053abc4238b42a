#include "services/Popuprate.h"

// Built in the next commits.
