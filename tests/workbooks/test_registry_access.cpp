/*
 * Tests clsRegistryAccess against a file-backed store: the fixture points a ScopedRegistryFile at
 * store.ini in a temporary folder, so every write lands in that file and storeBytes can read it
 * back raw. The tests cover how hive names are parsed, DWORD, string and binary values, listing
 * keys and values, export to and import from .reg files, and that switching picture compression
 * off and back on leaves the stored setting untouched. Members return nonzero or true on success
 * and 0, false or the given default on failure.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/registry.h"
#include "workbooks/picture_compression.h"
#include "workbooks/registry_access.h"

namespace tq {
namespace {

class RegistryAccess : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  // Gives an empty array when the file cannot be opened, so the non-empty check in the compression
  // test shows that the write really reached store.ini.
  QByteArray storeBytes() const {
    QFile f(dir.filePath(QStringLiteral("store.ini")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QTemporaryDir dir;
  // Declared after dir because members are built in declaration order, so the temporary folder
  // exists before the store file is placed in it.
  ScopedRegistryFile store{dir.filePath(QStringLiteral("store.ini"))};
  const QString key = QString::fromLatin1(kPictureCompressionKey);
  const QString value = QString::fromLatin1(kPictureCompressionValue);
};

// Long and short hive names are both accepted, in any letter case; an unknown prefix gives None
// but still keeps the sub-key, and a bare hive name gives an empty sub-key.
TEST_F(RegistryAccess, KeyPaths) {
  struct Case {
    const char* path;
    RegistryHive hive;
    const char* subKey;
  };
  for (const Case& c : {
           Case{"HKEY_CURRENT_USER\\Software\\A", RegistryHive::CurrentUser, "Software\\A"},
           Case{"hkcu\\Software\\A", RegistryHive::CurrentUser, "Software\\A"},
           Case{"hkey_local_machine\\X", RegistryHive::LocalMachine, "X"},
           Case{"HKCC", RegistryHive::CurrentConfig, ""},
           Case{"HKEY_USERS", RegistryHive::Users, ""},
           Case{"HKXX\\Software", RegistryHive::None, "Software"},
       }) {
    const auto p = clsRegistryAccess::ParseKeyPath(QString::fromLatin1(c.path));
    EXPECT_EQ(p.hive, c.hive) << c.path;
    EXPECT_EQ(p.subKey, QString::fromLatin1(c.subKey)) << c.path;
  }
  // Hives without a store here fail every member.
  clsRegistryAccess r;
  // HKLM parses to LocalMachine, but this fixture has no store for it, so the write returns 0; the
  // unknown hive HKXX makes the read fall back to its default, -7.
  EXPECT_EQ(r.WriteDWORD(QStringLiteral("HKLM\\Software\\A"), QStringLiteral("v"), 1), 0);
  EXPECT_EQ(r.ReadDWORD(QStringLiteral("HKXX\\Software\\A"), QStringLiteral("v"), -7), -7);
}

TEST_F(RegistryAccess, DwordWriteReadKill) {
  clsRegistryAccess r;
  EXPECT_TRUE(r.CreateKeyIfDoesntExists());
  EXPECT_FALSE(r.KeyExists(key));
  EXPECT_EQ(r.ReadDWORD(key, value, -1), -1);
  // A missing key is created by a new instance's write.
  EXPECT_NE(r.WriteDWORD(key, value, 0), 0);
  EXPECT_TRUE(r.KeyExists(key));
  EXPECT_TRUE(r.KeyExists(QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft")));
  EXPECT_EQ(r.ReadDWORD(key, value, -1), 0);
  EXPECT_NE(r.WriteDWORD(key, value, -1), 0);
  // The stored -1 reads back as -1, so the value keeps its sign; the default 5 is ignored because
  // the value exists.
  EXPECT_EQ(r.ReadDWORD(key, value, 5), -1);
  EXPECT_TRUE(r.ValueExists(key, value));
  EXPECT_NE(r.KillValue(key, value), 0);
  EXPECT_FALSE(r.ValueExists(key, value));
  // Removing a value under a missing key returns 0.
  EXPECT_EQ(r.KillValue(QStringLiteral("HKCU\\Nothing"), value), 0);
  // Without key creation a missing key stays missing.
  r.setCreateKeyIfDoesntExists(false);
  EXPECT_EQ(r.WriteDWORD(QStringLiteral("HKCU\\Software\\New"), value, 1), 0);
  EXPECT_FALSE(r.KeyExists(QStringLiteral("HKCU\\Software\\New")));
  // Keys and sub-keys.
  QStringList keys;
  // Returns the number of sub-keys and fills the list; for a missing key it returns -1.
  EXPECT_EQ(r.EnumKeys(QStringLiteral("HKCU\\Software\\Microsoft\\Office"), keys), 1);
  EXPECT_EQ(keys, QStringList{QStringLiteral("16.0")});
  EXPECT_EQ(r.EnumKeys(QStringLiteral("HKCU\\Missing"), keys), -1);
  EXPECT_TRUE(r.HaveSubkey(QStringLiteral("HKCU\\Software")));
  EXPECT_FALSE(r.HaveSubkey(key));
}

TEST_F(RegistryAccess, StringsBinariesAndHex) {
  clsRegistryAccess r;
  const QString k = QStringLiteral("HKCU\\Software\\Tq");
  // The name "@" writes the key's default value, which ReadString then reaches with an empty name.
  EXPECT_NE(r.WriteString(k, QStringLiteral("@"), QStringLiteral("default")), 0);
  EXPECT_NE(r.WriteString(k, QStringLiteral("name"), QStringLiteral("日本語")), 0);
  // Binary data is given as space-separated hex; ReadBinary returns it without the leading space
  // and in capitals, while BinToStr puts a space before every byte.
  EXPECT_NE(r.WriteBinary(k, QStringLiteral("bin"), QStringLiteral(" 0A FF")), 0);
  EXPECT_EQ(r.ReadString(k, QString(), QStringLiteral("x")), QStringLiteral("default"));
  EXPECT_EQ(r.ReadString(k, QStringLiteral("name"), QStringLiteral("x")), QStringLiteral("日本語"));
  EXPECT_EQ(r.ReadString(k, QStringLiteral("none"), QStringLiteral("x")), QStringLiteral("x"));
  EXPECT_EQ(r.ReadBinary(k, QStringLiteral("bin"), QStringLiteral("x")), QStringLiteral("0A FF"));
  // Read as a DWORD, the bytes 0A, FF are taken low byte first, which gives 0xFF0A.
  EXPECT_EQ(r.ReadDWORD(k, QStringLiteral("bin"), -1), 0xFF0A);
  QStringList names;
  QVariantList data;
  // The last argument narrows the listing: with 3 only the binary value is returned, and with -1
  // all three values are.
  EXPECT_EQ(r.EnumValues(k, names, data, 3), 1);
  EXPECT_EQ(data.value(0).toString(), QStringLiteral("0A FF"));
  EXPECT_EQ(r.EnumValues(k, names, data, -1), 3);

  EXPECT_EQ(clsRegistryAccess::BinToStr(QByteArray("\x0a\xff", 2)), QStringLiteral(" 0A FF"));
  EXPECT_EQ(clsRegistryAccess::StrToBin(QStringLiteral(" 0A FF")), QByteArray("\x0a\xff", 2));
  EXPECT_EQ(clsRegistryAccess::StrToBin(QStringLiteral("00")), QByteArray(1, '\0'));
  EXPECT_TRUE(clsRegistryAccess::isBinValid(QStringLiteral(" 0a Ff")));
  EXPECT_FALSE(clsRegistryAccess::isBinValid(QStringLiteral("  ")));
  EXPECT_FALSE(clsRegistryAccess::isBinValid(QStringLiteral("0G")));
}

TEST_F(RegistryAccess, RegFileExportAndImport) {
  clsRegistryAccess r;
  const QString k = QStringLiteral("HKCU\\Software\\Tq");
  r.WriteString(k, QStringLiteral("@"), QStringLiteral("def"));
  r.WriteString(k, QStringLiteral("s"), QStringLiteral("text"));
  r.WriteBinary(k, QStringLiteral("b"), QStringLiteral("0a ff"));
  r.WriteDWORD(k + QStringLiteral("\\Sub"), QStringLiteral("d"), 26);
  const QString reg = dir.filePath(QStringLiteral("out.reg"));
  QStringList shown;
  // With the recursive flag set, the callback gets each key written, sub-keys included, under its
  // full hive name. The file uses CRLF line ends, writes the default value as @ and binary as
  // lower-case hex:, and writes a DWORD as eight hex digits, so 26 becomes 0000001a.
  ASSERT_EQ(r.ExportToReg(k, reg, true, [&](const QString& p) { shown << p; }), 1);
  EXPECT_EQ(shown, QStringList({QStringLiteral("HKEY_CURRENT_USER\\Software\\Tq"),
                                QStringLiteral("HKEY_CURRENT_USER\\Software\\Tq\\Sub")}));
  QFile f(reg);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("REGEDIT4\r\n\r\n"
                                    "[HKEY_CURRENT_USER\\Software\\Tq]\r\n@=\"def\"\r\n\"s\"=\"text\"\r\n"
                                    "\"b\"=hex:0a,ff\r\n\r\n"
                                    "[HKEY_CURRENT_USER\\Software\\Tq\\Sub]\r\n\"d\"=dword:0000001a\r\n\r\n"));
  f.close();
  // An existing file is not replaced.
  EXPECT_EQ(r.ExportToReg(k, reg, true), 0);

  // Import into a fresh store.
  ScopedRegistryFile other(dir.filePath(QStringLiteral("other.ini")));
  // The second ScopedRegistryFile switches to a fresh store, so the values read below can only
  // have come from the .reg file.
  ASSERT_EQ(r.ImportFromReg(reg), 1);
  EXPECT_EQ(r.ReadString(k, QString(), QString()), QStringLiteral("def"));
  EXPECT_EQ(r.ReadString(k, QStringLiteral("s"), QString()), QStringLiteral("text"));
  EXPECT_EQ(r.ReadBinary(k, QStringLiteral("b"), QString()), QStringLiteral("0A FF"));
  EXPECT_EQ(r.ReadDWORD(k + QStringLiteral("\\Sub"), QStringLiteral("d"), -1), 26);
  // Deletions and a file that is not a registry file.
  QFile del(dir.filePath(QStringLiteral("del.reg")));
  ASSERT_TRUE(del.open(QIODevice::WriteOnly));
  // A value set to "-" is deleted, and a section whose name starts with "-" deletes the whole key.
  del.write("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Tq]\r\n\"s\"=-\r\n[-HKEY_CURRENT_USER\\Software\\Tq\\Sub]\r\n");
  del.close();
  ASSERT_EQ(r.ImportFromReg(del.fileName()), 1);
  EXPECT_FALSE(r.ValueExists(k, QStringLiteral("s")));
  EXPECT_FALSE(r.KeyExists(k + QStringLiteral("\\Sub")));
  EXPECT_EQ(r.ImportFromReg(dir.filePath(QStringLiteral("missing.reg"))), 0);
  QFile bad(dir.filePath(QStringLiteral("bad.reg")));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("Windows Registry Editor Version 5.00\r\n");
  bad.close();
  // A file with the other registry editor header is rejected in the same way as a missing file,
  // returning 0.
  EXPECT_EQ(r.ImportFromReg(bad.fileName()), 0);
}

TEST_F(RegistryAccess, CompressionSwitchLeavesTheSettingsAlone) {
  clsRegistryAccess r;
  ASSERT_NE(r.WriteDWORD(key, value, 1), 0);
  const QByteArray before = storeBytes();
  ASSERT_FALSE(before.isEmpty());
  // The saved value is set to 5 first, so the check below shows that Disable overwrote it with -1
  // while the stored setting stayed 1.
  gSavedPictureCompression = 5;
  DisableExcelPictureCompression();
  EXPECT_EQ(gSavedPictureCompression, -1);
  EXPECT_EQ(r.ReadDWORD(key, value, -1), 1);
  RestoreExcelPictureCompression();
  EXPECT_EQ(storeBytes(), before);
  EXPECT_EQ(r.ReadDWORD(key, value, -1), 1);
}

}  // namespace
}  // namespace tq
