/*
 * Carries out the calls a host makes on the adapter and writes down what the adapter asks for in
 * return. AAXInstance wires one adapter to its fake host objects and builds a context of field
 * pointers, which Process hands to the static process callback. ProcessAudio then notes the block
 * before the base class handles it. The RecordingCollection methods form a separate path: each
 * level hands out the next descriptor, keeps ownership of it and adds text lines to a log in call
 * order.
 */
#include "AAXTestHost.h"

#include <cstring>

// Stores the block before calling the base, so the record shows the arguments and the transport as
// they were on entry.
void RecordingAAXAdapter::ProcessAudio(float** inputs, float** outputs, std::int32_t frames) {
  YAudioPlugin& plugin = *GetPlugin();
  Block block;
  // Copies channel pointers, not samples, for at most two input buses: a stride of 2 with two
  // buses gives 4 pointers. Null inputs leave the list empty.
  if (inputs != nullptr) block.inputs.assign(inputs, inputs + plugin.GetChannelStride() * std::min(plugin.GetInputBusCount(), 2));
  block.frames = frames;
  block.transport = transport;
  blocks.push_back(block);
  YAudioPluginAAXAdapter::ProcessAudio(inputs, outputs, frames);
}

// The adapter's constructor gets the unique_ptr by reference and can take the plug-in out of it;
// the raw pointer stays in the plugin member for the tests.
AAXInstance::AAXInstance(YAudioPlugin* made, bool initialize) : plugin(made) {
  std::unique_ptr<YAudioPlugin> owned(made);
  adapter = new RecordingAAXAdapter(owned);
  if (initialize) adapter->Initialize(&controller, &automation, &transport);
  // Must run before Process, since the callback gets nothing but the context fields to work from.
  adapter->ResetFieldData(YAudioPluginAAXAdapter::kPrivateData, privateData, sizeof privateData);
  fields[YAudioPluginAAXAdapter::kBufferLength] = &length;
  fields[YAudioPluginAAXAdapter::kPrivateData] = privateData;
}

// Deleting in the body ends the adapter while the controller, automation and transport members
// still exist.
AAXInstance::~AAXInstance() { delete adapter; }

void AAXInstance::Process(std::int32_t frames) {
  length = frames;
  // The callback takes a range of contexts, begin and one past the end; here it holds exactly one.
  void* instances[] = {fields};
  YAudioPluginAAXAdapter::YAAXProcessCallback(instances, instances + 1);
}

AAX_Result RecordingCollection::Properties::AddProperty(AAX_EProperty property, std::int32_t value) {
  values.push_back({property, value});
  log.push_back("property " + std::to_string(property) + " " + std::to_string(value));
  return AAX_SUCCESS;
}

AAX_Result RecordingCollection::Component::AddAuxOutputStem(AAX_CFieldIndex field, AAX_EStemFormat format,
                                                            const char* name) {
  return Note("stem " + std::to_string(field) + " " + std::to_string(format) + " " + name);
}

AAX_Result RecordingCollection::Component::AddDataInPort(AAX_CFieldIndex field, std::uint32_t size, std::int32_t type) {
  return Note("port " + std::to_string(field) + " " + std::to_string(size) + " " + std::to_string(type));
}

AAX_Result RecordingCollection::Component::AddPrivateData(AAX_CFieldIndex field, std::int32_t size,
                                                          std::int32_t options) {
  return Note("private " + std::to_string(field) + " " + std::to_string(size) + " " + std::to_string(options));
}

AAX_Result RecordingCollection::Component::AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                                                       std::uint32_t mask) {
  return Note("midi " + std::to_string(field) + " " + std::to_string(type) + " " + name + " " + std::to_string(mask));
}

AAX_IPropertyMap* RecordingCollection::Component::NewPropertyMap() {
  // The map writes into this component's log, so property lines stay in sequence with the others.
  // A second call destroys the earlier map.
  properties = std::make_unique<Properties>(log);
  return properties.get();
}

AAX_Result RecordingCollection::Component::AddProcessProc_Native(AAX_CProcessProc procedure, AAX_IPropertyMap*, void*,
                                                                 void*) {
  process = procedure;
  return Note("process");
}

AAX_IComponentDescriptor* RecordingCollection::Effect::NewComponentDescriptor() {
  // Owned here from creation on; AddComponent later notes which of these were really added.
  made.push_back(std::make_unique<Component>());
  return made.back().get();
}

AAX_Result RecordingCollection::Effect::AddComponent(AAX_IComponentDescriptor* component) {
  // The downcast holds for components that came from NewComponentDescriptor.
  components.push_back(static_cast<Component*>(component));
  return AAX_SUCCESS;
}

AAX_Result RecordingCollection::Effect::AddName(const char* name) {
  log.push_back(std::string("name ") + name);
  return AAX_SUCCESS;
}

AAX_Result RecordingCollection::Effect::AddProcPtr(void* procedure, AAX_CProcPtrID identifier) {
  // Identifiers other than 0 and 1 are accepted but not stored.
  if (identifier >= 0 && identifier < 2) procedures[identifier] = procedure;
  return AAX_SUCCESS;
}

AAX_IEffectDescriptor* RecordingCollection::NewDescriptor() {
  // A refusal leaves an effect from an earlier call in place; otherwise the new effect replaces
  // it.
  if (refuse) return nullptr;
  effect = std::make_unique<Effect>();
  return effect.get();
}

AAX_Result RecordingCollection::AddEffect(const char* identifier, AAX_IEffectDescriptor*) {
  log.push_back(std::string("effect ") + identifier);
  return AAX_SUCCESS;
}

AAX_Result RecordingCollection::SetManufacturerName(const char* name) {
  log.push_back(std::string("manufacturer ") + name);
  return AAX_SUCCESS;
}

AAX_Result RecordingCollection::AddPackageName(const char* name) {
  log.push_back(std::string("package ") + name);
  return AAX_SUCCESS;
}

AAX_Result RecordingCollection::SetPackageVersion(std::uint32_t version) {
  log.push_back("version " + std::to_string(version));
  return AAX_SUCCESS;
}
