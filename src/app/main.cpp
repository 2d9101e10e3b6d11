#include <QTextStream>

int main()
{
    QTextStream(stdout) << "Tavrisol Pivot Table: the analysis kernel is built; "
                           "the main window is not there yet.\n";
    return 0;
}
