#include "AppForms.h"
#include "ModalDialog.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Test discovery runs this program at build time, where no display may exist.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The kernels of the program take the user's regional settings: pin them.
    qputenv("LC_ALL", "en_US.UTF-8");
    QApplication application(argc, argv);
    InitializeApplication();
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new TModalAnswersCleanup);
    return RUN_ALL_TESTS();
}
