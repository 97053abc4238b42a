#include "services/PopupUpdate.h"

// Built in the next commits.
