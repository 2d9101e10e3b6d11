// Turns a user guide written in Markdown into the PDF that the program opens on F1:
//   tavrisol-help-pdf <guide.md> <guide.pdf>
// The document's title is its first heading.
#include <QColor>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextStream>
#include <QTextTable>

namespace {

QString FirstHeading(const QString& AMarkdown)
{
    const QRegularExpression heading(QStringLiteral("^#\\s+(.+)$"),
                                     QRegularExpression::MultilineOption);
    return heading.match(AMarkdown).captured(1).trimmed();
}

// Tables in single thin lines with room in the cells; a table that runs onto the next page
// repeats its header row there.
void StyleTables(QTextDocument& ADocument)
{
    for (QTextFrame* frame : ADocument.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table)
            continue;
        QTextTableFormat format = table->format();
        format.setBorderCollapse(true);
        format.setBorder(0.5);
        format.setBorderBrush(QColor(0x99, 0x99, 0x99));
        format.setCellPadding(4);
        format.setCellSpacing(0);
        format.setHeaderRowCount(1);
        table->setFormat(format);
        for (int column = 0; column < table->columns(); ++column) {
            QTextTableCell header = table->cellAt(0, column);
            QTextCharFormat cell = header.format();
            cell.setBackground(QColor(0xE8, 0xEE, 0xF6));
            header.setFormat(cell);
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // Run by the build, where no display may exist.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    QTextStream err(stderr);
    if (args.size() != 3) {
        err << "usage: tavrisol-help-pdf <guide.md> <guide.pdf>\n";
        return 2;
    }

    QFile source(args[1]);
    if (!source.open(QIODevice::ReadOnly)) {
        err << args[1] << ": " << source.errorString() << '\n';
        return 1;
    }
    const QString markdown = QString::fromUtf8(source.readAll());

    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Lato"), 11));
    document.setMarkdown(markdown);
    StyleTables(document);

    QPdfWriter writer(args[2]);
    writer.setTitle(FirstHeading(markdown));
    writer.setCreator(QStringLiteral("Tavrisol Pivot Table"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
    document.print(&writer);
    // QPdfWriter reports no failure of its own: an empty or missing file tells it.
    if (QFile(args[2]).size() == 0) {
        err << args[2] << ": the PDF could not be written\n";
        return 1;
    }
    return 0;
}
