#pragma once
// Loading a pattern image from a "PIMG" record of a named-record archive.
#include <cstdint>
#include <string_view>

#include "media/ArchiveUnit.h"
#include "media/PatternUnit.h"

// Name is cut to 31 characters. -5 when the image is loaded already, -11 when
// the record cannot be read, else the code of TPatternImage::LoadFromMemory.
int32_t LoadFromArchive(TPatternImage& Image, const TRecordArchive& Archive, gfx::Device* Device,
                        std::string_view Name, uint32_t Format);
