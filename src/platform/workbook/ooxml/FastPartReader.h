#pragma once

#include "FastXmlReader.h"
#include "ReadAheadDevice.h"
#include "ZipArchive.h"

#include <QString>

#include <memory>

// A large XML part of a package read with TFastXmlReader while a thread of its own inflates
// it. Damage in the XML or in the entry beneath it ends in the archive's WorkbookError.
class TFastPartReader {
public:
    TFastPartReader(const ZipArchive& AArchive, const QString& APartName);

    TFastXmlReader& Xml() { return FXml; }

private:
    std::unique_ptr<ZipEntryStream> FStream;
    TReadAheadDevice FInflated;
    TFastXmlReader FXml;
};
