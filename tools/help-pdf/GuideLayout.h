#pragma once

#include <QString>
#include <QTextDocument>

#include <memory>

class QPagedPaintDevice;
class QTextBlock;

// A user guide written in Markdown, laid out on the pages of a PDF as the program ships it:
// A4 with margins of 2 cm, tables in thin lines, code never broken across lines (a copied
// connection string or path must work), each paragraph on one page and every heading on the
// page of the text that follows it.

// Gives the device the guide's page: A4, upright, margins of 2 cm.
void SetGuidePage(QPagedPaintDevice& ADevice);

// The guide laid out on pages of ADevice's printable area, as its painter will draw it.
std::unique_ptr<QTextDocument> LayOutGuide(const QString& AMarkdown, QPagedPaintDevice& ADevice);

// The page, counted from 0, on which line ALine of ABlock stands.
int PageOf(const QTextDocument& AGuide, const QTextBlock& ABlock, int ALine = 0);

// Draws the laid-out guide onto ADevice, one page after another.
void PrintGuide(QTextDocument& AGuide, QPagedPaintDevice& ADevice);

// Whether the block is a code block (its lines are code, and never break).
bool IsCodeBlock(const QTextBlock& ABlock);
// Whether the character at AIndex of the block's text is code.
bool IsCodeAt(const QTextBlock& ABlock, int AIndex);
