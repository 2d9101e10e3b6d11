#pragma once

#include <QDialog>
#include <QUrl>

#include <memory>

class QLabel;

namespace Ui {
class TfmAbout;
}

// The About box: the logo, the product's name and version, and links to the support e-mail
// and the product's web page.
class TfmAbout : public QDialog {
    Q_OBJECT

public:
    static inline const QString ProductName = QStringLiteral("Tavrisol Pivot Table");
    static inline const QString ProductVersion = QStringLiteral("2.0");
    static inline const QString SupportEMail = QStringLiteral("support@tavrisol.example");
    static inline const QString ProductSite =
        QStringLiteral("https://tavrisol.example/pivot-table");

    explicit TfmAbout(QWidget* AParent = nullptr);
    ~TfmAbout() override;

    // A new message to the support address.
    static QUrl SupportMailUrl();

    QLabel* imLogo() const;
    QLabel* lbName() const;
    QLabel* lbVersion() const;
    QLabel* lbEMail() const;
    QLabel* lbSite() const;

public slots:
    void lbEMailClick();
    void lbSiteClick();

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void FormCreate();

    std::unique_ptr<Ui::TfmAbout> FUi;
};
