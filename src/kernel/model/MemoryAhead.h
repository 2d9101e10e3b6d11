#pragma once

#include <cstddef>

// How far ahead a walk over a list of records or clusters asks for what it will read: in a
// large model they lie all over memory, and asked for early they arrive in time.
constexpr std::size_t ItemsAhead = 16;
