#pragma once

// Heap allocations through operator new since the start of the program.
long allocation_count();
