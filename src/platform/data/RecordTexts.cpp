#include "RecordTexts.h"

void TRecordTexts::Append(QStringView AText)
{
    // Three bytes at most for each UTF-16 unit.
    char* const place = Reserve(3 * AText.size());
    const char16_t* const text = AText.utf16();
    for (qsizetype i = 0; i < AText.size(); ++i) {
        if (text[i] >= 0x80) {
            Commit(FEncoder.appendToBuffer(place, AText) - place);
            return;
        }
        place[i] = char(text[i]);
    }
    Commit(AText.size());
}
