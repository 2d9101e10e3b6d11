#pragma once

#include <QString>

class ReportDocument;

// Writes the document as OpenDocument text (.odt) with its paragraphs and pictures.
// Throws OfficeError saying what failed, for the caller to name the file; a failed write may
// leave a partial file, which the caller removes.
void WriteOdt(const ReportDocument& ADocument, const QString& AFileName);
