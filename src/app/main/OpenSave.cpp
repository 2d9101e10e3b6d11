// The open and save dialogs, files dropped on the window, saving projects and "Update data".
#include "MainForm.h"

#include "ui_MainForm.h"

#include "AppForms.h"
#include "ErrorBox.h"
#include "EventFilter.h"
#include "FileDialogSize.h"
#include "Finance.h"
#include "IniFile.h"
#include "ProjectHeader.h"
#include "SourceNames.h"
#include "fDBConnection.h"
#include "pvConstants.h"

#include <QChartView>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <stdexcept>

namespace {

QStringList LocalFiles(const QMimeData* AData)
{
    QStringList files;
    if (!AData)
        return files;
    for (const QUrl& url : AData->urls()) {
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    return files;
}

// The program only reads a dropped file: it takes a copy (or a link), never a move, after
// which the program the file came from could delete it.
bool ChooseDropAction(QDropEvent* AEvent)
{
    for (Qt::DropAction action : {Qt::CopyAction, Qt::LinkAction}) {
        if (AEvent->possibleActions() & action) {
            AEvent->setDropAction(action);
            AEvent->accept();
            return true;
        }
    }
    return false;
}

}  // namespace

void TForm1::SetupOpenSave()
{
    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);

    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setFileMode(QFileDialog::AnyFile);
    SaveDialog1->setDefaultSuffix(QStringLiteral("qlm"));
    SetFileTypes(TextsInCode().at(1));
    for (QFileDialog* dialog : {OpenDialog1, SaveDialog1})
        OpenWithWholeColumns(*dialog);

    // Until the first source is open, the start hint invites to open one.
    WatchEvents(FUi->lbHint, [this](QEvent* AEvent) {
        if (AEvent->type() != QEvent::MouseButtonRelease || FIsFileOrDBOpened
            || static_cast<QMouseEvent*>(AEvent)->button() != Qt::LeftButton)
            return false;
        FUi->acOpen->trigger();
        return true;
    });
}

void TForm1::SetFileTypes(const QString& AProjectType)
{
    const QString project = AProjectType + QStringLiteral(" (*.qlm)");
    OpenDialog1->setNameFilters({SAll + QStringLiteral(" (*.xls *.xlsx *.xlsb *.xlsm *.csv *.txt *.qlm)"),
                                 QStringLiteral("Excel (*.xls *.xlsx *.xlsb *.xlsm)"),
                                 QStringLiteral("CSV (*.csv *.txt)"), project});
    SaveDialog1->setNameFilter(project);
}

void TForm1::acOpenExecute()
{
    FOpenDialogShown = true;
    if (OpenDialog1->exec() != QDialog::Accepted)
        return;
    const QStringList files = OpenDialog1->selectedFiles();
    if (!files.isEmpty())
        OpenData(files.first(), QString());
}

void TForm1::acDBConnectExecute()
{
    if (!FSQL.isEmpty()) {
        fmDBConnection->edADOString()->setText(FADOString);
        fmDBConnection->mSQL()->setPlainText(FSQL);
    }
    fmDBConnection->exec();
    if (!fmDBConnection->Result())
        return;
    OpenData(fmDBConnection->edADOString()->text(), fmDBConnection->mSQL()->toPlainText());
}

void TForm1::SetupDragAndDrop()
{
    for (QWidget* target : {FUi->sgAnalysis->viewport(), static_cast<QWidget*>(FUi->lbHint),
                            FUi->sgData->viewport(), FUi->sgFastPivot->viewport(), FUi->sgColumns->viewport(),
                            FUi->sgInfo->viewport(), Chart()->viewport()}) {
        target->setAcceptDrops(true);
        WatchEvents(target, [this](QEvent* AEvent) { return HandleFileDrop(AEvent); });
    }
}

bool TForm1::HandleFileDrop(QEvent* AEvent)
{
    const QEvent::Type type = AEvent->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* drop = static_cast<QDropEvent*>(AEvent);
    const QStringList files = LocalFiles(drop->mimeData());
    if (files.isEmpty() || !ChooseDropAction(drop))
        return false;
    if (type == QEvent::Drop) {
        // Opened once the drop is over: the load may show dialogs, and the program the file
        // came from waits for the drop to end.
        QTimer::singleShot(0, this, [this, files] { RunGuarded([&] { sgAnalysisDragDrop(files); }); });
    }
    return true;
}

void TForm1::sgAnalysisDragDrop(const QStringList& AFileNames)
{
    if (!AFileNames.isEmpty())
        OpenData(AFileNames.first(), QString());
}

void TForm1::acSaveExecute()
{
    if (SourceExtension(FFileName) != ProjectExtension) {
        acSaveAsExecute();
        return;
    }
    FSaveFileName = FFileName;
    SaveProject();
}

void TForm1::acSaveAsExecute()
{
    // The dialog offers the source's own name.
    const QString shown = SourceForDisplay();
    const QString name = SourceNameWithoutFolder(shown);
    SaveDialog1->setDirectory(SaveFolder());
    SaveDialog1->selectFile(name.left(name.size() - SourceExtension(name).size()));
    if (SaveDialog1->exec() != QDialog::Accepted)
        return;
    const QStringList files = SaveDialog1->selectedFiles();
    if (files.isEmpty())
        return;
    FSaveFileName = files.first();
    SaveProject();
}

bool TForm1::IsDatabaseByItself() const
{
    return !FSQL.isEmpty() && FFileName == FADOString;
}

QString TForm1::SourceForDisplay() const
{
    // A database source opened by itself is named by its connection string; one opened
    // through a project by the project's path.
    return IsDatabaseByItself() ? ConnectionStringForDisplay(FFileName) : FFileName;
}

QString TForm1::SaveFolder() const
{
    if (!IsDatabaseByItself())
        return SourceFolder(FFileName);
    if (FOpenDialogShown)
        return OpenDialog1->directory().absolutePath();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void TForm1::SaveProject()
{
    // Every save writes the whole file anew; what an earlier version held is dropped.
    IniFile project = IniFile::FromBytes({}, FSaveFileName);
    WriteProjectHeader(project);
    FFin->SaveToIniFile(project);
    if (!FSQL.isEmpty())
        WriteProjectDatabase(project, FADOString, FSQL);
    WriteProjectColumns(project);
    project.EraseSection(SectionActions);
    // Replaces the file only once it is written whole: a failed save leaves the previous
    // project, Save stays enabled and the recent list unchanged. A connection string may
    // hold a password, which the file keeps: such a project is its owner's alone.
    project.UpdateFile(FSQL.isEmpty() ? TFileAccess::Default : TFileAccess::OwnerOnly);
    AddRecentDocument(FSaveFileName, QString());
    FUi->acSave->setEnabled(false);
}

void TForm1::WriteProjectColumns(IniFile& AProject) const
{
    const QTableView* grid = FUi->sgAnalysis;
    const int columns = grid->model() ? grid->model()->columnCount() : 0;
    const std::vector<TParameter*>& used = FFin->Parameters();
    for (int i = 0; i < int(used.size()); ++i) {
        const bool last = i + 1 == int(used.size());
        const int width = last || i >= columns ? DefColumnWidth : grid->columnWidth(i);
        AProject.WriteFloat(SectionColumns, used[i]->Name, width, FFin->Format());
    }
}

void TForm1::acReloadExecute()
{
    ReloadData();
}

void TForm1::ReloadData()
{
    // The temporary project goes into a folder of this run's own: in the shared temporary
    // folder another user could hold its name, or put a file beside it that the project's
    // data file lookup would take instead of the source.
    const QTemporaryDir folder;
    if (!folder.isValid())
        throw std::runtime_error(
            (SNoTemporaryFolder + u'\n' + SDetails + u' ' + folder.errorString()).toStdString());
    const auto restore = qScopeGuard([this, remembered = FSaveFileName] { FSaveFileName = remembered; });
    FSaveFileName = folder.filePath(TempProjectFileName);
    SaveProject();
    OpenData(FSaveFileName, QString());
}
