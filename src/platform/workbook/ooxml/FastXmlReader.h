#pragma once

#include <QIODevice>
#include <QLatin1String>
#include <QString>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <functional>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

// A pull reader for the large, plain XML of worksheet parts, several times faster than
// QXmlStreamReader: it reads the bytes in chunks, hands out element names and raw attribute
// values as views, and decodes only the texts asked for. Elements are matched by their
// local names. It checks what the reading relies on (tags closed, end tags matching, known
// entities, no document type definitions) and reports any other damage through AFail.
// Parts in UTF-16 are converted to UTF-8 on the way in.
class TFastXmlReader {
public:
    using TokenType = QXmlStreamReader::TokenType;

    // AFail receives the problem, naming APartName; it must throw.
    TFastXmlReader(QIODevice& ADevice, QString APartName, std::function<void(const QString&)> AFail);

    // The next start element, end element or text; EndDocument at the end.
    TokenType readNext();
    bool atEnd() const { return FToken == QXmlStreamReader::EndDocument; }
    // The local name of the current element.
    QLatin1String name() const { return QLatin1String(FName.data(), qsizetype(FName.size())); }
    // An attribute of the current start element by local name, entities decoded; empty when absent.
    QString attribute(QLatin1String ALocalName) const;
    // The same undecoded, for values such as numbers and references that hold no entities.
    QByteArrayView rawAttribute(QLatin1String ALocalName) const;
    // The text of the current start element and its children; leaves the reader on its end.
    QString readElementText(QXmlStreamReader::ReadElementTextBehaviour = QXmlStreamReader::IncludeChildElements);
    // The same as UTF-8, valid until the next call.
    const std::string& readElementUtf8();
    // Leaves the reader on the end of the current start element.
    void skipCurrentElement();

private:
    struct TAttribute {
        std::size_t NameBegin, NameEnd, ValueBegin, ValueEnd;  // offsets into FTag; the local name
    };

    bool Fill();
    bool EnsureAvailable(std::size_t ACount);
    void DetectEncoding();
    // Reads up to and including ATerminator; false at the end of the data.
    bool ReadUntil(std::string_view ATerminator, std::string& AOut);
    void ReadTag();
    void ParseStartTag();
    void ReadText();
    void AppendDecoded(std::string_view ARaw, std::string& AOut) const;
    [[noreturn]] void Fail(const QString& AProblem) const;

    QIODevice& FDevice;
    QString FPartName;
    std::function<void(const QString&)> FFail;
    std::optional<QStringDecoder> FDecoder;  // for UTF-16 parts
    bool FStarted = false;
    bool FEndOfData = false;
    std::vector<char> FBuffer;
    std::size_t FPosition = 0;
    std::size_t FEnd = 0;
    std::size_t FConsumed = 0;  // bytes before FBuffer[0], for messages

    // The names of the open elements, one after the other, and where each begins.
    void PushOpen(std::string_view AName);
    std::string_view OpenName() const;
    void PopOpen();

    TokenType FToken = QXmlStreamReader::NoToken;
    bool FPendingEnd = false;  // an empty element's end follows its start
    // The current tag without "<" and ">", and its element's local name: views into the
    // buffer, valid until the next read.
    std::string_view FTag;
    std::string_view FName;
    std::vector<TAttribute> FAttributes;
    std::string FText;
    std::string FElementText;
    std::string FOpenNames;
    std::vector<std::size_t> FOpenStarts;
};
