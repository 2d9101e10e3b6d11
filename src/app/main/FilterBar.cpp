// The filter bar and the search box.
#include "MainForm.h"

#include "ui_MainForm.h"

#include "WaitCursor.h"

#include "Cluster.h"
#include "ErrorBox.h"
#include "Finance.h"
#include "Parameter.h"
#include "EventFilter.h"
#include "FilterBarLayout.h"
#include "FilterButton.h"
#include "LiteralText.h"
#include "pvConstants.h"

#include <QKeyEvent>
#include <QScopeGuard>
#include <QToolButton>

#include <algorithm>

namespace {

// The dynamic property holding each button's tag, which is the index its filter has or will have
// in FFin->Filters().
const char* const TagProperty = "Tag";

// Applied filters show bold; the font is the button's own, so that no style changes it.
void GiveBoldFont(QToolButton* AButton)
{
    QFont font = AButton->font();
    font.setBold(true);
    AButton->setFont(font);
}

// Shows the busy cursor over one widget while it lives, and gives the widget its own cursor
// back on every way out.
class TWidgetBusyCursor {
public:
    // Whether the widget had its own cursor is read before setCursor runs, because setCursor would
    // set WA_SetCursor.
    explicit TWidgetBusyCursor(QWidget* AWidget)
        : FWidget(AWidget), FHadOwnCursor(AWidget->testAttribute(Qt::WA_SetCursor)), FCursor(AWidget->cursor())
    {
        FWidget->setCursor(Qt::WaitCursor);
    }
    ~TWidgetBusyCursor()
    {
        // A widget that had no cursor of its own goes back to inheriting one through unsetCursor,
        // instead of keeping a copy as its own.
        if (FHadOwnCursor)
            FWidget->setCursor(FCursor);
        else
            FWidget->unsetCursor();
    }
    TWidgetBusyCursor(const TWidgetBusyCursor&) = delete;
    TWidgetBusyCursor& operator=(const TWidgetBusyCursor&) = delete;

private:
    QWidget* FWidget;
    bool FHadOwnCursor;
    QCursor FCursor;
};

}  // namespace

void TForm1::SetupFilterBar()
{
    WatchEvents(FUi->edSearch, [this](QEvent* AEvent) { return edSearchEvent(AEvent); });
    // The buttons and the search box follow the bar's width.
    WatchEvents(FUi->tbFilter, [this](QEvent* AEvent) {
        if (AEvent->type() == QEvent::Resize)
            ArrangeFilterBar();
        return false;
    });
}

bool TForm1::edSearchEvent(QEvent* AEvent)
{
    // Every key press goes to edSearchKeyDown; returning false still lets the box type the key.
    if (AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(AEvent)->key();
        RunGuarded([&] { edSearchKeyDown(key); });
    }
    return false;
}

int TForm1::ButtonTag(const QToolButton* AButton)
{
    return AButton->property(TagProperty).toInt();
}

void TForm1::FillFilters()
{
    // After a click on the button tagged FFilterClickedTag, every button after it is removed. With
    // -1, every button stays.
    if (FFilterClickedTag != -1) {
        while (int(FFilterSpeedButtons.size()) > FFilterClickedTag + 1) {
            delete FFilterSpeedButtons.back();
            FFilterSpeedButtons.pop_back();
        }
    }
    // The first button is tagged 0, and its text is set further down.
    if (FFilterSpeedButtons.empty()) {
        TFilterButton* first = AddFilterButton();
        GiveBoldFont(first);
        first->setProperty(TagProperty, 0);
    }
    TFilterButton* last = FFilterSpeedButtons.back();
    if (FFilterCandidate) {
        // A new button is added for the candidate only when the last button belongs to an applied
        // filter. A candidate button already shown, whose tag equals the filter count, is
        // relabelled instead.
        if (ButtonTag(last) < int(FFin->Filters().size()))
            last = AddFilterButton();
        const TParameter* parameter = FFilterCandidate->Parameter;
        // For cluster "East" of column "Region" the text reads "East (Region)"; a cluster without
        // a column gives "East ()".
        last->SetLiteralText(FFilterCandidate->Name + QStringLiteral(" (") + (parameter ? parameter->Name : QString())
                             + QStringLiteral(")"));
        last->setToolTip(ToolTipLiteral(last->LiteralText()));
    } else {
        GiveBoldFont(last);
    }
    // FilterButtonCount leaves out the candidate, so the first button reads SAll until a second
    // applied filter has a button.
    FFilterSpeedButtons.front()->SetLiteralText(FilterButtonCount() < 2 ? SAll : SClearFilters);
    ArrangeFilterBar();
    OrderKeyboardFocus();
}

TFilterButton* TForm1::AddFilterButton()
{
    auto* button = new TFilterButton(FUi->tbFilter);
    FFilterSpeedButtons.push_back(button);
    // The tag is the index the filter will have once applied, which is the current filter count.
    button->setProperty(TagProperty, int(FFin->Filters().size()));
    connect(button, &QToolButton::clicked, this, [this, button] { RunGuarded([&] { spFilterClick(button); }); });
    button->show();
    return button;
}

void TForm1::ArrangeFilterBar()
{
    const QLabel* label = FUi->lbFilters;
    const TFilterBarLayout layout = LayOutFilterBar(FUi->tbFilter->width(), label->x() + label->width(), label->x(),
                                                    int(FFilterSpeedButtons.size()));
    for (std::size_t i = 0; i < FFilterSpeedButtons.size(); ++i)
        FFilterSpeedButtons[i]->setGeometry(layout.Buttons[i]);
    FUi->edSearch->setGeometry(layout.Search);
    FUi->pnFilters->setFixedHeight(layout.Height);
}

void TForm1::spFilterClick(QToolButton* AButton)
{
    const int i = ButtonTag(AButton);
    const int filterCount = int(FFin->Filters().size());
    const bool candidateButton = FFilterCandidate && i == filterCount;
    // Tags outside the filters are ignored, except the candidate's tag, which is one past the last
    // filter.
    if (i < 0 || (i >= filterCount && !candidateButton))
        return;
    const TWaitCursor busy;
    // FillFilters below trims the buttons to i + 1; the guard then resets the tag, so later fills
    // keep every button.
    const auto keepEveryButton = qScopeGuard([this] { FFilterClickedTag = -1; });
    // The clicked filter is the last applied one and only the candidate follows it.
    const bool cancelOnly = int(FFilterSpeedButtons.size()) == i + 2 && FFilterCandidate;
    if (candidateButton) {
        // Applying the candidate makes it filter i, so Filters()[i] below is that candidate.
        FFin->AddFilter(FFilterCandidate);
    } else if (!cancelOnly) {
        // Whether the search cluster held rows is read before the later filters are deleted.
        const bool searchHeldRows = !FFin->SearchCluster()->Timons.empty();
        FFin->DeleteFiltersFrom(i + 1);
        if (searchHeldRows)
            FUi->edSearch->clear();
    }
    TCluster* filter = FFin->Filters()[std::size_t(i)];
    FFilterCandidate = nullptr;
    FSelectedObject = filter;
    FSelectedCell = filter;
    FFilterClickedTag = i;
    FillFilters();
    if (!cancelOnly)
        FillGrid();
    SelectCurrentCell();
    DrawChart(filter);
    FillInfo(filter);
}

bool TForm1::SetFilterCandidate(TCluster* ACluster)
{
    const std::vector<TCluster*>& filters = FFin->Filters();
    if (std::find(filters.begin(), filters.end(), ACluster) == filters.end()) {
        FFilterCandidate = ACluster;
        return true;
    }
    // A cluster that is already applied does not become the candidate. Any pending candidate is
    // dropped, and the tag is set so that the next FillFilters removes the candidate's button.
    if (FFilterCandidate) {
        FFilterCandidate = nullptr;
        FFilterClickedTag = int(filters.size()) - 1;
    }
    return false;
}

int TForm1::FilterButtonCount() const
{
    const int count = int(FFilterSpeedButtons.size());
    return FFilterCandidate ? count - 1 : count;
}

void TForm1::acAddFilterExecute()
{
    TCluster* cluster = SelectedCluster();
    if (cluster && SetFilterCandidate(cluster))
        spFilterClick(FFilterSpeedButtons.back());
}

void TForm1::edSearchKeyDown(int AKey)
{
    // The busy cursor is set before the key test, so it comes and goes briefly on every key press.
    const TWidgetBusyCursor busy(FUi->edSearch);
    if (AKey != Qt::Key_Return && AKey != Qt::Key_Enter)
        return;
    const QString text = FUi->edSearch->text();
    TCluster* found = nullptr;
    // With a search already applied, clicking the first button removes every filter and may clear
    // the box, so the text read above is put back afterwards.
    if (FFin->SearchCluster()->Parameter) {
        // A new search starts from the whole data: every filter goes, the search with them.
        spFilterClick(FFilterSpeedButtons.front());
        FUi->edSearch->setText(text);
        if (!text.isEmpty())
            found = FFin->SetSearchCluster(text, nullptr);
    } else {
        // Otherwise the search is limited to the selected column when a column is the selection;
        // if not, no column is given.
        found = FFin->SetSearchCluster(text, SelectedType() == stParameter ? FSelectedObject.Parameter() : nullptr);
    }
    if (!found)
        return;
    // A result with rows becomes the candidate, is shown on its button and is applied by clicking
    // that button, and focus then returns to the box.
    if (found->Count > 0 && SetFilterCandidate(found)) {
        FillFilters();
        spFilterClick(FFilterSpeedButtons.back());
        FUi->edSearch->setFocus();
    } else {
        // A result that is not applied must not stay in its column: it would show there alone
        // after the next recalculation and count as a search in force.
        FFin->SetSearchCluster(QString(), nullptr);
    }
}
