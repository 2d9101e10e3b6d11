#pragma once

#include <QString>

#include <functional>

class ReportDocument;
class ReportWorkbook;

// Hands a finished report file to a program; answers whether one took it.
using ReportOpener = std::function<bool(const QString& AFileName)>;

// Opens the file with the desktop's default program for its kind.
bool OpenWithDefaultProgram(const QString& AFileName);

struct PublishedReport {
    QString FileName;
    bool Opened = false;  // false: no program took the file, which stays written
};

// Writes finished reports into a folder under new names that nobody can guess and opens them.
// The application keeps one with the desktop's opener and a folder of the user's temporary
// folder; tests give it a folder of their own and an opener that records the file.
class ReportPublisher {
public:
    // An empty folder stands for a folder of the user's temporary folder that only the user
    // can enter ("Tavrisol Reports" and random characters): the temporary folder is shared by
    // every user of the machine. It is made at the first report and kept for the next ones
    // while it stays the user's alone.
    explicit ReportPublisher(ReportOpener AOpener = OpenWithDefaultProgram, QString AFolder = {});

    // Writes the workbook as .xlsx or the document as .odt and opens the file. A file that
    // cannot be written throws OfficeError naming it and the problem; nothing is opened then.
    PublishedReport Publish(const ReportWorkbook& ABook);
    PublishedReport Publish(const ReportDocument& ADocument);

    // The folder the next report goes into; makes the private folder when it is due.
    QString Folder();

private:
    PublishedReport Open(const QString& AFileName) const;

    ReportOpener FOpener;
    QString FFolder;
    QString FPrivateFolder;
};
