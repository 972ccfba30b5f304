// The source folders include each other in build order: no cycle in the include graph of
// src (each ui subfolder a node of its own), and no headless folder includes a ui folder.
// Only the program's top, src/app (main()), may include the windows.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <functional>
#include <map>
#include <set>

namespace {

using Graph = std::map<QString, std::map<QString, QString>>;  // from -> (to -> first include seen)

Graph IncludeGraph(const QString& srcRoot) {
  Graph graph;
  const QDir root(srcRoot);
  const QRegularExpression includeLine(QStringLiteral(R"(^\s*#\s*include\s*"([^"]+)\")"));
  QDirIterator it(srcRoot, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString node = root.relativeFilePath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) continue;
    while (!file.atEnd()) {
      const QString line = QString::fromUtf8(file.readLine());
      const auto m = includeLine.match(line);
      if (!m.hasMatch()) continue;
      const QString target = QFileInfo(m.captured(1)).path();
      if (target == QStringLiteral(".") || target == node || !root.exists(target)) continue;
      graph[node].emplace(target, root.relativeFilePath(path) + " -> " + m.captured(1));
    }
  }
  return graph;
}

bool IsUiFolder(const QString& node) {
  return node == QStringLiteral("ui") || node.endsWith(QStringLiteral("/ui"));
}

}  // namespace

TEST(FolderGraph, HasNoCycleAndHeadlessFoldersIncludeNoWindows) {
  const Graph graph = IncludeGraph(QStringLiteral(TQ_SOURCE_DIR "/src"));
  ASSERT_FALSE(graph.empty());

  for (const auto& [from, targets] : graph) {
    if (IsUiFolder(from) || from == QStringLiteral("app")) continue;
    for (const auto& [to, where] : targets)
      EXPECT_FALSE(IsUiFolder(to)) << "headless " << from.toStdString() << " includes a window: "
                                   << where.toStdString();
  }

  // Depth-first search; a back edge closes a cycle.
  std::map<QString, int> state;  // 0 new, 1 on the path, 2 done
  QStringList path;
  std::function<void(const QString&)> visit = [&](const QString& node) {
    state[node] = 1;
    path.append(node);
    const auto found = graph.find(node);
    if (found != graph.end()) {
      for (const auto& [to, where] : found->second) {
        if (state[to] == 1) {
          ADD_FAILURE() << "include cycle: " << path.join(" -> ").toStdString() << " -> "
                        << to.toStdString() << " (" << where.toStdString() << ")";
        } else if (state[to] == 0) {
          visit(to);
        }
      }
    }
    path.removeLast();
    state[node] = 2;
  };
  for (const auto& entry : graph)
    if (state[entry.first] == 0) visit(entry.first);
}
