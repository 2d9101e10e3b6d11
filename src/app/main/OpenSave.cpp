// Opening sources, saving projects and the recent documents.
#include "MainForm.h"

#include "ui_MainForm.h"

#include "Finance.h"
#include "IniFile.h"
#include "SqlDataSet.h"
#include "AppForms.h"
#include "fTimeMoney.h"

#include <QFileInfo>

void TForm1::OpenData(const QString& ASource, const QString& ASQL)
{
    (void)ASQL;
    fmTimeMoney->Clear();
    fmTimeMoney->IsReloadRequired = false;
    auto kernel = std::make_unique<TFinance>();
    BindKernelEvents(*kernel);
    bool loaded = false;
    if (QFileInfo(ASource).suffix().toLower() == QLatin1String("qlm")) {
        IniFile project(ASource);
        loaded = kernel->LoadFromIniFile(project, ASource, this);
    } else {
        loaded = kernel->LoadFromFile(ASource, this);
    }
    if (!loaded)
        return;
    DetachViews();
    const std::unique_ptr<TFinance> previous = std::exchange(FFin, std::move(kernel));
    FIsFileOrDBOpened = true;
    EnableAll();
    FFilterClickedTag = 0;
    FFilterCandidate = nullptr;
    FSelectedObject = FFin->All();
    FillFilters();
    FillGrid();
    FillFastMenu();
    DrawChart(FFin->All());
    FillInfo(FFin->All());
    UpdateActionsEnabled();
    FFileName = ASource;
    setWindowTitle(QStringLiteral("Tavrisol Pivot Table - ") + QFileInfo(ASource).fileName());
}

void TForm1::acOpenExecute()
{
}

void TForm1::acDBConnectExecute()
{
}

void TForm1::SetupDragAndDrop()
{
}

void TForm1::sgAnalysisDragDrop(const QStringList& AFileNames)
{
    (void)AFileNames;
}

void TForm1::miRecentDocumentsClick(QAction* AItem)
{
    (void)AItem;
}

void TForm1::AddRecentDocument(const QString& ASource, const QString& ASQL)
{
    (void)ASource;
    (void)ASQL;
}

void TForm1::RebuildRecentMenu()
{
}

void TForm1::acSaveExecute()
{
}

void TForm1::acSaveAsExecute()
{
}

void TForm1::SaveProject()
{
}

void TForm1::acReloadExecute()
{
}

void TForm1::ReloadData()
{
}
