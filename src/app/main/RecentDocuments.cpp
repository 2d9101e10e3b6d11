// The recent documents and their menu.
#include "MainForm.h"

#include "ui_MainForm.h"

#include "ErrorBox.h"
#include "LiteralText.h"
#include "SourceNames.h"
#include "pvConstants.h"

#include <QApplication>
#include <QFileInfo>

#include <algorithm>

namespace {

// A menu item's text: the path as it is, a connection string without its password.
QString MenuText(const TRecentDocument& AEntry)
{
    return MnemonicLiteral(AEntry.SqlIndex < 0 ? AEntry.Text : ConnectionStringForDisplay(AEntry.Text));
}

}  // namespace

void TForm1::AddRecentDocument(const QString& ASource, const QString& ASQL)
{
    if (SourceNameWithoutFolder(ASource) == TempProjectFileName)
        return;
    const auto found = std::find_if(FRecentDocuments.begin(), FRecentDocuments.end(), [&](const TRecentDocument& A) {
        return A.Text.compare(ASource, Qt::CaseInsensitive) == 0;
    });
    if (found == FRecentDocuments.end()) {
        TRecentDocument entry{ASource, -1};
        if (!ASQL.isEmpty()) {
            FRecentSQLs << ASQL;
            entry.SqlIndex = int(FRecentSQLs.size()) - 1;
        }
        FRecentDocuments.insert(FRecentDocuments.begin(), entry);
        RebuildRecentMenu();
        return;
    }
    // An entry keeps the SQL text of its first use.
    FUi->CalloutPanel1->hide();
    if (found != FRecentDocuments.begin()) {
        std::rotate(FRecentDocuments.begin(), found, found + 1);
        RebuildRecentMenu();
    }
}

void TForm1::RebuildRecentMenu()
{
    if (int(FRecentDocuments.size()) > MaxRecentDocuments)
        FRecentDocuments.resize(MaxRecentDocuments);
    QMenu* menu = FUi->miRecentDocuments;
    const QList<QAction*> items = menu->actions();
    for (int k = 0; k < int(FRecentDocuments.size()); ++k) {
        QAction* item = k < items.size() ? items[k] : nullptr;
        if (!item) {
            item = menu->addAction(QString());
            connect(item, &QAction::triggered, this,
                    [this, item] { RunGuarded([&] { miRecentDocumentsClick(item); }); });
        }
        item->setText(MenuText(FRecentDocuments[k]));
        item->setData(k);
    }
}

void TForm1::miRecentDocumentsClick(QAction* AItem)
{
    const int k = AItem->data().toInt();
    if (k < 0 || k >= int(FRecentDocuments.size()))
        return;
    const TRecentDocument entry = FRecentDocuments[k];
    if (entry.SqlIndex >= 0) {
        // A database entry is opened without a test of its source.
        OpenData(entry.Text, FRecentSQLs.value(entry.SqlIndex));
        return;
    }
    if (QFileInfo::exists(entry.Text)) {
        OpenData(entry.Text, QString());
        return;
    }
    ShowLiteralMessage(this, QMessageBox::NoIcon, QApplication::applicationName(),
                       entry.Text + u' ' + SFileDoesNotExist);
    FRecentDocuments.erase(FRecentDocuments.begin() + k);
    // The item that was clicked is among these: it goes once its click is over.
    for (QAction* item : FUi->miRecentDocuments->actions()) {
        FUi->miRecentDocuments->removeAction(item);
        item->deleteLater();
    }
    RebuildRecentMenu();
}
