/*
 * Decides whether a data window with unsaved changes may close: message 32 asks, Yes saves by its
 * file type's road, and a count of open questions lets SaveQuestionOpen hold back a second ask
 * while one, or its save, is under way.
 */
#include "program/frame_close.h"

#include "systemdata/language_texts.h"
#include "measurement/measurement.h"
#include "platform/messages.h"

namespace tq {

SaveRoad SaveRoadForFileType(int fileType) {
  switch (fileType) {
    case kFileTypeM30Text:
    case kFileTypeTxd:
      return SaveRoad::SaveAs;
    case kFileTypeZtxConverted:
    case kFileTypeZtx:
      return SaveRoad::WriteZtx;
    default:
      return SaveRoad::WriteWqd;
  }
}

namespace {
// A count, not a flag, so overlapping questions each keep it above zero.
int gSaveQuestionsOpen = 0;

struct SaveQuestionSpan {
  SaveQuestionSpan() { ++gSaveQuestionsOpen; }
  ~SaveQuestionSpan() { --gSaveQuestionsOpen; }
  SaveQuestionSpan(const SaveQuestionSpan&) = delete;
  SaveQuestionSpan& operator=(const SaveQuestionSpan&) = delete;
};
}  // namespace

bool SaveQuestionOpen() { return gSaveQuestionsOpen > 0; }

bool ConfirmCloseDataWindow(bool modified, int fileType, const QString& path,
                            const std::function<SaveOutcome(SaveRoad)>& save) {
  if (!modified) return true;
  // Held until return, so the count also covers the save that Yes chose.
  const SaveQuestionSpan open;
  switch (ShowMessage(MessageText(32), path, MsgIcon::Question, MsgButtons::YesNoCancel)) {
    case MsgAnswer::No:
      return true;
    case MsgAnswer::Yes:
      break;
    default:
      return false;
  }
  switch (save(SaveRoadForFileType(fileType))) {
    case SaveOutcome::Saved:
      return true;
    case SaveOutcome::Cancelled:
      return false;
    case SaveOutcome::Failed:
      ShowMessage(MessageText(2), path, MsgIcon::Exclamation);
      return false;
  }
  // Reached only for a save result outside the three outcomes; the window stays open.
  return false;
}

}  // namespace tq
