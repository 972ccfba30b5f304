/*
 * Installs, in this fixed order, the processing hooks, export commands, image workbook writer,
 * batch commands, report layout reader and report commands.
 */
#include "app/ui/program_commands.h"

#include "export/ui/batch_convert.h"
#include "export/ui/frm_main_export.h"
#include "processing/processing.h"
#include "report/layout_file.h"
#include "report/ui/frm_excel_form.h"
#include "workbooks/workbook_writer.h"

namespace tq {

void InstallProgramCommands() {
  InstallProcessingHooks();
  InstallExportCommands();
  InstallImageWorkbookWriter();
  InstallBatchCommands();
  InstallReportLayoutReader();
  InstallReportCommands();
}

}  // namespace tq
