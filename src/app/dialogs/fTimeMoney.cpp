/*
 * Runs the Options dialog for a kernel's time and money roles, its used columns and its rates
 * grid, plus the program-wide common options. The constructor creates the switch objects, builds
 * the details and rates grids, translates the form and only then connects the handlers.
 * ShowSettings fills the controls from a kernel, shows the dialog modally, and commits through
 * CommitKernelSettings when OK has set Result. If no commit happens, it restores the rates grid
 * the dialog opened with. Each time the dialog closes, the models of both grids let go of the
 * kernel.
 */
#include "fTimeMoney.h"

#include "ui_fTimeMoney.h"

#include "CategoricalColumn.h"
#include "Conversions.h"
#include "DataGrid.h"
#include "DetailsModel.h"
#include "Finance.h"
#include "FormTexts.h"
#include "LiteralText.h"
#include "Rates.h"
#include "RatesSettingsModel.h"
#include "RatesSwitches.h"
#include "TranslateForm.h"
#include "pvConstants.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>

#include <algorithm>

namespace {

// SetupGrids hands one of these objects to each slot of TRatesSettingsModel::TSwitches by index,
// so the count must be at least the size of that array.
constexpr int ImplementForAllCount = 8;

// The header of both grids: bold, centred, 26 pixels high.
void StyleHeader(QHeaderView* AHeader)
{
    QFont font = AHeader->font();
    font.setPixelSize(16);
    font.setBold(true);
    AHeader->setFont(font);
    AHeader->setDefaultAlignment(Qt::AlignCenter);
    AHeader->setFixedHeight(26);
}

}  // namespace

// FRatesHeaders takes the first five texts of TextsInCode, the grid headers, and FNoColumnChecked
// takes the sixth. Both start in English and are translated in FormCreate.
TfmTimeMoney::TfmTimeMoney(QWidget* AParent, const QString& ATranslationsFolder, const FormatSettings& AFormat)
    : QDialog(AParent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      FUi(std::make_unique<Ui::TfmTimeMoney>()),
      FFormat(AFormat),
      FRatesHeaders(TextsInCode().mid(0, 5)),
      FNoColumnChecked(TextsInCode().at(5))
{
    FUi->setupUi(this);
    // The switches exist before SetupGrids takes their addresses, and the grids exist before
    // FormCreate gives the rates model its headers. Handlers are connected last, so the setup
    // fires none of them.
    for (int i = 0; i < ImplementForAllCount; ++i)
        FImplementForAllRates.push_back(std::make_unique<TRate>());
    SetupGrids();
    FormCreate(ATranslationsFolder);
    ConnectHandlers();
}

TfmTimeMoney::~TfmTimeMoney() = default;

void TfmTimeMoney::SetupGrids()
{
    // The details model asks the dialog, by column header, whether that column is checked in the
    // column list.
    FDetailsModel = new TDetailsModel([this](const QString& AHeader) { return IsColumnChecked(AHeader); }, this);
    StyleHeader(FUi->sgDetails->horizontalHeader());
    SetUpDataGrid(FUi->sgDetails, FDetailsModel);

    TRatesSettingsModel::TSwitches switches{};
    for (std::size_t i = 0; i < switches.size(); ++i)
        switches[i] = FImplementForAllRates[i].get();
    FRatesModel = new TRatesSettingsModel(switches, this);
    QTableView* rates = FUi->GridSettings;
    rates->setModel(FRatesModel);
    rates->verticalHeader()->hide();
    StyleHeader(rates->horizontalHeader());
    // Each column keeps its design width, and widens to show its header and the rates' names
    // whole, whatever their language.
    const auto fitColumns = [rates] {
        static constexpr int Widths[] = {300, 220, 220, 180, 180};
        for (int column = 0; column < int(std::size(Widths)); ++column) {
            rates->resizeColumnToContents(column);
            rates->setColumnWidth(column, std::max(rates->columnWidth(column), Widths[column]));
        }
    };
    fitColumns();
    // Refitted on every model reset, since new rows can need wider columns.
    connect(FRatesModel, &QAbstractItemModel::modelReset, rates, fitColumns);
    // The filter turns Space into a click on the current cell.
    rates->installEventFilter(this);
}

// Order matters: the constructor reads the first five as the grid headers and the sixth as the
// missing-column message, by position.
QStringList TfmTimeMoney::TextsInCode()
{
    return {QStringLiteral("Rates"),      QStringLiteral("Full Pivot Table"),
            QStringLiteral("Fast Pivot Table"), QStringLiteral("Info panel"),
            QStringLiteral("Report"),     QStringLiteral("Check at least one column to analyse.")};
}

void TfmTimeMoney::FormCreate(const QString& ATranslationsFolder)
{
    FUi->TabControl1->setCurrentWidget(FUi->tbBaseParams);
    FUi->cbOpenLastFileAutomatically->setChecked(OpenLastAutomatic);
    // No kernel yet; ShowSettings sets one and Clear resets it.
    Fin = nullptr;
    TranslateFormOnCreate(this);
    // Translated in place through their addresses, so the members hold the translated texts
    // afterwards. The rates model receives the headers only after that.
    TranslateFormTexts({&FRatesHeaders[0], &FRatesHeaders[1], &FRatesHeaders[2], &FRatesHeaders[3], &FRatesHeaders[4],
                        &FNoColumnChecked});
    FRatesModel->SetHeaders(FRatesHeaders);
    // Language names are never translated: the list is made after the translation.
    LoadLanguages(ATranslationsFolder);
    // Written with FFormat, the same settings that btOKClick parses with, so an untouched value
    // reads back as it was shown.
    FUi->edShareForOthers->setText(FloatToStr(ShareForOthers, FFormat));
    // The filter routes the field's key presses and its loss of focus to the field's own handlers.
    FUi->edShareForOthers->installEventFilter(this);
}

void TfmTimeMoney::ConnectHandlers()
{
    connect(FUi->cbTime, &QComboBox::currentIndexChanged, this,
            [this](int AIndex) { RoleListChange(TRole::Time, AIndex); });
    connect(FUi->cbMoney, &QComboBox::currentIndexChanged, this,
            [this](int AIndex) { RoleListChange(TRole::Money, AIndex); });
    connect(FUi->chbTimeDoNotUse, &QCheckBox::toggled, this,
            [this](bool AChecked) { DoNotUseChange(TRole::Time, AChecked); });
    connect(FUi->chbMoneyDoNotUse, &QCheckBox::toggled, this,
            [this](bool AChecked) { DoNotUseChange(TRole::Money, AChecked); });
    connect(FUi->lbParameters, &QListWidget::itemChanged, this, &TfmTimeMoney::lbParametersChangeCheck);
    connect(FUi->btSelectAll, &QPushButton::clicked, this, &TfmTimeMoney::btSelectAllClick);
    connect(FUi->btDeselectAll, &QPushButton::clicked, this, &TfmTimeMoney::btDeselectAllClick);
    connect(FUi->sgDetails, &QTableView::clicked, this, &TfmTimeMoney::sgDetailsClick);
    connect(FUi->GridSettings, &QTableView::clicked, this, &TfmTimeMoney::GridSettingsClick);
    connect(FUi->btOK, &QPushButton::clicked, this, &TfmTimeMoney::btOKClick);
    connect(FUi->btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfmTimeMoney::ActivateBaseParameters()
{
    FUi->TabControl1->setCurrentWidget(FUi->tbBaseParams);
}

void TfmTimeMoney::ActivateCalculatedRates()
{
    FUi->TabControl1->setCurrentWidget(FUi->tbCalculatedValues);
}

// Changes made while the dialog was prepared never count.
void TfmTimeMoney::showEvent(QShowEvent* AEvent)
{
    QDialog::showEvent(AEvent);
    Result = false;
    IsReloadRequired = false;
    FUi->btOK->setFocus();
}

bool TfmTimeMoney::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == FUi->edShareForOthers) {
        // A key that the field's handler drops is consumed; any other key goes on to the field.
        if (AEvent->type() == QEvent::KeyPress && edShareForOthersKeyDown(static_cast<QKeyEvent&>(*AEvent)))
            return true;
        // Leaving the field calls its exit handler and still lets the event through.
        if (AEvent->type() == QEvent::FocusOut)
            edShareForOthersExit();
    } else if (AWatched == FUi->GridSettings && AEvent->type() == QEvent::KeyPress
               && static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Space) {
        // Space acts as a click on the current cell, and is consumed so that the view does not
        // handle it as well.
        GridSettingsClick(FUi->GridSettings->currentIndex());
        return true;
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

void TfmTimeMoney::ShowCommonOnly(bool ACommonOnly)
{
    // btOKClick reads this flag to skip the column check when only the Common tab is offered.
    FIsCommonOnly = ACommonOnly;
    QTabWidget* tabs = FUi->TabControl1;
    // In full mode every tab is shown again, which undoes an earlier common-only showing.
    for (int i = 0; i < tabs->count(); ++i)
        tabs->setTabVisible(i, !ACommonOnly || tabs->widget(i) == FUi->tbCommon);
    if (ACommonOnly)
        tabs->setCurrentWidget(FUi->tbCommon);
}

bool TfmTimeMoney::ShowSettings(TFinance* AKernel)
{
    // Lowered before exec on both paths, so that role changes made by the user count.
    FIsFormInitialization = true;
    FUi->cbHideHints->setChecked(HideHints);
    // A null kernel or one with no rows offers only Common. The answer is false even after OK,
    // whose common options btOKClick has already committed.
    if (!AKernel || AKernel->InitialData.RowCount() == 0) {
        ShowCommonOnly(true);
        FIsFormInitialization = false;
        exec();
        Result = false;
        return false;
    }
    ShowCommonOnly(false);
    // The lists may still name the columns of a kernel that is gone: they are emptied while
    // no kernel is set, so that their handlers touch none.
    Fin = nullptr;
    FUi->cbTime->clear();
    FUi->cbMoney->clear();
    FUi->lbParameters->clear();
    Fin = AKernel;
    // A snapshot of the switches of the kernel's rates grid, restored if this showing ends without
    // a commit.
    const TRatesSwitches openedWith(Fin->RatesGrid());
    FRatesRebuilt = false;
    // LoadParameters reads the two do-not-use boxes as they stand after the role lists are filled,
    // so it comes after them.
    FillDetails();
    FillRoleList(TRole::Money);
    FillRoleList(TRole::Time);
    LoadParameters();
    FRatesModel->SetRates(&Fin->RatesGrid());
    SetTimeMoney();
    FIsFormInitialization = false;
    exec();

    bool answer = false;
    // CommitKernelSettings runs only after OK. A false answer from it counts as no commit, just
    // like Cancel.
    if (Result)
        answer = CommitKernelSettings();
    // Example: a role change in this showing rebuilt the catalogue, then the user cancels. The
    // catalogue is initialised again and the opening switches are reapplied.
    if (!answer && FRatesRebuilt) {
        // The catalogue was rebuilt for roles the kernel did not take: back to its own.
        Fin->RatesGrid().InitializeRates();
        openedWith.ApplyTo(Fin->RatesGrid());
    }
    // The grids read the kernel only while the dialog shows it: a kernel freed after a
    // failed load is never read by them.
    FDetailsModel->SetTable(nullptr);
    FRatesModel->SetRates(nullptr);
    return answer;
}

void TfmTimeMoney::FillDetails()
{
    // The details grid shows the kernel's initial table from its first row.
    FDetailsModel->SetTable(&Fin->InitialData);
    FUi->sgDetails->scrollToTop();
}

void TfmTimeMoney::LoadParameters()
{
    QListWidget* list = FUi->lbParameters;
    const std::vector<TParameter*>& used = Fin->Parameters();
    // Each item carries its parameter as a raw pointer in Qt::UserRole. The parameter stays in the
    // kernel's lists, so the list must be emptied before that kernel is freed.
    auto addItem = [list](TParameter* AParameter, bool AChecked) {
        auto* item = new QListWidgetItem(AParameter->Name);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(AParameter)));
        item->setCheckState(AChecked ? Qt::Checked : Qt::Unchecked);
        list->addItem(item);  // the list owns it
    };
    // Used columns come first, checked, in the kernel's order.
    for (TParameter* parameter : used)
        addItem(parameter, true);
    // Example for the unused columns that follow: with both roles unused, every one is checked.
    // With roles set but no column used yet, only categorical columns are checked. Otherwise they
    // start unchecked.
    const bool noRoles = FUi->chbTimeDoNotUse->isChecked() && FUi->chbMoneyDoNotUse->isChecked();
    for (const auto& parameter : Fin->ParametersInitial()) {
        // Skips columns already added as used, matching them by pointer.
        if (std::find(used.begin(), used.end(), parameter.get()) != used.end())
            continue;
        bool checked = false;
        if (noRoles)
            checked = true;
        else if (used.empty())
            checked = IsCategoricalColumn(Fin->InitialData, parameter->IndexInDataSet);
        addItem(parameter.get(), checked);
    }
}

void TfmTimeMoney::btOKClick()
{
    // Without a used column the kernel has nothing to analyse.
    if (!FIsCommonOnly && Fin && !IsAnyColumnChecked()) {
        FUi->TabControl1->setCurrentWidget(FUi->tbSelectParamsAndGroups);
        ShowMessage(FNoColumnChecked);
        return;
    }
    // The share must parse with FFormat. On failure the Common tab is shown with the label, the
    // typed text and the error, and the field gets the focus.
    double share = 0;
    if (!TryStrToFloat(FUi->edShareForOthers->text(), FFormat, share)) {
        FUi->TabControl1->setCurrentWidget(FUi->tbCommon);
        ShowMessage(QStringLiteral("%1: \"%2\" %3")
                        .arg(FUi->lbShareForOthers->text(), FUi->edShareForOthers->text(), SInvalidNumericValue));
        FUi->edShareForOthers->setFocus();
        return;
    }
    // Common options are committed here, on OK. The kernel's settings wait until ShowSettings
    // resumes after exec.
    CommitCommonOptions(share);
    Result = true;
    accept();
}

void TfmTimeMoney::Clear()
{
    // With no time selection the lists are taken as already empty, and nothing is reset, Fin
    // included.
    if (FUi->cbTime->currentIndex() < 0)
        return;
    // Fin is nulled first, as ShowSettings does before it empties the lists, and both models drop
    // the kernel's data.
    Fin = nullptr;
    FDetailsModel->SetTable(nullptr);
    FRatesModel->SetRates(nullptr);
    FUi->cbTime->clear();
    FUi->cbMoney->clear();
    FUi->chbTimeDoNotUse->setChecked(false);
    FUi->chbMoneyDoNotUse->setChecked(false);
    FUi->lbParameters->clear();
}

// Every message of this dialog has no icon and uses the application's display name as its title.
void TfmTimeMoney::ShowMessage(const QString& AText)
{
    // What the user typed is shown as it is.
    ShowLiteralMessage(this, QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), AText);
}

