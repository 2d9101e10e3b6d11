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

// Writes finished reports into a folder under new names and opens them. The application
// keeps one with the desktop's opener and the user's temporary folder; tests give it a folder
// of their own and an opener that records the file.
class ReportPublisher {
public:
    // An empty folder stands for the user's temporary folder at the time of writing.
    explicit ReportPublisher(ReportOpener AOpener = OpenWithDefaultProgram, QString AFolder = {});

    // Writes the workbook as .xlsx or the document as .odt and opens the file. A file that
    // cannot be written throws OfficeError naming it and the problem; nothing is opened then.
    PublishedReport Publish(const ReportWorkbook& ABook) const;
    PublishedReport Publish(const ReportDocument& ADocument) const;

    QString Folder() const;

private:
    PublishedReport Open(const QString& AFileName) const;

    ReportOpener FOpener;
    QString FFolder;
};
