#pragma once

#include "WorkbookReader.h"

#include <QLocale>
#include <QString>

#include <map>
#include <optional>
#include <utility>
#include <vector>

// A sheet builder that keeps every cell as a short text: "1.5", "'text", "#3" (shared
// string 3), "TRUE"/"FALSE", "!#DIV/0!" (error), "_" (blank).
class TCellLog : public TSheetBuilder {
public:
    std::map<std::pair<int, int>, QString> Cells;
    std::map<std::pair<int, int>, int> Formats;
    std::vector<TXlsCellRange> Merged;
    std::optional<TXlsCellRange> AutoFilter;

    QString At(int ARow, int ACol) const
    {
        const auto it = Cells.find({ARow, ACol});
        return it == Cells.end() ? QString() : it->second;
    }

    void AddNumber(int ARow, int ACol, double AValue, int AFormatIndex) override
    {
        Put(ARow, ACol, QString::number(AValue, 'g', QLocale::FloatingPointShortest), AFormatIndex);
    }
    void AddString(int ARow, int ACol, const QString& AText, int AFormatIndex) override
    {
        Put(ARow, ACol, u'\'' + AText, AFormatIndex);
    }
    void AddSharedString(int ARow, int ACol, int AStringIndex, int AFormatIndex) override
    {
        Put(ARow, ACol, u'#' + QString::number(AStringIndex), AFormatIndex);
    }
    void AddBoolean(int ARow, int ACol, bool AValue, int AFormatIndex) override
    {
        Put(ARow, ACol, AValue ? QStringLiteral("TRUE") : QStringLiteral("FALSE"), AFormatIndex);
    }
    void AddError(int ARow, int ACol, const QString& AErrorText, int AFormatIndex) override
    {
        Put(ARow, ACol, u'!' + AErrorText, AFormatIndex);
    }
    void AddBlank(int ARow, int ACol, int AFormatIndex) override
    {
        Put(ARow, ACol, QStringLiteral("_"), AFormatIndex);
    }
    void AddMergedRange(const TXlsCellRange& ARange) override { Merged.push_back(ARange); }
    void SetAutoFilterRange(const TXlsCellRange& ARange) override { AutoFilter = ARange; }

private:
    void Put(int ARow, int ACol, const QString& AText, int AFormatIndex)
    {
        Cells[{ARow, ACol}] = AText;
        Formats[{ARow, ACol}] = AFormatIndex;
    }
};
