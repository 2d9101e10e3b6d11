/*
 * Lets the user check, and correct, the sheet and the row and column bounds that the kernel found
 * in a workbook before the workbook is read. Execute fills the sheet list, and FillGrid copies the
 * kernel's HeaderData into six spin boxes and the sheet model. The change handlers of the boxes
 * keep the bounds in order, scroll the grid to the row being edited and recolour it through
 * RepaintTints. Choosing another sheet searches it through the kernel, and OK writes the boxes
 * back into HeaderData.
 */
#include "fExcel.h"

#include "ui_fExcel.h"

#include "DataGrid.h"
#include "ErrorMessage.h"
#include "Finance.h"
#include "LiteralText.h"
#include "SheetModel.h"
#include "TranslateForm.h"
#include "WaitCursor.h"
#include "Workbook.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScrollBar>

#include <exception>

namespace {

// Sets a flag for its lifetime, clearing it on every way out.
class TFlagSet {
public:
    // The destructor clears the flag, so an exception thrown inside the guarded block still leaves
    // it false.
    explicit TFlagSet(bool& AFlag) : FFlag(AFlag) { FFlag = true; }
    ~TFlagSet() { FFlag = false; }
    TFlagSet(const TFlagSet&) = delete;
    TFlagSet& operator=(const TFlagSet&) = delete;

private:
    bool& FFlag;
};

// Past this row of a spin box the data bottom is shown as the sixth visible row.
constexpr int DataBottomContextRows = 5;

}  // namespace

TfmExcel::TfmExcel(QWidget* AParent)
    : QDialog(AParent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      FUi(std::make_unique<Ui::TfmExcel>())
{
    FUi->setupUi(this);
    FSheetModel = new TSheetModel(this);
    SetUpDataGrid(FUi->grData, FSheetModel);
    FormCreate();
    ConnectHandlers();
}

TfmExcel::~TfmExcel() = default;

void TfmExcel::FormCreate()
{
    TranslateFormOnCreate(this);
}

void TfmExcel::ConnectHandlers()
{
    connect(FUi->cbSheet, &QComboBox::currentIndexChanged, this, &TfmExcel::cbSheetChange);
    connect(FUi->sbHeaderTop, &QSpinBox::valueChanged, this, &TfmExcel::sbHeaderTopChange);
    connect(FUi->sbHeaderBottom, &QSpinBox::valueChanged, this, &TfmExcel::sbHeaderBottomChange);
    connect(FUi->sbDataTop, &QSpinBox::valueChanged, this, &TfmExcel::sbDataTopChange);
    connect(FUi->sbDataBottom, &QSpinBox::valueChanged, this, &TfmExcel::sbDataBottomChange);
    connect(FUi->sbWidthLeft, &QSpinBox::valueChanged, this, &TfmExcel::sbWidthLeftChange);
    connect(FUi->sbWidthRight, &QSpinBox::valueChanged, this, &TfmExcel::sbWidthRightChange);
    connect(FUi->cbHeadersDoNotUse, &QCheckBox::toggled, this, &TfmExcel::RepaintTints);
    connect(FUi->btOK, &QPushButton::clicked, this, &TfmExcel::btOKClick);
    connect(FUi->Button1, &QPushButton::clicked, this, &QDialog::reject);
    for (QSpinBox* box : {FUi->sbHeaderTop, FUi->sbHeaderBottom, FUi->sbDataTop, FUi->sbDataBottom,
                          FUi->sbWidthLeft, FUi->sbWidthRight})
        box->installEventFilter(this);
}

bool TfmExcel::Execute(TFinance* AKernel)
{
    // Cleared before the dialog is shown, so Cancel, Esc or the close button leaves it false.
    FResult = false;
    FFin = AKernel;
    Workbook* book = AKernel->XLApp.get();
    // Without an open workbook the dialog is never shown and the answer is false.
    if (!book)
        return false;
    XLApp = nullptr;
    FUi->cbSheet->clear();
    for (int sheet = 1; sheet <= book->SheetCount(); ++sheet)
        FUi->cbSheet->addItem(book->SheetName(sheet));
    // Sheets are numbered from 1 and the list from 0: active sheet 3 selects item 2.
    FUi->cbSheet->setCurrentIndex(book->ActiveSheet() - 1);
    XLApp = book;
    FillGrid();
    exec();
    // The kernel frees its workbook once the load has read it.
    XLApp = nullptr;
    // The model drops its sheet as well, with the column bound 0.
    FSheetModel->SetSheet(nullptr, 0, FFin->Format());
    return FResult;
}

void TfmExcel::FillGrid()
{
    {
        // The row rules are muted while the kernel's range is copied in. The two width rules do
        // not test the flag and still run.
        const TFlagSet filling(FIsFillGrid);
        const THeaderData& range = FFin->HeaderData();
        FUi->sbHeaderBottom->setValue(range.HeaderBottom);
        FUi->sbHeaderTop->setValue(range.HeaderTop);
        FUi->sbDataBottom->setValue(range.DataBottom);
        FUi->sbDataTop->setValue(range.DataTop);
        FUi->sbWidthRight->setValue(range.WidthRight);
        FUi->sbWidthLeft->setValue(range.WidthLeft);
        FSheetModel->SetSheet(XLApp, range.WidthRight, FFin->Format());
    }
    // Once the flag is cleared, the grid returns to its first row and the tints are recomputed
    // once from all six boxes.
    FUi->grData->scrollToTop();
    RepaintTints();
}

void TfmExcel::cbSheetChange(int AIndex)
{
    // Index -1 comes from clear(). A null XLApp marks the list being filled in Execute or reset
    // below.
    if (!XLApp || AIndex < 0)
        return;
    const int previous = XLApp->ActiveSheet();
    // List item i is sheet i + 1.
    if (!SearchSheet(AIndex + 1)) {
        // Back to the sheet that was shown, without a new search from the list.
        Workbook* book = XLApp;
        // With XLApp null, reselecting the old item re-enters this handler, which returns at once.
        XLApp = nullptr;
        FUi->cbSheet->setCurrentIndex(previous - 1);
        XLApp = book;
        // The old sheet is searched again so that it becomes active once more. The result of this
        // search is not checked.
        SearchSheet(previous);
    }
    // Runs in both cases, showing either the new sheet's range or the restored one.
    FillGrid();
}

bool TfmExcel::SearchSheet(int ASheet)
{
    // A copy taken before the search can change the kernel's range, so that a failure can put it
    // back.
    const THeaderData shown = FFin->HeaderData();
    QString problem;
    {
        // The wait cursor's block closes before the message box opens.
        const TWaitCursor wait;
        try {
            // The user is looking at the new sheet: its own range is shown.
            FFin->SearchSheet(ASheet);
            return true;
        } catch (const std::exception& error) {
            problem = UserErrorMessage(error);
        }
    }
    FFin->SetHeaderData(shown);
    ShowLiteralMessage(this, QMessageBox::Critical, QGuiApplication::applicationDisplayName(), problem);
    return false;
}

void TfmExcel::sbHeaderTopChange()
{
    if (FIsFillGrid)
        return;
    // Together the four row rules keep header top at most header bottom, header bottom below data
    // top, and data top at most data bottom.
    if (FUi->sbHeaderBottom->value() < FUi->sbHeaderTop->value())
        FUi->sbHeaderBottom->setValue(FUi->sbHeaderTop->value());
    ScrollToRowOf(FUi->sbHeaderTop);
    RepaintTints();
}

void TfmExcel::sbHeaderBottomChange()
{
    if (FIsFillGrid)
        return;
    if (FUi->sbHeaderTop->value() > FUi->sbHeaderBottom->value())
        FUi->sbHeaderTop->setValue(FUi->sbHeaderBottom->value());
    // Example: header bottom raised to 7 with data top 5 sets data top to 8. The data top's own
    // rule then raises data bottom if it is below 8.
    if (FUi->sbHeaderBottom->value() >= FUi->sbDataTop->value())
        FUi->sbDataTop->setValue(FUi->sbHeaderBottom->value() + 1);
    ScrollToRowOf(FUi->sbHeaderBottom);
    RepaintTints();
}

void TfmExcel::sbDataTopChange()
{
    if (FIsFillGrid)
        return;
    if (FUi->sbDataTop->value() > FUi->sbDataBottom->value())
        FUi->sbDataBottom->setValue(FUi->sbDataTop->value());
    // The mirror case: data top lowered to 3 with header bottom 4 sets header bottom to 2. Its
    // rule then pulls header top down to 2 if needed.
    if (FUi->sbHeaderBottom->value() >= FUi->sbDataTop->value())
        FUi->sbHeaderBottom->setValue(FUi->sbDataTop->value() - 1);
    ScrollToRowOf(FUi->sbDataTop);
    RepaintTints();
}

void TfmExcel::sbDataBottomChange()
{
    if (FIsFillGrid)
        return;
    // A bottom typed below the data top is put back up to the top. The data top is never moved
    // from here.
    if (FUi->sbDataBottom->value() < FUi->sbDataTop->value())
        FUi->sbDataBottom->setValue(FUi->sbDataTop->value());
    ScrollToRowOf(FUi->sbDataBottom);
    RepaintTints();
}

void TfmExcel::sbWidthLeftChange()
{
    // The width rules keep left at most right: a larger left raises right, and a smaller right
    // lowers left.
    if (FUi->sbWidthRight->value() < FUi->sbWidthLeft->value())
        FUi->sbWidthRight->setValue(FUi->sbWidthLeft->value());
    RepaintTints();
}

void TfmExcel::sbWidthRightChange()
{
    if (FUi->sbWidthRight->value() < FUi->sbWidthLeft->value())
        FUi->sbWidthLeft->setValue(FUi->sbWidthRight->value());
    RepaintTints();
}

bool TfmExcel::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    auto* box = qobject_cast<QSpinBox*>(AWatched);
    // Only the four row boxes scroll the grid on focus; the two width boxes are left out.
    const bool isRowBox = box && box != FUi->sbWidthLeft && box != FUi->sbWidthRight;
    if (isRowBox && AEvent->type() == QEvent::FocusIn)
        ScrollToRowOf(box);
    // Enter in a box takes the value typed there; it does not close the dialog.
    if (box && AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(AEvent)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // interpretText commits the typed value, which fires valueChanged and so the box's
            // rule. selectAll lets the next digits replace the value.
            box->interpretText();
            box->selectAll();
            return true;
        }
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

void TfmExcel::ScrollToRowOf(const QSpinBox* ABox)
{
    ScrollTo(ABox->value(), ABox == FUi->sbDataBottom);
}

// A row out of view becomes the first visible row; the data bottom comes into view as the
// sixth, with the rows above it for context.
void TfmExcel::ScrollTo(int ASheetRow, bool AIsDataBottom)
{
    QTableView* grid = FUi->grData;
    // rowAt gives -1 below the last row. So when a short table leaves the foot of the viewport
    // empty, the model's last row counts as the bottom.
    const int top = grid->rowAt(0);
    int bottom = grid->rowAt(grid->viewport()->height() - 1);
    if (bottom < 0)
        bottom = FSheetModel->rowCount() - 1;
    if (top <= ASheetRow && bottom >= ASheetRow)
        return;
    // Example: row 20, out of view, scrolls to value 19. As the data bottom it scrolls to 14
    // instead. A data bottom of 6 or less causes no scroll.
    if (!AIsDataBottom)
        grid->verticalScrollBar()->setValue(ASheetRow - 1);
    else if (ASheetRow - 1 > DataBottomContextRows)
        grid->verticalScrollBar()->setValue(ASheetRow - 1 - DataBottomContextRows);
}

void TfmExcel::RepaintTints()
{
    TSheetTints tints;
    tints.HeaderTop = FUi->sbHeaderTop->value();
    tints.HeaderBottom = FUi->sbHeaderBottom->value();
    // HasHeader follows the do-not-use box, which is also connected straight to this method.
    tints.HasHeader = !FUi->cbHeadersDoNotUse->isChecked();
    tints.DataTop = FUi->sbDataTop->value();
    tints.DataBottom = FUi->sbDataBottom->value();
    tints.WidthLeft = FUi->sbWidthLeft->value();
    tints.WidthRight = FUi->sbWidthRight->value();
    FSheetModel->SetTints(tints);
}

void TfmExcel::btOKClick()
{
    THeaderData range;
    // With headers not used, both header rows become -1 whatever the boxes hold. The data and
    // width bounds always come from the boxes.
    if (FUi->cbHeadersDoNotUse->isChecked()) {
        range.HeaderTop = -1;
        range.HeaderBottom = -1;
    } else {
        range.HeaderTop = FUi->sbHeaderTop->value();
        range.HeaderBottom = FUi->sbHeaderBottom->value();
    }
    range.DataTop = FUi->sbDataTop->value();
    range.DataBottom = FUi->sbDataBottom->value();
    range.WidthLeft = FUi->sbWidthLeft->value();
    range.WidthRight = FUi->sbWidthRight->value();
    FFin->SetHeaderData(range);
    FResult = true;
    accept();
}
