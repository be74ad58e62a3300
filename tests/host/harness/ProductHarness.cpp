/*
 * Loads the plug-in library and drives it through its VST 2 and VST 3 exports, with helpers to
 * rewrite saved state and to measure heap and time. Both product classes go from symbol lookup
 * through setup to a running processor in their constructors, and undo it in reverse in their
 * destructors, so the library has to outlive them. InChild runs a test body in a forked process
 * and brings its figures back through a pipe, so the body's results have to be plain doubles.
 */
#include "ProductHarness.h"

#include <dlfcn.h>
#include <malloc.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <zlib.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVORY_HARNESS_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KELVORY_HARNESS_ASAN 1
#endif
#ifdef KELVORY_HARNESS_ASAN
// The sanitizer runtime's own count, since it replaces the C library's allocator.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

std::intptr_t HostCallback(vst2::Effect*, std::int32_t opcode, std::int32_t, std::intptr_t, void*, float) {
  return opcode == vst2::kHostVersion ? 2400 : 0;
}

// Announced to the plug-in as the largest block, so both Process methods cut longer requests to
// it.
constexpr std::int32_t kMaxBlock = 512;

}  // namespace

// RTLD_NOW resolves every function at once, so a missing one fails here and leaves handle null
// instead of ending a test midway.
ProductLibrary::ProductLibrary() { handle = dlopen(KELVORY_PRODUCT_LIBRARY, RTLD_NOW | RTLD_LOCAL); }

ProductLibrary::~ProductLibrary() {
  if (handle != nullptr) dlclose(handle);
}

void* ProductLibrary::Symbol(const char* name) const { return handle != nullptr ? dlsym(handle, name) : nullptr; }

// Needs an open library. Sample rate and block size are set while the plug-in is still off;
// kMainsChanged with 1 then lets it prepare for them.
VST2Product::VST2Product(const ProductLibrary& library) {
  auto main = reinterpret_cast<vst2::Effect* (*)(vst2::HostCallback)>(library.Symbol("VSTPluginMain"));
  effect = main(HostCallback);
  effect->dispatcher(effect, vst2::kOpen, 0, 0, nullptr, 0.0f);
  effect->dispatcher(effect, vst2::kSetSampleRate, 0, 0, nullptr, 48000.0f);
  effect->dispatcher(effect, vst2::kSetBlockSize, 0, kMaxBlock, nullptr, 0.0f);
  effect->dispatcher(effect, vst2::kMainsChanged, 0, 1, nullptr, 0.0f);
  effect->dispatcher(effect, vst2::kStartProcess, 0, 0, nullptr, 0.0f);
  for (auto& channel : in) channel.assign(kMaxBlock, 0.0f);
  for (auto& channel : out) channel.assign(kMaxBlock, 0.0f);
}

VST2Product::~VST2Product() {
  effect->dispatcher(effect, vst2::kStopProcess, 0, 0, nullptr, 0.0f);
  effect->dispatcher(effect, vst2::kMainsChanged, 0, 0, nullptr, 0.0f);
  // The plug-in frees its effect on kClose, so nothing may use the pointer afterwards.
  effect->dispatcher(effect, vst2::kClose, 0, 0, nullptr, 0.0f);
}

std::string VST2Product::Name(std::int32_t index) {
  char text[256] = {};
  effect->dispatcher(effect, vst2::kGetParamName, index, 0, text, 0.0f);
  return text;
}

Bytes VST2Product::Save() {
  void* data = nullptr;
  const std::intptr_t size = effect->dispatcher(effect, vst2::kGetChunk, 0, 0, &data, 0.0f);
  if (data == nullptr || size <= 0) return {};
  // The chunk's memory belongs to the plug-in, so the bytes are copied out before another call can
  // replace them.
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  return Bytes(bytes, bytes + size);
}

bool VST2Product::Load(const Bytes& chunk) {
  // The dispatcher takes a mutable pointer, which the caller's const chunk must not be exposed to.
  Bytes copy = chunk;
  return effect->dispatcher(effect, vst2::kSetChunk, 0, static_cast<std::intptr_t>(copy.size()), copy.data(), 0.0f) != 0;
}

void VST2Product::Process(std::int32_t frames, float peak, double frequency) {
  frames = std::min(frames, kMaxBlock);
  for (std::int32_t i = 0; i < frames; ++i) {
    const float sample = peak * static_cast<float>(std::sin(phase));
    // The phase lives on between calls, so blocks join without a step even when the frequency
    // changes. At 997 Hz it advances about 0.1305 radians a sample.
    phase += 2.0 * M_PI * frequency / 48000.0;
    in[0][i] = in[1][i] = sample;
  }
  float* inputs[2] = {in[0].data(), in[1].data()};
  float* outputs[2] = {out[0].data(), out[1].data()};
  effect->processReplacing(effect, inputs, outputs, frames);
}

VST3Product::VST3Product(const ProductLibrary& library) {
  auto entry = reinterpret_cast<bool (*)(void*)>(library.Symbol("ModuleEntry"));
  moduleExit = reinterpret_cast<bool (*)()>(library.Symbol("ModuleExit"));
  // The module has to be entered before its factory is asked for.
  entry(library.handle);
  factory = reinterpret_cast<vst3::IPluginFactory* (*)()>(library.Symbol("GetPluginFactory"))();
  vst3::PClassInfo info{};
  factory->getClassInfo(0, &info);
  void* object = nullptr;
  factory->createInstance(info.cid, IID(vst3::kIComponentID), &object);
  component = static_cast<vst3::IComponent*>(object);
  // Processor and controller are interfaces of the component's own object, and each successful
  // query adds a reference that the destructor releases.
  component->queryInterface(IID(vst3::kIAudioProcessorID), &object);
  processor = static_cast<vst3::IAudioProcessor*>(object);
  component->queryInterface(IID(vst3::kIEditControllerID), &object);
  controller = static_cast<vst3::IEditController*>(object);
  component->initialize(host.AsUnknown());
  vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, kMaxBlock, 48000.0};
  processor->setupProcessing(&setup);
  vst3::SpeakerArrangement stereo = vst3::kArrangementStereo;
  processor->setBusArrangements(&stereo, 1, &stereo, 1);
  component->setActive(1);
  processor->setProcessing(1);
}

VST3Product::~VST3Product() {
  processor->setProcessing(0);
  component->setActive(0);
  component->terminate();
  controller->release();
  processor->release();
  component->release();
  factory->release();
  // Comes last: it shuts down the module that the releases above still run code in.
  moduleExit();
}

vst3::ParamID VST3Product::Id(std::int32_t index) {
  vst3::ParameterInfo info{};
  controller->getParameterInfo(index, &info);
  return info.id;
}

std::string VST3Product::Name(std::int32_t index) {
  vst3::ParameterInfo info{};
  controller->getParameterInfo(index, &info);
  return Narrow(info.title);
}

void VST3Product::Set(std::int32_t index, float value) {
  const vst3::ParamID id = Id(index);
  controller->setParamNormalized(id, value);
  // The controller's value alone does not reach the processor, which takes changes only with a
  // block.
  Flush(id, value);
}

void VST3Product::Process(std::int32_t frames, float peak) {
  StereoBlock block(std::min(frames, kMaxBlock));
  block.FillInput([&](std::int32_t, std::int32_t i) {
    // The sine starts at phase zero in every block, unlike the VST 2 one, so equal calls send
    // equal input.
    return peak * static_cast<float>(std::sin(2.0 * M_PI * 997.0 * i / 48000.0));
  });
  processor->process(&block.data);
  for (int c = 0; c < 2; ++c) out[c] = std::move(block.out[c]);
}

Bytes VST3Product::Save() {
  MemoryBStream stream;
  if (component->getState(&stream) != vst3::kResultOk) return {};
  return stream.bytes;
}

bool VST3Product::Load(const Bytes& state) {
  MemoryBStream stream(state);
  if (component->setState(&stream) != vst3::kResultOk) return false;
  // setState has already read the first stream, so the controller gets one that starts at the
  // beginning.
  MemoryBStream again(state);
  controller->setComponentState(&again);
  return true;
}

void VST3Product::Flush(vst3::ParamID id, double value) {
  StereoBlock block(0);
  FakeParameterChanges changes;
  changes.Add(id, {{0, value}});
  block.data.inputParameterChanges = &changes;
  processor->process(&block.data);
}

Bytes Inflate(const Bytes& chunk) {
  z_stream stream{};
  inflateInit(&stream);
  stream.next_in = const_cast<Bytef*>(chunk.data());
  stream.avail_in = static_cast<uInt>(chunk.size());
  Bytes tree;
  std::uint8_t buffer[65536];
  int result = Z_OK;
  // Each pass empties up to 64 KiB into the tree: 150,000 bytes take three passes, the last adding
  // 18,928. A chunk that is cut short or damaged ends the loop with an error code, and the partial
  // tree is dropped for an empty result.
  while (result == Z_OK) {
    stream.next_out = buffer;
    stream.avail_out = sizeof(buffer);
    result = inflate(&stream, Z_NO_FLUSH);
    tree.insert(tree.end(), buffer, buffer + (sizeof(buffer) - stream.avail_out));
  }
  inflateEnd(&stream);
  return result == Z_STREAM_END ? tree : Bytes{};
}

Bytes Deflate(const Bytes& tree) {
  // compress2 needs room for the worst case; it then writes the true length back into size, to
  // which the chunk is trimmed.
  uLongf size = compressBound(static_cast<uLong>(tree.size()));
  Bytes chunk(size);
  if (compress2(chunk.data(), &size, tree.data(), static_cast<uLong>(tree.size()), 9) != Z_OK) return {};
  chunk.resize(size);
  return chunk;
}

std::int32_t ReplaceStoredDoubles(Bytes& tree, const std::string& key, double value) {
  // An attribute is 'A', its name, a zero, then the value's kind letter: 'd' and eight bytes.
  std::string pattern = "A" + key;
  // Pushed as a character, because appending a string literal would stop at its zero.
  pattern.push_back('\0');
  pattern.push_back('d');
  std::int32_t count = 0;
  // A match counts only with room for its value: for a key of one letter the pattern is 4 bytes,
  // so 12 must remain.
  for (auto at = tree.begin();
       (at = std::search(at, tree.end(), pattern.begin(), pattern.end())) != tree.end() &&
       tree.end() - at >= static_cast<std::ptrdiff_t>(pattern.size() + sizeof(double));) {
    at += static_cast<std::ptrdiff_t>(pattern.size());
    // The value can lie at any address, so it is copied bytewise instead of assigned through a
    // double pointer.
    std::memcpy(&*at, &value, sizeof(double));
    ++count;
  }
  return count;
}

std::int64_t HeapInUse() {
#ifdef KELVORY_HARNESS_ASAN
  return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
  const struct mallinfo2 info = mallinfo2();
  // Large blocks are mapped outside the arenas and counted in hblkhd, so both fields are needed.
  return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
#endif
}

namespace {

std::int64_t AddressSpaceInUse() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The kernel gives the figure in kB: "VmSize: 2048 kB" becomes 2,097,152 bytes.
    if (line.rfind("VmSize:", 0) == 0) return std::atoll(line.c_str() + 7) * 1024;
  }
  return 0;
}

}  // namespace

std::optional<std::vector<double>> InChild(const std::function<std::vector<double>()>& body, std::int64_t addressRoom,
                                           unsigned seconds) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return std::nullopt;
  // Text still buffered at the fork would be copied into the child and printed twice.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    // Room above what the process maps already: under the address sanitizer that is terabytes of
    // reserved shadow.
    const auto limit = static_cast<rlim_t>(AddressSpaceInUse() + addressRoom);
    const struct rlimit cap{limit, limit};
    setrlimit(RLIMIT_AS, &cap);
    // The alarm's signal ends the child by default, which the parent sees as no normal exit.
    alarm(seconds);
    const std::vector<double> figures = body();
    std::fflush(nullptr);
    const std::size_t size = figures.size() * sizeof(double);
    const char* data = reinterpret_cast<const char*>(figures.data());
    // A pipe may accept only part of the data per call, so the loop goes on from what was written.
    for (std::size_t done = 0; done < size;) {
      const ssize_t written = write(pipeEnds[1], data + done, size - done);
      if (written <= 0) _exit(3);
      done += static_cast<std::size_t>(written);
    }
    close(pipeEnds[1]);
    // _exit skips the exit handlers and static destructors inherited from the test program; hence
    // the flush by hand above.
    _exit(0);
  }
  // While the parent held this end open, its read loop would never see the end of the data.
  close(pipeEnds[1]);
  if (child < 0) {
    close(pipeEnds[0]);
    return std::nullopt;
  }
  std::vector<char> received;
  char buffer[4096];
  // Reading comes before waitpid: a child with more figures than the pipe holds would block in
  // write and never exit.
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof(buffer))) > 0;) received.insert(received.end(), buffer, buffer + n);
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A signal, such as a crash or the alarm, and a nonzero exit code both discard whatever arrived.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "child ended with status %d\n", status);
    return std::nullopt;
  }
  std::vector<double> figures(received.size() / sizeof(double));
  if (!figures.empty()) std::memcpy(figures.data(), received.data(), figures.size() * sizeof(double));
  return figures;
}

double SecondsOf(const std::function<void()>& body) {
  const auto start = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
