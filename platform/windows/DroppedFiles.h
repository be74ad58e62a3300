#pragma once

#include <string>
#include <vector>

namespace platform {

// The local files of a text/uri-list drop, in order: "file:" URIs of this machine only, each
// percent-decoded whole; comments, other schemes and other hosts are left out.
std::vector<std::string> ParseDroppedFiles(const std::string& uriList);

}  // namespace platform
