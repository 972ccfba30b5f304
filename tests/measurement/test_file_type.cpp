/*
 * Tests ClassifyMeasurementFile, which types a file by the last three characters of its name,
 * upper-cased. Otherwise it looks for the M30 text signature in the first line of the content, as
 * far as a byte bound. For TXD names, B0001 and T0001 pass, but b0001 and X0001 give unknown and
 * set the optional stage text to "  FType001", which the other cases leave alone.
 * FirstLineHasM30Signature is also checked on its own for that bound, and FileNameOfPath for paths
 * with and without a separator.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "measurement/file_type.h"
#include "measurement/measurement.h"

namespace tq {
namespace {

TEST(FileType, ClassifiesByExtensionNameAndFirstLine) {
  QTemporaryDir dir;
  const QByteArray sig(kM30TextSignature);
  struct Case {
    const char* name;
    // A null content means no file is written, so the extension cases are classified without the
    // file existing.
    QByteArray content;  // written when not null
    int32_t type;
    // Tells whether the call rewrites the stage text passed in.
    bool stage;
  } cases[] = {
      {"A0001.WQD", QByteArray(), kFileTypeWqd, false},   // by extension only, not opened
      {"a0001.wqd", QByteArray(), kFileTypeWqd, false},
      {"scanwqd", QByteArray(), kFileTypeWqd, false},     // the last three characters count
      {"B0001.TXD", QByteArray(), kFileTypeTxd, false},
      {"T0001.txd", QByteArray(), kFileTypeTxd, false},   // extension upper-cased, letter not
      {"b0001.TXD", QByteArray(), kFileTypeUnknown, true},
      {"X0001.TXD", QByteArray(), kFileTypeUnknown, true},
      {"Z0001.ZtX", QByteArray(), kFileTypeZtx, false},
      {"m30.dat", "HEADER " + sig + " v1\r\nEND\r\n", kFileTypeM30Text, false},
      {"m30-lf.dat", "one\n" + sig + "\r\n", kFileTypeM30Text, false},  // a lone LF ends no line
      {"m30-nobreak", sig, kFileTypeM30Text, false},
      {"case.dat", QByteArray(kM30TextSignature).toLower() + "\r\n", kFileTypeUnknown, false},
      {"second.dat", "first line\r\n" + sig + "\r\n", kFileTypeUnknown, false},
      {"cr.dat", "first\r" + sig, kFileTypeUnknown, false},
      {"trail.dat", "\x81" + sig, kFileTypeUnknown, false},  // 'Q' is the trail byte of a kanji
      {"kanji.dat", "\x8C\x76\x91\xAA " + sig, kFileTypeM30Text, false},
      {"long.dat", QByteArray(65530, 'x') + sig, kFileTypeM30Text, false},  // across read pieces
      {"too-long.dat", QByteArray(kM30FirstLineMaxBytes, 'x') + sig, kFileTypeUnknown, false},
      {"empty.dat", "", kFileTypeUnknown, false},
      {"missing.dat", QByteArray(), kFileTypeUnknown, false},
  };
  for (const Case& c : cases) {
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    if (!c.content.isNull()) {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.content);
    }
    QString stage = QStringLiteral("before");
    EXPECT_EQ(ClassifyMeasurementFile(path, &stage), c.type) << c.name;
    EXPECT_EQ(stage, c.stage ? QStringLiteral("  FType001") : QStringLiteral("before")) << c.name;
  }
}

// A first line without end is searched no further than its bound.
TEST(FileType, FirstLineSearchIsBounded) {
  QByteArray bytes(4 * kM30FirstLineMaxBytes, 'x');
  bytes.append(kM30TextSignature);
  QBuffer device(&bytes);
  ASSERT_TRUE(device.open(QIODevice::ReadOnly));
  EXPECT_FALSE(FirstLineHasM30Signature(device));
  // The read position shows the search stopped at the bound instead of reading on to the
  // signature.
  EXPECT_LE(device.pos(), kM30FirstLineMaxBytes);
}

TEST(FileType, FolderOrNameWithoutSeparator) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.dat")));
  // A directory with a .dat name is not read as content and stays unknown.
  EXPECT_EQ(ClassifyMeasurementFile(dir.filePath(QStringLiteral("folder.dat"))), kFileTypeUnknown);
  EXPECT_EQ(FileNameOfPath(QStringLiteral("/data/B0001.TXD")), QStringLiteral("B0001.TXD"));
  EXPECT_EQ(FileNameOfPath(QStringLiteral("B0001.TXD")), QStringLiteral("B0001.TXD"));
  // A preset name decides the first letter, not the path.
  EXPECT_EQ(ClassifyMeasurementFile(QStringLiteral("/x/b1.TXD"), QStringLiteral("B1.TXD")), kFileTypeTxd);
}

}  // namespace
}  // namespace tq
