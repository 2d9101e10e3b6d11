#pragma once

// The memory of the benchmark's own process (Linux).

// Starts a new peak: PeakMegabytes() then tells the most memory held from now on.
void ResetPeakMemory();
// The most resident memory the process has held since it started or since ResetPeakMemory,
// in MB.
double PeakMegabytes();
// The resident memory now, in MB.
double ResidentMegabytes();
// The bytes in use on the heap now, after returning what is free to the system.
double HeapBytes();
