#pragma once
// Runs a program as a child process for the benchmarks that measure a whole run: its
// standard output and its peak resident memory.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

namespace tq::bench {

struct ChildResult {
  long peakBytes = 0;  // the child's maximum resident set
  std::string output;  // what it wrote to standard output
};

// Empty when the program could not run or did not exit with status 0.
inline std::optional<ChildResult> RunChild(const QString& program, const QStringList& args) {
  std::vector<std::string> owned{program.toStdString()};
  for (const QString& a : args) owned.push_back(a.toStdString());
  std::vector<char*> argv;
  for (std::string& s : owned) argv.push_back(s.data());
  argv.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) return std::nullopt;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  ChildResult result;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, size_t(n));
  close(out[0]);
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return std::nullopt;
  result.peakBytes = usage.ru_maxrss * 1024L;  // kilobytes on Linux
  return result;
}

// The main of a benchmark that runs the programs beside it; programDir receives their
// folder before the benchmarks run.
inline int ChildBenchMain(int argc, char** argv, QString& programDir) {
  QCoreApplication app(argc, argv);
  programDir = QCoreApplication::applicationDirPath();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace tq::bench
