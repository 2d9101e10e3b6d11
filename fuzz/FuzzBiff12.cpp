#include "FuzzWorkbook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    FuzzWorkbookFile(AData, ASize, ".xlsb");
    return 0;
}
