#pragma once

#include <QToolButton>

// A button of the filter bar. Its text stays whole (the chart's title and the spreadsheet
// report read it); what it shows is cut with "…" where the text is wider than the button,
// and its tool tip gives the whole text.
class TFilterButton : public QToolButton {
    Q_OBJECT

public:
    using QToolButton::QToolButton;

    // The text as the button shows it.
    QString DisplayedText() const;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
};
