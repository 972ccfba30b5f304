// The program's settings store: values by section and key, names that cannot reach
// another section, and a store that cannot be written reported as a failure.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/registry.h"

namespace tq {
namespace {

TEST(Registry, WritesReadsAndDeletesValuesBySectionAndKey) {
  QTemporaryDir dir;
  ScopedRegistryFile store(dir.filePath(QStringLiteral("settings.ini")));
  EXPECT_FALSE(ReadRegistryString(QStringLiteral("Map"), QStringLiteral("Host")).has_value());
  ASSERT_TRUE(WriteRegistryString(QStringLiteral("Map"), QStringLiteral("Host"), QStringLiteral("a b=c;\"d\"")));
  ASSERT_TRUE(WriteRegistryString(QStringLiteral("Other"), QStringLiteral("Host"), QStringLiteral("x")));
  EXPECT_EQ(ReadRegistryString(QStringLiteral("Map"), QStringLiteral("Host")), QStringLiteral("a b=c;\"d\""));
  EXPECT_EQ(ReadRegistryString(QStringLiteral("Other"), QStringLiteral("Host")), QStringLiteral("x"));
  EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("settings.ini"))));
  EXPECT_TRUE(DeleteRegistryValue(QStringLiteral("Map"), QStringLiteral("Host")));
  EXPECT_FALSE(ReadRegistryString(QStringLiteral("Map"), QStringLiteral("Host")).has_value());
  EXPECT_EQ(ReadRegistryString(QStringLiteral("Other"), QStringLiteral("Host")), QStringLiteral("x"));
}

TEST(Registry, NamesWithSeparatorsAndUnwritableStoresFail) {
  QTemporaryDir dir;
  ScopedRegistryFile store(dir.filePath(QStringLiteral("settings.ini")));
  for (const QString& bad : {QString(), QStringLiteral("a/b"), QStringLiteral("a\\b")}) {
    EXPECT_FALSE(WriteRegistryString(bad, QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_FALSE(WriteRegistryString(QStringLiteral("s"), bad, QStringLiteral("v")));
    EXPECT_FALSE(ReadRegistryString(QStringLiteral("s"), bad).has_value());
  }
  // A store in a folder that does not exist and cannot be made.
  QFile blocker(dir.filePath(QStringLiteral("file")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  ScopedRegistryFile broken(dir.filePath(QStringLiteral("file/settings.ini")));
  EXPECT_FALSE(WriteRegistryString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v")));
  EXPECT_FALSE(ReadRegistryString(QStringLiteral("s"), QStringLiteral("k")).has_value());
}

}  // namespace
}  // namespace tq
