#pragma once

#include "BenchArguments.h"

#include <memory>

class TFinance;
struct FormatSettings;

// A new kernel with AFormat whose Options dialog answers as the user would with ASettings:
// the time column first, then the used columns, the money column as the amounts. The
// settings must stay alive while the kernel loads.
std::unique_ptr<TFinance> NewBenchKernel(const TBenchSettings& ASettings, const FormatSettings& AFormat);
