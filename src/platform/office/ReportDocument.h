#pragma once

#include <QImage>
#include <QString>
#include <QTextCursor>

#include <memory>

class QTextDocument;

// A new word-processor document as the word-processor report builds it: text typed at the
// selection, which moves on behind it, and pictures pasted there. It starts as one empty
// paragraph.
class ReportDocument {
public:
    // Pictures wider than this many pixels are shown scaled down to it: the text width of an
    // A4 or Letter page with its usual margins, at 96 dots per inch.
    static constexpr int PageTextWidth = 624;

    ReportDocument();
    ~ReportDocument();
    ReportDocument(const ReportDocument&) = delete;
    ReportDocument& operator=(const ReportDocument&) = delete;

    // Types the text at the selection; a CR LF, or a CR or LF alone, ends the paragraph.
    void TypeText(const QString& AText);
    // Pastes the picture at the selection, inline in its paragraph.
    void PastePicture(const QImage& APicture);

    const QTextDocument& Document() const { return *FDocument; }

private:
    std::unique_ptr<QTextDocument> FDocument;
    QTextCursor FSelection;
    int FPictureCount = 0;
};
