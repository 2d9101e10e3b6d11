#pragma once

#include <QToolButton>

// A button of the filter bar. Its text is a filter's cluster and column as the data name
// them, kept whole (the chart's title and the spreadsheet report read it); what it shows is
// cut with "…" where the text is wider than the button, and its tool tip gives the whole text.
class TFilterButton : public QToolButton {
    Q_OBJECT

public:
    using QToolButton::QToolButton;

    // The button's text as it is: a "&" in it shows and marks no shortcut. The button's
    // text is set here only; setText would take a "&" for a shortcut marker.
    void SetLiteralText(const QString& AText);
    const QString& LiteralText() const { return FLiteralText; }
    // The text as the button shows it.
    QString DisplayedText() const;

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    QString FLiteralText;
};
