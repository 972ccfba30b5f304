#pragma once
// One open at a time. Every opener (open dialog, drop, command line, second start)
// submits its list of paths; the lists run one after the other, each path through the
// open step. A path that fails ends its own list: the rest of that list is not opened,
// but lists submitted meanwhile still run. A list submitted while another is running
// (the load yields to the event loop) waits for it instead of interleaving.

#include <QStringList>

#include <deque>
#include <functional>

namespace tq {

class OpenQueue {
 public:
  // Opens one path; true when its window is open.
  using OpenStep = std::function<bool(const QString& path)>;
  // Told when a list has finished: whether every path of it opened, and how many did
  // (from its start: a failure ends the list).
  using Done = std::function<void(bool allOpened, int opened)>;

  explicit OpenQueue(OpenStep step) : step_(std::move(step)) {}

  // Queues a list and, unless a list is already running, runs the queue. An empty list
  // opens nothing and changes no pointer.
  void submit(const QStringList& paths, Done done = {});
  bool running() const { return running_; }
  size_t waiting() const { return pending_.size(); }

 private:
  struct Batch {
    QStringList paths;
    Done done;
  };
  OpenStep step_;
  std::deque<Batch> pending_;
  bool running_ = false;
};

}  // namespace tq
