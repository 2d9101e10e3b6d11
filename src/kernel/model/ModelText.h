#pragma once

#include <QString>

class TFinance;

// The whole model as text, one fact per line: the table (header, cell ids and texts), the
// parameters with their roles and grouping, every cluster in its list's order with its count,
// its exact sum and the rows of its records in order, the sub-periods, the shown clusters and
// Others, All, the row entries, the periods and the filtered rows. Two kernels whose texts are
// equal hold the same results; long record lists stand as a count and a digest. For comparing
// two builds of the program, or two ways of building one model.
QString ModelText(const TFinance& AFin);
