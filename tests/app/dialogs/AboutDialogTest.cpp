/*
 * Tests the about box: its texts, size, layout and link cursors; that left clicks on the two link
 * labels hand their URLs to a replaceable opener; and that its own texts follow the process-wide
 * language while the product name, version and addresses do not. LanguageScope sets the globals
 * CurrentLanguage and TranslationFileName and restores them when it goes. Each dialog here is made
 * only after its scope has set them.
 */
#include "fAbout.h"
#include "UrlOpener.h"

#include "Utf16Text.h"
#include "pvConstants.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>

namespace {

// The process-wide language, put back when the test ends.
class LanguageScope {
public:
    // Keeps the values in force before replacing them, so the destructor puts back exactly those,
    // whether the scopes come one after another or nest.
    LanguageScope(const QString& ALanguage, const QString& AFileName)
        : FLanguage(CurrentLanguage), FFileName(TranslationFileName)
    {
        CurrentLanguage = ALanguage;
        TranslationFileName = AFileName;
    }
    ~LanguageScope()
    {
        CurrentLanguage = FLanguage;
        TranslationFileName = FFileName;
    }

private:
    QString FLanguage;
    QString FFileName;
};

// The product's name and the version stay as they are, whatever the file says.
const char16_t GermanFile[] =
    u"[Translate Below]\r\n"
    u"About=Über\r\n"
    u"Version:=Fassung:\r\n"
    u"Email developer at=E-Mail an den Entwickler:\r\n"
    u"OK=Gut\r\n"
    u"Tavrisol Pivot Table=Tavrisol Pivot-Tabelle\r\n"
    u"2.0=zwei\r\n";

// The file is written in UTF-16 little endian, starting with the byte-order mark. It lives in
// ADir, so it lasts only as long as that folder. A failed open records a failure but still returns
// the path.
QString WriteGermanFile(const QTemporaryDir& ADir)
{
    const QString fileName = ADir.filePath("Deutsch.txt");
    QFile file(fileName);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Utf16Text::LittleEndianBom + Utf16Text::LittleEndian(GermanFile));
    return fileName;
}

}  // namespace

TEST(AboutBox, ShowsTheProductItsVersionAndWhereToWrite)
{
    TfmAbout about;
    EXPECT_EQ(about.objectName(), "fmAbout");
    EXPECT_EQ(about.windowTitle(), "About Tavrisol Pivot Table");
    EXPECT_TRUE(about.windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(about.size(), QSize(804, 276));
    EXPECT_EQ(about.lbName()->text(), "Tavrisol Pivot Table");
    EXPECT_EQ(about.lbVersion()->text(), "Version: 2.0");
    EXPECT_EQ(about.lbEMail()->text(), "Email developer at support@tavrisol.example");
    EXPECT_EQ(about.lbSite()->text(), "https://tavrisol.example/pivot-table");
    EXPECT_TRUE(about.lbSite()->font().underline());
    for (const QLabel* link : {about.lbEMail(), about.lbSite()})
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(about.findChild<QPushButton*>("Button1")->text(), "OK");

    about.show();
    const QPixmap logo = about.imLogo()->pixmap();
    EXPECT_EQ(logo.size(), QSize(400, 150));
    EXPECT_EQ(about.imLogo()->size(), QSize(400, 150));
    // The logo stands top right, the name top left, the links below both.
    EXPECT_GT(about.imLogo()->x(), about.lbName()->x() + about.lbName()->width() / 2);
    EXPECT_LT(about.imLogo()->y(), about.lbVersion()->y());
    EXPECT_GT(about.lbEMail()->y(), about.imLogo()->geometry().bottom());
}

TEST(AboutBox, LinksOpenAMessageToSupportAndTheProductPage)
{
    TfmAbout about;
    QList<QUrl> opened;
    // Each URL is recorded instead of being opened, and the open is reported as having succeeded;
    // the guard below restores the default opener even when an ASSERT leaves the test early.
    SetUrlOpener([&](const QUrl& AUrl) {
        opened.append(AUrl);
        return true;
    });
    const auto desktopOpenerBack = qScopeGuard([] { SetUrlOpener({}); });
    about.show();

    // Only the two left clicks on the links should open anything. The click on the version label
    // and the right click on the site add nothing, so exactly two URLs are expected, in click
    // order.
    QTest::mouseClick(about.lbEMail(), Qt::LeftButton);
    QTest::mouseClick(about.lbSite(), Qt::LeftButton);
    QTest::mouseClick(about.lbVersion(), Qt::LeftButton);
    QTest::mouseClick(about.lbSite(), Qt::RightButton);

    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].toString(QUrl::FullyEncoded),
              "mailto:support@tavrisol.example?Subject=Tavrisol%20question");
    EXPECT_EQ(opened[1].toString(QUrl::FullyEncoded), "https://tavrisol.example/pivot-table");

    // The OK button closes the dialog, which the hidden state then shows.
    QTest::mouseClick(about.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
}

TEST(AboutBox, TranslatesItsOwnTextsButNotTheProductOrTheAddresses)
{
    const QTemporaryDir dir;
    const QString fileName = WriteGermanFile(dir);
    {
        // This scope ends with its block, so the originals are back before the English scope below
        // saves them again.
        const LanguageScope german("Deutsch", fileName);
        TfmAbout about;
        EXPECT_EQ(about.windowTitle(), "Über Tavrisol Pivot Table");
        EXPECT_EQ(about.lbName()->text(), "Tavrisol Pivot Table");
        EXPECT_EQ(about.lbVersion()->text(), "Fassung: 2.0");
        EXPECT_EQ(about.lbEMail()->text(),
                  "E-Mail an den Entwickler: support@tavrisol.example");
        EXPECT_EQ(about.lbSite()->text(), "https://tavrisol.example/pivot-table");
        EXPECT_EQ(about.findChild<QPushButton*>("Button1")->text(), "Gut");
    }
    // "English" translates nothing, even with a file at hand.
    const LanguageScope english("English", fileName);
    TfmAbout about;
    EXPECT_EQ(about.windowTitle(), "About Tavrisol Pivot Table");
    EXPECT_EQ(about.lbVersion()->text(), "Version: 2.0");
}

// With the language files the program ships, the caption reads as a phrase of each language,
// the product's name after a word that leads to it.
TEST(AboutBox, TheCaptionReadsAsAPhraseInEveryLanguage)
{
    const std::pair<const char*, const char*> captions[] = {
        {"Русский", "О программе Tavrisol Pivot Table"}, {"Français", "À propos de Tavrisol Pivot Table"},
        {"Deutsch", "Über Tavrisol Pivot Table"},        {"Italiano", "Informazioni su Tavrisol Pivot Table"},
        {"Español", "Acerca de Tavrisol Pivot Table"}};
    for (const auto& [language, caption] : captions) {
        const QString name = QString::fromUtf8(language);
        // Each language's file comes from the folder the build writes, as with the shipped
        // program, rather than from the test's own file.
        const LanguageScope scope(name, QStringLiteral(TAVRISOL_TRANSLATIONS_DIR "/") + name + QStringLiteral(".txt"));
        TfmAbout about;
        EXPECT_EQ(about.windowTitle(), QString::fromUtf8(caption)) << language;
    }
}
