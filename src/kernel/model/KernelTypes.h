#pragma once

#include "DateTime.h"

#include <QString>

#include <cstdint>
#include <functional>

class TFinance;

enum TPeriodType { ptDefault, ptBase, ptCurrent };
enum TRateType {
    rtDates,
    rtSum,
    rtCount,
    rtAverage,
    rtShareSum,
    rtShareCount,
    rtTrendSumComb,
    rtTrendCountComb
};
enum TTimeType { ttDefault, ttDay, ttWeeek, ttMonth, ttYear, ttCurPeriod, ttBasePeriod };
enum TParameterType { ptString, ptSum, ptDate };
enum TChartStyle {
    csNone,
    csLine,
    csPie,
    csCompareLines,
    csCompareHistogram,
    sBar,
    csBarShare,
    csBarShareTruncated
};
enum TBarType { btAuto, btDay, btWeek, btMonth, btYear };
enum TDataErrorResult { erCancel, erIgnore, erIgnoreAll };

// The text of a cell without a value of its own (a no-break space): no column takes a value
// from it, and a data row whose key cells all hold it continues the record before it.
inline const QString NoValueCell = QString(QChar(0x00A0));

// The sheet range of a workbook source: 1-based rows and columns; -1 marks an unset bound.
struct THeaderData {
    int HeaderTop = -1;
    int HeaderBottom = 0;
    int DataTop = 0;
    int DataBottom = 0;
    int WidthLeft = 0;
    int WidthRight = 0;
};

// Raised when a load needs the user's settings or range; true goes on, false abandons the load.
using TOnShowSettingsEvent = std::function<bool(TFinance* AKernel)>;

// The record of one data row.
struct TTimon {
    TDateTime Time = 0;
    double Money = 0;
    int Row = 0;
    int Filter = 0;
    TPeriodType Period = ptDefault;
    // Scratch stamp of kernel passes that gather records without repeats or in time order
    // (TFinance::NewRecordMark); fills the record's padding, so it costs no memory.
    std::uint32_t Mark = 0;
};
