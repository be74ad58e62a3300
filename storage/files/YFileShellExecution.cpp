/*
 * Starts programs and opens documents, web pages and mail drafts through one replaceable
 * YShellOpener. Execute tries its target as a program first, unless told to go through the shell,
 * and hands it to xdg-open when that start fails. ExecuteWWW and ExecuteMail filter their text
 * before it reaches the opener and drop unsuitable input without an error. The openers report
 * failure as a negative number, which Execute turns into an exception and the other two ignore.
 */
#include <memory>
#include <vector>

#include "foundation/memory/YBuffer.h"
#include "foundation/system/Guard.h"
#include "foundation/text/YFormatter.h"
#include "foundation/text/YStringList.h"
#include "foundation/text/YUTF8Codec.h"
#include "platform/PlatformFiles.h"
#include "storage/files/FileErrors.h"
#include "storage/files/FileNames.h"
#include "storage/files/YFile.h"
#include "storage/files/YShellOpener.h"

namespace {

class SystemShellOpener final : public YShellOpener {
 public:
  std::int64_t StartProgram(const YString& program, const YStringList* arguments, const YString& workingFolder,
                            bool wait) override {
    std::vector<SystemPath> texts;
    texts.emplace_back(program);
    const std::int32_t count = arguments == nullptr ? 0 : arguments->GetCount();
    for (std::int32_t i = 0; i < count; ++i) texts.emplace_back((*arguments)[i]);
    // Pointers are gathered only once texts has stopped growing, since a later emplace_back could
    // move the SystemPath objects and leave them dangling. texts must also outlive the call that
    // uses them.
    std::vector<const char*> vector;
    for (const SystemPath& text : texts) {
      if (!text.IsValid()) return Refuse();
      vector.push_back(text.Get());
    }
    vector.push_back(nullptr);
    const SystemPath folder(workingFolder);
    if (!folder.IsValid()) return Refuse();
    return platform::StartProgram(texts[0].Get(), vector.data(), workingFolder.IsEmpty() ? nullptr : folder.Get(),
                                  wait);
  }

  std::int64_t OpenAssociated(const YString& target, const YString& workingFolder, bool wait) override {
    // The opener would take a leading '-' for one of its options.
    if (target.IsEmpty() || target[0] == u'-') return Refuse();
    YStringList arguments;
    arguments.Add(target);
    return StartProgram(YString("xdg-open"), &arguments, workingFolder, wait);
  }

 private:
  // Sets the file error too, so a refusal that never reached the platform still leaves a reason
  // behind.
  static std::int64_t Refuse() {
    platform::SetFileError(platform::FileError::kInvalidName);
    return -1;
  }
};

SystemShellOpener systemOpener;
YShellOpener* installedOpener = nullptr;

bool HasControlUnit(const YString& text) {
  for (std::int32_t i = 0; i < text.GetLength(); ++i) {
    if (text[i] < 0x20 || text[i] == 0x7F) return true;
  }
  return false;
}

bool StartsWithNoCase(const YString& text, const char* prefix) {
  const YString start = YString::Literal(prefix);
  return text.GetLength() >= start.GetLength() && text.CompareNoCaseAt(0, start, 0, start.GetLength()) == 0;
}

// Every byte of the UTF-8 form except the unreserved ones as %XX, so the subject cannot add
// further fields (body, cc, attachments) to the address.
YString PercentEncoded(const YString& text) {
  const YBuffer bytes = YUTF8Codec::GetStrict().Encode(text, false);
  static constexpr char kHex[] = "0123456789ABCDEF";
  YString result;
  for (std::int64_t i = 0; i < bytes.GetSize(); ++i) {
    const std::uint8_t byte = bytes.GetData()[i];
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
    if (unreserved) {
      result.Append(static_cast<char16_t>(byte));
    } else {
      // Two digits for each byte, high half first: a space, 0x20, becomes %20 and '&', 0x26,
      // becomes %26. A character of several UTF-8 bytes gives one such group per byte.
      result.Append(u'%');
      result.Append(static_cast<char16_t>(kHex[byte >> 4]));
      result.Append(static_cast<char16_t>(kHex[byte & 15]));
    }
  }
  return result;
}

}  // namespace

YShellOpener& YShellOpener::Get() { return installedOpener != nullptr ? *installedOpener : systemOpener; }

// Returns the opener it displaced so that a caller can put it back; passing null brings the system
// opener back. The opener is not owned here and must stay alive while installed.
YShellOpener* YShellOpener::Install(YShellOpener* opener) {
  YShellOpener* previous = installedOpener;
  installedOpener = opener;
  return previous;
}

std::int32_t YFile::Execute(const YString& target, const YStringList* arguments, const YString& workingFolder,
                            bool wait, bool throughShell) {
  YShellOpener& opener = YShellOpener::Get();
  if (!throughShell) {
    const std::int64_t started = opener.StartProgram(target, arguments, workingFolder, wait);
    // Zero counts as success; only a negative result falls through to the desktop's opener.
    if (started >= 0) return static_cast<std::int32_t>(started);
  }
  // The desktop's opener takes the target alone; arguments only reach programs.
  const std::int64_t opened = opener.OpenAssociated(target, workingFolder, wait);
  if (opened < 0) ThrowFileError("Could not execute file \"{0}\".", target);
  return wait ? static_cast<std::int32_t>(opened) : 0;
}

void YFile::ExecuteWWW(const YString& address) {
  Guarded("YFile::ExecuteWWW", [&] {
    if (address.IsEmpty() || HasControlUnit(address)) return;
    // Addresses come from help texts, skins and definitions: only web and mail addresses are
    // opened, and never started as a program of that name.
    if (!StartsWithNoCase(address, "http://") && !StartsWithNoCase(address, "https://") &&
        !StartsWithNoCase(address, "mailto:")) {
      return;
    }
    YShellOpener::Get().OpenAssociated(address, YString(), false);
  });
}

void YFile::ExecuteMail(const YString& address, const YString& subject) {
  Guarded("YFile::ExecuteMail", [&] {
    if (HasControlUnit(address)) return;
    for (std::int32_t i = 0; i < address.GetLength(); ++i) {
      // The address goes into the link unencoded, so a '?' or '&' in it could start header fields
      // of its own.
      if (address[i] == u'?' || address[i] == u'&') return;
    }
    YString text("mailto:");
    text.Append(address);
    if (!subject.IsEmpty()) {
      text.Append(YString("?subject="));
      text.Append(PercentEncoded(subject));
    }
    YShellOpener::Get().OpenAssociated(text, YString(), false);
  });
}
