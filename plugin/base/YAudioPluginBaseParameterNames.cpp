// The names of the host rows and the lookups of rows by name and by parameter.

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/memory/YBuffer.h"
#include "foundation/text/YFormatter.h"
#include "plugin/base/SharedNameHashes.h"
#include "plugin/base/YAudioPluginBase.h"
#include "plugin/parameters/YParameter.h"
#include "values/editing/YDialogService.h"

YString YAudioPluginBase::GetParameterName(std::int32_t row, bool keyForm) const {
  if (row < 0 || row >= rows.GetCount()) return YString();
  const char* name = rows[row]->name;
  if (keyForm) return YString::FromLatin1(name);
  // A parameter of this plug-in with a name of its own (a multiparameter's) is shown by it; a
  // contained module's rows keep the form below, which names the module.
  const YParameter* parameter = rows[row]->parameter;
  if (!rows[row]->prefixed && parameter != nullptr && parameter->HasCustomHostName()) {
    const YString custom = parameter->GetCustomHostName(false);
    if (!custom.IsEmpty()) return custom;
  }
  // "Path - Name" is shown "Name (Path)", split at the last separator; written in one piece, as
  // a VST 3 instance asks for every row's name when it is made.
  const char* separator = nullptr;
  for (const char* at = std::strstr(name, " - "); at != nullptr; at = std::strstr(at + 1, " - ")) separator = at;
  if (separator == nullptr) return YString::FromLatin1(name);
  const auto head = static_cast<std::int32_t>(separator - name);
  const char* tail = separator + 3;
  const auto tailLength = static_cast<std::int32_t>(std::strlen(tail));
  YString shown;
  shown.Resize(tailLength + head + 3);
  char16_t* units = shown.GetWritableUnits();
  const auto widen = [&units](const char* from, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) *units++ = static_cast<unsigned char>(from[i]);
  };
  widen(tail, tailLength);
  widen(" (", 2);
  widen(name, head);
  widen(")", 1);
  shown.SetLength(tailLength + head + 3);
  return shown;
}

void YAudioPluginBase::FillNameIndex() {
  if (nameIndex.GetCount() > 0) return;
  const std::int32_t count = rows.GetCount();
  // A bucket keeps four entries inline: at two rows a bucket few overflow, where a bucket per row
  // left three of every four places empty.
  nameIndex.Resize((count + 1) / 2);
  if (count == 0) return;
  std::vector<YByteNameKey> keys;
  keys.reserve(static_cast<std::size_t>(count));
  // A row the last fill of this table did not have takes the hash of the same name at its place
  // in the last table of as many rows the process filled: a fresh instance's table is another's.
  const std::shared_ptr<const SharedNameHashes> shared = SharedNameHashes::For(count);
  bool hashedAny = false;
  for (std::int32_t i = 0; i < count; ++i) {
    const char* name = rows[i]->name;
    const auto at = static_cast<std::size_t>(i);
    const YByteNameKey* last = at < hashedNames.size() && hashedNames[at].text != nullptr ? &hashedNames[at] : nullptr;
    // A kept text never changes while its set lives, so the same address is the same name: a
    // table taken back as it was compares no bytes. Comparing the bytes costs far less than
    // hashing them.
    const bool sameText = last != nullptr && last->text == name;
    std::uint32_t hash = 0;
    if (sameText || (last != nullptr && std::strcmp(last->text, name) == 0)) {
      hash = last->hash;
    } else if (shared == nullptr || !shared->Find(i, name, hash)) {
      hash = YByteNameKey::Hash(name);
      hashedAny = true;
    }
    const YByteNameKey key(name, hash);
    nameIndex.Insert(key, i);
    // Only a text of this set is known to stay until the next fill: a row may borrow its name
    // from a contained plug-in, whose set a rebuild of its own table replaces. The last fill's
    // text of this set, with no clear since, is one of its texts still.
    const bool kept = (sameText && hashedNamesInCurrentSet) || parameterNames->Holds(name);
    keys.emplace_back(kept ? name : nullptr, key.hash);
  }
  if (hashedAny) {
    auto kept = std::make_shared<SharedNameHashes>();
    for (std::int32_t i = 0; i < count; ++i) kept->Append(rows[i]->name, keys[static_cast<std::size_t>(i)].hash);
    SharedNameHashes::Keep(std::move(kept));
  }
  hashedNames = std::move(keys);
  hashedNamesInCurrentSet = true;
  hashedNameTexts.reset();
}

const std::int32_t* YAudioPluginBase::LookupParameterName(const YString& name) {
  // A parked table's lookups are its waiting rows'; until they are back it has none.
  if (tableParked) return nullptr;
  FillNameIndex();
  const YBuffer bytes = name.ToCharBuffer(true);
  return nameIndex.Find(YByteNameKey(reinterpret_cast<const char*>(bytes.GetData())));
}

void YAudioPluginBase::ReleaseNameIndex() { nameIndex.Clear(false, true); }

std::int32_t YAudioPluginBase::FindParameter(const YString& name) {
  if (name.IsEmpty()) return 0;
  if (const std::int32_t* row = LookupParameterName(name)) return *row;
  YString rewritten(name);
  if (TranslateParameterName(rewritten)) {
    if (const std::int32_t* row = LookupParameterName(rewritten)) return *row;
  }
  // Both names are arguments, never the format: a stored name may hold "{0}". A stand-in's load
  // warns nobody: the instance it stands in for loads the same names.
  if (ShowsUser()) {
    GetDialogService().ShowWarning(StartFormat(YString("Parameter doesn't exist! Module '{0}', parameter '{1}'"))
                                       .ArgString(GetModulePath())
                                       .ArgString(name)
                                       .GetResult());
  }
  YString prefixed("Band 1 ");
  prefixed.Append(name);
  const std::int32_t* row = LookupParameterName(prefixed);
  return row != nullptr ? *row : -1;
}

std::int32_t YAudioPluginBase::FindParameterIndex(const YParameterBase* parameter) {
  if (tableParked) return -1;
  if (parameterIndex.GetCount() == 0) {
    parameterIndex.Resize(rows.GetCount());
    for (std::int32_t i = 0; i < rows.GetCount(); ++i) {
      parameterIndex.Insert(reinterpret_cast<std::intptr_t>(static_cast<const YParameterBase*>(rows[i]->parameter)), i);
    }
  }
  const std::int32_t* row = parameterIndex.Find(reinterpret_cast<std::intptr_t>(parameter));
  return row != nullptr ? *row : -1;
}

YString YAudioPluginBase::GetModulePath() const {
  const YAudioPluginBase* container = GetContainerPlugin();
  if (container == nullptr) return nameTexts[Folder];
  YString path = container->GetModulePath();
  path.Append(YString(" - "));
  path.Append(nameTexts[Folder]);
  return path;
}
