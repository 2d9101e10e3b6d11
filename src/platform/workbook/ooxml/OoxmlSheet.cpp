#include "OoxmlSheet.h"

#include "CellReference.h"
#include "OoxmlText.h"

#include <QDateTime>

namespace {

// A cell as its element gives it, before its value is known.
struct TCellHeader {
    int Row = 0;
    int Col = 0;
    int Format = 0;
    QString Type;
};

class TSheetReader {
public:
    TSheetReader(const ZipArchive& AArchive, const QString& APartName, bool ADate1904, TSheetBuilder& ABuilder)
        : FReader(AArchive, APartName), FXml(FReader.Xml()), FDate1904(ADate1904), FBuilder(ABuilder)
    {
    }

    void Read();

private:
    void ReadRow();
    void ReadCell();
    void AddCell(const TCellHeader& ACell, const QString& AValue, const QString* AInlineText);
    void ReadMergedCell();
    void ReadAutoFilter();
    double ParseNumber(const TCellHeader& ACell, const QString& AValue) const;
    double ParseIsoDate(const TCellHeader& ACell, const QString& AValue) const;
    [[noreturn]] void FailAt(const TCellHeader& ACell, const QString& AProblem) const;

    TPartXmlReader FReader;
    QXmlStreamReader& FXml;
    bool FDate1904;
    TSheetBuilder& FBuilder;
    int FRow = 0;
    int FCol = 0;
};

void TSheetReader::Read()
{
    bool inSheetData = false;
    while (!FXml.atEnd()) {
        const QXmlStreamReader::TokenType token = FXml.readNext();
        if (token == QXmlStreamReader::EndElement && FXml.name() == u"sheetData") {
            inSheetData = false;
        } else if (token == QXmlStreamReader::StartElement) {
            const QStringView name = FXml.name();
            if (name == u"sheetData")
                inSheetData = true;
            else if (inSheetData && name == u"row")
                ReadRow();
            else if (inSheetData && name == u"c")
                ReadCell();
            else if (name == u"mergeCell")
                ReadMergedCell();
            else if (name == u"autoFilter")
                ReadAutoFilter();
        }
    }
    FReader.CheckError();
}

void TSheetReader::ReadRow()
{
    bool ok = false;
    const int row = FXml.attributes().value(QLatin1String("r")).toInt(&ok);
    FRow = ok ? row : FRow + 1;
    FCol = 0;
}

void TSheetReader::ReadCell()
{
    const QXmlStreamAttributes attributes = FXml.attributes();
    TCellHeader cell;
    const QStringView reference = attributes.value(QLatin1String("r"));
    if (reference.isEmpty()) {
        cell.Row = std::max(FRow, 1);
        cell.Col = FCol + 1;
    } else if (!ParseCellReference(reference, cell.Row, cell.Col) || cell.Row == 0 || cell.Col == 0) {
        FReader.Fail(QStringLiteral("the cell reference \"%1\" in %2 is not valid")
                         .arg(reference.toString(), FReader.PartName()));
    }
    FRow = cell.Row;
    FCol = cell.Col;
    bool ok = false;
    const int format = attributes.value(QLatin1String("s")).toInt(&ok);
    cell.Format = ok ? format : 0;
    cell.Type = attributes.value(QLatin1String("t")).toString();

    QString value;
    QString inlineText;
    bool hasInline = false;
    while (!FXml.atEnd()) {
        const QXmlStreamReader::TokenType token = FXml.readNext();
        if (token == QXmlStreamReader::EndElement)
            break;  // the end of the cell: its children are read whole below
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (FXml.name() == u"v") {
            value = FXml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (FXml.name() == u"is") {
            inlineText = ReadStringItem(FXml);
            hasInline = true;
        } else {
            FXml.skipCurrentElement();
        }
    }
    FReader.CheckError();
    AddCell(cell, value, hasInline ? &inlineText : nullptr);
}

void TSheetReader::AddCell(const TCellHeader& ACell, const QString& AValue, const QString* AInlineText)
{
    const QString& type = ACell.Type;
    if (type == u"inlineStr" || (AInlineText && (type.isEmpty() || type == u"str"))) {
        FBuilder.AddString(ACell.Row, ACell.Col, AInlineText ? *AInlineText : DecodeEscapes(AValue), ACell.Format);
        return;
    }
    if (AValue.isEmpty() && type != u"str") {
        FBuilder.AddBlank(ACell.Row, ACell.Col, ACell.Format);
        return;
    }
    if (type.isEmpty() || type == u"n") {
        FBuilder.AddNumber(ACell.Row, ACell.Col, ParseNumber(ACell, AValue), ACell.Format);
    } else if (type == u"s") {
        bool ok = false;
        const int index = AValue.trimmed().toInt(&ok);
        if (!ok)
            FailAt(ACell, QStringLiteral("the shared string index \"%1\" is not valid").arg(AValue));
        FBuilder.AddSharedString(ACell.Row, ACell.Col, index, ACell.Format);
    } else if (type == u"b") {
        const QString flag = AValue.trimmed();
        FBuilder.AddBoolean(ACell.Row, ACell.Col, flag == u"1" || flag.compare(u"true", Qt::CaseInsensitive) == 0,
                            ACell.Format);
    } else if (type == u"e") {
        FBuilder.AddError(ACell.Row, ACell.Col, AValue, ACell.Format);
    } else if (type == u"d") {
        FBuilder.AddNumber(ACell.Row, ACell.Col, ParseIsoDate(ACell, AValue), ACell.Format);
    } else {
        // "str" (a formula's text result) and any type a writer made up.
        FBuilder.AddString(ACell.Row, ACell.Col, DecodeEscapes(AValue), ACell.Format);
    }
}

double TSheetReader::ParseNumber(const TCellHeader& ACell, const QString& AValue) const
{
    bool ok = false;
    const double number = QStringView(AValue).trimmed().toDouble(&ok);
    if (!ok)
        FailAt(ACell, QStringLiteral("the value \"%1\" is not a number").arg(AValue));
    return number;
}

double TSheetReader::ParseIsoDate(const TCellHeader& ACell, const QString& AValue) const
{
    const QString text = AValue.trimmed();
    QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid())
        moment = QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
    if (!moment.isValid()) {
        // A time of day alone, such as "12:30:00".
        const QTime time = QTime::fromString(text, Qt::ISODateWithMs);
        if (!time.isValid())
            FailAt(ACell, QStringLiteral("the date \"%1\" is not valid").arg(AValue));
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
    const QStringView reference = FXml.attributes().value(QLatin1String("ref"));
    TXlsCellRange range;
    if (!ParseRangeReference(reference, range)) {
        FReader.Fail(QStringLiteral("the merged range \"%1\" in %2 is not valid")
                         .arg(reference.toString(), FReader.PartName()));
    }
    FBuilder.AddMergedRange(range);
}

void TSheetReader::ReadAutoFilter()
{
    TXlsCellRange range;
    if (ParseRangeReference(FXml.attributes().value(QLatin1String("ref")), range))
        FBuilder.SetAutoFilterRange(range);
    FXml.skipCurrentElement();
}

void TSheetReader::FailAt(const TCellHeader& ACell, const QString& AProblem) const
{
    FReader.Fail(QStringLiteral("%1, row %2, column %3: %4")
                     .arg(FReader.PartName())
                     .arg(ACell.Row)
                     .arg(ACell.Col)
                     .arg(AProblem));
}

}  // namespace

void ReadOoxmlSheet(const ZipArchive& AArchive, const QString& APartName, bool ADate1904, TSheetBuilder& ABuilder)
{
    TSheetReader(AArchive, APartName, ADate1904, ABuilder).Read();
}
