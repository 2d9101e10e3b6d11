#pragma once

// Sets up the C library's memory allocator for a program that builds large models on worker
// threads. Call it first thing in main, before any thread starts.
void ConfigureMemoryAllocator();
