#include "ApplicationResources.h"

#include <QtGlobal>

void InitApplicationResources()
{
    // Must be called outside any namespace.
    Q_INIT_RESOURCE(tavrisol_app);
}
