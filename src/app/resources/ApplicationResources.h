#pragma once

// Makes the program's own pictures reachable: ":/Logo" (the About box's logo) and ":/Icon"
// (the window icon). They live in a static library, whose resources the linker keeps only when
// something asks for them; each user calls this first. Calling it again does no harm.
void InitApplicationResources();
