#pragma once
// A long command (a load, a report save) lets the queued events run now and then, so that
// its progress window paints and a request to end the program is noted while it runs.
//
// End-to-end tests that send a quit signal during such a command slow its yields through
// the environment: TQ_TEST_DATA_WINDOW_YIELD_MS for a data window's load or processing, and
// TQ_TEST_REPORT_SAVE_YIELD_MS for a report save. Each yield of that command then first
// waits that many milliseconds, so the command lasts long enough for the signal to reach
// it on a fast, idle machine as on a busy one.

namespace tq {

enum class YieldingCommand { DataWindow, ReportSave };

void YieldToEvents(YieldingCommand command);

}  // namespace tq
