/*
 * Maps a load step and a trace number to the percentage the progress window shows, and gives that
 * window's caption and text by language. Each step has a fixed table of trace counts, and reaching
 * the last trace yields the step's closing percentage.
 */
#include "program/open_progress.h"

#include <array>
#include <utility>

namespace tq {

namespace {
template <size_t N>
int Match(const std::array<std::pair<int, int>, N>& table, int last, int value, int traceCount) {
  // Listed counts are checked first, so with traceCount 3000, Read at 3000 gives 18, not 35.
  for (const auto& [count, percent] : table)
    if (value == count) return percent;
  // Read with 2500 traces reaches 2500 and returns 35.
  if (value == traceCount) return last;
  return -1;
}
}  // namespace

int LoadMilestonePercent(LoadProgressStep step, int value, int traceCount) {
  // Reference rows (0 and below) are no traces, whatever the count known so far.
  if (value < 1) return -1;
  switch (step) {
    case LoadProgressStep::Read: {
      static constexpr std::array<std::pair<int, int>, 5> t{{{1000, 6}, {2000, 12}, {3000, 18}, {4000, 24}, {5000, 32}}};
      return Match(t, 35, value, traceCount);
    }
    case LoadProgressStep::Upsample: {
      static constexpr std::array<std::pair<int, int>, 5> t{{{1000, 40}, {2000, 44}, {3000, 48}, {4000, 52}, {5000, 56}}};
      return Match(t, 63, value, traceCount);
    }
    case LoadProgressStep::Process:
      // Process has a single milestone and no last-trace value.
      return value == 3000 ? 70 : -1;
    case LoadProgressStep::Image: {
      static constexpr std::array<std::pair<int, int>, 3> t{{{1500, 82}, {3000, 87}, {4500, 92}}};
      return Match(t, 99, value, traceCount);
    }
  }
  // Reached only for a step value outside the enum.
  return -1;
}

QString LoadProgressCaption(const QString& language) {
  // Only the exact code "JP" picks Japanese; any other code, empty included, gives English.
  return language == QLatin1String("JP") ? QStringLiteral("データ読み込み") : QStringLiteral("Data loading");
}

QString LoadProgressText(const QString& language) {
  return language == QLatin1String("JP") ? QStringLiteral("計測データの読み込み中です、しばらくお待ちください")
                                         : QStringLiteral("Is loading Measurement data. Please wait.");
}

}  // namespace tq
