#pragma once
// Pagination of the report: sets the rows of every item in band order and pageCount.
// Normal mode moves a photo row that does not fit to the next page and splits a data
// item at its part bounds; the one-per-page mode gives every data item a page of its
// own (also used on screen for the no-page-break mode).

#include "report/page_model.h"

namespace tq {

// Normal mode for gPageBreak 0 (and any unknown value), one data item per page for 1
// and 2.
void PaginateReport(ReportWorkState& w);
void PaginateNormal(ReportWorkState& w);
void PaginateOneDataPerPage(ReportWorkState& w);

}  // namespace tq
