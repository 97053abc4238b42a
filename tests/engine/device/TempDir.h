#pragma once
#include "tests/support/TempDir.h"

namespace devicetest {
using testsupport::TempDir;
}  // namespace devicetest
