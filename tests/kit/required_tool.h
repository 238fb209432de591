#pragma once
// A test that needs an outside program (lintian, systemd-analyze, logrotate,
// man, binkd, ...): skipped where the program is missing, failed instead
// when CI is set, where the README's commands have installed its Debian
// package and a missing one means the set-up is broken.

#include <unistd.h>

#include "tests/kit/tmux_session.h"  // running_in_ci

#define DROMLEX_REQUIRE_TOOL(path, package)                                                     \
  do {                                                                                         \
    if (access(path, X_OK) != 0) {                                                             \
      if (::dromlex::testing::running_in_ci())                                                 \
        FAIL() << path << " is not installed (CI is set; Debian package " << package << ")";   \
      GTEST_SKIP() << path << " is not installed (Debian package " << package << ")";          \
    }                                                                                          \
  } while (false)
