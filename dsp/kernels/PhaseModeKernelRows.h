// The mode kernels that bend the phase before the table is read (modes 1 to 18) of the builds with
// fused multiply-add, one row a slot over the frames and steps of the build that includes this
// file inside its namespace: PhaseMode, ValueMode, MirroredMode, WindowedMode and InvertAfterMode,
// and the steps from Skew to MirrorAfter, Crossfade and the Tukey and Hann windows. There is no
// include guard on purpose.

MODE_KERNEL(ModeSkew, PhaseMode<Skew<false>>)
MODE_KERNEL(ModeBend, PhaseMode<Bend<false>>)
MODE_KERNEL(ModeCompress, PhaseMode<Compress>)
MODE_KERNEL(ModeMultiply, PhaseMode<Multiply>)
MODE_KERNEL(ModeMultiplyTapered, WindowedMode<Multiply, Tukey>)
MODE_KERNEL(ModeMultiplyHann, WindowedMode<Multiply, Hann>)
MODE_KERNEL(ModeRingSine, ValueMode<RingSine>)
MODE_KERNEL(ModeAccelerate, PhaseMode<Quadratic>)
MODE_KERNEL(ModeAccelerateTapered, WindowedMode<Quadratic, Tukey>)
MODE_KERNEL(ModeAccelerateHann, WindowedMode<Quadratic, Hann>)
MODE_KERNEL(ModeSCurve, PhaseMode<Curve>)
MODE_KERNEL(ModeShift, PhaseMode<Offset>)
MODE_KERNEL(ModeSplitCycle, PhaseMode<SplitPeriod>)
MODE_KERNEL(ModeSkewMirrored, PhaseMode<Skew<true>>)
MODE_KERNEL(ModeBendMirrored, PhaseMode<Bend<true>>)
MODE_KERNEL(ModeMirrorAfter, PhaseMode<MirrorAfter>)
MODE_KERNEL(ModeBlendReversed, MirroredMode<Crossfade>)
MODE_KERNEL(ModeInvertAfter, InvertAfterMode)
