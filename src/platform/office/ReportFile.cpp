/*
 * Writes a report file that appears whole under a fresh name or not at all. A name is reserved
 * with an empty file, the caller writes a sibling ".part" file, and a rename puts that file in
 * place. Any failure removes both files.
 */
#include "ReportFile.h"

#include "OfficeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

namespace {

std::filesystem::path PathOf(const QString& AFileName)
{
    return std::filesystem::path(AFileName.toStdU16String());
}

// Reserves a new name in the folder with an empty file of ours, which the finished report
// replaces.
QString ReserveName(const QString& AFolder, const QString& ASuffix)
{
    if (!QFileInfo(AFolder).isDir())
        RaiseOfficeFileError(AFolder, QStringLiteral("the folder does not exist"));
    // QTemporaryFile replaces the X characters with random ones and creates the file only under a
    // name that is still free.
    QTemporaryFile reserved(QDir(AFolder).filePath(QStringLiteral("Tavrisol Report XXXXXX") + ASuffix));
    reserved.setAutoRemove(false);
    if (!reserved.open()) {
        RaiseOfficeFileError(AFolder, QStringLiteral("a new report file cannot be created in this folder: %1")
                                          .arg(reserved.errorString()));
    }
    return reserved.fileName();
}

}  // namespace

QString WriteNewReportFile(const QString& AFolder, const QString& ASuffix,
                           const std::function<void(const QString& APartName)>& AWrite)
{
    const QString fileName = ReserveName(AFolder, ASuffix);
    const QString partName = fileName + QStringLiteral(".part");
    const auto discard = [&] {
        QFile::remove(partName);
        QFile::remove(fileName);
    };
    try {
        AWrite(partName);
    } catch (const OfficeError& error) {
        discard();
        RaiseOfficeFileError(fileName, QString::fromStdString(error.what()));
    } catch (...) {
        discard();
        throw;
    }
    std::error_code error;
    // Replaces the reserved empty file in one step, so no half-written report bears the name.
    std::filesystem::rename(PathOf(partName), PathOf(fileName), error);
    // A failed rename leaves neither the part file nor the reserved empty file.
    if (error) {
        discard();
        RaiseOfficeFileError(fileName, QString::fromStdString(error.message()));
    }
    return fileName;
}
