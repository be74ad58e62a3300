#pragma once

// The creators of the thirty value types of the GUI description language: the numeric and
// enumeration types of the parameters layer and the three this layer adds over the modulators
// and the signal generator ("panorama", "pitch", "signalgeneratorshape"). Install puts them into
// the registry at start-up; GUI thread only.
namespace DescribedValueCreators {

void Install();
// Takes every value creator out again (tests that install their own).
void Uninstall();

}  // namespace DescribedValueCreators
