// Writes a language file of the program from the UTF-8 sources of one language:
//   tavrisol-language-file <folder of the language's sources> <language file to write>
#include "IniFile.h"
#include "LanguageSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTextStream err(stderr);
    if (args.size() != 3) {
        err << "usage: tavrisol-language-file <source folder> <language file>\n";
        return 2;
    }
    try {
        const IniFile file = BuildLanguageFile(ReadLanguageFolder(args[1]), args[2]);
        QDir().mkpath(QFileInfo(args[2]).absolutePath());
        file.UpdateFile();
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return 1;
    }
    return 0;
}
