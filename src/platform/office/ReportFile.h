#pragma once

#include <QString>

#include <functional>

// Writes a new report file in AFolder under a name no file bears yet ("Tavrisol Report",
// a unique part and ASuffix such as ".xlsx"), completely or not at all: AWrite fills a
// temporary file beside it, which takes the new name only once it is whole. AWrite throws
// OfficeError saying what failed. When AWrite or the renaming fails, nothing is left behind and
// OfficeError names the new file and the problem. Answers the new file's name.
QString WriteNewReportFile(const QString& AFolder, const QString& ASuffix,
                           const std::function<void(const QString& APartName)>& AWrite);
