// The curve kinds that have their own AVX-512 saturation kernels, one row per kind in kind order:
// SATURATION_KIND(kind, forms), kind 0 to 6 (kinds 7 and 8 are the folding uses of 1 and 6) and
// forms the kind's SaturationForms (SaturationFrame512.h), defined in the kind's own file of this
// folder. A kind plugs into the selector by its row here and that file alone; a kind without a
// row, and every form a row leaves null, is handed out as the AVX2 build's kernel.
//
// Every consumer defines SATURATION_KIND, includes this file and undefines it; there is no include
// guard on purpose.

SATURATION_KIND(0, SineSaturationForms)
SATURATION_KIND(1, PolynomialSaturationForms)
SATURATION_KIND(2, QuadraticSaturationForms)
SATURATION_KIND(3, RationalSaturationForms)
SATURATION_KIND(4, TanhSaturationForms)
SATURATION_KIND(5, RationalTanhSaturationForms)
SATURATION_KIND(6, ArctanSaturationForms)
