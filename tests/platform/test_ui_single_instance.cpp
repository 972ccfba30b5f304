// The single-instance channel: a second start finds the first, hands over its argument
// list unchanged, and a server left behind by a crash is taken over.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QSignalSpy>
#include <QUuid>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/ui/single_instance.h"

namespace tq {
namespace {

QString UniqueName() { return QStringLiteral("tq-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces); }

// Hands over from a helper thread-free loop: the sender blocks, so run it after the
// receiver is listening and pump events until the signal arrives.
QList<QStringList> HandOverAndCollect(SingleInstance& first, const QStringList& args) {
  QSignalSpy spy(&first, &SingleInstance::argumentsReceived);
  SingleInstance second(first.serverName());
  EXPECT_TRUE(second.handOver(args));
  QElapsedTimer t;
  t.start();
  while (spy.isEmpty() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  QList<QStringList> out;
  for (const auto& call : spy) out << call.at(0).toStringList();
  return out;
}

TEST(SingleInstance, SecondStartFindsTheFirstAndHandsOverEveryArgumentUnchanged) {
  SingleInstance first(UniqueName());
  EXPECT_FALSE(first.anotherInstanceRunning(200));
  ASSERT_TRUE(first.listen());
  SingleInstance probe(first.serverName());
  EXPECT_TRUE(probe.anotherInstanceRunning());

  const QStringList args = {QStringLiteral("/data/with blank/B001.TXD"), QString(), QStringLiteral("\"quoted\""),
                            QStringLiteral("/データ/計測.ZTX")};
  const auto received = HandOverAndCollect(first, args);
  ASSERT_EQ(received.size(), 1);
  EXPECT_EQ(received[0], args);
}

TEST(SingleInstance, ProbingWithoutSendingDeliversNothing) {
  SingleInstance first(UniqueName());
  ASSERT_TRUE(first.listen());
  QSignalSpy spy(&first, &SingleInstance::argumentsReceived);
  SingleInstance(first.serverName()).anotherInstanceRunning();
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(spy.isEmpty());
}

TEST(SingleInstance, NoRunningInstanceMeansTheHandOverFails) {
  SingleInstance lonely(UniqueName());
  EXPECT_FALSE(lonely.handOver({QStringLiteral("/a.ZTX")}, 200));
}

TEST(SingleInstance, ServerLeftByACrashIsTakenOver) {
  const QString name = UniqueName();
  // What a crashed program leaves: the socket file, nobody listening.
  const QString path = QDir(QDir::tempPath()).filePath(name);
  {
    QFile stale(path);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  }
  SingleInstance first(name);
  EXPECT_FALSE(first.anotherInstanceRunning(200));
  ASSERT_TRUE(first.listen());
  const auto received = HandOverAndCollect(first, {QStringLiteral("/x/A.WQD")});
  ASSERT_EQ(received.size(), 1);
  EXPECT_EQ(received[0], QStringList{QStringLiteral("/x/A.WQD")});
}

TEST(SingleInstance, TheServerIsForTheUserOnly) {
  SingleInstance first(UniqueName());
  ASSERT_TRUE(first.listen());
  const QFileInfo socket(QDir(QDir::tempPath()).filePath(first.serverName()));
  ASSERT_TRUE(socket.exists());
  EXPECT_FALSE(socket.permission(QFile::ReadOther | QFile::WriteOther));
  EXPECT_FALSE(socket.permission(QFile::WriteGroup));
}

TEST(SingleInstance, DecodeRejectsAnythingButAWholeHandOver) {
  const QByteArray good = EncodeHandOver({QStringLiteral("a"), QStringLiteral("b")});
  QStringList out;
  EXPECT_TRUE(DecodeHandOver(good, &out));
  EXPECT_EQ(out, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
  EXPECT_FALSE(DecodeHandOver(good.left(good.size() - 1), &out));
  EXPECT_FALSE(DecodeHandOver(good + 'x', &out));
  EXPECT_FALSE(DecodeHandOver(QByteArray("garbage that is long enough"), &out));
  QByteArray huge = EncodeHandOver({});
  huge[7] = char(0x7f);  // an argument count far beyond any command line
  EXPECT_FALSE(DecodeHandOver(huge, &out));
}

TEST(SingleInstance, DefaultNameIsPerUserAndCanBeReplacedForTests) {
  qunsetenv("TQ_INSTANCE_NAME");
  const QString name = DefaultInstanceName();
  EXPECT_TRUE(name.startsWith(QStringLiteral("DqTessalineM50-TessalineM50-")));
  EXPECT_EQ(name, DefaultInstanceName());
  qputenv("TQ_INSTANCE_NAME", "tq-forced");
  EXPECT_EQ(DefaultInstanceName(), QStringLiteral("tq-forced"));
  qunsetenv("TQ_INSTANCE_NAME");
}

// The name of the channel per desktop session: another display gets a program of its
// own, a second start on the same display hands over to the first.
TEST(SingleInstance, DefaultNameIsPerDisplayOrSession) {
  const char* const vars[] = {"TQ_INSTANCE_NAME", "WAYLAND_DISPLAY", "DISPLAY", "XDG_SESSION_ID"};
  std::vector<std::pair<QByteArray, bool>> saved;
  for (const char* v : vars) saved.emplace_back(qgetenv(v), qEnvironmentVariableIsSet(v));
  const auto nameWith = [&vars](std::initializer_list<const char*> values) {
    auto value = values.begin();
    for (const char* v : vars) {
      const char* x = *value++;
      if (x) qputenv(v, x);
      else qunsetenv(v);
    }
    return DefaultInstanceName();
  };
  const QString x1 = nameWith({nullptr, nullptr, ":1", "7"});
  EXPECT_EQ(x1, nameWith({nullptr, nullptr, ":1", "7"}));
  EXPECT_EQ(x1, nameWith({nullptr, nullptr, ":1.0", "7"}));  // another screen of that display
  EXPECT_EQ(x1, nameWith({nullptr, nullptr, ":1", "8"}));    // a start from a remote shell
  EXPECT_NE(x1, nameWith({nullptr, nullptr, ":2", "7"}));
  EXPECT_NE(x1, nameWith({nullptr, nullptr, "otherhost:1", "7"}));
  const QString wayland = nameWith({nullptr, "wayland-0", ":1", "7"});
  EXPECT_NE(wayland, x1);
  EXPECT_EQ(wayland, nameWith({nullptr, "wayland-0", ":0", "7"}));
  EXPECT_NE(wayland, nameWith({nullptr, "wayland-1", ":1", "7"}));
  const QString session = nameWith({nullptr, nullptr, nullptr, "7"});
  EXPECT_EQ(session, nameWith({nullptr, nullptr, nullptr, "7"}));
  EXPECT_NE(session, nameWith({nullptr, nullptr, nullptr, "8"}));
  EXPECT_EQ(nameWith({"tq-forced", nullptr, ":2", "8"}), QStringLiteral("tq-forced"));

  for (size_t i = 0; i < saved.size(); ++i) {
    if (saved[i].second) qputenv(vars[i], saved[i].first);
    else qunsetenv(vars[i]);
  }
}

}  // namespace
}  // namespace tq
