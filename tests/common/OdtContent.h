#pragma once

#include "PackagePart.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

// The paragraphs of content.xml with their text, and the pictures they hold by their frames.
struct TOdtContent {
    QStringList Paragraphs;
    struct TFrame {
        int Paragraph;
        QString Picture;
        double WidthPt;
        double HeightPt;
    };
    std::vector<TFrame> Frames;
};

inline double Points(QStringView ALength)
{
    EXPECT_TRUE(ALength.endsWith(u"pt")) << ALength.toString().toStdString();
    return ALength.chopped(2).toDouble();
}

inline TOdtContent ReadContent(const QString& AFileName)
{
    TOdtContent content;
    QXmlStreamReader xml(PackagePart::Read(AFileName, "content.xml"));
    int depth = 0;  // inside a paragraph
    std::optional<TOdtContent::TFrame> frame;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (xml.qualifiedName() == u"text:p") {
                if (depth++ == 0)
                    content.Paragraphs << QString();
            } else if (xml.qualifiedName() == u"draw:frame") {
                frame = TOdtContent::TFrame{int(content.Paragraphs.size()) - 1, {},
                                            Points(xml.attributes().value("svg:width")),
                                            Points(xml.attributes().value("svg:height"))};
            } else if (xml.qualifiedName() == u"draw:image" && frame) {
                frame->Picture = xml.attributes().value("xlink:href").toString();
                content.Frames.push_back(*frame);
            }
            break;
        case QXmlStreamReader::EndElement:
            if (xml.qualifiedName() == u"text:p")
                --depth;
            break;
        case QXmlStreamReader::Characters:
            // The writer indents the frames it puts in a paragraph.
            if (depth > 0 && !xml.isWhitespace())
                content.Paragraphs.last() += xml.text();
            break;
        default:
            break;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return content;
}
