#pragma once

#include <QDialog>

#include <initializer_list>
#include <utility>

class QDateEdit;
class QPushButton;

// What the two period dialogs share: the answer (false until OK accepts the dates, reset at
// every showing), the focus on OK when shown, and the refusal of a period that ends before
// it begins. Created once and reused; the date edits keep their last dates.
class TPeriodDialog : public QDialog {
    Q_OBJECT

public:
    bool Result() const { return FResult; }

protected:
    explicit TPeriodDialog(QWidget* AParent);

    // After the form is set up: the dialog translates itself unless the language is English,
    // and its date edits show the user's short dates.
    void FormCreate(QPushButton* AOk, std::initializer_list<QDateEdit*> ADateEdits);
    // Accepts when no period ends before it begins; otherwise tells the user and stays open
    // with the dates as they are.
    void AcceptPeriods(std::initializer_list<std::pair<const QDateEdit*, const QDateEdit*>> APeriods);
    void showEvent(QShowEvent* AEvent) override;

private:
    // The activation: no answer yet, the focus on OK.
    void FormActivate();

    QPushButton* FOk = nullptr;
    bool FResult = false;
};
