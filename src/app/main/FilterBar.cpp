// The filter bar and the search box.
#include "MainForm.h"

#include "ui_MainForm.h"

#include <QToolButton>

void TForm1::SetupFilterBar()
{
}

void TForm1::FillFilters()
{
}

QToolButton* TForm1::AddFilterButton(int AX)
{
    (void)AX;
    return nullptr;
}

void TForm1::spFilterClick(QToolButton* AButton)
{
    (void)AButton;
}

bool TForm1::SetFilterCandidate(TCluster* ACluster)
{
    (void)ACluster;
    return false;
}

int TForm1::FilterButtonCount() const
{
    return 0;
}

void TForm1::acAddFilterExecute()
{
}

void TForm1::edSearchKeyDown(int AKey)
{
    (void)AKey;
}
