#pragma once

#include "RecordList.h"

class TFinance;

// Puts records gathered from several clusters (the search result, a folded Others) into
// ascending time. When they are many and none repeats, they are picked in the order of
// the kernel's All, which is sorted by time: one linear pass instead of a sort.
void OrderByTime(TFinance& AFinance, TRecordList& ARecords);

bool IsInTimeOrder(const TRecordList& ARecords);

// Puts records into ascending time, equal times keeping their order, on several threads
// when they are many.
void SortByTimeInParallel(TRecordList& ARecords);
