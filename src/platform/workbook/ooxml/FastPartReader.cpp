#include "FastPartReader.h"

TFastPartReader::TFastPartReader(const ZipArchive& AArchive, const QString& APartName)
    : FStream(AArchive.OpenEntry(APartName)), FInflated(*FStream),
      FXml(FInflated, APartName, [&AArchive, stream = FStream.get()](const QString& AProblem) {
          // A read that failed beneath the XML says why itself.
          if (!stream->Failure().isEmpty())
              AArchive.Fail(*stream);
          AArchive.Fail(AProblem);
      })
{
}
