#pragma once

#include <QString>

class TFinance;

// Writes the kernel's model as text (ModelText), so that the models two builds make of one
// file can be compared with diff. Throws std::runtime_error when the file cannot be written.
void WriteModelText(const TFinance& AFin, const QString& AFileName);
