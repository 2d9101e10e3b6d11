#include "KernelUserLink.h"
#include "LoadRefusal.h"
#include "pvConstants.h"

namespace {

// Shows nothing and abandons a load at a bad cell: for kernels without an application.
class TSilentKernelUserLink : public TKernelUserLink {
public:
    void BeginBusy(QObject*) override {}
    void EndBusy(QObject*) override {}
    void ShowFileCannotBeOpened(const QString&) override {}
    TDataErrorResult AskDataError(const QString&, const QString&, const QString&) override
    {
        return erCancel;
    }
};

TSilentKernelUserLink SilentLink;
TKernelUserLink* DefaultLink = &SilentLink;

}  // namespace

QString NotEnoughMemoryReason()
{
    return SNotEnoughMemory;
}

TKernelUserLink& DefaultKernelUserLink()
{
    return *DefaultLink;
}

void SetDefaultKernelUserLink(TKernelUserLink* ALink)
{
    DefaultLink = ALink ? ALink : &SilentLink;
}
