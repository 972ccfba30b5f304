// gen-systemdata <folder>: writes the SystemData folder that the program reads at
// start-up: Default.ini, ReportLayout.ini, the language files and the tables of both
// device models. The tables and language files are written anew on every run; the files
// the user's choices are saved in (kUserFiles) are written only when they do not exist
// yet, so a rebuild never takes the user's settings back to the defaults.
//
// How the table values are made:
// - Depth. A row of the doubled trace lies at t = row / 128 ns after the transmit pulse
//   (the time axis of the view). The wave travels down and back at c / sqrt(er), so the
//   reflector lies at d = c * t / (2 * sqrt(er)), c = 299.792458 mm/ns, in millimetres.
//   An M30 file holds rows 1..1024; an M50 file holds one value per raw sample p (0..767),
//   which fills doubled rows 2p + 1 and 2p + 2 and is the depth of row 2p + 2, the
//   sample's own time (readers of depth by sample use row 2s). Depth grows with the row
//   and falls as the permittivity rises.
// - STC gain. Echoes weaken with travel time (spreading and absorption in concrete), so
//   the gain rises exponentially with time at 2 dB per ns, 1 at the surface: 6.3x at the
//   8 ns end of an M30 trace, 15.8x at the 12 ns end of an M50 trace.
// - Colour. Offset gradations show the signed amplitude on a diverging scale (blue for
//   negative, near white at zero, red for positive); absolute gradations show the
//   magnitude on a sequential, perceptually ordered scale from near black to pale yellow;
//   grey gradations run black to white (absolute: none to strong; offset: negative to
//   positive, mid grey at zero). Gradations 1, 2 and 3 of a kind pass the amplitude
//   through tanh(k a) / tanh(k) with a rising k, from nearly linear to strong contrast
//   that lifts weak reflections.
// - M30 palettes. The colour palette holds the diverging scale in entries 1..64 and the
//   sequential one in 65..128; the grey palette 128 steps from black to white. The
//   gradation files map amplitude steps to those entries: the full curve F over 256
//   signed steps (zero at step 127, a sample of 2048), the half curve H over 128 magnitude
//   steps.
// - M50 colours: one colour per sample value v, amplitude a = (v + 0.5) / 32767.5, so that
//   v and -1 - v are exact mirrors.

#include "colour_scales.h"
#include "language_files.h"

#include "report/layout_file.h"
#include "systemdata/settings.h"
#include "systemdata/system_tables.h"
#include "platform/codepage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr double kLightSpeedMmPerNs = 299.792458;
constexpr double kSamplesPerNs = 128.0;  // rows of the doubled trace per nanosecond
constexpr double kStcDbPerNs = 2.0;

// Contrast of the gradations: colour 1..3, grey 1..2.
constexpr double kColourContrast[3] = {1.5, 3.0, 6.0};
constexpr double kGreyContrast[2] = {1.5, 4.0};

// Files the program saves the user's choices in: created with their defaults, never
// overwritten.
const char* const kUserFiles[] = {"Default.ini", "ReportLayout.ini"};

QString gOut;
int gFiles = 0;
int gKept = 0;

bool IsUserFile(const QString& relative) {
  for (const char* name : kUserFiles)
    if (relative.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return true;
  return false;
}

void Fail(const QString& why) {
  std::fprintf(stderr, "gen-systemdata: %s\n", qPrintable(why));
  std::exit(1);
}

void Write(const QString& relative, const QByteArray& bytes) {
  const QString path = gOut + QLatin1Char('/') + relative;
  if (IsUserFile(relative) && QFileInfo::exists(path)) {
    ++gKept;
    return;
  }
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) Fail(QStringLiteral("cannot make the folder of ") + path);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    Fail(QStringLiteral("cannot write ") + path);
  ++gFiles;
}

QByteArray Singles(const std::vector<float>& values) {
  QByteArray bytes(qsizetype(values.size()) * 4, '\0');
  for (size_t i = 0; i < values.size(); ++i) {
    quint32 bits;
    std::memcpy(&bits, &values[i], 4);
    qToLittleEndian(bits, bytes.data() + 4 * i);
  }
  return bytes;
}

double DepthMm(double row, double permittivity) {
  return kLightSpeedMmPerNs * (row / kSamplesPerNs) / (2.0 * std::sqrt(permittivity));
}

double StcGain(double ns) { return std::pow(10.0, kStcDbPerNs * ns / 20.0); }

float Whole(double v) { return float(std::nearbyint(v)); }

// ---- Default.ini ------------------------------------------------------------------

void WriteDefaultIni() {
  int count = 0;
  const tq::SettingKey* keys = tq::SettingKeys(&count);
  QString text;
  QString section;
  for (int i = 0; i < count; ++i) {
    if (section != QLatin1String(keys[i].section)) {
      section = QLatin1String(keys[i].section);
      if (!text.isEmpty()) text += QLatin1String("\r\n");
      text += QLatin1Char('[') + section + QLatin1String("]\r\n");
    }
    text += QLatin1String(keys[i].key) + QLatin1Char('=') + QString::fromUtf8(keys[i].defaultValue) +
            QLatin1String("\r\n");
  }
  Write(QStringLiteral("Default.ini"), tq::AnsiEncode(text));
}

// ---- ReportLayout.ini -------------------------------------------------------------

// The report layout at its defaults, only where none exists (a user file): the format
// dialog writes the user's layout into this file, and a new build must not undo it.
void WriteReportLayoutIni() {
  Write(QStringLiteral("ReportLayout.ini"), tq::DefaultReportLayoutBytes());
}

// ---- M30 --------------------------------------------------------------------------

void WriteM30() {
  // Palettes: red, green, blue and grey blocks, entries 1..128.
  std::vector<float> clr(512);
  for (int i = 1; i <= 128; ++i) {
    const gen::Rgb c = i <= 64 ? gen::Diverging((i - 32.5) / 31.5) : gen::Sequential((i - 65) / 63.0);
    clr[size_t(i - 1)] = Whole(c.r);
    clr[size_t(i - 1 + 128)] = Whole(c.g);
    clr[size_t(i - 1 + 256)] = Whole(c.b);
    clr[size_t(i - 1 + 384)] = Whole((i - 1) * 255.0 / 127.0);
  }
  Write(QLatin1String(tq::kM30PaletteFile), Singles(clr));

  // Gradations: F(l), l = 0..255, signed step a = (l - 127) / 128; H(j), j = 0..127,
  // magnitude j / 127. Colour files use palette entries 1..64 (F) and 65..128 (H),
  // grey files 1..128 for both.
  for (int n = 0; n < 5; ++n) {
    const bool grey = n >= 3;
    const double k = grey ? kGreyContrast[n - 3] : kColourContrast[n];
    std::vector<float> v(384);
    for (int l = 0; l < 256; ++l) {
      const double s = gen::Contrast(std::clamp((l - 127) / 128.0, -1.0, 1.0), k);
      v[size_t(l)] = grey ? Whole(1 + (s + 1) / 2 * 127) : Whole(1 + (s + 1) / 2 * 63);
    }
    for (int j = 0; j < 128; ++j) {
      const double s = gen::Contrast(j / 127.0, k);
      v[size_t(256 + j)] = grey ? Whole(1 + s * 127) : Whole(65 + s * 63);
    }
    Write(QLatin1String(tq::kM30GradationFiles[n]), Singles(v));
  }

  std::vector<float> stc(1024);
  for (int r = 0; r < 1024; ++r) stc[size_t(r)] = float(StcGain(r / kSamplesPerNs));
  Write(QLatin1String(tq::kM30StcFile), Singles(stc));

  QByteArray list;
  for (int e = 20; e <= 200; ++e) {
    const QString name = QStringLiteral("M30/DepthTable/Depth_%1.dat").arg(e, 3, 10, QLatin1Char('0'));
    std::vector<float> depth(1024);
    for (int j = 1; j <= 1024; ++j) depth[size_t(j - 1)] = float(DepthMm(j, e / 10.0));
    Write(name, Singles(depth));
    list += "\\SystemData\\" + name.toLatin1().replace('/', '\\') + "\r\n";
  }
  Write(QLatin1String(tq::kM30DepthListFile), list);
}

// ---- M50 --------------------------------------------------------------------------

void WriteColourCsv(const char* relative, const std::function<gen::Rgb(double)>& colourOf) {
  QByteArray csv = "R,G,B\r\n";
  csv.reserve(65537 * 13);
  char line[40];
  for (int v = -32768; v <= 32767; ++v) {
    const gen::Rgb c = colourOf((v + 0.5) / 32767.5);
    const int n = std::snprintf(line, sizeof line, "%d,%d,%d\r\n", int(std::nearbyint(c.r)),
                                int(std::nearbyint(c.g)), int(std::nearbyint(c.b)));
    csv.append(line, n);
  }
  Write(QLatin1String(relative), csv);
}

void WriteM50() {
  using gen::Contrast;
  auto grey = [](double g) { return gen::Rgb{g, g, g}; };
  for (int n = 0; n < 3; ++n) {
    const double k = kColourContrast[n];
    WriteColourCsv(tq::kM50ColorFiles[n],
                   [k](double a) { return gen::Sequential(Contrast(std::fabs(a), k)); });
    WriteColourCsv(tq::kM50ColorFiles[5 + n], [k](double a) { return gen::Diverging(Contrast(a, k)); });
  }
  for (int n = 0; n < 2; ++n) {
    const double k = kGreyContrast[n];
    WriteColourCsv(tq::kM50ColorFiles[3 + n],
                   [k, grey](double a) { return grey(255.0 * Contrast(std::fabs(a), k)); });
    WriteColourCsv(tq::kM50ColorFiles[8 + n],
                   [k, grey](double a) { return grey(127.5 + 127.5 * Contrast(a, k)); });
  }

  // Raw sample i starts at doubled row 2i, that is 2i / 128 ns.
  QByteArray stc;
  char line[40];
  for (int i = 0; i < 768; ++i) {
    const int n = std::snprintf(line, sizeof line, "%.6f\r\n", StcGain(2 * i / kSamplesPerNs));
    stc.append(line, n);
  }
  Write(QLatin1String(tq::kM50StcFile), stc);

  for (int e = 20; e <= 200; ++e) {
    QByteArray csv;
    for (int p = 0; p < 768; ++p) {
      const int n = std::snprintf(line, sizeof line, "%.4f\r\n", DepthMm(2 * p + 2, e / 10.0));
      csv.append(line, n);
    }
    Write(tq::M50DepthFileName(e), csv);
  }
}

void WriteLanguages() {
  for (bool japanese : {true, false}) {
    QString error;
    const QByteArray bytes = gen::LanguageFile(japanese, &error);
    if (bytes.isEmpty()) Fail(error);
    Write(japanese ? QStringLiteral("Laini/JP.ini") : QStringLiteral("Laini/EN.ini"), bytes);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen-systemdata <SystemData folder>\n");
    return 2;
  }
  gOut = QDir::cleanPath(QString::fromLocal8Bit(argv[1]));
  WriteDefaultIni();
  WriteReportLayoutIni();
  WriteLanguages();
  WriteM30();
  WriteM50();
  std::printf("gen-systemdata: %d files in %s (%d settings files kept as they were)\n", gFiles,
              qPrintable(gOut), gKept);
  return 0;
}
