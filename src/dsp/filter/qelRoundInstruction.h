#pragma once

// Whether the table lookups take their fraction from the SSE4.1 round-to-integer
// instructions (one instruction on a tube stage's feedback path instead of two
// conversions). Set at start-up from the processor; both ways give the same bits, so a
// lookup that runs before it is set merely takes the other way. Tests clear it to run the
// conversions on a processor that has the instructions; nothing else writes it.

extern bool qelUseRoundInstruction;
