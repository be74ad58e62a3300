#pragma once

// A section's state-variable form laid out for the block kernel's steps of four samples: the
// factors of each pair of outputs and of the memory four samples on, each pair in lane order, and
// the one-sample form for the samples after the last whole step. The StateVariableStepsPrepare
// kernel makes it from a design; a caller whose design stays over many short blocks keeps it and
// spares every block the form's set-up, with the same output as the per-call kernel.
struct alignas(16) YStateVariableSteps {
  // Outputs n and n + 1 by the memory's band and low lanes and by inputs n and n + 1.
  double firstByBand[2] = {};
  double firstByLow[2] = {};
  double firstBy0[2] = {};
  double firstBy1[2] = {};
  // Outputs n + 2 and n + 3 by the memory and by inputs n to n + 3.
  double secondByBand[2] = {};
  double secondByLow[2] = {};
  double secondBy0[2] = {};
  double secondBy1[2] = {};
  double secondBy2[2] = {};
  double secondBy3[2] = {};
  // The memory four samples on: [band, low] by the memory and by inputs n to n + 3.
  double nextByBand[2] = {};
  double nextByLow[2] = {};
  double nextBy0[2] = {};
  double nextBy1[2] = {};
  double nextBy2[2] = {};
  double nextBy3[2] = {};
  // The memory three samples on by the memory ([band, low] lanes; its inputs are nextBy1 to
  // nextBy3 times inputs n to n + 2): with the memory four on, the outputs of the step's last sample.
  double lastByBand[2] = {};
  double lastByLow[2] = {};
  // One sample: s' = transition · s + input · x, y = output · s + direct · x.
  double transition[2][2] = {};
  double input[2] = {};
  double output[2] = {};
  double direct = 0.0;
  // The integrators' gain, which the memories are carried over to when they were made with another.
  double g = 0.0;
  double k = 0.0;
  // False when no stable filter has the design's coefficients: the samples pass.
  bool stable = false;
};
