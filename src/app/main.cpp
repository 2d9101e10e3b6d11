/*
 * Sets up the memory allocator before QApplication exists, creates the forms from the first
 * command-line argument if one is given, runs the event loop, then destroys the forms.
 */
#include "AppForms.h"
#include "MainForm.h"
#include "MemoryAllocator.h"

#include <QApplication>

int main(int argc, char** argv)
{
    ConfigureMemoryAllocator();
    QApplication application(argc, argv);
    InitializeApplication();
    const QStringList arguments = QApplication::arguments();
    CreateForms(arguments.size() > 1 ? arguments.at(1) : QString());
    Form1->show();
    const int exitCode = QApplication::exec();
    DestroyForms();
    return exitCode;
}
