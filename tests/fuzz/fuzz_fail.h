#pragma once
// The failure that stops a fuzz run with its cause: printed, then a trap that the fuzzer
// and the replay both report.
#include <QString>

#include <cstdio>

namespace tq::fuzz {

[[noreturn]] inline void Fail(const char* what, const QString& detail) {
  std::fprintf(stderr, "%s: %s\n", what, qPrintable(detail));
  __builtin_trap();
}

}  // namespace tq::fuzz
