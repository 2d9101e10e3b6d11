#pragma once

#include <QDialog>

#include <memory>

class QLineEdit;
class QPlainTextEdit;

namespace Ui {
class TfmDBConnection;
}

// Asks for a connection string and an SQL text. Created once and reused: the edit and the memo
// keep what the user typed last unless the caller fills them first.
class TfmDBConnection : public QDialog {
    Q_OBJECT

public:
    explicit TfmDBConnection(QWidget* AParent = nullptr);
    ~TfmDBConnection() override;

    // True once OK closed the dialog; False again each time it is shown.
    bool Result() const { return FResult; }

    QLineEdit* edADOString() const;
    QPlainTextEdit* mSQL() const;

protected:
    void showEvent(QShowEvent* AEvent) override;

private slots:
    void btOKClick();
    // "Cancel", also Esc and the frame's close button.
    void Button1Click();

private:
    void FormCreate();

    std::unique_ptr<Ui::TfmDBConnection> FUi;
    bool FResult = false;
};
