#include "OoxmlSheet.h"

#include "CellReference.h"
#include "FastPartReader.h"
#include "OoxmlText.h"

#include <QDateTime>

#include <charconv>

namespace {

// The t attribute of a cell: what its value is.
enum class TCellType { Unset, Number, SharedString, InlineString, FormulaString, Boolean, Error, Date, Other };

TCellType CellType(QByteArrayView AType)
{
    if (AType.isEmpty())
        return TCellType::Unset;
    if (AType == "n")
        return TCellType::Number;
    if (AType == "s")
        return TCellType::SharedString;
    if (AType == "inlineStr")
        return TCellType::InlineString;
    if (AType == "str")
        return TCellType::FormulaString;
    if (AType == "b")
        return TCellType::Boolean;
    if (AType == "e")
        return TCellType::Error;
    if (AType == "d")
        return TCellType::Date;
    return TCellType::Other;
}

// A cell as its element gives it, before its value is known.
struct TCellHeader {
    int Row = 0;
    int Col = 0;
    int Format = 0;
    TCellType Type = TCellType::Unset;
};

std::string_view Trimmed(std::string_view AText)
{
    while (!AText.empty() && (AText.front() == ' ' || AText.front() == '\t' || AText.front() == '\r' || AText.front() == '\n'))
        AText.remove_prefix(1);
    while (!AText.empty() && (AText.back() == ' ' || AText.back() == '\t' || AText.back() == '\r' || AText.back() == '\n'))
        AText.remove_suffix(1);
    return AText;
}

template <typename T>
bool ParseWhole(std::string_view AText, T& AValue)
{
    AText = Trimmed(AText);
    if (!AText.empty() && AText.front() == '+')
        AText.remove_prefix(1);
    const auto [end, error] = std::from_chars(AText.data(), AText.data() + AText.size(), AValue);
    return error == std::errc() && end == AText.data() + AText.size() && !AText.empty();
}

QString FromUtf8(std::string_view AText)
{
    return QString::fromUtf8(AText.data(), qsizetype(AText.size()));
}

class TSheetReader {
public:
    TSheetReader(const ZipArchive& AArchive, const QString& APartName, bool ADate1904, TSheetBuilder& ABuilder)
        : FArchive(AArchive), FPartName(APartName), FPart(AArchive, APartName), FXml(FPart.Xml()),
          FDate1904(ADate1904), FBuilder(ABuilder)
    {
    }

    void Read();

private:
    void ReadRow();
    void ReadCell();
    void AddCell(const TCellHeader& ACell, std::string_view AValue, const QString* AInlineText);
    double ParseNumber(const TCellHeader& ACell, std::string_view AValue) const;
    double ParseIsoDate(const TCellHeader& ACell, std::string_view AValue) const;
    void ReadMergedCell();
    void ReadAutoFilter();
    [[noreturn]] void FailAt(const TCellHeader& ACell, const QString& AProblem) const;

    const ZipArchive& FArchive;
    QString FPartName;
    TFastPartReader FPart;
    TFastXmlReader& FXml;
    bool FDate1904;
    TSheetBuilder& FBuilder;
    int FRow = 0;
    int FCol = 0;
    std::string FValue;
};

void TSheetReader::Read()
{
    bool inSheetData = false;
    while (!FXml.atEnd()) {
        const QXmlStreamReader::TokenType token = FXml.readNext();
        if (token == QXmlStreamReader::EndElement && FXml.name() == QLatin1String("sheetData")) {
            inSheetData = false;
        } else if (token == QXmlStreamReader::StartElement) {
            const QLatin1String name = FXml.name();
            if (name == QLatin1String("sheetData"))
                inSheetData = true;
            else if (inSheetData && name == QLatin1String("row"))
                ReadRow();
            else if (inSheetData && name == QLatin1String("c"))
                ReadCell();
            else if (name == QLatin1String("mergeCell"))
                ReadMergedCell();
            else if (name == QLatin1String("autoFilter"))
                ReadAutoFilter();
        }
    }
}

void TSheetReader::ReadRow()
{
    const QByteArrayView reference = FXml.rawAttribute(QLatin1String("r"));
    int row = 0;
    FRow = ParseWhole(std::string_view(reference.data(), std::size_t(reference.size())), row) ? row : FRow + 1;
    FCol = 0;
}

void TSheetReader::ReadCell()
{
    TCellHeader cell;
    const QByteArrayView reference = FXml.rawAttribute(QLatin1String("r"));
    if (reference.isEmpty()) {
        cell.Row = std::max(FRow, 1);
        cell.Col = FCol + 1;
    } else if (!ParseCellReference(reference, cell.Row, cell.Col) || cell.Row == 0 || cell.Col == 0) {
        FArchive.Fail(QStringLiteral("the cell reference \"%1\" in %2 is not valid")
                          .arg(QString::fromUtf8(reference), FPartName));
    }
    FRow = cell.Row;
    FCol = cell.Col;
    const QByteArrayView format = FXml.rawAttribute(QLatin1String("s"));
    if (!ParseWhole(std::string_view(format.data(), std::size_t(format.size())), cell.Format))
        cell.Format = 0;
    cell.Type = CellType(FXml.rawAttribute(QLatin1String("t")));

    FValue.clear();
    QString inlineText;
    bool hasInline = false;
    for (;;) {
        const QXmlStreamReader::TokenType token = FXml.readNext();
        if (token == QXmlStreamReader::EndElement || token == QXmlStreamReader::EndDocument)
            break;  // the end of the cell: its children are read whole below
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (FXml.name() == QLatin1String("v")) {
            FValue = FXml.readElementUtf8();
        } else if (FXml.name() == QLatin1String("is")) {
            inlineText = ReadStringItem(FXml);
            hasInline = true;
        } else {
            FXml.skipCurrentElement();
        }
    }
    AddCell(cell, FValue, hasInline ? &inlineText : nullptr);
}

void TSheetReader::AddCell(const TCellHeader& ACell, std::string_view AValue, const QString* AInlineText)
{
    const TCellType type = ACell.Type;
    const bool asText = type == TCellType::Unset || type == TCellType::FormulaString;
    if (type == TCellType::InlineString || (AInlineText && asText)) {
        FBuilder.AddString(ACell.Row, ACell.Col, AInlineText ? *AInlineText : DecodeEscapes(FromUtf8(AValue)),
                           ACell.Format);
        return;
    }
    if (AValue.empty() && type != TCellType::FormulaString) {
        FBuilder.AddBlank(ACell.Row, ACell.Col, ACell.Format);
        return;
    }
    switch (type) {
    case TCellType::Unset:
    case TCellType::Number:
        FBuilder.AddNumber(ACell.Row, ACell.Col, ParseNumber(ACell, AValue), ACell.Format);
        break;
    case TCellType::SharedString: {
        int index = 0;
        if (!ParseWhole(AValue, index))
            FailAt(ACell, QStringLiteral("the shared string index \"%1\" is not valid").arg(FromUtf8(AValue)));
        FBuilder.AddSharedString(ACell.Row, ACell.Col, index, ACell.Format);
        break;
    }
    case TCellType::Boolean: {
        const std::string_view flag = Trimmed(AValue);
        FBuilder.AddBoolean(ACell.Row, ACell.Col, flag == "1" || flag == "true" || flag == "TRUE", ACell.Format);
        break;
    }
    case TCellType::Error:
        FBuilder.AddError(ACell.Row, ACell.Col, FromUtf8(AValue), ACell.Format);
        break;
    case TCellType::Date:
        FBuilder.AddNumber(ACell.Row, ACell.Col, ParseIsoDate(ACell, AValue), ACell.Format);
        break;
    case TCellType::InlineString:
    case TCellType::FormulaString:
    case TCellType::Other:
        // "str" (a formula's text result) and any type a writer made up.
        FBuilder.AddString(ACell.Row, ACell.Col, DecodeEscapes(FromUtf8(AValue)), ACell.Format);
        break;
    }
}

double TSheetReader::ParseNumber(const TCellHeader& ACell, std::string_view AValue) const
{
    double number = 0;
    if (!ParseWhole(AValue, number))
        FailAt(ACell, QStringLiteral("the value \"%1\" is not a number").arg(FromUtf8(AValue)));
    return number;
}

double TSheetReader::ParseIsoDate(const TCellHeader& ACell, std::string_view AValue) const
{
    const QString text = FromUtf8(Trimmed(AValue));
    QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid())
        moment = QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
    if (!moment.isValid()) {
        // A time of day alone, such as "12:30:00".
        const QTime time = QTime::fromString(text, Qt::ISODateWithMs);
        if (!time.isValid())
            FailAt(ACell, QStringLiteral("the date \"%1\" is not valid").arg(text));
        return time.msecsSinceStartOfDay() / 86'400'000.0;
    }
    const QDate origin = FDate1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    double serial = double(origin.daysTo(moment.date())) + moment.time().msecsSinceStartOfDay() / 86'400'000.0;
    // Serial numbers of the 1900 system count a 29 February 1900 that never was.
    if (!FDate1904 && serial < 61)
        serial -= 1;
    return serial;
}

void TSheetReader::ReadMergedCell()
{
    const QByteArrayView reference = FXml.rawAttribute(QLatin1String("ref"));
    TXlsCellRange range;
    if (!ParseRangeReference(reference, range)) {
        FArchive.Fail(QStringLiteral("the merged range \"%1\" in %2 is not valid")
                          .arg(QString::fromUtf8(reference), FPartName));
    }
    FBuilder.AddMergedRange(range);
}

void TSheetReader::ReadAutoFilter()
{
    TXlsCellRange range;
    if (ParseRangeReference(FXml.rawAttribute(QLatin1String("ref")), range))
        FBuilder.SetAutoFilterRange(range);
    FXml.skipCurrentElement();
}

void TSheetReader::FailAt(const TCellHeader& ACell, const QString& AProblem) const
{
    FArchive.Fail(QStringLiteral("%1, row %2, column %3: %4").arg(FPartName).arg(ACell.Row).arg(ACell.Col).arg(AProblem));
}

}  // namespace

void ReadOoxmlSheet(const ZipArchive& AArchive, const QString& APartName, bool ADate1904, TSheetBuilder& ABuilder)
{
    TSheetReader(AArchive, APartName, ADate1904, ABuilder).Read();
}
