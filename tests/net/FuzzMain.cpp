// A libFuzzer program of one entry point.
#include "Fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return KAV_FUZZ_ENTRY(data, size); }
