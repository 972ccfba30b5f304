#include "systemdata/system_tables.h"

#include "measurement/text_routines.h"
#include "platform/codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace tq {

std::array<int32_t, 129> gColorPaletteM30;
std::array<int32_t, 129> gGreyPaletteM30;
IndexedTable<int32_t, 0, 11, 1, 256> gGradationTableM30;
std::array<float, 1024> gStcM30;
std::array<float, 512> gStcHalfM30;
IndexedTable<float, 20, 200, 1, 1024> gDepthTableM30;
IndexedTable<int32_t, 0, 11, -32768, 32767> gColorTableM50;
std::array<double, 768> gStcM50;
std::array<double, 1536> gStcDoubledM50;
IndexedTable<double, 20, 200, 1, 1536> gDepthTableM50;

QString M50DepthFileName(int permittivityTimesTen) {
  return QStringLiteral("M50/DepthTable/DepthTable_%1.csv")
      .arg(permittivityTimesTen, 3, 10, QLatin1Char('0'));
}

namespace {

class LoadError {
 public:
  explicit LoadError(QString why) : why_(std::move(why)) {}
  const QString& why() const { return why_; }

 private:
  QString why_;
};

QByteArray ReadWholeFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw LoadError(QStringLiteral("cannot open ") + path);
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) throw LoadError(QStringLiteral("cannot read ") + path);
  return bytes;
}

// count little-endian Singles from the start of the file. A shorter file is a damaged
// table and fails the load; bytes after the used size are ignored.
std::vector<float> ReadSingles(const QString& path, int count) {
  const QByteArray bytes = ReadWholeFile(path);
  if (bytes.size() < qsizetype(count) * 4)
    throw LoadError(QStringLiteral("%1 holds %2 bytes, %3 needed")
                        .arg(path)
                        .arg(bytes.size())
                        .arg(count * 4));
  std::vector<float> values(static_cast<size_t>(count));
  const uchar* p = reinterpret_cast<const uchar*>(bytes.constData());
  for (int i = 0; i < count; ++i) {
    const quint32 bits = qFromLittleEndian<quint32>(p + 4 * i);
    std::memcpy(&values[size_t(i)], &bits, 4);
  }
  return values;
}

// Nearest integer, halves to the even neighbour; a value that is no number or does not
// fit 32 bits fails.
int32_t RoundToInt32(double value, const QString& what) {
  if (!std::isfinite(value)) throw LoadError(what + QStringLiteral(": not a number"));
  const double r = std::nearbyint(value);  // the default rounding mode: halves to even
  if (r < -2147483648.0 || r > 2147483647.0) throw LoadError(what + QStringLiteral(": overflow"));
  return int32_t(r);
}

int32_t Colour(int32_t r, int32_t g, int32_t b) {
  // A component outside 0..255 would spill into its neighbours: hold it to the byte.
  auto clamp = [](int32_t c) { return c < 0 ? 0 : (c > 255 ? 255 : c); };
  return clamp(r) + 256 * clamp(g) + 65536 * clamp(b);
}

// Fields of a text table: separated by commas or line breaks (CR, LF or CR LF);
// blanks around a field and enclosing double quotes are dropped. The file is read in
// blocks, so that the ten colour files read side by side stay in the cache.
class FieldReader {
 public:
  FieldReader(const QString& fullPath, QString name) : file_(fullPath), path_(std::move(name)) {
    if (!file_.open(QIODevice::ReadOnly)) throw LoadError(QStringLiteral("cannot open ") + fullPath);
    buffer_.resize(kBufferSize);
    p_ = end_ = buffer_.data();
  }
  FieldReader(const FieldReader&) = delete;
  FieldReader& operator=(const FieldReader&) = delete;

  std::string_view next() {
    Fill();
    const char* p = p_;
    const char* const end = end_;
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    if (p >= end) throw LoadError(path_ + QStringLiteral(": fewer fields than the table needs"));
    std::string_view field;
    if (*p == '"') {
      const char* start = ++p;
      while (p < end && *p != '"') ++p;
      if (p == end && !eof_) throw LoadError(path_ + QStringLiteral(": a field is too long"));
      field = std::string_view(start, size_t(p - start));
      if (p < end) ++p;
      while (p < end && *p != ',' && *p != '\r' && *p != '\n') ++p;
    } else {
      const char* start = p;
      while (p < end && *p != ',' && *p != '\r' && *p != '\n') ++p;
      if (p == end && !eof_) throw LoadError(path_ + QStringLiteral(": a field is too long"));
      const char* stop = p;
      while (stop > start && (stop[-1] == ' ' || stop[-1] == '\t')) --stop;
      field = std::string_view(start, size_t(stop - start));
    }
    p_ = SkipSeparator(p, end);
    return field;
  }

  // The field as a Single, "." as the decimal sign.
  float nextSingle() {
    int32_t whole;
    if (NextWhole(&whole)) return float(whole);
    return ParseSingle(next());
  }

  // The field as a Single rounded to a whole number, halves to even.
  int32_t nextRounded() {
    int32_t whole;
    if (NextWhole(&whole)) return whole;
    return RoundToInt32(ParseSingle(next()), path_);
  }

 private:
  static const char* SkipSeparator(const char* p, const char* end) {
    if (p < end) {
      if (*p == '\r' && p + 1 < end && p[1] == '\n') ++p;
      ++p;
    }
    return p;
  }

  // Most fields are small whole numbers directly followed by their separator: read them
  // without the general parser. False (nothing consumed) for any other field.
  bool NextWhole(int32_t* value) {
    Fill();
    const char* p = p_;
    const char* const end = end_;
    const char* const limit = end - p > 9 ? p + 9 : end;
    int32_t whole = 0;
    const char* q = p;
    while (q < limit && static_cast<unsigned>(*q - '0') < 10u) whole = whole * 10 + (*q++ - '0');
    if (q == p || (q < end && *q != ',' && *q != '\r' && *q != '\n')) return false;
    p_ = SkipSeparator(q, end);
    *value = whole;
    return true;
  }

  float ParseSingle(std::string_view f) const {
    if (!f.empty() && f.front() == '+') f.remove_prefix(1);
    float value = 0.0f;
    const auto [ptr, ec] = std::from_chars(f.data(), f.data() + f.size(), value);
    if (f.empty() || ec != std::errc() || ptr != f.data() + f.size())
      throw LoadError(path_ + QStringLiteral(": \"%1\" is not a number")
                                  .arg(QString::fromLatin1(f.data(), qsizetype(f.size()))));
    return value;
  }

  // Keeps at least kWindow bytes ahead of the read position until the end of the file.
  void Fill() {
    if (end_ - p_ >= kWindow || eof_) return;
    const qsizetype rest = end_ - p_;
    std::memmove(buffer_.data(), p_, size_t(rest));
    qsizetype have = rest;
    while (have < kBufferSize) {
      const qint64 got = file_.read(buffer_.data() + have, kBufferSize - have);
      if (got < 0) throw LoadError(path_ + QStringLiteral(": cannot be read"));
      if (got == 0) {
        eof_ = true;
        break;
      }
      have += qsizetype(got);
    }
    p_ = buffer_.data();
    end_ = p_ + have;
  }

  static constexpr qsizetype kBufferSize = 32768;
  static constexpr qsizetype kWindow = 1024;  // longer than any field a table holds
  QFile file_;
  QString path_;
  std::vector<char> buffer_;
  const char* p_ = nullptr;
  const char* end_ = nullptr;
  bool eof_ = false;
};

// Entries of DepthTable.dat: one path per line.
QStringList ReadPathList(const QString& path, int count) {
  const QByteArray bytes = ReadWholeFile(path);
  QStringList entries;
  qsizetype start = 0;
  while (entries.size() < count && start < bytes.size()) {
    qsizetype stop = start;
    while (stop < bytes.size() && bytes[stop] != '\r' && bytes[stop] != '\n') ++stop;
    entries.append(AnsiDecode(QByteArrayView(bytes.constData() + start, stop - start)).trimmed());
    if (stop < bytes.size() && bytes[stop] == '\r' && stop + 1 < bytes.size() &&
        bytes[stop + 1] == '\n')
      ++stop;
    start = stop + 1;
  }
  if (entries.size() < count)
    throw LoadError(QStringLiteral("%1 names %2 files, %3 needed").arg(path).arg(entries.size()).arg(count));
  return entries;
}

void LoadM30(const QString& dir, const QString& programDir) {
  // Palettes: red, green, blue and grey blocks of 128 entries each.
  const std::vector<float> clr = ReadSingles(dir + QLatin1String(kM30PaletteFile), 512);
  gColorPaletteM30[0] = 0;
  gGreyPaletteM30[0] = 0;
  for (int i = 0; i < 128; ++i) {
    const QString what = QLatin1String(kM30PaletteFile);
    gColorPaletteM30[size_t(i + 1)] = Colour(RoundToInt32(clr[size_t(i)], what),
                                             RoundToInt32(clr[size_t(i + 128)], what),
                                             RoundToInt32(clr[size_t(i + 256)], what));
    const int32_t g = RoundToInt32(clr[size_t(i + 384)], what);
    gGreyPaletteM30[size_t(i + 1)] = Colour(g, g, g);
  }

  // Gradations: F = values 0..255 (offset), H = values 256..383 (absolute).
  for (int n = 0; n < 5; ++n) {
    const QString name = QLatin1String(kM30GradationFiles[n]);
    const std::vector<float> v = ReadSingles(dir + name, 384);
    auto entry = [&](float x) {
      const int32_t e = RoundToInt32(x, name);
      // The entry indexes a 129-entry palette; anything else is a damaged table.
      if (e < 0 || e > 128) throw LoadError(name + QStringLiteral(": palette entry %1 out of 0..128").arg(e));
      return e;
    };
    const float* F = v.data();
    const float* H = v.data() + 256;
    for (int i = 0; i < 128; ++i) {
      gGradationTableM30(2 * n, i + 1) = entry(H[127 - i]);
      gGradationTableM30(2 * n, i + 129) = entry(H[i]);
    }
    for (int i = 0; i < 256; ++i) gGradationTableM30(2 * n + 1, i + 1) = entry(F[i]);
    if (n == 3)
      for (int i = 0; i < 256; ++i) gGradationTableM30(10, i + 1) = entry(F[255 - i]);
    if (n == 4)
      for (int i = 0; i < 256; ++i) gGradationTableM30(11, i + 1) = entry(F[255 - i]);
  }

  const std::vector<float> stc = ReadSingles(dir + QLatin1String(kM30StcFile), 1024);
  std::copy(stc.begin(), stc.end(), gStcM30.begin());
  for (int k = 0; k < 512; ++k) gStcHalfM30[size_t(k)] = gStcM30[size_t(2 * k)];

  // Each entry is a path below the program's folder, written with backslashes.
  const QStringList entries = ReadPathList(dir + QLatin1String(kM30DepthListFile), 181);
  for (int k = 0; k <= 180; ++k) {
    QString entry = entries[k];
    entry.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!entry.startsWith(QLatin1Char('/'))) entry.prepend(QLatin1Char('/'));
    const std::vector<float> depth = ReadSingles(programDir + entry, 1024);
    std::copy(depth.begin(), depth.end(), gDepthTableM30.row(20 + k));
  }
}

void LoadM50(const QString& dir) {
  // Colour tables: a header line, then one R,G,B line per sample value from -32768 up.
  std::vector<std::unique_ptr<FieldReader>> readers;
  for (int c = 0; c < 10; ++c) {
    const QString name = QLatin1String(kM50ColorFiles[c]);
    readers.push_back(std::make_unique<FieldReader>(dir + name, name));
    for (int h = 0; h < 3; ++h) readers.back()->next();
  }
  for (int v = -32768; v <= 32767; ++v) {
    for (int c = 0; c < 10; ++c) {
      FieldReader& r = *readers[size_t(c)];
      const int32_t red = r.nextRounded();
      const int32_t green = r.nextRounded();
      const int32_t blue = r.nextRounded();
      gColorTableM50(c, v) = Colour(red, green, blue);
    }
  }
  readers.clear();
  for (int v = -32768; v <= 32767; ++v) {
    gColorTableM50(10, v) = gColorTableM50(8, -1 - v);
    gColorTableM50(11, v) = gColorTableM50(9, -1 - v);
  }

  // STC gains: "." is the decimal sign whatever the locale.
  {
    const QString name = QLatin1String(kM50StcFile);
    FieldReader r(dir + name, name);
    for (int i = 0; i < 768; ++i) {
      const std::string_view f = r.next();
      const std::optional<double> x =
          ParseDotDecimal(QString::fromLatin1(f.data(), qsizetype(f.size())));
      if (!x) throw LoadError(name + QStringLiteral(": field %1 is not a number").arg(i + 1));
      gStcM50[size_t(i)] = *x;
      gStcDoubledM50[size_t(2 * i)] = *x;
      gStcDoubledM50[size_t(2 * i + 1)] = *x;
    }
  }

  // Depths: value p is the depth of doubled-trace rows 2p + 1 and 2p + 2.
  for (int k = 0; k <= 180; ++k) {
    const QString name = M50DepthFileName(20 + k);
    FieldReader r(dir + name, name);
    double* row = gDepthTableM50.row(20 + k);
    for (int p = 0; p < 768; ++p) {
      const double d = double(r.nextSingle());
      row[2 * p] = d;
      row[2 * p + 1] = d;
    }
  }
}

}  // namespace

bool LoadSystemTables(const QString& systemDataDir, QString* why) {
  QString dir = systemDataDir;
  if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
  const QString programDir = QFileInfo(QDir::cleanPath(systemDataDir)).absolutePath();
  try {
    LoadM30(dir, programDir);
    LoadM50(dir);
  } catch (const LoadError& e) {
    if (why) *why = e.why();
    return false;
  } catch (const std::bad_alloc&) {
    if (why) *why = QStringLiteral("out of memory");
    return false;
  }
  if (why) why->clear();
  return true;
}

}  // namespace tq
