/*
 * Runs submitted path lists one at a time through the open step, draining the queue inside the
 * first submit call.
 */
#include "program/open_queue.h"

#include "platform/wait_cursor.h"

namespace tq {

void OpenQueue::submit(const QStringList& paths, Done done) {
  if (paths.isEmpty()) {
    if (done) done(true, 0);
    return;
  }
  pending_.push_back({paths, std::move(done)});
  // A submit made from inside a running step only queues; the outer loop below runs it.
  if (running_) return;
  running_ = true;
  while (!pending_.empty()) {
    Batch batch = std::move(pending_.front());
    pending_.pop_front();
    int opened = 0;
    {
      WaitCursor hourglass;
      for (const QString& path : batch.paths) {
        if (!step_(path)) break;
        ++opened;
      }
    }
    if (batch.done) batch.done(opened == batch.paths.size(), opened);
  }
  running_ = false;
}

}  // namespace tq
