#pragma once

#include "Workbook.h"

#include <QString>

#include <cstddef>
#include <cstdint>

// Shared steps of the workbook fuzz targets.

// The regional settings the targets render with, as the program builds them at start.
const FormatSettings& FuzzFormatSettings();
// Writes the input to a file of this process in memory-backed storage and answers its name.
QString WriteFuzzInput(const std::uint8_t* AData, std::size_t ASize, const char* AExtension);
// Reads every sheet through every operation the import uses, on a bounded cell range.
void ExerciseWorkbook(Workbook& ABook);
// Opens the input as a file with the given extension, exercises it, swallows WorkbookError.
void FuzzWorkbookFile(const std::uint8_t* AData, std::size_t ASize, const char* AExtension);
