#pragma once

#include <QIcon>

// The pictures of the four chart-style buttons, drawn rather than shipped as image files.
QIcon LineChartIcon();
QIcon CompareLinesIcon();
QIcon PieChartIcon();
QIcon HistogramIcon();
