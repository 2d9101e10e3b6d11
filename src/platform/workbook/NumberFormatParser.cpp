#include "NumberFormatParser.h"

#include <QLocale>

#include <algorithm>

namespace {

constexpr int MaxSections = 4;
constexpr int MaxSubSecondDigits = 3;
constexpr int MaxScale = 10;
constexpr int MaxPercents = 10;

// Windows' system long date and long time, shown for the locale tags that ask for them
// when a section gives no pattern of its own.
constexpr QStringView SystemLongDate = u"dddd, mmmm d, yyyy";
constexpr QStringView SystemLongTime = u"h:mm:ss AM/PM";

bool IsDateTimeKind(TFormatTokenKind AKind)
{
    return AKind >= TFormatTokenKind::Year && AKind <= TFormatTokenKind::AmPm;
}

// Splits on ';' outside quotes, escapes and brackets; a fifth section and beyond are ignored.
std::vector<QStringView> SplitSections(QStringView AFormat)
{
    std::vector<QStringView> sections;
    qsizetype start = 0;
    for (qsizetype i = 0; i < AFormat.size(); ++i) {
        const QChar c = AFormat[i];
        if (c == u'"') {
            i = AFormat.indexOf(u'"', i + 1);
            if (i < 0)
                break;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else if (c == u'[') {
            const qsizetype close = AFormat.indexOf(u']', i + 1);
            if (close < 0)
                break;
            i = close;
        } else if (c == u';') {
            sections.push_back(AFormat.mid(start, i - start));
            start = i + 1;
            if (sections.size() == MaxSections)
                return sections;
        }
    }
    sections.push_back(AFormat.mid(start));
    return sections;
}

std::optional<TFormatCondition> ParseCondition(QStringView AText)
{
    static constexpr std::pair<QStringView, TFormatCondition::Op> Operators[] = {
        {u"<=", TFormatCondition::Op::LessEqual}, {u">=", TFormatCondition::Op::GreaterEqual},
        {u"<>", TFormatCondition::Op::NotEqual},  {u"<", TFormatCondition::Op::Less},
        {u">", TFormatCondition::Op::Greater},    {u"=", TFormatCondition::Op::Equal},
    };
    for (const auto& [text, op] : Operators) {
        if (!AText.startsWith(text))
            continue;
        bool ok = false;
        const double value = QLocale::c().toDouble(AText.mid(text.size()).trimmed(), &ok);
        if (!ok)
            return std::nullopt;
        return TFormatCondition{op, value};
    }
    return std::nullopt;
}

class TSectionTokenizer {
public:
    explicit TSectionTokenizer(TFormatSection& ASection) : FSection(ASection) {}

    void Tokenize(QStringView AText)
    {
        for (qsizetype i = 0; i < AText.size();)
            i = TokenAt(AText, i);
    }

    bool SystemLongDateTag = false;
    bool SystemLongTimeTag = false;

private:
    void AddLiteral(QStringView AText)
    {
        if (AText.isEmpty())
            return;
        if (!FSection.Tokens.empty() && FSection.Tokens.back().Kind == TFormatTokenKind::Literal)
            FSection.Tokens.back().Text += AText;
        else
            FSection.Tokens.push_back({TFormatTokenKind::Literal, QChar(), 1, AText.toString()});
    }

    void Add(TFormatTokenKind AKind, QChar AChar, int ACount = 1)
    {
        FSection.Tokens.push_back({AKind, AChar, ACount, QString()});
    }

    static int RunLength(QStringView AText, qsizetype AFrom)
    {
        const QChar c = AText[AFrom].toLower();
        qsizetype i = AFrom;
        while (i < AText.size() && AText[i].toLower() == c)
            ++i;
        return int(i - AFrom);
    }

    qsizetype Bracket(QStringView AText, qsizetype AOpen)
    {
        const qsizetype close = AText.indexOf(u']', AOpen + 1);
        if (close < 0) {
            AddLiteral(AText.mid(AOpen));
            return AText.size();
        }
        const QStringView content = AText.mid(AOpen + 1, close - AOpen - 1);
        if (content.startsWith(u'$')) {
            const qsizetype dash = content.indexOf(u'-');
            AddLiteral(dash < 0 ? content.mid(1) : content.mid(1, dash - 1));
            const QStringView locale = dash < 0 ? QStringView() : content.mid(dash + 1);
            SystemLongDateTag |= locale.compare(u"F800", Qt::CaseInsensitive) == 0;
            SystemLongTimeTag |= locale.compare(u"F400", Qt::CaseInsensitive) == 0;
        } else if (!content.isEmpty() && RunLength(content, 0) == content.size()) {
            const QChar letter = content[0].toLower();
            const int count = int(content.size());
            if (letter == u'h')
                Add(TFormatTokenKind::ElapsedHour, letter, count);
            else if (letter == u'm')
                Add(TFormatTokenKind::ElapsedMinute, letter, count);
            else if (letter == u's')
                Add(TFormatTokenKind::ElapsedSecond, letter, count);
        } else if (!content.isEmpty() && QStringView(u"<>=").contains(content[0])) {
            FSection.Condition = ParseCondition(content);
        }
        // Colours and other tags change nothing in the text.
        return close + 1;
    }

    qsizetype TokenAt(QStringView AText, qsizetype I)
    {
        const QChar c = AText[I];
        const QChar lower = c.toLower();
        switch (c.unicode()) {
        case u'"': {
            const qsizetype close = AText.indexOf(u'"', I + 1);
            const qsizetype end = close < 0 ? AText.size() : close;
            AddLiteral(AText.mid(I + 1, end - I - 1));
            return end + 1;
        }
        case u'\\':
            AddLiteral(AText.mid(I + 1, 1));
            return I + 2;
        case u'_':
            AddLiteral(u" ");
            return I + 2;
        case u'*':  // repeat to fill the cell: nothing to fill in a text
            return I + 2;
        case u'[':
            return Bracket(AText, I);
        case u'0':
        case u'#':
        case u'?':
            Add(TFormatTokenKind::Digit, c);
            return I + 1;
        case u'.':
            Add(TFormatTokenKind::DecimalPoint, c);
            return I + 1;
        case u',':
            Add(TFormatTokenKind::Grouping, c);
            return I + 1;
        case u'%':
            Add(TFormatTokenKind::Percent, c);
            return I + 1;
        case u'/':
            Add(TFormatTokenKind::FractionSlash, c);
            return I + 1;
        case u'@':
            Add(TFormatTokenKind::TextValue, c);
            return I + 1;
        default:
            break;
        }
        const int run = RunLength(AText, I);
        if (lower == u'e' && I + 1 < AText.size() && (AText[I + 1] == u'+' || AText[I + 1] == u'-')) {
            Add(TFormatTokenKind::Exponent, c, AText[I + 1] == u'+' ? 1 : 0);
            return I + 2;
        }
        if (lower == u'g' && AText.mid(I, 7).compare(u"general", Qt::CaseInsensitive) == 0) {
            Add(TFormatTokenKind::General, c);
            return I + 7;
        }
        if (lower == u'a') {
            if (AText.mid(I, 5).compare(u"am/pm", Qt::CaseInsensitive) == 0) {
                Add(TFormatTokenKind::AmPm, c, 2);
                return I + 5;
            }
            if (AText.mid(I, 3).compare(u"a/p", Qt::CaseInsensitive) == 0) {
                Add(TFormatTokenKind::AmPm, c, 1);
                return I + 3;
            }
        }
        TFormatTokenKind kind = TFormatTokenKind::Literal;
        switch (lower.unicode()) {
        case u'y': kind = TFormatTokenKind::Year; break;
        case u'e': kind = TFormatTokenKind::Year; break;
        case u'b': kind = run >= 2 ? TFormatTokenKind::BuddhistYear : kind; break;
        case u'g': kind = TFormatTokenKind::Era; break;
        case u'm': kind = TFormatTokenKind::Month; break;
        case u'd': kind = TFormatTokenKind::Day; break;
        case u'h': kind = TFormatTokenKind::Hour; break;
        case u's': kind = TFormatTokenKind::Second; break;
        default: break;
        }
        if (kind == TFormatTokenKind::Literal) {
            AddLiteral(AText.mid(I, 1));
            return I + 1;
        }
        // "e" is the four-digit year.
        Add(kind, lower, lower == u'e' ? 4 : run);
        return I + run;
    }

    TFormatSection& FSection;
};

TFormatToken LiteralOf(const TFormatToken& AToken)
{
    QString text = AToken.Char;
    if (AToken.Kind == TFormatTokenKind::Exponent)
        text += AToken.Count == 1 ? u'+' : u'-';
    return {TFormatTokenKind::Literal, QChar(), 1, text};
}

// Joins neighbouring literals after placeholders were turned into literal text.
void MergeLiterals(std::vector<TFormatToken>& ATokens)
{
    std::vector<TFormatToken> merged;
    merged.reserve(ATokens.size());
    for (auto& token : ATokens) {
        if (token.Kind == TFormatTokenKind::Literal && !merged.empty()
            && merged.back().Kind == TFormatTokenKind::Literal)
            merged.back().Text += token.Text;
        else
            merged.push_back(std::move(token));
    }
    ATokens = std::move(merged);
}

// The date and time letter next to index AFrom in direction AStep, skipping literals.
const TFormatToken* NeighbourDateToken(const std::vector<TFormatToken>& ATokens, size_t AFrom,
                                       int AStep)
{
    for (auto i = qsizetype(AFrom) + AStep; i >= 0 && i < qsizetype(ATokens.size()); i += AStep) {
        if (IsDateTimeKind(ATokens[i].Kind) && ATokens[i].Kind != TFormatTokenKind::AmPm)
            return &ATokens[i];
        if (ATokens[i].Kind != TFormatTokenKind::Literal)
            return nullptr;
    }
    return nullptr;
}

void ClassifyDateSection(TFormatSection& ASection)
{
    auto& tokens = ASection.Tokens;
    ASection.Kind = TSectionKind::Date;
    for (size_t i = 0; i < tokens.size(); ++i) {
        auto& token = tokens[i];
        if (token.Kind == TFormatTokenKind::Month && token.Count >= 3) {
            token.Kind = TFormatTokenKind::MonthName;
        } else if (token.Kind == TFormatTokenKind::Month) {
            // "m" after hours or before seconds counts minutes.
            const auto* before = NeighbourDateToken(tokens, i, -1);
            const auto* after = NeighbourDateToken(tokens, i, +1);
            if ((before && (before->Kind == TFormatTokenKind::Hour
                            || before->Kind == TFormatTokenKind::ElapsedHour))
                || (after && (after->Kind == TFormatTokenKind::Second
                              || after->Kind == TFormatTokenKind::ElapsedSecond)))
                token.Kind = TFormatTokenKind::Minute;
        } else if (token.Kind == TFormatTokenKind::DecimalPoint && i > 0
                   && (tokens[i - 1].Kind == TFormatTokenKind::Second
                       || tokens[i - 1].Kind == TFormatTokenKind::ElapsedSecond)) {
            size_t end = i + 1;
            while (end < tokens.size() && tokens[end].Kind == TFormatTokenKind::Digit
                   && tokens[end].Char == u'0')
                ++end;
            const int digits = std::min(int(end - i - 1), MaxSubSecondDigits);
            if (digits > 0) {
                token = {TFormatTokenKind::SubSecond, QChar(), digits, QString()};
                tokens.erase(tokens.begin() + qsizetype(i) + 1, tokens.begin() + qsizetype(end));
                ASection.SubSecondDigits = std::max(ASection.SubSecondDigits, digits);
                continue;
            }
        }
        ASection.HasAmPm |= token.Kind == TFormatTokenKind::AmPm;
        if (!IsDateTimeKind(token.Kind) && token.Kind != TFormatTokenKind::Literal
            && token.Kind != TFormatTokenKind::General && token.Kind != TFormatTokenKind::SubSecond)
            token = LiteralOf(token);
    }
}

bool IsDigitToken(const std::vector<TFormatToken>& ATokens, qsizetype AIndex)
{
    return AIndex >= 0 && AIndex < qsizetype(ATokens.size())
        && ATokens[AIndex].Kind == TFormatTokenKind::Digit;
}

void ClassifyNumberSection(TFormatSection& ASection)
{
    auto& tokens = ASection.Tokens;
    ASection.Kind = TSectionKind::Number;
    const auto n = qsizetype(tokens.size());
    qsizetype firstDigit = -1;
    for (qsizetype i = 0; i < n && firstDigit < 0; ++i)
        if (tokens[i].Kind == TFormatTokenKind::Digit)
            firstDigit = i;

    // Neighbours are judged by what the code wrote, before commas turn into scaling.
    std::vector<TFormatTokenKind> written;
    for (const auto& token : tokens)
        written.push_back(token.Kind);
    const auto writtenDigit = [&](qsizetype AIndex) {
        return AIndex >= 0 && AIndex < n && written[AIndex] == TFormatTokenKind::Digit;
    };
    bool seenExponent = false;
    bool seenDecimal = false;
    bool seenSlash = false;
    for (qsizetype i = 0; i < n; ++i) {
        auto& token = tokens[i];
        switch (token.Kind) {
        case TFormatTokenKind::Exponent:
            if (firstDigit < 0 || firstDigit > i || seenExponent || ASection.Fraction)
                token = LiteralOf(token);
            seenExponent = ASection.Scientific = token.Kind == TFormatTokenKind::Exponent;
            break;
        case TFormatTokenKind::FractionSlash: {
            const bool denominator = IsDigitToken(tokens, i + 1)
                || (i + 1 < n && tokens[i + 1].Kind == TFormatTokenKind::Literal
                    && !tokens[i + 1].Text.isEmpty() && tokens[i + 1].Text[0] >= u'1'
                    && tokens[i + 1].Text[0] <= u'9');
            if (IsDigitToken(tokens, i - 1) && denominator && !seenSlash && !seenExponent
                && !seenDecimal)
                seenSlash = ASection.Fraction = true;
            else
                token = LiteralOf(token);
            break;
        }
        case TFormatTokenKind::DecimalPoint:
            if (seenDecimal || seenExponent)
                token = LiteralOf(token);
            seenDecimal = true;
            break;
        case TFormatTokenKind::Grouping: {
            qsizetype next = i + 1;
            while (next < n && tokens[next].Kind == TFormatTokenKind::Grouping)
                ++next;
            const bool afterDigit = firstDigit >= 0 && firstDigit < i;
            if (afterDigit && !seenDecimal && !seenExponent && IsDigitToken(tokens, next)) {
                break;  // grouping of the integer part
            }
            if (afterDigit && !seenExponent && !IsDigitToken(tokens, next)
                && (writtenDigit(i - 1) || written[i - 1] == TFormatTokenKind::Grouping
                    || written[i - 1] == TFormatTokenKind::DecimalPoint)) {
                ASection.Scale = std::min(ASection.Scale + 1, MaxScale);
                token = {TFormatTokenKind::Literal, QChar(), 1, QString()};
                break;
            }
            token = LiteralOf(token);
            break;
        }
        case TFormatTokenKind::Percent:
            ASection.Percents = std::min(ASection.Percents + 1, MaxPercents);
            break;
        case TFormatTokenKind::TextValue:
            token = LiteralOf(token);
            break;
        default:
            if (IsDateTimeKind(token.Kind))
                token = LiteralOf(token);
            break;
        }
    }
    // A fraction that a later placeholder or point breaks up is not a fraction.
    if (ASection.Fraction && (ASection.Scientific || seenDecimal))
        ASection.Fraction = false;
}

void ClassifySection(TFormatSection& ASection, bool ALongDateTag, bool ALongTimeTag)
{
    auto& tokens = ASection.Tokens;
    const auto has = [&](auto APredicate) {
        return std::any_of(tokens.begin(), tokens.end(), APredicate);
    };
    if (!has([](const TFormatToken& t) { return IsDateTimeKind(t.Kind); })
        && (ALongDateTag || ALongTimeTag)) {
        TSectionTokenizer tokenizer(ASection);
        tokenizer.Tokenize(ALongDateTag ? SystemLongDate : SystemLongTime);
    }
    if (has([](const TFormatToken& t) { return IsDateTimeKind(t.Kind); })) {
        ClassifyDateSection(ASection);
    } else if (has([](const TFormatToken& t) { return t.Kind == TFormatTokenKind::TextValue; })) {
        ASection.Kind = TSectionKind::Text;
        for (auto& token : tokens)
            if (token.Kind != TFormatTokenKind::TextValue && token.Kind != TFormatTokenKind::Literal)
                token = LiteralOf(token);
    } else if (has([](const TFormatToken& t) { return t.Kind == TFormatTokenKind::Digit; })) {
        ClassifyNumberSection(ASection);
    } else {
        ASection.Kind = TSectionKind::General;
        for (auto& token : tokens)
            if (token.Kind != TFormatTokenKind::General && token.Kind != TFormatTokenKind::Literal)
                token = LiteralOf(token);
    }
    MergeLiterals(tokens);
}

}  // namespace

bool TFormatCondition::Holds(double AValue) const
{
    switch (Operator) {
    case Op::Less: return AValue < Value;
    case Op::LessEqual: return AValue <= Value;
    case Op::Greater: return AValue > Value;
    case Op::GreaterEqual: return AValue >= Value;
    case Op::Equal: return AValue == Value;
    case Op::NotEqual: return AValue != Value;
    }
    return false;
}

TParsedFormat ParseNumberFormat(QStringView AFormat)
{
    TParsedFormat parsed;
    for (const QStringView text : SplitSections(AFormat)) {
        TFormatSection section;
        TSectionTokenizer tokenizer(section);
        tokenizer.Tokenize(text);
        ClassifySection(section, tokenizer.SystemLongDateTag, tokenizer.SystemLongTimeTag);
        parsed.Sections.push_back(std::move(section));
    }
    return parsed;
}
