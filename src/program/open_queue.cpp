#include "program/open_queue.h"

#include "platform/wait_cursor.h"

namespace tq {

void OpenQueue::submit(const QStringList& paths, Done done) {
  if (paths.isEmpty()) {
    if (done) done(true);
    return;
  }
  pending_.push_back({paths, std::move(done)});
  if (running_) return;
  running_ = true;
  while (!pending_.empty()) {
    Batch batch = std::move(pending_.front());
    pending_.pop_front();
    bool all = true;
    {
      WaitCursor hourglass;
      for (const QString& path : batch.paths) {
        if (!step_(path)) {
          all = false;
          break;
        }
      }
    }
    if (batch.done) batch.done(all);
  }
  running_ = false;
}

}  // namespace tq
