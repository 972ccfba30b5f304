#pragma once
// What closing a data window does with unsaved changes: message 32 (Yes, No, Cancel)
// and the save road of the window's file type. A save that fails or is cancelled keeps
// the window open, so that no change is lost without the user's say.

#include <QString>

#include <functional>

namespace tq {

enum class SaveRoad {
  SaveAs,    // M30 text and TXD files cannot be written back: the save-as command
  WriteZtx,  // both kinds of ZTX file, in place
  WriteWqd,  // WQD (and every other type), in place
};

SaveRoad SaveRoadForFileType(int fileType);

enum class SaveOutcome { Saved, Failed, Cancelled };

// Asks message 32 when modified is set and saves on Yes through save(road). Returns
// true when the window may close. A failed save shows message 2 (titled with the path);
// a save-as the user cancels keeps the window without a further message.
bool ConfirmCloseDataWindow(bool modified, int fileType, const QString& path,
                            const std::function<SaveOutcome(SaveRoad)>& save);
// A window's save question (or the save its Yes chose) is open: until it has been
// answered, nothing may ask it again.
bool SaveQuestionOpen();

}  // namespace tq
