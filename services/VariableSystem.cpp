#include "services/VariableSystem.h"

// Built in the next commits.
