#include "KernelUserLink.h"

namespace {

// Shows nothing and abandons a load at a bad cell: for kernels without an application.
class TSilentKernelUserLink : public TKernelUserLink {
public:
    void BeginBusy(QObject*) override {}
    void EndBusy(QObject*) override {}
    void ShowFileCannotBeOpened() override {}
    TDataErrorResult AskDataError(const QString&, const QString&, const QString&) override
    {
        return erCancel;
    }
};

TSilentKernelUserLink SilentLink;
TKernelUserLink* DefaultLink = &SilentLink;

}  // namespace

TKernelUserLink& DefaultKernelUserLink()
{
    return *DefaultLink;
}

void SetDefaultKernelUserLink(TKernelUserLink* ALink)
{
    DefaultLink = ALink ? ALink : &SilentLink;
}
