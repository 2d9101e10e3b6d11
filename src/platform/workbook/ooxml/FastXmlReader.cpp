#include "FastXmlReader.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t ChunkSize = 1 << 20;
// No tag or text of a worksheet comes near this; a longer one is damage or an attack.
constexpr std::size_t MaxToken = 64 << 20;

bool IsSpace(char AChar)
{
    return AChar == ' ' || AChar == '\t' || AChar == '\r' || AChar == '\n';
}

std::string_view LocalPart(std::string_view AName)
{
    const std::size_t colon = AName.find(':');
    return colon == std::string_view::npos ? AName : AName.substr(colon + 1);
}

void AppendUtf8(std::string& AOut, char32_t ACode)
{
    if (ACode < 0x80) {
        AOut += char(ACode);
    } else if (ACode < 0x800) {
        AOut += char(0xC0 | (ACode >> 6));
        AOut += char(0x80 | (ACode & 0x3F));
    } else if (ACode < 0x10000) {
        AOut += char(0xE0 | (ACode >> 12));
        AOut += char(0x80 | ((ACode >> 6) & 0x3F));
        AOut += char(0x80 | (ACode & 0x3F));
    } else {
        AOut += char(0xF0 | (ACode >> 18));
        AOut += char(0x80 | ((ACode >> 12) & 0x3F));
        AOut += char(0x80 | ((ACode >> 6) & 0x3F));
        AOut += char(0x80 | (ACode & 0x3F));
    }
}

}  // namespace

TFastXmlReader::TFastXmlReader(QIODevice& ADevice, QString APartName, std::function<void(const QString&)> AFail)
    : FDevice(ADevice), FPartName(std::move(APartName)), FFail(std::move(AFail))
{
}

void TFastXmlReader::Fail(const QString& AProblem) const
{
    FFail(QStringLiteral("the part %1 is damaged (%2 at byte %3)")
              .arg(FPartName, AProblem)
              .arg(FConsumed + FPosition));
    std::abort();  // AFail throws
}

bool TFastXmlReader::Fill()
{
    if (FEndOfData)
        return false;
    if (FEnd > FPosition)  // the buffer is still unallocated at the first fill
        std::memmove(FBuffer.data(), FBuffer.data() + FPosition, FEnd - FPosition);
    FConsumed += FPosition;
    FEnd -= FPosition;
    FPosition = 0;
    for (;;) {
        if (FBuffer.size() < FEnd + ChunkSize)
            FBuffer.resize(FEnd + ChunkSize);
        const qint64 n = FDevice.read(FBuffer.data() + FEnd, qint64(ChunkSize));
        if (n < 0) {
            FFail(FDevice.errorString());
            std::abort();
        }
        if (n == 0) {
            FEndOfData = true;
            return false;
        }
        const std::size_t start = FEnd;
        FEnd += std::size_t(n);
        if (!FStarted) {
            FStarted = true;
            DetectEncoding();
        } else if (FDecoder) {
            const QByteArray utf8 = QString((*FDecoder)(QByteArrayView(FBuffer.data() + start, n))).toUtf8();
            if (FBuffer.size() < start + std::size_t(utf8.size()))
                FBuffer.resize(start + std::size_t(utf8.size()));
            std::memcpy(FBuffer.data() + start, utf8.constData(), std::size_t(utf8.size()));
            FEnd = start + std::size_t(utf8.size());
        }
        if (FEnd > FPosition)
            return true;
    }
}

void TFastXmlReader::DetectEncoding()
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(FBuffer.data());
    const std::size_t size = FEnd;
    std::size_t skip = 0;
    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        skip = 3;
    } else if (size >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == '<' && bytes[1] == 0))) {
        FDecoder.emplace(QStringDecoder::Utf16LE);
    } else if (size >= 2 && ((bytes[0] == 0xFE && bytes[1] == 0xFF) || (bytes[0] == 0 && bytes[1] == '<'))) {
        FDecoder.emplace(QStringDecoder::Utf16BE);
    }
    if (FDecoder) {
        const QByteArray utf8 = QString((*FDecoder)(QByteArrayView(FBuffer.data(), qsizetype(size)))).toUtf8();
        if (FBuffer.size() < std::size_t(utf8.size()))
            FBuffer.resize(std::size_t(utf8.size()));
        std::memcpy(FBuffer.data(), utf8.constData(), std::size_t(utf8.size()));
        FEnd = std::size_t(utf8.size());
        if (FEnd >= 3 && std::memcmp(FBuffer.data(), "\xEF\xBB\xBF", 3) == 0)
            skip = 3;
    }
    FPosition = skip;
}

bool TFastXmlReader::EnsureAvailable(std::size_t ACount)
{
    while (FEnd - FPosition < ACount) {
        if (!Fill())
            return false;
    }
    return true;
}

bool TFastXmlReader::ReadUntil(std::string_view ATerminator, std::string& AOut)
{
    for (;;) {
        const std::string_view available(FBuffer.data() + FPosition, FEnd - FPosition);
        const std::size_t at = available.find(ATerminator);
        if (at != std::string_view::npos) {
            AOut.append(available.substr(0, at));
            FPosition += at + ATerminator.size();
            return true;
        }
        const std::size_t keep = std::min(available.size(), ATerminator.size() - 1);
        AOut.append(available.substr(0, available.size() - keep));
        FPosition = FEnd - keep;
        if (AOut.size() > MaxToken)
            Fail(QStringLiteral("a text longer than %1 bytes").arg(MaxToken));
        if (!Fill())
            return false;
    }
}

void TFastXmlReader::PushOpen(std::string_view AName)
{
    FOpenStarts.push_back(FOpenNames.size());
    FOpenNames.append(AName);
}

std::string_view TFastXmlReader::OpenName() const
{
    return std::string_view(FOpenNames).substr(FOpenStarts.back());
}

void TFastXmlReader::PopOpen()
{
    FOpenNames.resize(FOpenStarts.back());
    FOpenStarts.pop_back();
}

TFastXmlReader::TokenType TFastXmlReader::readNext()
{
    if (FPendingEnd) {
        FPendingEnd = false;
        PopOpen();
        return FToken = QXmlStreamReader::EndElement;
    }
    for (;;) {
        if (FPosition == FEnd && !Fill()) {
            if (!FOpenStarts.empty()) {
                const std::string_view open = OpenName();
                Fail(QStringLiteral("the data ends inside <%1>").arg(QString::fromUtf8(open.data(), qsizetype(open.size()))));
            }
            return FToken = QXmlStreamReader::EndDocument;
        }
        if (FBuffer[FPosition] != '<') {
            ReadText();
            if (!FOpenStarts.empty())
                return FToken = QXmlStreamReader::Characters;
            continue;
        }
        FToken = QXmlStreamReader::NoToken;
        ReadTag();
        if (FToken != QXmlStreamReader::NoToken)
            return FToken;
    }
}

void TFastXmlReader::ReadText()
{
    FText.clear();
    // Mostly the whole text lies in the buffer and needs no decoding: taken as it stands.
    const char* const start = FBuffer.data() + FPosition;
    const auto* const less = static_cast<const char*>(std::memchr(start, '<', FEnd - FPosition));
    if (less) {
        const std::string_view text(start, std::size_t(less - start));
        if (text.find_first_of("&\r") == std::string_view::npos) {
            FText.assign(text);
            FPosition += text.size();
            return;
        }
    }
    std::string raw;
    ReadUntil("<", raw);
    if (FEnd > 0 && FPosition > 0 && FBuffer[FPosition - 1] == '<')
        --FPosition;  // the "<" starts the next tag
    AppendDecoded(raw, FText);
}

void TFastXmlReader::ReadTag()
{
    EnsureAvailable(9);
    const std::string_view head(FBuffer.data() + FPosition, std::min<std::size_t>(9, FEnd - FPosition));
    std::string skipped;
    if (head.starts_with("<!--")) {
        FPosition += 4;
        if (!ReadUntil("-->", skipped))
            Fail(QStringLiteral("a comment is not closed"));
        return;
    }
    if (head.starts_with("<![CDATA[")) {
        FPosition += 9;
        std::string raw;
        if (!ReadUntil("]]>", raw))
            Fail(QStringLiteral("a CDATA section is not closed"));
        FText.clear();
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '\r')
                FText += raw[i];
            else if (i + 1 == raw.size() || raw[i + 1] != '\n')
                FText += '\n';
        }
        if (FOpenStarts.empty())
            Fail(QStringLiteral("text outside the root element"));
        FToken = QXmlStreamReader::Characters;
        return;
    }
    if (head.starts_with("<?")) {
        FPosition += 2;
        if (!ReadUntil("?>", skipped))
            Fail(QStringLiteral("a processing instruction is not closed"));
        return;
    }
    // A tag: up to the ">" outside quoted attribute values, a quoted value skipped whole.
    std::size_t scan = FPosition + 1;
    char quote = 0;
    for (;;) {
        if (scan - FPosition > MaxToken)
            Fail(QStringLiteral("a tag longer than %1 bytes").arg(MaxToken));
        if (scan == FEnd) {
            const std::size_t offset = scan - FPosition;
            if (!Fill())
                Fail(QStringLiteral("a tag is not closed"));
            scan = FPosition + offset;
            continue;
        }
        if (quote) {
            const auto* close = static_cast<const char*>(std::memchr(FBuffer.data() + scan, quote, FEnd - scan));
            if (!close) {
                scan = FEnd;
                continue;
            }
            scan = std::size_t(close - FBuffer.data()) + 1;
            quote = 0;
            continue;
        }
        const char c = FBuffer[scan];
        if (c == '>')
            break;
        if (c == '"' || c == '\'')
            quote = c;
        ++scan;
    }
    FTag = std::string_view(FBuffer.data() + FPosition + 1, scan - FPosition - 1);
    FPosition = scan + 1;
    if (FTag.starts_with('!')) {
        // Definitions of their own entities could make a small part expand without bound.
        if (FTag.find('[') != std::string_view::npos)
            Fail(QStringLiteral("a document type definition"));
        return;
    }
    if (FTag.starts_with('/')) {
        std::string_view name(FTag);
        name.remove_prefix(1);
        while (!name.empty() && IsSpace(name.back()))
            name.remove_suffix(1);
        if (FOpenStarts.empty() || name != OpenName()) {
            const std::string_view open = FOpenStarts.empty() ? std::string_view() : OpenName();
            Fail(QStringLiteral("the end tag </%1> does not match <%2>")
                     .arg(QString::fromUtf8(name.data(), qsizetype(name.size())),
                          QString::fromUtf8(open.data(), qsizetype(open.size()))));
        }
        FName = LocalPart(name);
        PopOpen();
        FToken = QXmlStreamReader::EndElement;
        return;
    }
    ParseStartTag();
    FToken = QXmlStreamReader::StartElement;
}

void TFastXmlReader::ParseStartTag()
{
    std::size_t size = FTag.size();
    const bool empty = size > 0 && FTag[size - 1] == '/';
    if (empty)
        --size;
    std::size_t i = 0;
    while (i < size && !IsSpace(FTag[i]))
        ++i;
    if (i == 0)
        Fail(QStringLiteral("a tag without a name"));
    const std::string_view qualified(FTag.data(), i);
    FName = LocalPart(qualified);
    PushOpen(qualified);
    FPendingEnd = empty;
    FAttributes.clear();
    for (;;) {
        while (i < size && IsSpace(FTag[i]))
            ++i;
        if (i >= size)
            break;
        TAttribute attribute;
        attribute.NameBegin = i;
        while (i < size && FTag[i] != '=' && !IsSpace(FTag[i]))
            ++i;
        attribute.NameEnd = i;
        while (i < size && IsSpace(FTag[i]))
            ++i;
        if (i >= size || FTag[i] != '=')
            Fail(QStringLiteral("an attribute without a value"));
        ++i;
        while (i < size && IsSpace(FTag[i]))
            ++i;
        if (i >= size || (FTag[i] != '"' && FTag[i] != '\''))
            Fail(QStringLiteral("an attribute value without quotes"));
        const std::size_t close = FTag.find(FTag[i], i + 1);
        if (close == std::string_view::npos || close > size)
            Fail(QStringLiteral("an attribute value is not closed"));
        attribute.ValueBegin = i + 1;
        attribute.ValueEnd = close;
        i = close + 1;
        const std::string_view name(FTag.data() + attribute.NameBegin, attribute.NameEnd - attribute.NameBegin);
        if (!name.starts_with("xmlns")) {
            attribute.NameBegin = attribute.NameEnd - LocalPart(name).size();
            FAttributes.push_back(attribute);
        }
    }
}

QByteArrayView TFastXmlReader::rawAttribute(QLatin1String ALocalName) const
{
    const std::string_view wanted(ALocalName.data(), std::size_t(ALocalName.size()));
    for (const TAttribute& attribute : FAttributes) {
        const std::string_view name(FTag.data() + attribute.NameBegin, attribute.NameEnd - attribute.NameBegin);
        if (name == wanted)
            return QByteArrayView(FTag.data() + attribute.ValueBegin, qsizetype(attribute.ValueEnd - attribute.ValueBegin));
    }
    return {};
}

QString TFastXmlReader::attribute(QLatin1String ALocalName) const
{
    const QByteArrayView raw = rawAttribute(ALocalName);
    std::string decoded;
    AppendDecoded(std::string_view(raw.data(), std::size_t(raw.size())), decoded);
    return QString::fromUtf8(decoded.data(), qsizetype(decoded.size()));
}

void TFastXmlReader::AppendDecoded(std::string_view ARaw, std::string& AOut) const
{
    for (std::size_t i = 0; i < ARaw.size();) {
        const std::size_t amp = ARaw.find_first_of("&\r", i);
        if (amp == std::string_view::npos) {
            AOut.append(ARaw.substr(i));
            return;
        }
        AOut.append(ARaw.substr(i, amp - i));
        if (ARaw[amp] == '\r') {
            // Line ends read as a single line feed.
            AOut += '\n';
            i = amp + (amp + 1 < ARaw.size() && ARaw[amp + 1] == '\n' ? 2 : 1);
            continue;
        }
        const std::size_t semicolon = ARaw.find(';', amp);
        if (semicolon == std::string_view::npos || semicolon - amp > 12)
            Fail(QStringLiteral("an unterminated entity"));
        const std::string_view entity = ARaw.substr(amp + 1, semicolon - amp - 1);
        if (entity == "lt")
            AOut += '<';
        else if (entity == "gt")
            AOut += '>';
        else if (entity == "amp")
            AOut += '&';
        else if (entity == "quot")
            AOut += '"';
        else if (entity == "apos")
            AOut += '\'';
        else if (entity.starts_with('#')) {
            const bool hex = entity.size() > 1 && (entity[1] == 'x' || entity[1] == 'X');
            char32_t code = 0;
            const std::string_view digits = entity.substr(hex ? 2 : 1);
            bool ok = !digits.empty();
            for (const char c : digits) {
                const int digit = c >= '0' && c <= '9'   ? c - '0'
                                  : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                                  : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                                : -1;
                ok = ok && digit >= 0;
                code = code * (hex ? 16 : 10) + char32_t(std::max(digit, 0));
            }
            if (!ok || code == 0 || code > 0x10FFFF)
                Fail(QStringLiteral("a character reference that is not valid"));
            AppendUtf8(AOut, code);
        } else {
            Fail(QStringLiteral("an unknown entity &%1;").arg(QString::fromUtf8(entity.data(), qsizetype(entity.size()))));
        }
        i = semicolon + 1;
    }
}

const std::string& TFastXmlReader::readElementUtf8()
{
    FElementText.clear();
    for (int depth = 0;;) {
        switch (readNext()) {
        case QXmlStreamReader::Characters:
            if (FElementText.empty())
                FElementText.swap(FText);
            else
                FElementText += FText;
            break;
        case QXmlStreamReader::StartElement:
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            if (depth-- == 0)
                return FElementText;
            break;
        default:
            return FElementText;
        }
    }
}

QString TFastXmlReader::readElementText(QXmlStreamReader::ReadElementTextBehaviour)
{
    const std::string& text = readElementUtf8();
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

void TFastXmlReader::skipCurrentElement()
{
    for (int depth = 0;;) {
        switch (readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            if (depth-- == 0)
                return;
            break;
        case QXmlStreamReader::EndDocument:
            return;
        default:
            break;
        }
    }
}
