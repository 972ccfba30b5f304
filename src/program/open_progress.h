#pragma once
// The load's progress milestones and the texts of the load's progress window.

#include <QString>

namespace tq {

enum class LoadProgressStep { Read, Upsample, Process, Image };

// The percentage a load shows when a step reaches value (a trace or row number), or
// -1 when that value is no milestone. A listed count wins over the last-trace value;
// reference rows (below 1) are never milestones.
int LoadMilestonePercent(LoadProgressStep step, int value, int traceCount);

// Caption and task text of the load's progress window for a language code.
QString LoadProgressCaption(const QString& language);
QString LoadProgressText(const QString& language);

}  // namespace tq
