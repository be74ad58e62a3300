// The slots that have an AVX-512 body, one row per slot: AVX512_BODY(name). At the AVX-512 level
// the kernel table binds these bodies; every other slot bound to that build runs its AVX2 body
// where there is one, else its SSE2 body. A new body is one row here, in its group, and its
// definition in this folder.
//
// Every consumer defines AVX512_BODY, includes this file and undefines it; there is no include
// guard on purpose.

// Wave-table readers and waveform transformation modes (slots 0-33)

// Vector arithmetic, channel, pair and complex kernels (slots 34-61)
AVX512_BODY(AnyAboveThreshold)

// Envelope curves and double-precision utilities (slots 63-116)

// Table resampler (slot 118)

// Saturation selector (slot 120)

// Filter sections and the cascade (slots 121-129)
