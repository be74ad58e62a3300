#pragma once

#include <cstdint>
#include <vector>

#include "product/pellary/PellaryPlugin.h"

// A processing context of a module in storage of its own, attached to the module and destroyed
// with the storage.
struct ContextStorage {
  explicit ContextStorage(PellaryPlugin& plugin) : bytes(PellaryPlugin::GetContextSize(nullptr)) {
    PellaryPlugin::GetContextSize(bytes.data());
    context = reinterpret_cast<PellaryPlugin::ProcessingContext*>(bytes.data());
    plugin.AttachProcessingContext(nullptr, context);
  }
  ~ContextStorage() { context->~ProcessingContext(); }
  ContextStorage(const ContextStorage&) = delete;
  ContextStorage& operator=(const ContextStorage&) = delete;
  // Storage from operator new is aligned for every fundamental type.
  std::vector<unsigned char> bytes;
  PellaryPlugin::ProcessingContext* context = nullptr;
};
