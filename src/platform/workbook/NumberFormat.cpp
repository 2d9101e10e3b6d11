#include "NumberFormat.h"

#include "NumberFormatParser.h"
#include "NumberFormatRender.h"

#include <QHash>

#include <array>
#include <cmath>

namespace {

// Excel refuses codes longer than 255 characters; anything far beyond is not a real format.
constexpr qsizetype MaxFormatLength = 1024;
constexpr qsizetype MaxCachedFormats = 256;

// Built-in 14 and 22 follow the user's short date, as spreadsheets show them.
constexpr QStringView ShortDateFormatCode = u"m/d/yyyy";
constexpr QStringView ShortDateTimeFormatCode = u"m/d/yyyy h:mm";

const std::array<QStringView, 50> BuiltInFormats = {
    u"General", u"0", u"0.00", u"#,##0", u"#,##0.00",
    u"\"$\"#,##0_);(\"$\"#,##0)", u"\"$\"#,##0_);[Red](\"$\"#,##0)",
    u"\"$\"#,##0.00_);(\"$\"#,##0.00)", u"\"$\"#,##0.00_);[Red](\"$\"#,##0.00)",
    u"0%", u"0.00%", u"0.00E+00", u"# ?/?", u"# ?\?/??",
    ShortDateFormatCode, u"d-mmm-yy", u"d-mmm", u"mmm-yy", u"h:mm AM/PM", u"h:mm:ss AM/PM",
    u"h:mm", u"h:mm:ss", ShortDateTimeFormatCode,
    // 23-36: East Asian formats, shown with their Western equivalents.
    u"General", u"General", u"General", u"General",
    ShortDateFormatCode, ShortDateFormatCode, ShortDateFormatCode, ShortDateFormatCode,
    ShortDateFormatCode, u"h:mm:ss", u"h:mm:ss", u"h:mm:ss", u"h:mm:ss", ShortDateFormatCode,
    u"#,##0_);(#,##0)", u"#,##0_);[Red](#,##0)", u"#,##0.00_);(#,##0.00)",
    u"#,##0.00_);[Red](#,##0.00)",
    u"_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)",
    u"_(\"$\"* #,##0_);_(\"$\"* \\(#,##0\\);_(\"$\"* \"-\"_);_(@_)",
    u"_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"??_);_(@_)",
    u"_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)",
    u"mm:ss", u"[h]:mm:ss", u"mmss.0", u"##0.0E+0", u"@"};

// General itself, an empty code, and codes too long to be real formats.
bool ShownAsGeneral(const QString& AFormat)
{
    const QStringView trimmed = QStringView(AFormat).trimmed();
    return trimmed.isEmpty() || trimmed.compare(u"General", Qt::CaseInsensitive) == 0
        || AFormat.size() > MaxFormatLength;
}

// The parsed form of a format, kept for the formats a workbook repeats on every cell.
const TParsedFormat& Parsed(const QString& AFormat)
{
    thread_local QHash<QString, TParsedFormat> cache;
    const auto found = cache.constFind(AFormat);
    if (found != cache.cend())
        return *found;
    if (cache.size() >= MaxCachedFormats)
        cache.clear();
    return *cache.insert(AFormat, ParseNumberFormat(AFormat));
}

// The user's short date pattern (d, m, y letters; "/" for the date separator) as a format code.
QString UserShortDateFormat(const FormatSettings& AFormat)
{
    QString code;
    for (const QChar c : AFormat.ShortDateFormat) {
        const QChar lower = c.toLower();
        if (lower == u'd' || lower == u'm' || lower == u'y')
            code += lower;
        else if (c == u'/')
            code += u'\\' + QString(AFormat.DateSeparator);
        else if (c != u'\'' && c != u'"')
            code += u'\\' + QString(c);
    }
    return code.isEmpty() ? ShortDateFormatCode.toString() : code;
}

QString RegionalFormat(const QString& AFormat, const FormatSettings& ASettings)
{
    if (AFormat == ShortDateFormatCode)
        return UserShortDateFormat(ASettings);
    if (AFormat == ShortDateTimeFormatCode)
        return UserShortDateFormat(ASettings) + QStringLiteral(" h:mm");
    return AFormat;
}

struct TChosenSection {
    const TFormatSection* Section = nullptr;
    bool ShowMinus = true;
};

// Sections: positive; negative; zero; text. Conditions replace the sign tests.
TChosenSection NumberSection(const TParsedFormat& AFormat, double AValue)
{
    const auto& sections = AFormat.Sections;
    const auto count = qsizetype(sections.size());
    qsizetype numeric = count;
    if (count == 4 || (count > 1 && sections.back().Kind == TSectionKind::Text))
        numeric = count - 1;
    bool conditional = false;
    for (qsizetype i = 0; i < numeric; ++i)
        conditional |= sections[i].Condition.has_value();
    if (!conditional) {
        if (numeric >= 2 && AValue < 0)
            return {&sections[1], false};
        if (numeric >= 3 && AValue == 0)
            return {&sections[2], true};
        return {&sections[0], true};
    }
    for (qsizetype i = 0; i + 1 < numeric; ++i)
        if (!sections[i].Condition || sections[i].Condition->Holds(AValue))
            return {&sections[i], true};
    return {&sections[numeric - 1], true};
}

const TFormatSection* TextSection(const TParsedFormat& AFormat)
{
    if (AFormat.Sections.size() == 4)
        return &AFormat.Sections[3];
    for (const auto& section : AFormat.Sections)
        if (section.Kind == TSectionKind::Text)
            return &section;
    return nullptr;
}

QString FormatNumber(double AValue, const QString& AFormatString, bool ADate1904,
                     const FormatSettings& AFormat)
{
    if (!std::isfinite(AValue))
        return QStringLiteral("#NUM!");
    if (ShownAsGeneral(AFormatString))
        return GeneralNumberText(AValue, AFormat);
    const TChosenSection chosen = NumberSection(Parsed(RegionalFormat(AFormatString, AFormat)), AValue);
    const TFormatSection& section = *chosen.Section;
    switch (section.Kind) {
    case TSectionKind::Date:
        return RenderDateSection(section, AValue, ADate1904, AFormat)
            .value_or(GeneralNumberText(AValue, AFormat));
    case TSectionKind::Text:
        return RenderTextSection(
            section, GeneralNumberText(chosen.ShowMinus ? AValue : std::fabs(AValue), AFormat));
    default:
        return RenderNumberSection(section, AValue, chosen.ShowMinus, AFormat);
    }
}

}  // namespace

QString BuiltInNumberFormat(int AId)
{
    if (AId < 0 || AId >= int(BuiltInFormats.size()))
        return QStringLiteral("General");
    return BuiltInFormats[AId].toString();
}

bool FormatShowsDateOrTime(const QString& AFormatString)
{
    return !ShownAsGeneral(AFormatString)
        && Parsed(AFormatString).Sections.front().Kind == TSectionKind::Date;
}

bool FormatShowsTextAsIs(const QString& AFormatString)
{
    if (ShownAsGeneral(AFormatString))
        return true;
    const TFormatSection* section = TextSection(Parsed(AFormatString));
    return !section
           || (section->Tokens.size() == 1 && section->Tokens.front().Kind == TFormatTokenKind::TextValue);
}

QString FormatCellValue(const TCellValue& AValue, const QString& AFormatString, bool ADate1904,
                        const FormatSettings& AFormat)
{
    switch (AValue.Kind) {
    case TCellKind::Empty:
        return QString();
    case TCellKind::Boolean:
        return AValue.Number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case TCellKind::Error:
        return AValue.Text;
    case TCellKind::String: {
        if (ShownAsGeneral(AFormatString))
            return AValue.Text;
        const TFormatSection* section = TextSection(Parsed(AFormatString));
        return section ? RenderTextSection(*section, AValue.Text) : AValue.Text;
    }
    case TCellKind::Number:
        return FormatNumber(AValue.Number, AFormatString, ADate1904, AFormat);
    }
    return QString();
}
