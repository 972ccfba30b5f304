#pragma once
// Pagination of the report: sets the rows of every item in band order and pageCount.
// Normal mode moves a photo row that does not fit to the next page and splits a data
// item at its part bounds; the one-per-page mode gives every data item a page of its
// own (also used on screen for the no-page-break mode). Either way a band starts below
// the rows of the band before it, also when that one is taller than a page.

#include "report/page_model.h"

namespace tq {

// Normal mode for the report's page-break mode (gReportPageBreak) 0, one data item per
// page for 1 and 2.
void PaginateReport(ReportWorkState& w);
void PaginateNormal(ReportWorkState& w);
void PaginateOneDataPerPage(ReportWorkState& w);

// The writer's layout without page breaks, after the one-per-page pagination: from the
// first data item on, every band (data items and photo rows alike, in band order)
// follows the one before it after one empty row.
void StackBandsWithoutBreaks();

// The last sheet row that a header, photo or data item of the report stands on as the
// records place them now (1 for an empty report).
int32_t ReportLastRow();

}  // namespace tq
