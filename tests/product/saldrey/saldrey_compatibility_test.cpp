/*
 * Compares what a SaldreyPlugin shows a host and writes to a tree with recorded literals, so a
 * changed name, range, default, order or saved byte fails a test. For the host rows, RowText
 * flattens a parameter into one line, with its numbers written by Number and AppendRange. For
 * saved states, a fixture is stored into a YXMLItem, and the Graph item is compared as readable
 * text and as a hash of its bytes. Trees, saved or built by hand, are also loaded into another
 * fixture to check reading as well as writing. The tests share nothing but the constant tables.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "SaldreyFixture.h"
#include "storage/tree/YXMLItem.h"
#include "support/StoredAttributes.h"
#include "support/TreeText.h"
#include "support/Trees.h"

// What hosts and stored settings see of the module must not move when its insides do: its host
// rows and the trees it saves are compared with the ones an earlier build gave.
namespace {

// The rows an earlier build gave, in order: the module's own, then seven per band.
const char* const kOwnAndBandRows[] = {
      "Dry/Wet|Dry/Wet||Depth|004F85F8|t0|v0|k1|n0|1|d1|0.00 dB|+0.25 dB|+1.00 dB|+1.00 dB||p0.25|h0 [0 1 d1 s0.00025000000000000001/0.0025000000000000001]",
      "Shift|Shift||Shift|004F85F8|t0|v150200|k1|n0|0.5|d0.5|-24.00|-12.00|+24.00|0||p0.25|h1 [-24 24 d0 s0.0060000000000000001/0.059999999999999998]",
      "Gain|Gain|Output|Gain|004F85B8|t0|v0|k1|n0|0.5|d0.5|-24.00 dB|-12.00 dB|+24.00 dB|0.00 dB||p0.25|h2 [-24 24 d0 s0.012/0.12]",
      "Soft saturation|Soft saturation|Saturation|SoftSaturation|004F85F8|t0|v0|k1|n0|0|d0|0.00 dB|+0.25 dB|+1.00 dB|0.00 dB||p0.25|h3 [0 1 d0 s0.00025000000000000001/0.0025000000000000001]",
      "Smoothness|Smoothness||smooth|004F85FA|t0|v0|k1|n0|0.25|d0.25|0.00%|5.0%|20.0%|5.0%||p0.25|h4 [0 0.20000000000000001 d0.050000000000000003 s0.00025000000000000001/0.0025000000000000001]",
      "Average length|Average length|Averaging|average|004F85FA|t0|v0|k1|n0|0.059999999999999998|d0.059999999999999998|0.0000|1.2500|5.0000|0.3000||p0.25|h5 [0 5 d0.29999999999999999 s0.00025000000000000001/0.0025000000000000001]",
      "Nonlinear gain|Nonlinear gain||NonlinearGain|004F85F8|t0|v160700|k1|n0|0|d0|0.00 dB|+0.25 dB|+1.00 dB|0.00 dB||p0.25|h6 [0 1 d0 s0.00025000000000000001/0.0025000000000000001]",
      "RESERVED1|RESERVED1||slope|004F85FA|t0|v0|k1|n0|0.5|d0.5|0.00 dB|+1.50 dB|+6.00 dB|+3.00 dB||p0.25|h7 [0 6 d3 s0.0015/0.014999999999999999]",
      "RESERVED2|RESERVED2||overlap|004F85FA|t0|v0|k1|n0|0.625|d0.625|0.00 dB|+0.20 dB|+0.80 dB|+0.50 dB||p0.25|h8 [0 0.80000000000000004 d0.5 s0.00020000000000000001/0.002]",
      "RESERVED3|RESERVED3||channelmode|004F85FA|t0|v0|k3|n4|0.66666666666666663|d0.66666666666666663|Left|Left|Left and right|Mix||p0|h9",
      "RESERVED4|RESERVED4||analyzergain|004F85FA|t0|v0|k1|n0|0.5|d0.5|-24.00 dB|-12.00 dB|+24.00 dB|0.00 dB||p0.25|h10 [-24 24 d0 s0.012/0.12]",
      "RESERVED5|RESERVED5||psychoacousticsimulation|004F85FA|t0|v0|k4|n2|0|d0|Off|Off|On|Off||p1|h11",
      "EQ 1 - Enable 1|Enable 1|Enable||004F05FA|t0|v0|k4|n2|0|d1|Off|Off|On|Off||p1|h12",
      "EQ 1 - Frequency 1|Frequency 1|Frequency||004F05F9|t0|v0|k1|n0|0.090909090909090898|d0.090909090909090898|20.00 Hz|112.5 Hz|20.0 kHz|37.48 Hz||p0.25004084226113338|h13 [1.3010299956639813 4.3010299956639813 d1.573757268391254 s0.00075000000000000002/0.0074999999999999997]",
      "EQ 1 - Gain 1|Gain 1|Gain||004F05F9|t0|v0|k1|n0|0.5|d0.5|-24.00 dB|-12.00 dB|+24.00 dB|0.00 dB||p0.25|h14 [-24 24 d0 s0.012/0.12]",
      "EQ 1 - Q 1|Q 1|Q||004F05F9|t0|v0|k1|n0|0.87461685461084382|d0.87461685461084382|20.00|5.89|0.05|0.71||p0.25022831700269726|h15 [0 1 d0.87461685461084382 s0.00025000000000000001/0.0025000000000000001]",
      "EQ 1 - Type 1|Type 1|Type||004F05FA|t0|v0|k3|n10|0.22222222222222221|d0|Peak|LowShelf|Notch|LowShelf||p0.22222222222222221|h16",
      "EQ 1 - Harmonics 1|Harmonics 1|Harmonics||004F05F8|t0|v0|k1|n0|0.5|d0.5|-100.0%|-50.0%|100.0%|0.00%||p0.25|h17 [-1 1 d0 s0.00025000000000000001/0.0025000000000000001]",
      "EQ 1 - Harmonics semitones 1|Harmonics semitones 1|Semitones||004F05F8|t0|v0|k1|n0|0.23404255319148937|d0.23404255319148937|1.00|12.75|48.00|12.00||p0.25|h18 [1 48 d12 s0.00025000000000000001/0.0025000000000000001]",
      "EQ 2 - Enable 2|Enable 2|Enable||004F05FA|t0|v0|k4|n2|0|d1|Off|Off|On|Off||p1|h19",
      "EQ 2 - Frequency 2|Frequency 2|Frequency||004F05F9|t0|v0|k1|n0|0.1818181818181818|d0.1818181818181818|20.00 Hz|112.5 Hz|20.0 kHz|70.22 Hz||p0.25004084226113338|h20 [1.3010299956639813 4.3010299956639813 d1.8464845411185267 s0.00075000000000000002/0.0074999999999999997]",
      "EQ 2 - Gain 2|Gain 2|Gain||004F05F9|t0|v0|k1|n0|0.5|d0.5|-24.00 dB|-12.00 dB|+24.00 dB|0.00 dB||p0.25|h21 [-24 24 d0 s0.012/0.12]",
      "EQ 2 - Q 2|Q 2|Q||004F05F9|t0|v0|k1|n0|0.87461685461084382|d0.87461685461084382|20.00|5.89|0.05|0.71||p0.25022831700269726|h22 [0 1 d0.87461685461084382 s0.00025000000000000001/0.0025000000000000001]",
      "EQ 2 - Type 2|Type 2|Type||004F05FA|t0|v0|k3|n10|0|d0|Peak|LowShelf|Notch|Peak||p0.22222222222222221|h23",
      "EQ 2 - Harmonics 2|Harmonics 2|Harmonics||004F05F8|t0|v0|k1|n0|0.5|d0.5|-100.0%|-50.0%|100.0%|0.00%||p0.25|h24 [-1 1 d0 s0.00025000000000000001/0.0025000000000000001]",
      "EQ 2 - Harmonics semitones 2|Harmonics semitones 2|Semitones||004F05F8|t0|v0|k1|n0|0.23404255319148937|d0.23404255319148937|1.00|12.75|48.00|12.00||p0.25|h25 [1 48 d12 s0.00025000000000000001/0.0025000000000000001]",
      "EQ 3 - Enable 3|Enable 3|Enable||004F05FA|t0|v0|k4|n2|0|d1|Off|Off|On|Off||p1|h26",
      "EQ 3 - Frequency 3|Frequency 3|Frequency||004F05F9|t0|v0|k1|n0|0.27272727272727276|d0.27272727272727276|20.00 Hz|112.5 Hz|20.0 kHz|131.6 Hz||p0.25004084226113338|h27 [1.3010299956639813 4.3010299956639813 d2.1192118138457996 s0.00075000000000000002/0.0074999999999999997]",
      "EQ 3 - Gain 3|Gain 3|Gain||004F05F9|t0|v0|k1|n0|0.5|d0.5|-24.00 dB|-12.00 dB|+24.00 dB|0.00 dB||p0.25|h28 [-24 24 d0 s0.012/0.12]",
      "EQ 3 - Q 3|Q 3|Q||004F05F9|t0|v0|k1|n0|0.87461685461084382|d0.87461685461084382|20.00|5.89|0.05|0.71||p0.25022831700269726|h29 [0 1 d0.87461685461084382 s0.00025000000000000001/0.0025000000000000001]",
      "EQ 3 - Type 3|Type 3|Type||004F05FA|t0|v0|k3|n10|0|d0|Peak|LowShelf|Notch|Peak||p0.22222222222222221|h30",
      "EQ 3 - Harmonics 3|Harmonics 3|Harmonics||004F05F8|t0|v0|k1|n0|0.5|d0.5|-100.0%|-50.0%|100.0%|0.00%||p0.25|h31 [-1 1 d0 s0.00025000000000000001/0.0025000000000000001]",
      "EQ 3 - Harmonics semitones 3|Harmonics semitones 3|Semitones||004F05F8|t0|v0|k1|n0|0.23404255319148937|d0.23404255319148937|1.00|12.75|48.00|12.00||p0.25|h32 [1 48 d12 s0.00025000000000000001/0.0025000000000000001]",
      "EQ 4 - Enable 4|Enable 4|Enable||004F05FA|t0|v0|k4|n2|0|d1|Off|Off|On|Off||p1|h33",
      "EQ 4 - Frequency 4|Frequency 4|Frequency||004F05F9|t0|v0|k1|n0|0.36363636363636359|d0.36363636363636359|20.00 Hz|112.5 Hz|20.0 kHz|246.6 Hz||p0.25004084226113338|h34 [1.3010299956639813 4.3010299956639813 d2.3919390865730721 s0.00075000000000000002/0.0074999999999999997]",
      "EQ 4 - Gain 4|Gain 4|Gain||004F05F9|t0|v0|k1|n0|0.5|d0.5|-24.00 dB|-12.00 dB|+24.00 dB|0.00 dB||p0.25|h35 [-24 24 d0 s0.012/0.12]",
      "EQ 4 - Q 4|Q 4|Q||004F05F9|t0|v0|k1|n0|0.87461685461084382|d0.87461685461084382|20.00|5.89|0.05|0.71||p0.25022831700269726|h36 [0 1 d0.87461685461084382 s0.00025000000000000001/0.0025000000000000001]",
      "EQ 4 - Type 4|Type 4|Type||004F05FA|t0|v0|k3|n10|0|d0|Peak|LowShelf|Notch|Peak||p0.22222222222222221|h37",
      "EQ 4 - Harmonics 4|Harmonics 4|Harmonics||004F05F8|t0|v0|k1|n0|0.5|d0.5|-100.0%|-50.0%|100.0%|0.00%||p0.25|h38 [-1 1 d0 s0.00025000000000000001/0.0025000000000000001]",
      "EQ 4 - Harmonics semitones 4|Harmonics semitones 4|Semitones||004F05F8|t0|v0|k1|n0|0.23404255319148937|d0.23404255319148937|1.00|12.75|48.00|12.00||p0.25|h39 [1 48 d12 s0.00025000000000000001/0.0025000000000000001]",
      "EQ 5 - Enable 5|Enable 5|Enable||004F05FA|t0|v0|k4|n2|0|d1|Off|Off|On|Off||p1|h40",
      "EQ 5 - Frequency 5|Frequency 5|Frequency||004F05F9|t0|v0|k1|n0|0.45454545454545442|d0.45454545454545442|20.00 Hz|112.5 Hz|20.0 kHz|462.0 Hz||p0.25004084226113338|h41 [1.3010299956639813 4.3010299956639813 d2.6646663593003446 s0.00075000000000000002/0.0074999999999999997]",
      "EQ 5 - Gain 5|Gain 5|Gain||004F05F9|t0|v0|k1|n0|0.5|d0.5|-24.00 dB|-12.00 dB|+24.00 dB|0.00 dB||p0.25|h42 [-24 24 d0 s0.012/0.12]",
      "EQ 5 - Q 5|Q 5|Q||004F05F9|t0|v0|k1|n0|0.87461685461084382|d0.87461685461084382|20.00|5.89|0.05|0.71||p0.25022831700269726|h43 [0 1 d0.87461685461084382 s0.00025000000000000001/0.0025000000000000001]",
      "EQ 5 - Type 5|Type 5|Type||004F05FA|t0|v0|k3|n10|0|d0|Peak|LowShelf|Notch|Peak||p0.22222222222222221|h44",
      "EQ 5 - Harmonics 5|Harmonics 5|Harmonics||004F05F8|t0|v0|k1|n0|0.5|d0.5|-100.0%|-50.0%|100.0%|0.00%||p0.25|h45 [-1 1 d0 s0.00025000000000000001/0.0025000000000000001]",
      "EQ 5 - Harmonics semitones 5|Harmonics semitones 5|Semitones||004F05F8|t0|v0|k1|n0|0.23404255319148937|d0.23404255319148937|1.00|12.75|48.00|12.00||p0.25|h46 [1 48 d12 s0.00025000000000000001/0.0025000000000000001]",
      "EQ 6 - Enable 6|Enable 6|Enable||004F05FA|t0|v0|k4|n2|1|d1|Off|Off|On|On||p1|h47",
      "EQ 6 - Frequency 6|Frequency 6|Frequency||004F05F9|t0|v0|k1|n0|0.54545454545454553|d0.54545454545454553|20.00 Hz|112.5 Hz|20.0 kHz|865.8 Hz||p0.25004084226113338|h48 [1.3010299956639813 4.3010299956639813 d2.9373936320276179 s0.00075000000000000002/0.0074999999999999997]",
      "EQ 6 - Gain 6|Gain 6|Gain||004F05F9|t0|v0|k1|n0|0.5|d0.5|-24.00 dB|-12.00 dB|+24.00 dB|0.00 dB||p0.25|h49 [-24 24 d0 s0.012/0.12]",
      "EQ 6 - Q 6|Q 6|Q||004F05F9|t0|v0|k1|n0|0.87461685461084382|d0.87461685461084382|20.00|5.89|0.05|0.71||p0.25022831700269726|h50 [0 1 d0.87461685461084382 s0.00025000000000000001/0.0025000000000000001]",
      "EQ 6 - Type 6|Type 6|Type||004F05FA|t0|v0|k3|n10|0|d0|Peak|LowShelf|Notch|Peak||p0.22222222222222221|h51",
      "EQ 6 - Harmonics 6|Harmonics 6|Harmonics||004F05F8|t0|v0|k1|n0|0.5|d0.5|-100.0%|-50.0%|100.0%|0.00%||p0.25|h52 [-1 1 d0 s0.00025000000000000001/0.0025000000000000001]",
      "EQ 6 - Harmonics semitones 6|Harmonics semitones 6|Semitones||004F05F8|t0|v0|k1|n0|0.23404255319148937|d0.23404255319148937|1.00|12.75|48.00|12.00||p0.25|h53 [1 48 d12 s0.00025000000000000001/0.0025000000000000001]",
      "EQ 7 - Enable 7|Enable 7|Enable||004F05FA|t0|v0|k4|n2|0|d1|Off|Off|On|Off||p1|h54",
      "EQ 7 - Frequency 7|Frequency 7|Frequency||004F05F9|t0|v0|k1|n0|0.63636363636363635|d0.63636363636363635|20.00 Hz|112.5 Hz|20.0 kHz|1622 Hz||p0.25004084226113338|h55 [1.3010299956639813 4.3010299956639813 d3.2101209047548904 s0.00075000000000000002/0.0074999999999999997]",
      "EQ 7 - Gain 7|Gain 7|Gain||004F05F9|t0|v0|k1|n0|0.5|d0.5|-24.00 dB|-12.00 dB|+24.00 dB|0.00 dB||p0.25|h56 [-24 24 d0 s0.012/0.12]",
      "EQ 7 - Q 7|Q 7|Q||004F05F9|t0|v0|k1|n0|0.87461685461084382|d0.87461685461084382|20.00|5.89|0.05|0.71||p0.25022831700269726|h57 [0 1 d0.87461685461084382 s0.00025000000000000001/0.0025000000000000001]",
      "EQ 7 - Type 7|Type 7|Type||004F05FA|t0|v0|k3|n10|0|d0|Peak|LowShelf|Notch|Peak||p0.22222222222222221|h58",
      "EQ 7 - Harmonics 7|Harmonics 7|Harmonics||004F05F8|t0|v0|k1|n0|0.5|d0.5|-100.0%|-50.0%|100.0%|0.00%||p0.25|h59 [-1 1 d0 s0.00025000000000000001/0.0025000000000000001]",
      "EQ 7 - Harmonics semitones 7|Harmonics semitones 7|Semitones||004F05F8|t0|v0|k1|n0|0.23404255319148937|d0.23404255319148937|1.00|12.75|48.00|12.00||p0.25|h60 [1 48 d12 s0.00025000000000000001/0.0025000000000000001]",
      "EQ 8 - Enable 8|Enable 8|Enable||004F05FA|t0|v0|k4|n2|0|d1|Off|Off|On|Off||p1|h61",
      "EQ 8 - Frequency 8|Frequency 8|Frequency||004F05F9|t0|v0|k1|n0|0.72727272727272718|d0.72727272727272718|20.00 Hz|112.5 Hz|20.0 kHz|3040 Hz||p0.25004084226113338|h62 [1.3010299956639813 4.3010299956639813 d3.4828481774821629 s0.00075000000000000002/0.0074999999999999997]",
      "EQ 8 - Gain 8|Gain 8|Gain||004F05F9|t0|v0|k1|n0|0.5|d0.5|-24.00 dB|-12.00 dB|+24.00 dB|0.00 dB||p0.25|h63 [-24 24 d0 s0.012/0.12]",
      "EQ 8 - Q 8|Q 8|Q||004F05F9|t0|v0|k1|n0|0.87461685461084382|d0.87461685461084382|20.00|5.89|0.05|0.71||p0.25022831700269726|h64 [0 1 d0.87461685461084382 s0.00025000000000000001/0.0025000000000000001]",
      "EQ 8 - Type 8|Type 8|Type||004F05FA|t0|v0|k3|n10|0|d0|Peak|LowShelf|Notch|Peak||p0.22222222222222221|h65",
      "EQ 8 - Harmonics 8|Harmonics 8|Harmonics||004F05F8|t0|v0|k1|n0|0.5|d0.5|-100.0%|-50.0%|100.0%|0.00%||p0.25|h66 [-1 1 d0 s0.00025000000000000001/0.0025000000000000001]",
      "EQ 8 - Harmonics semitones 8|Harmonics semitones 8|Semitones||004F05F8|t0|v0|k1|n0|0.23404255319148937|d0.23404255319148937|1.00|12.75|48.00|12.00||p0.25|h67 [1 48 d12 s0.00025000000000000001/0.0025000000000000001]",
      "EQ 9 - Enable 9|Enable 9|Enable||004F05FA|t0|v0|k4|n2|0|d1|Off|Off|On|Off||p1|h68",
      "EQ 9 - Frequency 9|Frequency 9|Frequency||004F05F9|t0|v0|k1|n0|0.81818181818181823|d0.81818181818181823|20.00 Hz|112.5 Hz|20.0 kHz|5696 Hz||p0.25004084226113338|h69 [1.3010299956639813 4.3010299956639813 d3.7555754502094358 s0.00075000000000000002/0.0074999999999999997]",
      "EQ 9 - Gain 9|Gain 9|Gain||004F05F9|t0|v0|k1|n0|0.5|d0.5|-24.00 dB|-12.00 dB|+24.00 dB|0.00 dB||p0.25|h70 [-24 24 d0 s0.012/0.12]",
      "EQ 9 - Q 9|Q 9|Q||004F05F9|t0|v0|k1|n0|0.87461685461084382|d0.87461685461084382|20.00|5.89|0.05|0.71||p0.25022831700269726|h71 [0 1 d0.87461685461084382 s0.00025000000000000001/0.0025000000000000001]",
      "EQ 9 - Type 9|Type 9|Type||004F05FA|t0|v0|k3|n10|0|d0|Peak|LowShelf|Notch|Peak||p0.22222222222222221|h72",
      "EQ 9 - Harmonics 9|Harmonics 9|Harmonics||004F05F8|t0|v0|k1|n0|0.5|d0.5|-100.0%|-50.0%|100.0%|0.00%||p0.25|h73 [-1 1 d0 s0.00025000000000000001/0.0025000000000000001]",
      "EQ 9 - Harmonics semitones 9|Harmonics semitones 9|Semitones||004F05F8|t0|v0|k1|n0|0.23404255319148937|d0.23404255319148937|1.00|12.75|48.00|12.00||p0.25|h74 [1 48 d12 s0.00025000000000000001/0.0025000000000000001]",
      "EQ 10 - Enable 10|Enable 10|Enable||004F05FA|t0|v0|k4|n2|0|d1|Off|Off|On|Off||p1|h75",
      "EQ 10 - Frequency 10|Frequency 10|Frequency||004F05F9|t0|v0|k1|n0|0.90909090909090884|d0.90909090909090884|20.00 Hz|112.5 Hz|20.0 kHz|10.7 kHz||p0.25004084226113338|h76 [1.3010299956639813 4.3010299956639813 d4.0283027229367079 s0.00075000000000000002/0.0074999999999999997]",
      "EQ 10 - Gain 10|Gain 10|Gain||004F05F9|t0|v0|k1|n0|0.5|d0.5|-24.00 dB|-12.00 dB|+24.00 dB|0.00 dB||p0.25|h77 [-24 24 d0 s0.012/0.12]",
      "EQ 10 - Q 10|Q 10|Q||004F05F9|t0|v0|k1|n0|0.87461685461084382|d0.87461685461084382|20.00|5.89|0.05|0.71||p0.25022831700269726|h78 [0 1 d0.87461685461084382 s0.00025000000000000001/0.0025000000000000001]",
      "EQ 10 - Type 10|Type 10|Type||004F05FA|t0|v0|k3|n10|0.33333333333333331|d0|Peak|LowShelf|Notch|HighShelf||p0.22222222222222221|h79",
      "EQ 10 - Harmonics 10|Harmonics 10|Harmonics||004F05F8|t0|v0|k1|n0|0.5|d0.5|-100.0%|-50.0%|100.0%|0.00%||p0.25|h80 [-1 1 d0 s0.00025000000000000001/0.0025000000000000001]",
      "EQ 10 - Harmonics semitones 10|Harmonics semitones 10|Semitones||004F05F8|t0|v0|k1|n0|0.23404255319148937|d0.23404255319148937|1.00|12.75|48.00|12.00||p0.25|h81 [1 48 d12 s0.00025000000000000001/0.0025000000000000001]",
};
// The rows of the plug-in base that follow them, by name.
const char* const kBaseRowNames[] = {"HQ oversampling", "Bypass", "Oversampling (normal)", "Oversampling (offline)"};

// Two views of one saved Graph item. The text tells a reader which field moved when a comparison
// fails; the hash also covers whatever of the written bytes the text form does not show.
struct SavedGraph {
  // Points stand in band order, and a field at its default is left out. In the fresh tree the
  // sixth point is just its X, since that band is on and a plain Peak, while its neighbours carry
  // Enabled=0. A point's child items follow it in parentheses.
  const char* tree;
  // The sixteen hex digits BytesHash gives for the SavedBytes of the same item. Both strings of an
  // entry have to be replaced together when the stored form is changed on purpose.
  const char* bytesHash;
};
// "Graph" as an earlier build saved it: fresh, then after EditBands.
const SavedGraph kSavedGraphs[] = {
    {"Graph(point{X=1.57375726839;Enabled=0;type=LowShelf},point{X=1.84648454112;Enabled=0},point{X=2.11921181385;Enabled=0},point{X=2.39193908657;Enabled=0},point{X=2.6646663593;Enabled=0},point{X=2.93739363203},point{X=3.21012090475;Enabled=0},point{X=3.48284817748;Enabled=0},point{X=3.75557545021;Enabled=0},point{X=4.02830272294;Enabled=0;type=HighShelf})",
     "0248959dc3b522b0"},
    {"Graph(point{X=1.57375726839;Enabled=0;type=LowShelf},point{X=2.39794000867;Y=4.5;Enabled=0;q=2.5;type=Notch;L=0},point{X=2.11921181385;Enabled=0},point{X=2.39193908657;type=LowPass;Order=2;Harmonics.Depth=-0.25;Harmonics.MaxCount=5;Harmonics.Semitones=7;Harmonics.Linear=1;R=0;Mute=1}(Harmonics{Item0=0;Item15=0}),point{X=2.6646663593;Enabled=0},point{X=2.93739363203;Enabled=0},point{X=3.21012090475;Enabled=0},point{X=3.48284817748;Enabled=0},point{X=3.75557545021;Enabled=0},point{X=4.02830272294;Y=-24;Enabled=0;type=HighShelf})",
     "0219c803996cb217"},
};
// The attributes of the module item itself, outside Graph. One list serves both saved states,
// since EditBands touches nothing but bands, and it is compared as a vector, so the order counts
// too.
const char* const kModuleAttributes[] = {"#=3:1", "MaxLFOBlockSize=1:32"};

// Seventeen significant digits are enough to tell any two doubles apart, so a default or step that
// moves by its last bit changes the row text. That is why 0.2 appears in the table as
// 0.20000000000000001. The longest such text, with sign, point and a three-digit exponent, has 24
// characters, well inside the buffer.
std::string Number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// Adds the range of a value that holds numbers of type T, or leaves the line as it was and answers
// false, so RowText can try one type after another on the same line.
template <class T>
bool AppendRange(std::string& line, YValue* value) {
  // The cast asks the object for its real type, and a null value gives a null result as well, so a
  // parameter without a value takes the same way out as one of another type.
  auto* numeric = dynamic_cast<YNumericValue<T>*>(value);
  if (numeric == nullptr) return false;
  // The order is minimum, maximum, default after d, then Inc and MaxInc after s; the output gain
  // gives [-24 24 d0 s0.012/0.12]. These are in the parameter's own units, unlike the normalised
  // numbers earlier in the row: a frequency runs from 1.30103 to 4.30103, the log10 of 20 Hz and
  // 20 kHz.
  line += " [" + Number(numeric->Min) + " " + Number(numeric->Max) + " d" + Number(numeric->Default) + " s" +
          Number(numeric->Inc) + "/" + Number(numeric->MaxInc) + "]";
  return true;
}

// One host row: its name, the parameter's names, flags, tag, version, kind, steps, its value and
// default normalised, the texts at 0, ¼ and 1 and at its value, and its range when it has one.
std::string RowText(const YAudioPluginBase::Parameter& row) {
  // The row carries its own name beside the parameter's three: the first band's gain is listed as
  // EQ 1 - Gain 1, while its parameter has Name Gain 1, HostName Gain and an empty ShortName. An
  // empty name still leaves its bars, so the fields after it keep their places.
  YParameter& p = *row.parameter;
  std::string line = std::string(row.name) + "|" + Printable(YString(p.Name)) + "|" + Printable(YString(p.HostName)) +
                     "|" + Printable(YString(p.ShortName));
  char flags[64];
  // With 32-bit fields the longest text is 61 characters: nine for the bar and eight hex digits,
  // and thirteen for each of the four signed numbers. With its terminator that fits the buffer.
  std::snprintf(flags, sizeof flags, "|%08X|t%d|v%d|k%d|n%d", p.Flags, p.Tag, p.Version, p.GetKind(),
                p.GetStepCount());
  line += flags;
  // The value and the default are separate facts, and a fresh module need not stand at its
  // defaults. EQ 1 - Enable 1 reads 0 with d1, and EQ 1 - Type 1 reads 0.2222 with d0, because the
  // starting layout has this band off and as a low shelf.
  line += "|" + Number(p.GetNormalized()) + "|d" + Number(p.GetDefaultNormalized());
  // The quarter shows how the scale bends, which the two ends cannot. On a frequency row it lands
  // at 1.30103 + 0.25 * 3 = 2.05103, hence 112.5 Hz, and on the ten-step type row at 0.25 * 9 =
  // 2.25, which gives entry 2, LowShelf.
  for (double x : {0.0, 0.25, 1.0}) line += "|" + Printable(p.GetTextForNormalized(x));
  // After the current text and unit comes the quarter's text read back as a number, which pins the
  // parser along with the formatter. Display rounding shows here: 112.5 Hz reads back as 0.25004,
  // not 0.25, and LowShelf as 2/9. The host index follows, and in the table it equals the row's
  // position. The last suffix appears when a parameter's Plugin is not the row's owner; no
  // recorded row has it, so such a row fails.
  line += "|" + Printable(p.GetText()) + "|" + Printable(p.GetUnitLabel()) + "|p" +
          Number(p.ParseNormalized(p.GetTextForNormalized(0.25))) + "|h" + std::to_string(p.HostIndex) +
          (p.Plugin == row.owner ? "" : "|foreign owner");
  // A value holds one number type, so the second is tried when the first does not fit. Its answer
  // is not needed: a row with no numeric range, such as a switch or a type list, simply ends at
  // its host index.
  if (!AppendRange<double>(line, p.GetValue())) AppendRange<std::int32_t>(line, p.GetValue());
  return line;
}

// FNV-1a over the bytes a save writes.
std::string BytesHash(const std::string& bytes) {
  // The 64-bit offset basis, which is also the result for empty input.
  std::uint64_t hash = 14695981039346656037ull;
  // Reading the bytes as unsigned char matters where plain char is signed: byte E9 would otherwise
  // be widened to FFFFFFFFFFFFFFE9 and flip the upper bits as well. The xor comes before the
  // multiply, and the product wraps modulo 2^64, which unsigned arithmetic defines.
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  char text[20];
  // The padding to sixteen digits keeps a leading zero, which both recorded graph hashes have. The
  // cast is there because the type behind std::uint64_t differs between platforms, while llx wants
  // unsigned long long.
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// Bands moved away from the default layout in every stored field.
void EditBands(SaldreyFixture& fixture) {
  // Bands count from 0, so this is the second point of the tree. It is off in the default layout
  // and is left so, which is why the edited tree still has Enabled=0 here.
  auto& b1 = fixture.Band(1);
  // X is the log10 of the frequency: 250 Hz is saved as 2.39794000867.
  b1.X = std::log10(250.0);
  b1.Y = 4.5;
  // The band keeps a width and the tree a q. The 2.5 put in here through BandQToWidth has to come
  // out as q=2.5, so the saved text checks the way back too.
  b1.Width = BandQToWidth(2.5);
  b1.Type = YFilterSection::Notch;
  b1.L = false;
  auto& b3 = fixture.Band(3);
  // On is the default of this field, so switching the band on removes Enabled from its point
  // instead of adding an attribute.
  b3.Enabled = true;
  // The order of these assignments has no bearing on the tree: Order is set before Type here and
  // is written after it.
  b3.Order = 2;
  b3.Type = YFilterSection::LowPass;
  b3.HarmonicsDepth = -0.25;
  b3.HarmonicsMaxCount = 5;
  b3.HarmonicsSemitones = 7.0;
  b3.HarmonicsLinear = true;
  // Switches are on unless stored otherwise, so these two are what the Harmonics child item holds,
  // as Item0 and Item15. The number in the name is the index used here.
  b3.HarmonicSwitches[0] = false;
  b3.HarmonicSwitches[15] = false;
  b3.Mute = true;
  b3.R = false;
  // The one band that is on in a fresh module. With it off, band 3 is the only enabled band of the
  // edited state.
  fixture.Band(5).Enabled = false;
  // The lowest gain the range allows, set on a band that is off: its settings are saved all the
  // same.
  fixture.Band(9).Y = -24.0;
}

}  // namespace

TEST(SaldreyCompatibility, HostRowsAreThoseOfEarlierBuilds) {
  SaldreyFixture fixture;
  // The call below names its base class, so it runs that version whatever SaldreyPlugin overrides.
  // It has to come before the row count is read.
  SaldreyPlugin& plugin = *fixture.plugin;
  // A module kind leaves its table to the chain; here it is made as the chain would.
  plugin.YAudioPluginBase::UpdateParameterOrder(true);
  // Twelve rows of the module and seven for each of the ten bands make 82.
  const std::size_t own = std::size(kOwnAndBandRows);
  // The count has to hold before the loops run, so this is an ASSERT: with more than 86 rows, the
  // second loop would read past the end of kBaseRowNames.
  ASSERT_EQ(static_cast<std::size_t>(plugin.GetRowCount()), own + std::size(kBaseRowNames));
  for (std::size_t i = 0; i < own; ++i) {
    // Comparing by position pins the order as well: two rows that swap places fail here though
    // both texts still exist.
    EXPECT_EQ(RowText(*plugin.GetRow(static_cast<std::int32_t>(i))), kOwnAndBandRows[i]) << "row " << i;
  }
  // The base's rows start at 82, so i - own turns 82 into entry 0. Their names alone are compared;
  // a changed range or default in one of them does not fail here.
  for (std::size_t i = own; i < static_cast<std::size_t>(plugin.GetRowCount()); ++i) {
    EXPECT_EQ(std::string(plugin.GetRow(static_cast<std::int32_t>(i))->name), kBaseRowNames[i - own]) << "row " << i;
  }
}

TEST(SaldreyCompatibility, SavedStatesAreThoseOfEarlierBuilds) {
  SaldreyFixture fresh;
  SaldreyFixture edited;
  EditBands(edited);
  // The position ties a fixture to its entry in kSavedGraphs: fresh is 0, edited is 1.
  SaldreyFixture* const fixtures[] = {&fresh, &edited};
  for (std::size_t i = 0; i < std::size(kSavedGraphs); ++i) {
    YXMLItem saved("Module");
    // Store serves both directions; the Saving or Loading wrapper around the tree picks which.
    fixtures[i]->plugin->Store(Saving(saved));
    const YXMLItem* graph = saved.FindSubItem("Graph");
    // The lines below dereference the pointer, so a missing Graph has to end the test here.
    ASSERT_NE(graph, nullptr) << i;
    EXPECT_EQ(TreeText(*graph), kSavedGraphs[i].tree) << i;
    EXPECT_EQ(BytesHash(SavedBytes(*graph, false)), kSavedGraphs[i].bytesHash) << i;
    EXPECT_EQ(StoredAttributes(saved), std::vector<std::string>(std::begin(kModuleAttributes), std::end(kModuleAttributes)))
        << i;
    // Loaded into another instance and saved again, the whole state keeps its bytes.
    SaldreyFixture other;
    // The target is a fresh fixture, so whatever the load fails to set stays at the default layout
    // and shows. For the edited state that includes switching band 5 off, which starts on.
    other.plugin->Store(Loading(saved));
    YXMLItem again("Module");
    other.plugin->Store(Saving(again));
    // The comparison takes the whole module item, not Graph alone, so a value stored elsewhere in
    // it must survive the trip too.
    EXPECT_EQ(SavedBytes(again, false), SavedBytes(saved, false)) << i;
  }
}

// A tree another build or a hand wrote: fewer bands, names in other cases, an all-pass, values
// out of range and the older form of the harmonic switches. What loads is saved as before.
TEST(SaldreyCompatibility, ForeignGraphLoadsAndSavesAsBefore) {
  // Points are matched to bands by position, so the two built below become bands 0 and 1.
  YXMLItem tree("Module");
  YXMLItem* graph = tree.AddSubItem("Graph");
  // The case of an item name does not matter: this point's values do arrive in the first band.
  YXMLItem* first = graph->AddSubItem("POINT");
  // Above the range, whose top is log10(20000) = 4.30103, and loaded as that limit.
  first->SetAttribute("X", DoubleValue(5.0));
  // An unoffered type gives Peak and does not keep the band's former one: band 0 starts as
  // LowShelf, yet its saved point has no type, which stands for Peak.
  first->SetAttribute("type", TextValue("AllPass"));
  first->SetAttribute("q", DoubleValue(40.0));
  // Not a number is not kept. The saved point has no Harmonics.Depth, so the depth ended at its
  // default of 0.
  first->SetAttribute("Harmonics.Depth", TextValue("nan"));
  // This point has no X. It loads as 1.30103, the lower end of the range, and not as the 1.84648
  // where band 1 stands in a fresh module.
  YXMLItem* second = graph->AddSubItem("point");
  // Below the gain range, and loaded as its lower end, -24.
  second->SetAttribute("Y", DoubleValue(-40.0));
  second->SetAttribute("type", TextValue("lowpass"));
  // A point without this attribute comes out on, as the first one does even though band 0 is off
  // in a fresh module.
  second->SetAttribute("Enabled", Int32Value(0));
  // The older form puts a switch in a child item with a value attribute. It is read, but the save
  // writes Harmonics{Item3=0}, with the switch as an attribute of Harmonics.
  second->AddSubItem("Harmonics")->AddSubItem("Item3")->SetAttribute("value", TextValue("0"));
  SaldreyFixture fixture;
  fixture.plugin->Store(Loading(tree));
  YXMLItem saved("Module");
  fixture.plugin->Store(Saving(saved));
  const YXMLItem& back = *saved.FindSubItem("Graph");
  // Bands 2 to 9 had no point. They show the X and type of the default layout but are off, band 5
  // included, which is on in a fresh module. The result is therefore not the fresh tree with two
  // points replaced.
  EXPECT_EQ(TreeText(back),
            "Graph(point{X=4.30102999566;q=0.05},point{X=1.30102999566;Y=-24;Enabled=0;type=LowPass}(Harmonics{Item3=0}),"
            "point{X=2.11921181385;Enabled=0},point{X=2.39193908657;Enabled=0},point{X=2.6646663593;Enabled=0},"
            "point{X=2.93739363203;Enabled=0},point{X=3.21012090475;Enabled=0},point{X=3.48284817748;Enabled=0},"
            "point{X=3.75557545021;Enabled=0},point{X=4.02830272294;Enabled=0;type=HighShelf})");
  EXPECT_EQ(BytesHash(SavedBytes(back, false)), "dff9d96ad3d701cb");
  // The tree leaves out a Peak type, so this asks the band itself.
  EXPECT_EQ(fixture.Band(0).Type, YFilterSection::Peak) << "the all-pass is no type a band offers";
}
