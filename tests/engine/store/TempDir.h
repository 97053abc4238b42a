#pragma once
#include "tests/support/TempDir.h"

namespace storetest {
using testsupport::TempDir;
}  // namespace storetest
