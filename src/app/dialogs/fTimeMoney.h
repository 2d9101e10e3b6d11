#pragma once

#include "ApplicationFolders.h"
#include "FormatSettings.h"

#include <QDialog>

#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QListWidgetItem;
class QModelIndex;
class TDetailsModel;
class TFinance;
class TParameter;
class TRate;
class TRatesSettingsModel;
class TRatesSwitches;

namespace Ui {
class TfmTimeMoney;
}

// The Options dialog: for the kernel of the open source, its time and money columns, the
// columns used as parameters and their order, and the rates each view shows; for the whole
// program, the language, the share under which clusters fold into "Others" and two switches.
// Created once and reused; it answers the kernel's OnShowSettings during a load and serves
// the Options action.
class TfmTimeMoney : public QDialog {
    Q_OBJECT

public:
    // ATranslationsFolder: the language files, whose names make the language list.
    // AFormat: the regional settings of the share field.
    explicit TfmTimeMoney(QWidget* AParent = nullptr, const QString& ATranslationsFolder = TranslationsFolder(),
                          const FormatSettings& AFormat = FormatSettings::System());
    ~TfmTimeMoney() override;

    // Shows the dialog modally for AKernel and commits on OK. Without a table in the kernel
    // only the tab "Common" is offered and the answer is false. Otherwise true when OK
    // committed the kernel's roles and used columns.
    bool ShowSettings(TFinance* AKernel);
    // Forgets the kernel and empties the role lists and the column list (when the time list
    // has a selection). Call before the kernel shown last is freed.
    void Clear();
    // The texts the dialog shows from its code rather than its widgets (the rates grid's
    // headers, its message), in English: the language files translate them too.
    static QStringList TextsInCode();

    // Makes "Base parameters" the active tab.
    void ActivateBaseParameters();
    // Makes "Calculated rates" the active tab, where the next showing starts.
    void ActivateCalculatedRates();

    // The kernel shown last; null after creation and after Clear. Not owned.
    TFinance* Fin = nullptr;
    // True once OK has committed; cleared whenever the dialog is shown.
    bool Result = false;
    // After OK: the kernel's rows and clusters must be rebuilt (a role changed, or a column
    // that was not used is checked); cleared whenever the dialog is shown.
    bool IsReloadRequired = false;

protected:
    void showEvent(QShowEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    enum class TRole { Time, Money };
    struct TRoleControls {
        QComboBox* List;
        QCheckBox* DoNotUse;
    };

    void FormCreate(const QString& ATranslationsFolder);
    void SetupGrids();
    void ConnectHandlers();
    void ShowCommonOnly(bool ACommonOnly);

    // Preparing the dialog for a kernel.
    void FillDetails();
    void FillRoleList(TRole ARole);
    void LoadParameters();
    void SetTimeMoney();
    void SetRole(TRole ARole);
    void SynchronizeTimeMoney();

    // Handlers of the role controls and the column list (fTimeMoneyControls.cpp).
    void RoleListChange(TRole ARole, int AIndex);
    void DoNotUseChange(TRole ARole, bool AChecked);
    void lbParametersChangeCheck(QListWidgetItem* AItem);
    void btSelectAllClick();
    void btDeselectAllClick();
    void sgDetailsClick(const QModelIndex& AIndex);
    void GridSettingsClick(const QModelIndex& AIndex);

    // The Common tab (fTimeMoneyCommon.cpp).
    void LoadLanguages(const QString& ATranslationsFolder);
    // True when the key was dropped.
    bool edShareForOthersKeyDown(const QKeyEvent& AEvent);
    void edShareForOthersExit();
    void CommitCommonOptions(double AShareForOthers);

    // OK and the commit of the kernel's settings (fTimeMoney.cpp).
    void btOKClick();
    bool CommitKernelSettings();
    void ShowMessage(const QString& AText);

    TRoleControls Controls(TRole ARole) const;
    std::vector<TParameter*>& Candidates(TRole ARole) const;
    TParameter* RoleParameter(TRole ARole) const;
    void SetRoleParameter(TRole ARole, TParameter* AParameter) const;
    // The column a role list or the column list names at a position; null for "Do not use".
    static TParameter* ParameterOf(const QComboBox* AList, int AIndex);
    static TParameter* ParameterOf(const QListWidgetItem* AItem);
    // The first item of the column list named AText (letters A to Z without regard to case).
    QListWidgetItem* ColumnItem(const QString& AText) const;
    std::optional<bool> IsColumnChecked(const QString& AText) const;
    bool IsAnyColumnChecked() const;

    std::unique_ptr<Ui::TfmTimeMoney> FUi;
    FormatSettings FFormat;
    // True while ShowSettings prepares the controls: a role change then keeps the catalogue.
    bool FIsFormInitialization = false;
    // The kernel has no table: only the tab "Common" is offered.
    bool FIsCommonOnly = false;
    // The catalogue was rebuilt for roles chosen in this showing.
    bool FRatesRebuilt = false;
    // The "Implement for all" switches; the first four serve the four check columns.
    std::vector<std::unique_ptr<TRate>> FImplementForAllRates;
    TDetailsModel* FDetailsModel = nullptr;
    TRatesSettingsModel* FRatesModel = nullptr;
    // Texts the form keeps in code, translated with its widgets.
    QStringList FRatesHeaders;
    QString FNoColumnChecked;
};
