/*
 * Converts the name once, at construction; the accessors only read it.
 */
#include "storage/files/FileNameBytes.h"

#include "foundation/text/YUTF8Codec.h"

FileNameBytes::FileNameBytes(const YString& name) : bytes(ConvertToUTF8(name, false)) {}
