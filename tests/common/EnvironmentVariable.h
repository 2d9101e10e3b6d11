#pragma once

#include <QByteArray>
#include <QtGlobal>

// An environment variable set for as long as the object lives, then given its value back (or
// unset again).
class TEnvironmentVariable {
public:
    TEnvironmentVariable(const char* AName, const QByteArray& AValue)
        : FName(AName), FWasSet(qEnvironmentVariableIsSet(AName)), FPrevious(qgetenv(AName))
    {
        qputenv(AName, AValue);
    }
    ~TEnvironmentVariable()
    {
        if (FWasSet)
            qputenv(FName, FPrevious);
        else
            qunsetenv(FName);
    }
    TEnvironmentVariable(const TEnvironmentVariable&) = delete;
    TEnvironmentVariable& operator=(const TEnvironmentVariable&) = delete;

private:
    const char* FName;
    bool FWasSet;
    QByteArray FPrevious;
};
