/*
 * Stores the shape operations, the harmonic copies, the transform envelopes and the custom sample
 * of a generator, in both directions. The sample goes into a "CustomSample" child of the context's
 * item, the rest into an "Operations" child beside it. Samples pass through Sanitize on the way
 * out and on the way in, and travel as a codec stream or as raw floats, which the "flac" attribute
 * tells apart. The edited shape is copied to the applied one under the lock at the end.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "dsp/samples/YSampleBuffer.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/text/YFormatter.h"
#include "foundation/threads/YLocker.h"
#include "modulation/generator/StoredSubItem.h"
#include "modulation/generator/YCustomSampleCodec.h"
#include "modulation/generator/YSignalGenerator.h"
#include "storage/store/StoreDoubleArray.h"
#include "storage/store/StoreSettings.h"
#include "storage/store/StoredFields.h"
#include "storage/tree/YXMLItem.h"

namespace {

constexpr std::int32_t kStoredLength = YSignalGenerator::kLength;
constexpr std::int32_t kRawBytes = kStoredLength * static_cast<std::int32_t>(sizeof(float));
// One frame more than a period: a stream that claims more is not a custom sample, and its length
// is never decoded in full.
constexpr std::int32_t kDecodeLimit = kStoredLength + 1;

// A custom sample as the encoder may take it: within −1 … 1, 0 for what is not a number.
void Sanitize(const float* source, float* destination) {
  for (std::int32_t i = 0; i < kStoredLength; ++i) {
    // NaN is tested first because clamp would hand it through; infinities end at −1 or 1, and 1.5
    // becomes 1.
    destination[i] = std::isnan(source[i]) ? 0.0f : std::clamp(source[i], -1.0f, 1.0f);
  }
}

void WriteCustomSample(YXMLItem& sample, const float* values, double depth) {
  YVariant number;
  number.SetDouble(depth);
  sample.SetAttribute("Depth", number);
  std::vector<float> safe(kStoredLength);
  Sanitize(values, safe.data());
  YCustomSampleCodec& codec = GetCustomSampleCodec();
  // Without an encoder the item gets raw floats and no "flac" attribute, which is how
  // ReadCustomSample recognises this form.
  if (!codec.CanEncode()) {
    sample.SetValueBuffer(safe.data(), kRawBytes, true);
    return;
  }
  YMemoryStream stream;
  codec.Encode(safe.data(), kStoredLength, stream);
  sample.SetValueBuffer(stream.GetData(), stream.GetSize(), false);
  YVariant flag;
  flag.SetBool(true);
  // Set only after encoding has succeeded, so an encoder that raises leaves no mark for a stream
  // that was not written.
  sample.SetAttribute("flac", flag);
}

// The custom sample of a "CustomSample" item; values stays as it is for an item without a value
// in the older form.
void ReadCustomSample(YXMLItem& sample, float* values) {
  // Only the presence of the attribute counts; its value is not looked at.
  if (sample.HasAttribute("flac")) {
    YMemoryStream stream;
    sample.WriteValueToStream(stream, true);
    YSampleBuffer decoded;
    GetCustomSampleCodec().Decode(stream, kDecodeLimit, decoded);
    // The length must match exactly. A longer stream decodes to more than kStoredLength frames and
    // is refused here, like a shorter one, and the sample becomes silence. Of several channels the
    // first is used.
    if (decoded.GetLength() == kStoredLength && decoded.GetChannelCount() >= 1) {
      Sanitize(decoded.GetChannel(0), values);
    } else {
      std::fill(values, values + kStoredLength, 0.0f);
    }
    return;
  }
  if (!sample.HasValue()) return;
  // Read into a buffer of its own, so that values stays untouched if the read raises.
  std::vector<float> raw(kStoredLength);
  sample.ReadValueBuffer(raw.data(), kRawBytes, true, 0);
  Sanitize(raw.data(), values);
}

}  // namespace

void YSignalGenerator::StoreOperations(const YStoreContext& context) {
  YXMLItem& item = *context.item;
  const bool saving = context.IsSaving();
  const YStoredSubItem operations(context, YString("Operations"));
  const YStoreContext& inner = operations.Context();
  using S = ShapeSettings;
  static constexpr YStoredField<S> kShapeFields[] = {
      {"Phase", &S::Phase, 0.0},
      {"Skew", &S::Skew, 0.0},
      {"FullSkew", &S::FullSkew, 0.0},
      {"Halve", &S::Halve, 0.0},
      {"PostEnable", &S::PostEnable, false},
      {"PostWrap", &S::PostWrap, false},
      {"PostScale", &S::PostScale, 1.0},
      {"PostAdd", &S::PostAdd, 0.0},
  };
  StoreFields(inner, Edited, kShapeFields);
  // Both enable flags have to be stored before the transforms array is built below, because it
  // copies them: built earlier, it would hold the flags from before the load.
  StoreBool(inner, "TransformEnable", Custom.TransformEnable, false);
  StoreBool(inner, "AmplitudeTransformEnable", Custom.AmplitudeTransformEnable, false);
  for (std::int32_t h = 0; h < kHarmonicCopies; ++h) {
    // Keys are numbered from 2, so element 0 is stored as "Harmonic2" and "HarmonicPhase2".
    StoreDouble(inner, NumberedText("Harmonic", h + 2), Edited.HarmonicAmounts[h], 0.0);
    StoreDouble(inner, NumberedText("HarmonicPhase", h + 2), Edited.HarmonicPhases[h], 0.0);
  }
  StoreDouble(inner, "Fundamental", Custom.Fundamental, 1.0);
  // A disabled transform's envelope is neither written nor read: it keeps what it holds.
  const struct {
    bool enabled;
    const char* key;
    YEnvelope* envelope;
  } transforms[] = {{Custom.TransformEnable, "Transform", &Custom.Transform},
                    {Custom.AmplitudeTransformEnable, "AmplitudeTransform", &Custom.AmplitudeTransform}};
  for (const auto& transform : transforms) {
    if (!transform.enabled) continue;
    const YStoredSubItem stored(inner, YString::Literal(transform.key));
    transform.envelope->Store(stored.Context(), true);
  }

  if (saving) {
    if (Custom.SamplePresent) WriteCustomSample(*item.GetOrAddSubItem(YString("CustomSample")), Custom.Sample, Edited.Depth);
  } else if (YXMLItem* sample = item.FindSubItem(YString("CustomSample"))) {
    // Set as soon as the child exists, even if it turns out to hold no value; Custom.Sample then
    // keeps its contents.
    Custom.SamplePresent = true;
    if (sample->HasAttribute("Depth")) {
      const double depth = sample->GetAttribute().AsDouble();
      if (std::isfinite(depth)) Edited.Depth = depth;
    }
    ReadCustomSample(*sample, Custom.Sample);
  } else {
    // No child means no custom sample: the flag and the depth are cleared, while the old sample
    // data stays in the array.
    Custom.SamplePresent = false;
    Edited.Depth = 0.0;
  }
  ApplyEditedShape();
  // Comes after the last write into the child, since a child removed earlier would take later
  // settings with it. Does nothing on loading.
  operations.RemoveIfEmpty();
}

// Takes Lock for the copy, so that readers of Applied that hold it see one complete set of
// settings.
void YSignalGenerator::ApplyEditedShape() {
  YLocker locker(Lock);
  Applied = Edited;
}
