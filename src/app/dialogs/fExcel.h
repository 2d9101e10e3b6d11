#pragma once

#include <QDialog>

#include <memory>

class QSpinBox;
class TFinance;
class TSheetModel;
class Workbook;

namespace Ui {
class TfmExcel;
}

// "Check header and data": lets the user confirm or correct where the table lies in a
// workbook before the kernel reads it: the sheet, the header rows, the data rows and the
// columns. Created once and reused; it answers the kernel's OnExcel during a workbook load.
class TfmExcel : public QDialog {
    Q_OBJECT

public:
    explicit TfmExcel(QWidget* AParent = nullptr);
    ~TfmExcel() override;

    // Shows the range the kernel found on the active sheet of its open workbook (XLApp) and
    // answers true on OK, with the range in the kernel's HeaderData and the chosen sheet
    // active in the workbook; false on Cancel, leaving HeaderData as the search left it.
    bool Execute(TFinance* AKernel);

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void FormCreate();
    void ConnectHandlers();
    void FillGrid();
    void cbSheetChange(int AIndex);
    // Makes ASheet active and searches it; false, with a message, when it cannot be read.
    bool SearchSheet(int ASheet);

    // The coupling rules of the spin boxes: whatever a rule writes into another box is a
    // change of that box and applies its rule in turn.
    void sbHeaderTopChange();
    void sbHeaderBottomChange();
    void sbDataTopChange();
    void sbDataBottomChange();
    void sbWidthLeftChange();
    void sbWidthRightChange();

    // Brings the sheet row a spin box names into view, as its change does.
    void ScrollToRowOf(const QSpinBox* ABox);
    void ScrollTo(int ASheetRow, bool AIsDataBottom);
    void RepaintTints();
    void btOKClick();

    std::unique_ptr<Ui::TfmExcel> FUi;
    // True while FillGrid puts the kernel's range into the spin boxes: the four row rules
    // then do nothing.
    bool FIsFillGrid = false;
    TFinance* FFin = nullptr;
    bool FResult = false;
    // The kernel's open workbook while the dialog shows it; null while the sheet list is
    // filled, so that selecting the active sheet then starts no search. Not owned.
    Workbook* XLApp = nullptr;
    TSheetModel* FSheetModel = nullptr;
};
