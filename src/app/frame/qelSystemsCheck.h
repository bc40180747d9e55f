#pragma once

// The start-up check of the processor's floating-point behaviour; its result
// goes to the session log and, in the time it took, to the splash.
void qelSystemsCheck();

// Steps of the repeated multiplication by 0.09 until the first denormal:
// single precision and double precision, counted from 0.
struct qelDenormalSteps {
  int singleStep = -1;
  int doubleStep = -1;
};
qelDenormalSteps qelDenormalDecay();
