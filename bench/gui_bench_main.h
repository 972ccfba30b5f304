#pragma once
// The main() of the benchmarks that draw: a GUI application on the offscreen platform
// (unless a platform is chosen), then every registered benchmark.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#define TQ_GUI_BENCHMARK_MAIN()                                                                       \
  int main(int argc, char** argv) {                                                                   \
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");     \
    QGuiApplication app(argc, argv);                                                                  \
    benchmark::Initialize(&argc, argv);                                                               \
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;                                 \
    benchmark::RunSpecifiedBenchmarks();                                                              \
    benchmark::Shutdown();                                                                            \
    return 0;                                                                                         \
  }
