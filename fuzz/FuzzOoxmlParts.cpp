// The XML parts that the package reader parses with QXmlStreamReader (relationships,
// workbook, styles, shared strings), fuzzed as plain XML: mutations of a whole .xlsx rarely
// survive the zip's compression and checksums. The input holds the parts one after the
// other, separated by PartSeparator; missing parts are left out of the package.
#include "FuzzWorkbook.h"

#include <QByteArray>
#include <QFile>

#include <zip.h>

#include <array>

namespace {

const QByteArray PartSeparator = "\n--part--\n";
const std::array<const char*, 5> PartNames = {"_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                                              "xl/styles.xml", "xl/sharedStrings.xml"};
// A sheet that uses two shared strings and a style, so that both are read.
const QByteArray Sheet = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
                         "<c r=\"B1\" s=\"1\"><v>45000.5</v></c><c r=\"C1\" t=\"s\"><v>1</v></c></row>"
                         "</sheetData></worksheet>";

// Stores the parts uncompressed; answers false when the package cannot be written.
bool WritePackage(const QString& AFileName, const QList<QByteArray>& AParts)
{
    QFile::remove(AFileName);
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(AFileName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        return false;
    const auto add = [archive](const char* AName, const QByteArray& AData) {
        zip_source_t* source = zip_source_buffer(archive, AData.constData(), zip_uint64_t(AData.size()), 0);
        const zip_int64_t index = zip_file_add(archive, AName, source, ZIP_FL_OVERWRITE);
        if (index >= 0)
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
        else
            zip_source_free(source);
    };
    for (std::size_t i = 0; i < PartNames.size() && i < std::size_t(AParts.size()); ++i)
        add(PartNames[i], AParts[qsizetype(i)]);
    add("xl/worksheets/sheet1.xml", Sheet);
    return zip_close(archive) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(AData), qsizetype(ASize));
    QList<QByteArray> parts;
    for (qsizetype from = 0; from <= input.size();) {
        qsizetype at = input.indexOf(PartSeparator, from);
        if (at < 0)
            at = input.size();
        parts.append(input.mid(from, at - from));
        from = at + PartSeparator.size();
    }
    const QString name = WriteFuzzInput(nullptr, 0, ".xlsx");
    if (!WritePackage(name, parts))
        return 0;
    try {
        auto book = OpenWorkbook(name, FuzzFormatSettings());
        ExerciseWorkbook(*book);
    } catch (const WorkbookError&) {
    }
    return 0;
}
