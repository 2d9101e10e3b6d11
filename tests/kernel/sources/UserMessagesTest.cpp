// What the user reads when a file cannot be opened, read or written: a sentence in the user's language that
// names the file and says what to do, then the technical detail after "Details:" as the
// system gave it.
#include "DataSet.h"
#include "DelimitedText.h"
#include "ErrorMessage.h"
#include "FileChecks.h"
#include "Finance.h"
#include "IniFile.h"
#include "OpenDataSet.h"
#include "ScriptedUserLink.h"
#include "TextFiles.h"
#include "Workbook.h"
#include "pvConstants.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Each test gets its own folder of real files in Files, and a fixed path File that the error cases
// below carry; Shown is that path as the messages must quote it.
class UserMessages : public testing::Test {
protected:
    // Runs after every test, so the texts that TranslateConstants loads in the German tests do not
    // reach a later test whose expected messages are English.
    void TearDown() override { ResetTextTable(); }

    // The reason the kernel gives for refusing a file.
    QString RefusalOf(const QByteArray& AContent)
    {
        // A fresh user link and kernel on each call, so reasons from an earlier refusal never pile
        // up in FileCannotBeOpenedReasons.
        TScriptedUserLink user;
        TFinance fin;
        fin.SetUserLink(&user);
        // The ".csv" name sends the content to the text reader, and the load must fail for a
        // reason to be given.
        EXPECT_FALSE(fin.LoadFromFile(Files.Write("table.csv", AContent), nullptr));
        // A refusal that tells the user nothing yields an empty QString, which fails the
        // comparison instead of reading an empty vector.
        return user.FileCannotBeOpenedReasons.empty() ? QString() : user.FileCannotBeOpenedReasons.front();
    }

    TextFiles Files;
    // Only named in the errors built below; the test writes no file at this path.
    const QString File = QStringLiteral("/data/Sales 2024.xlsx");
    // Quoted and with the platform's separators: on Windows the path reads "\data\Sales 2024.xlsx"
    // inside the quotes.
    const QString Shown = '"' + QDir::toNativeSeparators(File) + '"';
};

TEST_F(UserMessages, FilesThatCannotBeReadAreToldByTheirFault)
{
    // Errors of different types are held as exception_ptr, so one table can pair each with the
    // exact message it must give.
    const struct {
        std::exception_ptr Error;
        QString Message;
    } cases[] = {
        {std::make_exception_ptr(WorkbookError(TWorkbookFault::Damaged, File, "bad zip")),
         "The workbook " + Shown + " is damaged and cannot be read.\nDetails: bad zip"},
        {std::make_exception_ptr(WorkbookError(TWorkbookFault::NotAWorkbook, File, "neither")),
         "The file " + Shown + " is not a workbook the program reads (.xlsx, .xlsm, .xlsb or .xls).\nDetails: neither"},
        {std::make_exception_ptr(WorkbookError(TWorkbookFault::NotSupported, File, ".ods")),
         "The workbook " + Shown + " is of a format the program does not read. Save it as an Excel workbook "
         "(.xlsx) and open it again.\nDetails: .ods"},
        {std::make_exception_ptr(WorkbookError(TWorkbookFault::PasswordProtected, File, "encrypted")),
         "The workbook " + Shown + " is password protected. Save it without a password and open it again."
         "\nDetails: encrypted"},
        {std::make_exception_ptr(WorkbookError(TWorkbookFault::TooLarge, File, "bomb")),
         "The workbook " + Shown + " is too large to be opened.\nDetails: bomb"},
        {std::make_exception_ptr(WorkbookError(TWorkbookFault::Unreadable, File, "No such file")),
         "The file " + Shown + " cannot be read.\nDetails: No such file"},
        {std::make_exception_ptr(TextFileError(true, File, "Permission denied")),
         "The file " + Shown + " cannot be opened.\nDetails: Permission denied"},
        {std::make_exception_ptr(TextFileError(false, File, "Input/output error")),
         "The file " + Shown + " cannot be read.\nDetails: Input/output error"},
        {std::make_exception_ptr(IniFileError(false, File, "it is a folder")),
         "The file " + Shown + " cannot be read.\nDetails: it is a folder"},
        {std::make_exception_ptr(IniFileError(true, File, "No space left on device")),
         "The file " + Shown + " cannot be written.\nDetails: No space left on device"},
        // A path that is no regular file, or a file far larger than the program writes, is
        // told in one sentence, which says all there is.
        {std::make_exception_ptr(NotARegularFileError(File, TPathKind::Folder)),
         Shown + " cannot be opened: it is a folder, not a file."},
        {std::make_exception_ptr(NotARegularFileError(File, TPathKind::NamedPipe)),
         Shown + " cannot be opened: it is a named pipe, not a regular file."},
        {std::make_exception_ptr(NotARegularFileError(File, TPathKind::Device)),
         Shown + " cannot be opened: it is a device, not a regular file."},
        {std::make_exception_ptr(NotARegularFileError(File, TPathKind::Other)),
         Shown + " cannot be opened: it is not a regular file."},
        {std::make_exception_ptr(FileTooLargeError(File, qint64(64) << 20)),
         "The file " + Shown + " is larger than 64 MB, far larger than any such file the program writes, so it is "
         "not read."},
        // Other errors carry their own message.
        {std::make_exception_ptr(DataAccessError("Cannot connect to the server")), "Cannot connect to the server"},
    };
    // Each error is rethrown and caught as std::exception, so UserErrorMessage sees only the base
    // reference and must choose the message by the error's own type.
    for (const auto& c : cases) {
        try {
            std::rethrow_exception(c.Error);
        } catch (const std::exception& error) {
            EXPECT_EQ(UserErrorMessage(error), c.Message);
        }
    }
}

// In the language the user chose, from the language file the program ships; the detail stays
// as the system gave it.
TEST_F(UserMessages, ComeInTheUsersLanguage)
{
    // The macro and the file name join into one string literal; the assertion stops the test if
    // the language file is absent, rather than comparing against untranslated texts.
    const QString languageFile = QStringLiteral(TAVRISOL_TRANSLATIONS_DIR "/Deutsch.txt");
    ASSERT_TRUE(QFileInfo(languageFile).isFile());
    TranslateConstants(IniFile(languageFile));

    // The kernel's refusal reasons are translated too, not only the messages built from errors.
    EXPECT_EQ(RefusalOf("Name;Amount\r\n"),
              "Die Datei enthält keine Tabelle: Sie hat eine Kopfzeile, aber keine Datenzeilen.");
    EXPECT_EQ(RefusalOf(QByteArray(100, '\0')),
              "Die Datei ist keine Textdatei: Sie enthält Binärdaten (etwa NUL-Bytes) statt Textzeilen. Öffnen Sie "
              "die Tabelle in dem Programm, mit dem sie erstellt wurde, speichern Sie sie als Text (.csv) oder als "
              "Arbeitsmappe (.xlsx) und öffnen Sie diese Datei.");
    // The whole sentence changes language, while the path stays in the same quoted native form.
    EXPECT_EQ(UserErrorMessage(NotARegularFileError(File, TPathKind::NamedPipe)),
              Shown + " kann nicht geöffnet werden: Es ist eine benannte Pipe, keine reguläre Datei.");
    // "Details:" becomes "Einzelheiten:", but the text after it stays as the error carried it.
    EXPECT_EQ(UserErrorMessage(WorkbookError(TWorkbookFault::PasswordProtected, File, "the workbook is encrypted")),
              "Die Arbeitsmappe " + Shown + " ist kennwortgeschützt. Speichern Sie sie ohne Kennwort und öffnen Sie "
              "sie erneut.\nEinzelheiten: the workbook is encrypted");
}

// A database source says what failed in the user's language too, naming the database; the
// database's own message follows as it gave it.
TEST_F(UserMessages, OfDatabasesComeInTheUsersLanguage)
{
    TranslateConstants(IniFile(QStringLiteral(TAVRISOL_TRANSLATIONS_DIR "/Deutsch.txt")));
    // Gives an empty QString when OpenDataSet throws no DataAccessError, so an unexpected success
    // fails the comparison; any other exception leaves the test.
    const auto messageOf = [](const QString& AConnectionString, const QString& ASql) {
        try {
            OpenDataSet(AConnectionString, ASql, FormatSettings());
        } catch (const DataAccessError& error) {
            return UserErrorMessage(error);
        }
        return QString();
    };
    // An empty file serves as the SQLite database, and its path must appear quoted in the
    // messages.
    const QString database = Files.Write("sales.db", QByteArray());

    // The port "http" is not a number, so the connection string itself is refused.
    EXPECT_EQ(messageOf("Provider=PostgreSQL;Host=db;Port=http", "SELECT 1"),
              "Die PostgreSQL-Verbindungszeichenfolge hat einen ungültigen Port \"http\".");
    // An unknown provider is answered with the connection string forms that are accepted.
    EXPECT_EQ(messageOf("Provider=Jet;Data Source=x.mdb", "SELECT 1"),
              "Der Datenbankanbieter \"Jet\" ist nicht verfügbar. Verwenden Sie \"Provider=SQLite;Data Source=FILE\", "
              "\"Provider=PostgreSQL;Host=…;Port=…;Database=…;User ID=…;Password=…\" oder eine ODBC-Zeichenfolge mit "
              "\"Driver=…\" oder \"DSN=…\".");
    // BEGIN runs but returns no records, which is refused with the database named.
    EXPECT_EQ(messageOf("Data Source=" + database, "BEGIN"),
              "Der SQL-Text liefert keine Datensätze (SQLite-Datenbank \"" + database
                  + "\"); nötig ist eine Abfrage wie SELECT.");
    // The database's own text, "no such table", follows the colon untranslated.
    EXPECT_EQ(messageOf("Data Source=" + database, "SELECT * FROM nowhere"),
              "Die Abfrage ist fehlgeschlagen (SQLite-Datenbank \"" + database + "\"): no such table: nowhere");
}

}  // namespace
