#pragma once

class YFilterSection;

// The two sections of the loudness weighting at a rate: a +4 dB high shelf at 1501.5 Hz, then a
// high-pass at 38.05 Hz whose pass band is raised by 0.0432 dB to the weighting's reference gain.
void DesignLoudnessWeighting(YFilterSection* sections, double rate);
