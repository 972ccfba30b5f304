// What is not a regular file (a FIFO, a folder, a link to an endless device) under the
// name of any measurement format: the classifier and every reader refuse it at once,
// without waiting on it or reading it. Each attempt runs in a child process under a
// watchdog, so a reader that blocks in open(2) or reads without end fails the test
// instead of hanging it.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "measurement/file_type.h"
#include "measurement/m30_text_file.h"
#include "measurement/measurement.h"
#include "measurement/txd_file.h"
#include "measurement/wqd_file.h"
#include "measurement/ztx_file.h"

namespace tq {
namespace {

struct Outcome {
  int32_t type = -1;
  bool classifierStageKept = false;
  bool read = true;
  bool measurementKept = false;
  char stage[32] = {};
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Caps the address space of the calling process at what it uses now plus extra bytes
// (not under the address sanitizer, whose shadow memory needs a vast address space).
void LimitMemoryGrowth(rlim_t extra) {
  if (kSanitized) return;
  long pages = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  if (pages <= 0) return;
  const rlimit limit{rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + extra, RLIM_INFINITY};
  setrlimit(RLIMIT_AS, &limit);
}

// Runs attempt in a child process. Empty with a reason in *why when the child did not
// report within limitMs (it is then killed) or ended without a report.
std::optional<Outcome> RunGuarded(const std::function<Outcome()>& attempt, int limitMs, std::string* why) {
  int fds[2];
  if (pipe(fds) != 0) {
    *why = "no pipe";
    return std::nullopt;
  }
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    *why = "no fork";
    return std::nullopt;
  }
  if (pid == 0) {
    close(fds[0]);
    LimitMemoryGrowth(rlim_t(512) << 20);
    const Outcome out = attempt();
    const ssize_t written = write(fds[1], &out, sizeof out);
    _exit(written == ssize_t(sizeof out) ? 0 : 1);
  }
  close(fds[1]);
  pollfd p{fds[0], POLLIN, 0};
  std::optional<Outcome> result;
  if (poll(&p, 1, limitMs) <= 0) {
    kill(pid, SIGKILL);
    *why = "still running after the time limit";
  } else {
    Outcome out;
    if (read(fds[0], &out, sizeof out) == ssize_t(sizeof out)) result = out;
    else *why = "ended without a result (crashed or ran out of memory)";
  }
  close(fds[0]);
  waitpid(pid, nullptr, 0);
  return result;
}

TEST(NonRegularFiles, ClassifierAndEveryReaderRefuseThemAtOnce) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  using Reader = bool (*)(const QString&, Measurement&, LoadObserver&);
  struct Format {
    const char* name;
    Reader read;
    const char* stage;  // the stage the reader fails in
  };
  const Format formats[] = {
      {"x.ZTX", ReadZtxFile, ""},
      {"B0001.TXD", ReadTxdFile, "  Open001"},
      {"T0001.TXD", ReadTxdFile, "  Open001"},
      {"x.WQD", ReadWqdFile, ""},
      {"M0001.001", ReadM30TextFile, ""},
  };
  struct Kind {
    const char* what;
    std::function<bool(const QByteArray&)> make;
  };
  const Kind kinds[] = {
      {"FIFO", [](const QByteArray& p) { return mkfifo(p.constData(), 0600) == 0; }},
      {"folder", [](const QByteArray& p) { return mkdir(p.constData(), 0700) == 0; }},
      {"link to /dev/zero", [](const QByteArray& p) { return symlink("/dev/zero", p.constData()) == 0; }},
  };
  int n = 0;
  for (const Kind& kind : kinds) {
    for (const Format& format : formats) {
      SCOPED_TRACE(std::string(kind.what) + " named " + format.name);
      const QString path = dir.filePath(QString::number(++n)) + QLatin1Char('/') + QLatin1String(format.name);
      ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
      ASSERT_TRUE(kind.make(QFile::encodeName(path)));
      std::string why;
      const std::optional<Outcome> out = RunGuarded(
          [&] {
            Outcome o;
            QString stage = QStringLiteral("kept");
            o.type = ClassifyMeasurementFile(path, &stage);
            o.classifierStageKept = stage == QLatin1String("kept");
            Measurement m;
            m.dataInfo.SerNo = QStringLiteral("untouched");
            o.read = format.read(path, m, NullLoadObserver());
            o.measurementKept = m.dataInfo.SerNo == QLatin1String("untouched") && m.fileType == 0;
            std::strncpy(o.stage, m.loadErrorStage.toLatin1().constData(), sizeof o.stage - 1);
            return o;
          },
          5000, &why);
      ASSERT_TRUE(out.has_value()) << why;
      EXPECT_EQ(out->type, kFileTypeUnknown);
      EXPECT_TRUE(out->classifierStageKept);
      EXPECT_FALSE(out->read);
      EXPECT_TRUE(out->measurementKept);
      EXPECT_STREQ(out->stage, format.stage);
    }
  }
}

}  // namespace
}  // namespace tq
