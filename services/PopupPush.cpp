#include "services/PopupPush.h"

// Built in the next commits.
