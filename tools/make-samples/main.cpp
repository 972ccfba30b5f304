// make-samples OUTDIR [--traces N] [--seed S] [--date TEXT] [--wqd-markers M]
//
// Writes realistic scans of every format and variant into OUTDIR: a surface-wave band,
// rebar hyperbolas at known traces and depths, and noise, N traces each (default 1000;
// M50 files up to 8000, TXD files up to their capacity of 6000). --date gives every file
// that measurement date text instead of the formats' usual date (any text, a date or not,
// written in the system code page). --wqd-markers gives the WQD file M markers (1 to 32767,
// the most its reader takes) on its rebars in turn, for the longest marker tables of a
// report. Prints one line per file: name, format, traces, and
// the rebars as trace@sample of the raw trace. The M30 text files are named as the device
// names them, with a numbered extension (".001").

#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/m30_text_fixture.h"
#include "fixtures/txd_fixture.h"
#include "fixtures/wqd_fixture.h"
#include "fixtures/ztx_fixture.h"
#include "measurement/measurement.h"
#include "platform/codepage.h"

namespace {

using namespace tq::fixtures;

constexpr char kUsage[] = "usage: make-samples OUTDIR [--traces N] [--seed S] [--date TEXT] [--wqd-markers M]\n";

int Usage(const char* why) {
  std::fprintf(stderr, "make-samples: %s\n%s", why, kUsage);
  return 2;
}

// Rebars spread over the scan at a few depths: one every 60 traces, the depths cycling
// through shallow to deep (samples of the raw trace, out of 768 or 512).
std::vector<std::pair<int, int>> RebarLayout(int traces, int samples) {
  std::vector<std::pair<int, int>> out;
  const int depths[] = {samples / 8, samples / 5, samples / 4, samples / 3};
  int i = 0;
  for (int t = 30; t <= traces - 10; t += 60, ++i) out.emplace_back(t, depths[i % 4]);
  return out;
}

std::string Describe(const std::vector<std::pair<int, int>>& rebars) {
  std::string s;
  for (size_t i = 0; i < rebars.size() && i < 12; ++i)
    s += (i ? " " : "") + std::to_string(rebars[i].first) + "@" + std::to_string(rebars[i].second);
  if (rebars.size() > 12) s += " ... (" + std::to_string(rebars.size()) + " rebars)";
  return s;
}

bool Report(bool ok, const QString& name, const char* format, int traces,
            const std::vector<std::pair<int, int>>& rebars) {
  std::printf("%-12s %-28s %5d traces  %s\n", qPrintable(name), format, traces,
              ok ? Describe(rebars).c_str() : "FAILED");
  return ok;
}

ScanScene M50Scene(int traces, uint32_t seed, const std::vector<std::pair<int, int>>& rebars) {
  ScanScene scene;
  scene.traces = traces;
  scene.seed = seed;
  for (const auto& [t, d] : rebars) scene.rebars.push_back({t, d});
  return scene;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  QString outDir;
  int traces = 1000;
  uint32_t seed = 1;
  std::optional<QByteArray> date;
  int wqdMarkers = 0;
  for (qsizetype i = 1; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--help") || args[i] == QLatin1String("-h")) {
      std::printf("%s", kUsage);
      return 0;
    }
    if (args[i] == QLatin1String("--date")) {
      if (i + 1 >= args.size()) return Usage("option without its value");
      date = tq::AnsiEncode(args[++i]);
    } else if (args[i] == QLatin1String("--traces") || args[i] == QLatin1String("--seed") ||
               args[i] == QLatin1String("--wqd-markers")) {
      if (i + 1 >= args.size()) return Usage("option without its value");
      bool ok = false;
      const int v = args[i + 1].toInt(&ok);
      if (!ok) return Usage("the value is no number");
      if (args[i] == QLatin1String("--traces")) {
        if (v < 1 || v > tq::kMaxTracesM50) return Usage("--traces takes 1 to 8000");
        traces = v;
      } else if (args[i] == QLatin1String("--wqd-markers")) {
        if (v < 1 || v > 32767) return Usage("--wqd-markers takes 1 to 32767");
        wqdMarkers = v;
      } else {
        seed = uint32_t(v);
      }
      ++i;
    } else if (args[i].startsWith(QLatin1Char('-'))) {
      return Usage(qPrintable(QStringLiteral("unknown option ") + args[i]));
    } else if (outDir.isEmpty()) {
      outDir = args[i];
    } else {
      return Usage("one OUTDIR only");
    }
  }
  if (outDir.isEmpty()) return Usage("no OUTDIR given");
  QDir dir(outDir);
  if (!dir.mkpath(QStringLiteral("."))) return Usage("cannot make OUTDIR");

  bool all = true;

  // QTZ-M50: ZTX as the device writes it, ZTX as this program writes it from another
  // type (header code -3), TXD with a binary and with a text tail.
  {
    const auto rebars = RebarLayout(traces, tq::kSamplesM50);
    ZtxFixture ztx = RealisticZtx(M50Scene(traces, seed, rebars));
    if (date) ztx.Date = date->toStdString();
    for (size_t i = 0; i < rebars.size() && i < 3 * 99; ++i) {
      const int group = int(i / 99), slot = int(i % 99) + 1;
      ztx.markerSlots.push_back({ZtxSlotOf(group, slot), rebars[i].first, int16_t(rebars[i].second), 0});
    }
    all &= Report(WriteZtxFixture(dir.filePath("Z0001.ZTX"), ztx), "Z0001.ZTX", "ZTX (device)", traces, rebars);
    ztx.Moodel = -3;
    all &= Report(WriteZtxFixture(dir.filePath("Z0002.ZTX"), ztx), "Z0002.ZTX", "ZTX (converted, code -3)",
                  traces, rebars);

    const int txdTraces = std::min(traces, 6000);
    const auto txdRebars = RebarLayout(txdTraces, tq::kSamplesM50);
    for (bool binary : {true, false}) {
      TxdFixture txd = RealisticTxd(M50Scene(txdTraces, seed + 1, txdRebars), binary);
      txd.markers.clear();
      for (size_t i = 0; i < txdRebars.size() && i < 3 * 99; ++i)
        txd.markers.push_back({int32_t(100 * (i / 99) + i % 99 + 1), txdRebars[i].first, txdRebars[i].second});
      txd.header = TxdHeader(txdTraces, int(txd.markers.size()));
      if (date) SetTxdHeaderValue(txd, "Date", date->toStdString());
      const QString name = binary ? QStringLiteral("B0001.TXD") : QStringLiteral("T0001.TXD");
      all &= Report(WriteTxdFixture(dir.filePath(name), txd), name, binary ? "TXD (binary tail)" : "TXD (text tail)",
                    txdTraces, txdRebars);
    }
  }

  // QTZ-M30: WQD, and the device's text file with raw and with hexadecimal traces.
  {
    const auto rebars = RebarLayout(traces, tq::kSamplesM30);
    std::vector<M30Rebar> m30Rebars;
    for (const auto& [t, d] : rebars) m30Rebars.push_back({t, d});
    WqdDescription wqd = RealisticWqd(traces, m30Rebars, seed + 2);
    if (date) wqd.date = *date;
    if (wqdMarkers > 0) {
      const std::vector<std::pair<int32_t, int32_t>> onRebars = wqd.markers;
      wqd.markers.clear();
      for (int i = 0; i < wqdMarkers; ++i) wqd.markers.push_back(onRebars[size_t(i) % onRebars.size()]);
    }
    all &= Report(WriteFixtureFile(dir.filePath("W0001.WQD"), MakeWqdFile(wqd)), "W0001.WQD", "WQD", traces, rebars);
    const auto textRebars = std::vector<std::pair<int, int>>(rebars.begin(), rebars.begin() + std::min<size_t>(rebars.size(), 43));
    for (bool hex : {false, true}) {
      M30TextDescription text = RealisticM30Text(traces, m30Rebars, hex, seed + (hex ? 4 : 3));
      if (date) SetM30TextDate(text, *date);
      const QString name = hex ? QStringLiteral("T0001.002") : QStringLiteral("M0001.001");
      all &= Report(WriteFixtureFile(dir.filePath(name), MakeM30TextFile(text)), name,
                    hex ? "M30 text (hexadecimal)" : "M30 text (binary traces)", traces, textRebars);
    }
  }
  return all ? 0 : 1;
}
