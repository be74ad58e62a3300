// The two-read frame of the mode kernels, written once over the ReadTable and ModeChunk of the
// build that includes this file inside its own unnamed namespace, so each build compiles its own
// copy for its own instructions. There is no include guard on purpose.

// Per chunk, with 64-byte aligned scratch on the stack: the table at the phases into the output
// and at the phases moved by move(to, phases, start, n) into scratch; then join(output, movedRead,
// start, n) of the two reads into the output.
template <class Move, class Join>
void TwoReadMode(const float* table, float* output, const float* phases, int count, bool cubic, Move move,
                 Join join) {
  alignas(64) float moved[ModeChunk];
  alignas(64) float movedRead[ModeChunk];
  for (int start = 0; start < count; start += ModeChunk) {
    const int n = std::min(ModeChunk, count - start);
    move(moved, phases + start, start, n);
    ReadTable(table, output + start, phases + start, n, cubic);
    ReadTable(table, movedRead, moved, n, cubic);
    join(output + start, movedRead, start, n);
  }
}
