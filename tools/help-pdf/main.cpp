// Turns a user guide written in Markdown into the PDF that the program opens on F1:
//   tavrisol-help-pdf <guide.md> <guide.pdf>
// The document's title is its first heading.
#include "GuideLayout.h"

#include <QFile>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextStream>

namespace {

QString FirstHeading(const QString& AMarkdown)
{
    const QRegularExpression heading(QStringLiteral("^#\\s+(.+)$"),
                                     QRegularExpression::MultilineOption);
    return heading.match(AMarkdown).captured(1).trimmed();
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

    QPdfWriter writer(args[2]);
    writer.setTitle(FirstHeading(markdown));
    writer.setCreator(QStringLiteral("Tavrisol Pivot Table"));
    SetGuidePage(writer);
    const auto guide = LayOutGuide(markdown, writer);
    PrintGuide(*guide, writer);
    // QPdfWriter reports no failure of its own: an empty or missing file tells it.
    if (QFile(args[2]).size() == 0) {
        err << args[2] << ": the PDF could not be written\n";
        return 1;
    }
    return 0;
}
