#pragma once

#include <QStringView>

#include <cstdint>
#include <functional>
#include <vector>

// QStringView::compare(Qt::CaseInsensitive) of two texts, with a fast way for ASCII.
int CompareCaseInsensitive(QStringView ALeft, QStringView ARight);

// A text's number in the order of OrderCaseInsensitive, and whether its text is alike to the
// one before (equal but for letter case).
struct TOrderedText {
    std::uint32_t Number;
    bool AlikeToPrevious;
};

// Puts the numbers 0 to ACount - 1 of some texts into the order of their texts compared
// without regard to letter case (CompareCaseInsensitive), alike texts in the order of their
// numbers. ATextOf gives the text of a number; it is asked for each text a few times only: the
// texts are sorted by pieces of sixteen characters held beside their numbers, the next piece read
// only where the pieces so far tie, so that sorting a million texts does not reach into memory
// at every comparison.
std::vector<TOrderedText> OrderCaseInsensitive(std::size_t ACount,
                                               const std::function<QStringView(std::uint32_t)>& ATextOf);
